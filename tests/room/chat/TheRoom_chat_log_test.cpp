/*
 * Writes lines with logmsg and CHAT into a fresh folder and compares the archive files with the
 * exact text expected, along with what the on-screen logs received. A line picks its file by
 * server, tab slot and the day on the fixture's clock, chat->now, so tests move that clock to
 * change the file. Failures to open or write must cost the archive only; the views still get the
 * line.
 */
#include "tests/room/chat/ChatTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestEnv.h"

using namespace kc_test;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they were written. A missing file reads as an empty string, so a
// check that some text is absent also needs proof that the file exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The fixed part of a new file's head, from the style sheet to the opened body. Class t2 colours
// the time stamps, t1 whispered text, and c1 to c16 the names, numbered one above the face colour.
const std::string kHeadTail =
    "<style>\nbody {font-family: Arial;\nfont-size: 9pt;}\nh1 {font-size: 10pt;\nfont: bold;\ndisplay: inline;}\n"
    "h2 {font-size: 10pt;\nfont: bold;\ndisplay: inline;\nfont-style: italic;}\n.t1 {font-style: italic;\n"
    "color: #009600;}\n.t2 {color: #A0A0A0;}\n.c1 {color: #9F4F4F;}\n.c2 {color: #9F6D46;}\n"
    ".c3 {color: #9F8C4F;}\n.c4 {color: #959F4F;}\n.c5 {color: #769F4F;}\n.c6 {color: #589F4F;}\n"
    ".c7 {color: #4F9F64;}\n.c8 {color: #4F9F82;}\n.c9 {color: #4F9E9F;}\n.c10 {color: #4F809F;}\n"
    ".c11 {color: #4F629F;}\n.c12 {color: #5A4F9F;}\n.c13 {color: #794F9F;}\n.c14 {color: #974F9F;}\n"
    ".c15 {color: #9F4F8A;}\n.c16 {color: #9F4F6B;}\n"
    "[data-theme=dark] body{background:#1e1e1e;color:#e0e0e0;}\n[data-theme=dark] .t1{color:#7fc97f;}\n"
    "[data-theme=dark] .t2{color:#888;}\n</style>\n</head>\n<body>\n";

class ArchiveTest : public ChatTest {
protected:
  fs::path dir;
  void SetUp() override {
    ChatTest::SetUp();
    dir = FreshFolder("chatlogs");
    chat->folder = fw::FolderItem(dir.string());
    name(*room, "Lighthouse");
  }
  // The two names are separate fields: servername goes into the page title, serverMedia into the
  // file name.
  static void name(TheRoom& r, const std::string& server) {
    r.servername = server;
    r.serverMedia = server;
  }
  std::string head(const std::string& title) const {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
           "<title>" + title + " - " + chat->now.LongDate() + "</title>\n" + kHeadTail;
  }
  // Uses the clock as it stands when called, so it matches a line only if the clock hasn't moved
  // since that line was logged. The same holds for head().
  std::string prefix() const { return "<span class=t2>[" + chat->now.LongTime() + "]  </span>"; }
  // Opens a further tab that shares the calls list. The tab list holds a plain pointer; the caller
  // owns the room.
  std::unique_ptr<ChatRoom> another(const std::string& server) {
    auto r = std::make_unique<ChatRoom>();
    r->calls = &calls;
    name(*r, server);
    tabs->rooms.push_back(r.get());
    return r;
  }
};

}  // namespace

// Talk puts the name in h1, a whisper puts it in h2 with the text in class t1, and a coloured
// message gets a font tag. Angle brackets are escaped, an ampersand is left as it is, and byte 0B
// becomes a blank. Face colour 4 gives class c5.
TEST_F(ArchiveTest, TheFirstLineCreatesTheDaysFileWithItsHeadAndEachLineForm) {
  auto alice = addUser(7, "Alice", 4);
  auto bob = addUser(8, "B<o>b", 0);
  room->CHAT(alice, "a < b", false, false);
  room->CHAT(bob, "<b>&\x0B\"x\"", true, false);
  room->logmsg("alert", fw::Color::RGB(255, 0, 0));
  room->logmsg("plain & <simple>");
  const std::string file = "Lighthouse - 3-7-2026.html";
  ASSERT_EQ(Names(dir), std::vector<std::string>{file});
  const std::string p = prefix();
  EXPECT_EQ(Read(dir / file),
            head("Lighthouse") +
                p + "<h1><span class=c5>Alice: </span></h1>a &lt; b<br>\n" +
                p + "<h2><span class=c1>B&lt;o&gt;b: </span></h2><span class=t1>&lt;b&gt;& \"x\"</span><br>\n" +
                p + "<font color=FF0000>alert</font><br>\n" +
                p + "plain & &lt;simple&gt;<br>\n");
  // The notice of the new file goes to the two views only, once.
  EXPECT_EQ(only({"classic|Creating", "html|Creating"}),
            (std::vector<std::string>{"classic|Creating chat log: " + file + "|0000FF",
                                      "html|Creating chat log: " + file + "|0000FF"}));
}

TEST_F(ArchiveTest, ASecondStartTheSameDayContinuesWithoutASecondHead) {
  room->logmsg("first");
  room->Destroy();
  room = std::make_unique<ChatRoom>();
  room->calls = &calls;
  // The old room is gone by now, so the list must be pointed at the new one before anything is
  // logged.
  tabs->rooms = {room.get()};
  name(*room, "Lighthouse");
  calls.clear();
  room->logmsg("second");
  const std::string file = "Lighthouse - 3-7-2026.html";
  EXPECT_EQ(Read(dir / file), head("Lighthouse") + prefix() + "first<br>\n" + prefix() + "second<br>\n");
  EXPECT_EQ(only({"html|Continuing"}),
            std::vector<std::string>{"html|Continuing chat logging to file: " + file + "|0000FF"});
}

// Slots are counted per server, so Harbour also gets slot 1. Slot 1 has no mark in the file name,
// slot 2 adds "2tab". Destroy frees slot 1, and the third tab takes it and adds to the existing
// file.
TEST_F(ArchiveTest, TabsOnOneServerTakeSlotsAndAFreedSlotIsTakenAgain) {
  auto second = another("Lighthouse");
  auto elsewhere = another("Harbour");
  room->logmsg("one");
  second->logmsg("two");
  elsewhere->logmsg("three");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"Harbour - 3-7-2026.html", "Lighthouse - 3-7-2026.html",
                                                  "Lighthouse 2tab - 3-7-2026.html"}));
  EXPECT_EQ(second->logSlot, 2);
  EXPECT_EQ(elsewhere->logSlot, 1);

  room->Destroy();
  EXPECT_EQ(room->logSlot, -1);
  auto third = another("Lighthouse");
  third->logmsg("four");
  EXPECT_EQ(third->logSlot, 1);
  EXPECT_NE(Read(dir / "Lighthouse - 3-7-2026.html").find("four<br>"), std::string::npos);
  second->Destroy();
  elsewhere->Destroy();
  third->Destroy();
}

// The day is checked for each line, not just when the file is opened: two seconds across midnight
// must switch files.
TEST_F(ArchiveTest, MidnightStartsTheNextDaysFile) {
  chat->now = fw::DateTime(2026, 3, 7, 23, 59, 59);
  room->logmsg("late");
  chat->now = fw::DateTime(2026, 3, 8, 0, 0, 1);
  room->logmsg("early");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"Lighthouse - 3-7-2026.html", "Lighthouse - 3-8-2026.html"}));
  EXPECT_EQ(Read(dir / "Lighthouse - 3-8-2026.html"), head("Lighthouse") + prefix() + "early<br>\n");
  EXPECT_EQ(Read(dir / "Lighthouse - 3-7-2026.html").find("early"), std::string::npos);
}

// A slash becomes its hex code 2F and byte 01 becomes 01. A name may take 255 bytes, and " -
// 3-7-2026.html" uses 16 of them, which leaves 239 for the server.
TEST_F(ArchiveTest, NamesAreSafeAndFitTheFileSystem) {
  struct Case {
    std::string media;
    std::string file;
  } cases[] = {
      {"A/B\x01" "C", "A2FB01C - 3-7-2026.html"},
      {std::string(300, 'x'), std::string(255 - 16, 'x') + " - 3-7-2026.html"},
      {std::string(299, 'x') + "\xC3\xA9", std::string(255 - 16, 'x') + " - 3-7-2026.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 20));
    auto r = another(c.media);
    r->logmsg("line");
    EXPECT_TRUE(fs::exists(dir / c.file));
    r->Destroy();
    // A closed tab leaves the tab list, as the main window's does.
    std::erase(tabs->rooms, r.get());
  }
  // A title cannot carry markup into the viewer.
  auto r = another("<script>x</script>");
  // Gives the file a plain name while the title still comes from the markup in servername.
  r->serverMedia = "evil";
  r->logmsg("line");
  EXPECT_NE(Read(dir / "evil - 3-7-2026.html").find("<title>&lt;script&gt;x&lt;/script&gt; - "), std::string::npos);
  r->Destroy();
}

// The first refusal is reported; the second line must not repeat the notice, yet both lines still
// show in the HTML log.
TEST_F(ArchiveTest, AFolderThatRefusesFilesCostsOneNoticeAndNothingThrows) {
  // A "folder" that is a file refuses every file in it, whoever runs the test.
  std::ofstream(dir / "not a folder") << "x";
  chat->folder = fw::FolderItem((dir / "not a folder").string());
  EXPECT_NO_THROW(room->logmsg("one"));
  EXPECT_NO_THROW(room->logmsg("two"));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"not a folder"});
  EXPECT_EQ(only({"html|Log file"}),
            std::vector<std::string>{"html|Log file is currently in use and this log will not be saved.|000000"});
  EXPECT_EQ(only({"html|one", "html|two"}).size(), 2u);
}

TEST_F(ArchiveTest, AFullDiskClosesTheFileOnceAndTheChatGoesOn) {
  if (!fs::exists("/dev/full")) GTEST_SKIP();
  // On Linux a write to /dev/full fails with "no space left". The link gives it the name the room
  // will choose, so opening works and the failure comes with the writing.
  fs::create_symlink("/dev/full", dir / "Lighthouse - 3-7-2026.html");
  EXPECT_NO_THROW(room->logmsg("one"));
  EXPECT_FALSE(room->logstream);
  EXPECT_NO_THROW(room->logmsg("two"));
  EXPECT_EQ(only({"html|one", "html|two"}).size(), 2u);
}

TEST_F(ArchiveTest, NothingIsArchivedWithoutAServerNameOrWithArchivingOff) {
  room->servername.clear();
  room->logmsg("too early");
  name(*room, "Lighthouse");
  Pref::logtofile = false;
  room->logmsg("off");
  EXPECT_TRUE(Names(dir).empty());
  EXPECT_EQ(only({"html"}), (std::vector<std::string>{"html|too early|000000", "html|off|000000"}));
  bool ringHasIt = false;
  // The ring is global and may hold lines from elsewhere, so it is searched rather than compared.
  for (const auto& line : Globals::mCrashRing) ringHasIt |= line.find("[ROOM] off") != std::string::npos;
  EXPECT_TRUE(ringHasIt);
}

TEST_F(ArchiveTest, ADisconnectedTabArchivesNothingUntilItConnectsAgain) {
  room->logmsg("before");
  room->disconnect();
  room->logmsg("between");
  // No day has the value -1, so the next line opens the day's file again and adds to it.
  room->logstreamDayLogStarted = -1;  // what a successful connect does
  room->logmsg("after");
  const std::string text = Read(dir / "Lighthouse - 3-7-2026.html");
  EXPECT_NE(text.find("before"), std::string::npos);
  EXPECT_EQ(text.find("between"), std::string::npos);
  EXPECT_NE(text.find("after"), std::string::npos);
}

// On a dark background the classic view turns black into C9D1D9 and 333333 into CCCCCC, while red
// is bright enough to stay. The HTML log still gets the colour that was passed in.
TEST_F(ArchiveTest, TheDarkViewShowsDarkColoursLighterButKeepsThemElsewhere) {
  chat->background = fw::Color::RGB(0x0D, 0x11, 0x17);
  room->logmsg("black");
  room->logmsg("grey", fw::Color::RGB(0x33, 0x33, 0x33));
  room->logmsg("link", fw::Color::RGB(0x00, 0x66, 0xCC), true);
  room->logmsg("red", fw::Color::RGB(0xFF, 0, 0));
  EXPECT_EQ(only({"classic|black", "classic|grey", "classic|link", "classic|red", "html|black"}),
            (std::vector<std::string>{"classic|black|C9D1D9", "html|black|000000", "classic|grey|CCCCCC",
                                      "classic|link|66BBFF|bold", "classic|red|FF0000"}));
}

TEST_F(ArchiveTest, PendingNoticesFollowTheLineThatBringsThemOut) {
  // With no folder set there is no notice about a log file to mix with the pending ones.
  chat->folder = {};
  Globals::pendingAutoCleanMsg = "cache cleaned";
  Globals::pendingBagBackupMsg = "bag saved";
  room->logmsg("line");
  room->logmsg("next");
  EXPECT_EQ(only({"html"}), (std::vector<std::string>{"html|line|000000", "html|cache cleaned|0000FF",
                                                      "html|bag saved|FF8800", "html|next|000000"}));
  // The bold form and the unmirrored form bring out no notices and skip the HTML log.
  Globals::pendingAutoCleanMsg = "later";
  room->logmsg("bold", fw::Color(), true);
  room->logmsgNoHTMLMirror("quiet", fw::Color());
  EXPECT_EQ(Globals::pendingAutoCleanMsg, "later");
  EXPECT_EQ(only({"classic|quiet", "html|quiet"}), std::vector<std::string>{"classic|quiet|000000"});
  // The text is global and still pending here, so it would come out in a later test.
  Globals::pendingAutoCleanMsg.clear();
}
