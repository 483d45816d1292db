// The chat commands as the program installs them, typed into the real main window's chat
// field: the split of a "~" line, unknown words, "~xt listtest" opening a new demo window
// of the themed list each time, and "~videotest"/"~videostop" with a real video.
#include "app/App.h"
#include "app/ChatCommandsSide.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/draw/Picture.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomVideoPlayers.h"
#include "tests/mainwindow/MainWindowFixture.h"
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

using Logged = std::vector<std::pair<std::string, uint32_t>>;

// The rooms' log lines; a name of this file's own (the test program holds other recorders).
struct CommandLog : ChatHooks {
  Logged lines;
  fw::FolderItem ChatLogsFolder() override { return {}; }
  void AppendRealMessage(TheRoom&, const std::string& text, fw::Color colour) override {
    lines.emplace_back(text, uint32_t(colour.ToInteger() & 0xFFFFFF));
  }
};

class ChatCommandsTest : public MainWindowTest {
protected:
  void SetUp() override {
    // The program's own application object, made first so that it is the current one and
    // goes with the test (later tests make theirs).
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    ChatBarServices::Current() = ChatBarServices {};
    ChatHooks::Install(log);
    InstallChatCommands();
  }
  void TearDown() override {
    // Gone from the window list before the application object goes with the test.
    for (auto& demo : Demos()) demo->Close();
    EXPECT_TRUE(RunLoopUntil([] { return Demos().empty(); }, 15000));
    fw::DoEvents(30);
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    RoomMediaHooks::Current() = RoomMediaHooks();
    app.reset();
  }
  void Say(const std::string& line) {
    auto field = w->TextField2();
    field->SetText(line);
    EXPECT_TRUE(w->TextField2_KeyDown(*field, "\r"));
  }
  static std::vector<std::shared_ptr<ThemedListTest>> Demos() {
    std::vector<std::shared_ptr<ThemedListTest>> out;
    for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
      if (auto d = std::dynamic_pointer_cast<ThemedListTest>(fw::App().WindowAt(i))) out.push_back(d);
    return out;
  }
  const Logged& Lines() const { return log->lines; }
  std::unique_ptr<AppClass> app;
  std::shared_ptr<CommandLog> log = std::make_shared<CommandLog>();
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
// program installs; "~videostop" lets it go and the picture stands still.
TEST_F(ChatCommandsTest, VideoTestPlaysAFileAsTheBackgroundAndVideoStopEndsIt) {
  InstallRoomMedia();
  RoomVideoPlayers::Install();
  auto room = AddTab();
  const auto dir = FreshFolder("videotest");
  const auto clip = dir / "clip.webm";
  ASSERT_TRUE(MakeTestVideo(clip, VideoKind::WebM, 64, 48, 25, 50));
  std::ofstream(dir / "bad.webm") << "not a video";
  const uint32_t blue = 0x0000FF, red = 0xCC0000;
  struct Case {
    std::string line;
    Logged lines;
  } refused[] = {
      {"~videotest", {{"Usage: ~videotest /full/path/to/video", blue}}},
      {"~videotest clip.webm", {{"Usage: ~videotest /full/path/to/video", blue}}},
      {"~videotest " + (dir / "none.webm").string(), {{"~videotest: no such file: " + (dir / "none.webm").string(), red}}},
      {"~videotest " + dir.string(), {{"~videotest: no such file: " + dir.string(), red}}},
      {"~videotest " + (dir / "bad.webm").string(), {{"~videotest: the video bridge could not open bad.webm.", red}}},
  };
  for (const auto& c : refused) {
    log->lines.clear();
    Say(c.line);
    EXPECT_EQ(Lines(), c.lines) << c.line;
    EXPECT_FALSE(room->videoBGPlayer) << c.line;
  }

  log->lines.clear();
  Say("~VideoTest  " + clip.string() + " ");
  EXPECT_EQ(Lines(), (Logged {{"~videotest: playing clip.webm (64 x 48).", blue}}));
  ASSERT_TRUE(room->videoBGPlayer);
  ASSERT_TRUE(room->CurrentBG);
  auto bg = room->CurrentBG->AsMyPicture()->mNativePic;
  const auto first = bg->ChangeCount();
  EXPECT_TRUE(RunLoopUntil([&] { return bg->ChangeCount() > first + 3; }, 15000)) << "the video does not play";

  log->lines.clear();
  Say("~videostop");
  EXPECT_EQ(Lines(), (Logged {{"~videostop: the background video stopped.", blue}}));
  EXPECT_FALSE(room->videoBGPlayer);
  const auto stopped = bg->ChangeCount();
  RunLoopUntil([] { return false; }, 200);
  EXPECT_EQ(bg->ChangeCount(), stopped);

  // Without the bridge nothing is tried.
  RoomMediaHooks::Current().VideoBridgeAvailable = [] { return false; };
  log->lines.clear();
  Say("~videotest " + clip.string());
  EXPECT_EQ(Lines(), (Logged {{"~videotest: the video bridge is not available.", red}}));
  EXPECT_FALSE(room->videoBGPlayer);
}

}  // namespace
}  // namespace kc_test
