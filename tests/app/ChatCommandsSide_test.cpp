// The chat commands as the program installs them, typed into the real main window's chat
// field: the split of a "~" line, unknown words, "~xt listtest" opening a new demo window
// of the themed list each time, and "~videotest"/"~videostop" with a real video.
#include "app/App.h"
#include "app/ChatCommandsSide.h"
#include "app/chatcommands/Handlers.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/draw/Picture.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomVideoPlayers.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "tests/support/VideoFixture.h"
#include "ui/themedlist/ThemedListTest.h"

namespace kc_test {
namespace {

TEST(ChatCommandSplit, WordEndsAtTheFirstBlankAndOneBlankIsSkipped) {
  struct Case {
    std::string line, word, rest;
  } cases[] = {
      {"~RELOAD", "reload", ""},
      {"~Xt  ListTest ", "xt", " ListTest "},  // a second blank and a trailing one stay
      {"~reload\tmore", "reload\tmore", ""},   // a tab belongs to the word
      {"~", "", ""},
      {"~ reload", "", ""},
      {"hello", "", ""},
  };
  for (const auto& c : cases) {
    const auto s = ChatCommands::SplitLine(c.line);
    EXPECT_EQ(s.word, c.word) << c.line;
    EXPECT_EQ(s.rest, c.rest) << c.line;
  }
}

class ChatCommandsTest : public CommandLineTest {
protected:
  void TearDown() override {
    // Gone from the window list before the application object goes with the test.
    for (auto& demo : Demos()) demo->Close();
    EXPECT_TRUE(RunLoopUntil([] { return Demos().empty(); }, 15000));
    fw::DoEvents(30);
    CommandLineTest::TearDown();
    RoomMediaHooks::Current() = RoomMediaHooks();
  }
  static std::vector<std::shared_ptr<ThemedListTest>> Demos() {
    std::vector<std::shared_ptr<ThemedListTest>> out;
    for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
      if (auto d = std::dynamic_pointer_cast<ThemedListTest>(fw::App().WindowAt(i))) out.push_back(d);
    return out;
  }
};

TEST_F(ChatCommandsTest, ListTestOpensANewDemoWindowOf600RowsEachTime) {
  Say("~xt listtest");
  Say("~XT  ListTest ");  // letter case and blanks around the subcommand do not matter
  const auto demos = Demos();
  ASSERT_EQ(demos.size(), 2u);
  EXPECT_NE(demos[0], demos[1]);
  for (auto& d : demos) {
    EXPECT_TRUE(RunLoopUntil([&] { return d->OnScreen(); }, 10000));
    EXPECT_EQ(d->List1()->TotalRows(), 600);
  }
  const std::pair<std::string, uint32_t> opened {"~xt listtest: opened the ThemedList test window (600 made-up rows).", 0x0000FF};
  EXPECT_EQ(Lines(), (Logged {opened, opened}));
  EXPECT_EQ(w->TextField2()->Text(), "");
  EXPECT_TRUE(w->chathistory.size() >= 2 && w->chathistory.back() == "~XT  ListTest ");
}

TEST_F(ChatCommandsTest, UnknownWordsAndSubcommandsAreReportedAndKnownOnesAreNot) {
  struct Case {
    std::string line;
    Logged lines;
  } cases[] = {
      {"~nosuchword", {{Strings::invalidclientcommand(), 0x0000FF}}},
      {"~", {{Strings::invalidclientcommand(), 0x0000FF}}},
      {"~ reload", {{Strings::invalidclientcommand(), 0x0000FF}}},
      {"~debug", {}},  // an idle word: nothing at all
      {"~xt nosuchsub", {{"~xt: unknown subcommand. Run ~xt (no args) for the list.", 0xCC0000}}},
      {"~xt listtestx", {{"~xt: unknown subcommand. Run ~xt (no args) for the list.", 0xCC0000}}},
  };
  for (const auto& c : cases) {
    log->lines.clear();
    Say(c.line);
    EXPECT_EQ(Lines(), c.lines) << c.line;
  }
  EXPECT_TRUE(Demos().empty());
}

// "~videotest" plays a video file as the shown room's background through the bridge the
// program installs; "~videostop" lets it go, and its last frame is no longer the background.
TEST_F(ChatCommandsTest, VideoTestPlaysAFileAsTheBackgroundAndVideoStopEndsIt) {
  InstallRoomMedia();
  RoomVideoPlayers::Install();
  auto room = AddTab();
  const auto dir = FreshFolder("videotest");
  const auto clip = dir / "clip.webm";
  ASSERT_TRUE(MakeTestVideo(clip, VideoKind::WebM, 64, 48, 25, 50));
  std::ofstream(dir / "bad.webm") << "not a video";
  const uint32_t blue = 0x0000FF, red = 0xCC0000, grey = 0x333333, green = 0x008800;
  const std::string usage = "Usage: ~videotest <full path to .mp4/.webm/.m4v/.mov>";
  const std::string failed = "[videotest] Reelhost_Open failed -- check codec / format";
  auto opening = [](const std::filesystem::path& p) { return "[videotest] opening: " + p.string(); };

  log->lines.clear();
  Say("~videostop");
  EXPECT_EQ(Lines(), (Logged {{"[videostop] no video BG attached", blue}}));

  // The room keeps its own background under the video: nothing is loaded again, and the
  // room's scripts are not told it is ready again.
  const auto ownBG = room->CurrentBG;
  int ready = 0;
  auto& model = RoomModelHooks::Current();
  const auto spots = model.triggerHotspotEvents;
  const auto cyborg = model.triggerCyborgEvent;
  model.triggerHotspotEvents = [&](TheRoomModel&, const std::string& e) {
    ready += e == "ROOMREADY";
    return false;
  };
  model.triggerCyborgEvent = [&](TheRoomModel&, const std::string& e) {
    ready += e == "ROOMREADY";
    return false;
  };
  log->lines.clear();
  Say("~VideoTest " + clip.string());
  EXPECT_EQ(Lines(), (Logged {{opening(clip), grey}, {"[videotest] attached: 64x48 -- usa ~videostop para detener", green}}));
  ASSERT_TRUE(room->videoBGPlayer);
  EXPECT_EQ(room->CurrentBG, ownBG);
  ASSERT_TRUE(room->videoBGPlayer->currentPic);
  auto bg = room->videoBGPlayer->currentPic->mNativePic;
  const auto first = bg->ChangeCount();
  EXPECT_TRUE(RunLoopUntil([&] { return bg->ChangeCount() > first + 3; }, 15000)) << "the video does not play";

  // The usage, a missing file (a trailing blank is part of the path) and a file the bridge
  // cannot open, the last one after the playing background was let go.
  struct Case {
    std::string line;
    Logged lines;
    bool keepsPlayer;
  } refused[] = {
      {"~videotest", {{usage, blue}}, true},
      {"~videotest " + (dir / "none.webm").string(), {{"Video file not found: " + (dir / "none.webm").string(), red}}, true},
      {"~videotest " + clip.string() + " ", {{"Video file not found: " + clip.string() + " ", red}}, true},
      {"~videotest " + (dir / "bad.webm").string(), {{opening(dir / "bad.webm"), grey}, {failed, red}}, false},
      {"~videotest " + dir.string(), {{opening(dir), grey}, {failed, red}}, false},
  };
  for (const auto& c : refused) {
    log->lines.clear();
    Say(c.line);
    EXPECT_EQ(Lines(), c.lines) << c.line;
    EXPECT_EQ(bool(room->videoBGPlayer), c.keepsPlayer) << c.line;
  }

  Say("~videotest " + clip.string());
  ASSERT_TRUE(room->videoBGPlayer);
  log->lines.clear();
  Say("~videostop");
  EXPECT_EQ(Lines(), (Logged {{"[videostop] video BG detached", grey}}));
  EXPECT_FALSE(room->videoBGPlayer);
  EXPECT_EQ(room->CurrentBG, ownBG) << "the room's own background, never the video's last frame";
  fw::DoEvents(0);
  EXPECT_EQ(ready, 0) << "ROOMREADY came again";
  model.triggerHotspotEvents = spots;
  model.triggerCyborgEvent = cyborg;
  log->lines.clear();
  Say("~videostop");
  EXPECT_EQ(Lines(), (Logged {{"[videostop] no video BG attached", blue}}));

  // Without the bridge nothing is tried.
  RoomMediaHooks::Current().VideoBridgeAvailable = [] { return false; };
  log->lines.clear();
  Say("~videotest " + clip.string());
  EXPECT_EQ(Lines(), (Logged {{"Reelhost not available -- check Reelhost.dll is next to KeldarChat.exe", red}}));
  EXPECT_FALSE(room->videoBGPlayer);
}


// Every word the client knows has a handler; the words of services not built here are
// recognised and do nothing.
TEST(ChatCommandLookup, EveryKnownWordHasItsHandler) {
  for (const char* word :
       {"reload", "catpids", "rpic", "susr", "op", "pktlog", "webptest", "webpmuxtest", "emojis", "emotes", "kccheck",
        "fixroomencoding", "address", "dbg", "bagfolder", "name", "pid", "ping", "glass", "file", "darkmode", "bigprops",
        "inputsize", "doorsize", "doorshape", "discord", "discordtest", "bdb", "cvdb", "perf", "paintbench", "deco",
        "decowindow", "videotest", "videostop", "decoid", "offerdeco", "acceptdeco", "websoft", "weblight", "webcomp",
        "webcache", "tcfg", "translate", "ton", "toff", "tlang", "tcache", "tbubble", "whatismyip", "flushdns", "st", "xt",
        "debug", "dump", "crash", "realcrash", "simoom", "crashtest", "cvdbicho", "betadebug", "restoredoor",
        "restoredoorid", "goto", "song", "gmsg", "rmsg", "roomid", "http", "clean", "av", "superslide", "copyroom",
        "pasteroom", "selectdoorindex", "selectdoorid", "searchscripts", "deletedoorid", "deletedoorindex", "giphy",
        "theme"})
    EXPECT_TRUE(ChatCommands::Lookup(word)) << word;
  EXPECT_EQ(ChatCommands::Lookup("op"), ChatCommands::Lookup("susr"));
  EXPECT_EQ(ChatCommands::Lookup("restoredoorid"), &ChatCommands::RestoreSpot);
  EXPECT_EQ(ChatCommands::Lookup("crash"), &ChatCommands::Idle);
  EXPECT_FALSE(ChatCommands::Lookup("Reload")) << "the lookup takes the lowercased word";
  EXPECT_FALSE(ChatCommands::Lookup(""));
}

// The common end sets the chat input only for a typed line: a line a window sends (the
// layout helper's "~doorsize") leaves what the user is typing alone.
TEST_F(ChatCommandsTest, ALineAWindowSendsLeavesTheHalfTypedInputAlone) {
  auto room = AddTab();
  auto field = w->TextField2();
  field->SetText("half typ");
  ChatBarServices::Current().ChatComs(*room, "~doorsize 12 40 40 0 0", false);
  EXPECT_EQ(field->Text(), "half typ");
  ChatBarServices::Current().ChatComs(*room, "~nosuchword", false);
  EXPECT_EQ(field->Text(), "half typ");
  EXPECT_EQ(Lines().back(), (std::pair<std::string, uint32_t> {Strings::invalidclientcommand(), 0x0000FF}));
  ChatBarServices::Current().ChatComs(*room, "~debug", true);
  EXPECT_EQ(field->Text(), "");
}

}  // namespace
}  // namespace kc_test
