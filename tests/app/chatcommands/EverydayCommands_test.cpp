// The everyday, appearance and diagnostic commands on a logged-on tab: what each line
// sends, logs and changes.
#include <fstream>
#include <iterator>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "room/media/RoomMediaHooks.h"
#include "mainwindow/MainDownloads.h"
#include "net/TransferHooks.h"
#include "platform/gui/FileDialogs.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "room/media/RoomMediaInstall.h"
#include "tests/support/HttpTestServer.h"
#include "ui/Theme.h"
#include "ui/webviews/WebView2.h"

namespace kc_test {
namespace {

TEST_F(CommandLineTest, EverydayCommandsSendLogAndSwitch) {
  Tab& t = LogOn(false);
  const uint32_t blue = 0x0000FF, green = 0x00CC00, red = 0xCC0000;
  struct Case {
    std::string line;
    std::vector<std::string> sent;
    Logged lines;
  } cases[] = {
      {"~goto 86.7", {"navR"}, {}},
      {"~gmsg hello all", {"gmsg"}, {}},
      {"~rmsg hello room", {"rmsg"}, {}},
      {"~roomid", {}, {{"5", blue}}},
      {"~song", {"xtlk"}, {}},
      {"~http", {}, {{"", 0}}},
      {"~av [100] 200", {"usrP"}, {}},
      {"~superslide", {}, {{"SuperSlide is ON... users will now see when you right click slide (warning you may lag other users or the server may automatically kill you for flooding!)", 0}}},
      {"~superslide", {}, {{"SuperSlide is OFF...", 0}}},
      {"~darkmode ON", {}, {{"Dark mode ON", green}}},
      {"~darkmode on ", {}, {{"Usage: ~darkmode on / ~darkmode off", blue}}},
      {"~bigprops on", {}, {{"Large prop thumbnails ON. Reopen the Prop Bag to see the change.", green}}},
      {"~inputsize 12.9", {}, {{"Chat input size set to 12.", green}}},
      {"~inputsize 37", {}, {{"Usage: ~inputsize N  (N between 9 and 36)", blue}}},
      {"~discord", {}, {{"Usage: ~discord on / ~discord off", blue}}},
      // No application id (the default): the switch is kept, and the missing id is named.
      {"~discord on", {}, {{"Discord activity ON. Your presence updates as you move rooms/keldars.", green},
                           {"Discord: no application id is set, so no presence can be shown.", red}}},
      {"~discordtest", {}, {{"Discord: no application id is set, so no presence can be shown.", red}}},
      {"~discord off", {}, {{"Discord activity OFF.", red}}},
      {"~paintbench off", {}, {{"Paint bench OFF.", red}}},
      {"~cvdb on CODE", {}, {}},
      {"~cvdb off", {}, {{"Debug console OFF", red}}},
      {"~bdb off", {}, {{"Beta debug OFF", red}}},
      {"~perf reset", {}, {{"Perf counters reset; the minute starts over now.", green}}},
      {"~websoft on ", {}, {{"Web software rendering is currently OFF (GPU enabled)", blue}, {"Usage: ~websoft on / ~websoft off", blue}}},
      {"~webcomp off", {}, {{"Web composition mode OFF — new embeds use the standard windowed path", red}}},
      {"~weblight x", {}, {{"Web Light is currently OFF. Usage: ~weblight on / ~weblight off", blue}}},
      {"~flushdns now", {}, {{"Run in Terminal:  sudo resolvectl flush-caches", blue}}},
      {"~pid", {}, {{" 100 200", 0}}},
      {"~reload", {}, {}},
  };
  for (const auto& c : cases) {
    const auto sent = Expect(t, c.line, c.sent, c.lines);
    if (c.line == "~goto 86.7") { EXPECT_EQ(block(sent.at(0).body, false).Int16Value(0), 86); }
    if (c.line == "~song") { EXPECT_EQ(ChatText(sent.at(0), false), ";" + Strings::isnowplaying() + ": "); }
  }
  EXPECT_FALSE(Pref::superslidelive);
  EXPECT_TRUE(Theme::IsDark);
  EXPECT_TRUE(Pref::bigPropsEnabled);
  EXPECT_EQ(Pref::chatInputFontSize, 12);
  EXPECT_FALSE(WebView2::compositionMode);
  WebView2::compositionMode = true;
  EXPECT_FALSE(Pref::debugConsoleEnabled);
  EXPECT_FALSE(w->DebugEnabled);

  // The current room asks for nothing; without user scripts the gated words refuse.
  Expect(t, "~goto 5", {}, {});
  t.room->currentUserStatus = 0;
  t.room->serverflags &= ~int64_t(2);
  for (const std::string line : {"~goto 9", "~gmsg x", "~rmsg x", "~roomid", "~clean", "~restoredoor 1"})
    Expect(t, line, {}, {{Strings::noprivs(), blue}});
}

TEST_F(CommandLineTest, ListingsWriteTheirLinesAndLeaveTheSettings) {
  Tab& t = LogOn(false);
  Pref::chatLogEmoticons = true;
  Say("~Emotes");
  ASSERT_EQ(Lines().size(), 24u);
  EXPECT_EQ(Lines()[0], (std::pair<std::string, uint32_t> {"--- Emoticon Shortcuts ---", 0x0066CC}));
  EXPECT_EQ(Lines()[1], (std::pair<std::string, uint32_t> {":)  :-)  =)  = smile", 0x333333}));
  EXPECT_EQ(Lines()[14].second, 0x0066CCu);
  EXPECT_EQ(Lines()[23].first, ":swearing: :dog: :cat:");
  EXPECT_TRUE(Pref::chatLogEmoticons) << "the emoticon setting was not restored";

  ClearLines();
  Say("~dbg");
  ASSERT_EQ(Lines().size(), 11u) << "no release notes seen: no build line";
  EXPECT_EQ(Lines().front(), (std::pair<std::string, uint32_t> {"--- KeldarChat diagnostic snapshot ---", 0x000080}));
  EXPECT_EQ(Lines()[1].first, "Version: " + Globals::UserAgent());
  EXPECT_EQ(Lines()[3].first, "Server: 127.0.0.1");
  EXPECT_EQ(Lines()[4].first, "Room ID: 5");
  EXPECT_EQ(Lines()[5].first, "User ID: 12");
  EXPECT_EQ(Lines().back(), (std::pair<std::string, uint32_t> {"--- end ---", 0x000080}));

  ClearLines();
  Say("~st");
  ASSERT_EQ(Lines().size(), 11u);
  EXPECT_EQ(Lines()[0].first, "webembeds: 0");
  EXPECT_EQ(Lines()[7].first, "nbrRoom users: 1");

  ClearLines();
  Say("~theme  dark ");
  EXPECT_EQ(Lines(), (Logged {{"Theme switched to dark. Some changes apply on next launch.", 0x008800}}));
  ClearLines();
  Say("~theme");
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].first.rfind("Usage: ~theme classic | dark | light", 0), 0u) << Lines()[0].first;
  EXPECT_NE(Lines()[0].first.find("  (current: dark)"), std::string::npos) << Lines()[0].first;
  Sent(t);
}


// "~catpids" lists the shown category's ids as one entry, one bracketed id a line and no
// line end after the last; an empty category writes an empty entry.
TEST_F(CommandLineTest, CategoryIdsWriteOneEntryOfBracketedIds) {
  LogOn(false);
  const auto saved = PropM::PropCatagories;
  const int64_t savedIndex = PropM::CurrentCatagoryIndex;
  const struct {
    std::vector<int32_t> ids;
    std::string entry;
  } cases[] = {{{5, -3}, "[5]\n[-3]"}, {{}, ""}};
  for (const auto& c : cases) {
    auto other = std::make_shared<PropM::PropCatagory>(), shown = std::make_shared<PropM::PropCatagory>();
    other->catID = {7};
    shown->catID = c.ids;
    PropM::PropCatagories = {other, shown};
    PropM::CurrentCatagoryIndex = 1;
    ClearLines();
    Say("~catpids");
    EXPECT_EQ(Lines(), (Logged {{c.entry, 0}})) << c.entry;
  }
  PropM::PropCatagories = saved;
  PropM::CurrentCatagoryIndex = savedIndex;
}

// "~reload" stops the chat-protocol file requests of every tab, not only its own; on a tab
// that is not fully logged on it does nothing and writes nothing.
TEST_F(CommandLineTest, ReloadStopsEveryTabsFileRequestsOnceLoggedOn) {
  InstallRoomMedia();
  Tab& other = LogOn(false);
  Tab& shown = LogOn(false);
  ASSERT_EQ(w->currentroom, shown.room);
  other.room->serverhttp = shown.room->serverhttp = "";
  other.room->RequestPicture("moon.png", false, "");
  Say("~file sky.png");
  ASSERT_EQ(other.room->keldarfile.size(), 1u);
  ASSERT_EQ(shown.room->keldarfile.size(), 1u);
  ClearLines();
  shown.room->fullyloggedin = false;
  Say("~reload");
  EXPECT_EQ(other.room->keldarfile.size(), 1u);
  EXPECT_EQ(shown.room->keldarfile.size(), 1u);
  EXPECT_TRUE(Lines().empty());
  shown.room->fullyloggedin = true;
  Say("~reload");
  EXPECT_TRUE(other.room->keldarfile.empty());
  EXPECT_TRUE(Lines().empty());
  RoomMediaHooks::Current() = RoomMediaHooks();
}

// "~glass" hides the toolbar and the tab strip; again, only the tab strip comes back.
TEST_F(CommandLineTest, GlassHidesTheToolbarAndBringsBackOnlyTheTabStrip) {
  LogOn(false);
  auto strip = w->CustomTabPanelTabs1();
  ASSERT_GT(strip->Height(), 0);
  Say("~glass");
  EXPECT_EQ(strip->Height(), 0);
  EXPECT_FALSE(w->MainToolbar1()->Visible());
  Say("~glass");
  EXPECT_EQ(strip->Height(), 20);
  EXPECT_EQ(strip->Top(), 0);
  EXPECT_FALSE(w->MainToolbar1()->Visible());
}


// "~perf": the word "mark" at the start (any case) writes the rest, case kept, into the
// performance log; "reset" in any case resets; anything else prints the summary in blue.
TEST_F(CommandLineTest, PerfMarksTheLogResetsOrPrintsTheSummary) {
  LogOn(false);
  const uint32_t blue = 0x0000FF, green = 0x00CC00;
  const Logged written {{"perf.log: mark written", green}};
  struct Case {
    std::string line, fileEnd;
  } marks[] = {{"~perf marker", " mark er\n"}, {"~perf  MARK Big Day ", " mark Big Day\n"}, {"~perf mark", " mark \n"}};
  for (const auto& c : marks) {
    ClearLines();
    Say(c.line);
    EXPECT_EQ(Lines(), written) << c.line;
    std::ifstream in(data_ / "logs" / "perf.log", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(file.size(), c.fileEnd.size()) << c.line;
    EXPECT_EQ(file.substr(file.size() - c.fileEnd.size()), c.fileEnd) << c.line;
  }
  ClearLines();
  Say("~perf Reset");
  EXPECT_EQ(Lines(), (Logged {{"Perf counters reset; the minute starts over now.", green}}));
  ClearLines();
  Say("~perf");
  ASSERT_FALSE(Lines().empty());
  for (const auto& [text, colour] : Lines()) EXPECT_EQ(colour, blue) << text;
}


// "~file" asks the server's media address for the name itself, not for the address alone.
TEST_F(CommandLineTest, FileAsksTheMediaAddressForTheNamedPicture) {
  InstallRoomMedia();
  InstallMainDownloads();
  Tab& t = LogOn(false);
  HttpTestServer media {[](const HttpRequest&) { return HttpReply::Full(404, ""); }};
  t.room->serverhttp = media.BaseURL() + "/media/";
  Say("~file  sky.png ");
  ASSERT_TRUE(RunLoopUntil([&] { return media.RequestCount() >= 1; }, 20000)) << "no picture was asked for";
  EXPECT_EQ(media.Requests()[0].path, "/media/sky.png");
  for (const std::string line : {"~file ../evil.png", "~file   "}) Say(line);
  // A good name asked after them: once its request is in, the refused lines had their turn.
  Say("~file late.png");
  const auto asked = [&](const std::string& path) {
    for (const auto& r : media.Requests())
      if (r.path == path) return true;
    return false;
  };
  ASSERT_TRUE(RunLoopUntil([&] { return asked("/media/late.png"); }, 20000)) << "the later name was not asked for";
  // After a miss the loader tries the name's other picture kinds; never another name.
  for (const auto& r : media.Requests())
    EXPECT_TRUE(r.path.rfind("/media/sky.", 0) == 0 || r.path.rfind("/media/late.", 0) == 0) << r.path;
  RoomMediaHooks::Current() = RoomMediaHooks();
}


// Each "~whatismyip" is its own request to the public-address page.
TEST_F(CommandLineTest, WhatIsMyIPStartsOneRequestEachTime) {
  LogOn(false);
  HttpTestServer page {[](const HttpRequest&) { return HttpReply::Full(200, "203.0.113.7\n"); }};
  const std::string saved = TransferHooks::whatIsMyIPBase;
  TransferHooks::whatIsMyIPBase = page.BaseURL();
  Say("~whatismyip");
  Say("~whatismyip");
  const std::pair<std::string, uint32_t> looking {"Looking up your public IPv4...", 0x0000FF};
  EXPECT_EQ(Lines(), (Logged {looking, looking}));
  EXPECT_TRUE(RunLoopUntil([&] { return page.RequestCount() == 2; }, 20000));
  for (const auto& r : page.Requests()) EXPECT_EQ(r.path, "/whatismyip.php");
  TransferHooks::whatIsMyIPBase = saved;
}

// The data folder is opened and named; without one, the command says so.
TEST_F(CommandLineTest, BagFolderOpensAndNamesTheDataFolder) {
  LogOn(false);
  std::vector<std::string> opened;
  ChatBarServices::Current().OpenFolder = [&](const fw::FolderItem& f) { opened.push_back(f.NativePath()); };
  Say("~bagfolder");
  ASSERT_EQ(Lines().size(), 5u);
  EXPECT_EQ(Lines()[0], (std::pair<std::string, uint32_t> {"Opened user data folder in file manager:", 0x00CC00}));
  EXPECT_EQ(Lines()[1].first, "  " + Globals::App.UserSupport.NativePath());
  EXPECT_EQ(opened, (std::vector<std::string> {Globals::App.UserSupport.NativePath()}));
  const fw::FolderItem saved = Globals::App.UserSupport;
  Globals::App.UserSupport = fw::FolderItem();
  ClearLines();
  Say("~bagfolder");
  EXPECT_EQ(Lines(), (Logged {{"User data folder not found.", 0xCC0000}}));
  Globals::App.UserSupport = saved;
}


// "~rpic" leaves the room picture command for the chosen file in the chat input; a cancel
// leaves the input empty.
TEST_F(CommandLineTest, RoomPictureLeavesItsCommandInTheChatInput) {
  Tab& t = LogOn(false);
  std::vector<std::string> titles;
  std::optional<std::string> answer = "/somewhere/else/sky.png";
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) {
    titles.push_back(d.Title);
    return answer;
  };
  Say("~rpic");
  EXPECT_EQ(w->TextField2()->Text(), "`rpicture sky.png");
  EXPECT_EQ(titles, (std::vector<std::string> {Strings::selectfiletousefilename()}));
  answer = std::string();
  Say("~rpic");
  EXPECT_EQ(w->TextField2()->Text(), "");
  fw::FileDialog::TestHook = nullptr;
  EXPECT_TRUE(Sent(t).empty());
}

}  // namespace
}  // namespace kc_test
