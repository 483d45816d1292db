// The HTML chat log against the real generated page in the real web view: lines go in
// through the room's own chat and log calls, the DOM is read back by script.
#include <gtest/gtest.h>

#include "core/GlobalsHelpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/files/PrivateFiles.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/session/SessionHooks.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"
#include "ui/Theme.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/ClassicLogInstall.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/htmllog/HtmlLogInstall.h"
#include "tests/ui/emoticons/EmoticonsTestSupport.h"
#include "tests/ui/htmllog/HtmlLogFixture.h"

namespace {

using namespace kc_htmllog_test;

TEST(ChatLogText, JsEscapeMakesAnyTextASingleQuotedScriptString) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"it's", "it\\'s"},
      {"a\r\nb", "a\\nb"},
      {"a\rb\nc", "ab\\nc"},
      {"\t", "\\t"},
      {"\\", "\\\\"},
      {std::string("a\x07") + '\0' + "b", "ab"},
      {"\x7F", "\\u007F"},
      {"\xC3\xA9", "\\u00E9"},
      {"\xF0\x9F\x98\x80", "\\uD83D\\uDE00"},
      {"\xE2\x80\xA8", "\\u2028"},
      {"\"", "\""},
      {"\xFF", "\\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChatLogPrototype::jsEscape(c.in), c.out) << c.in;
  EXPECT_EQ(ChatLogPrototype::colorHex(fw::Color::RGB(255, 140, 0)), "#FF8C00");
  EXPECT_EQ(ChatLogPrototype::colorHex(fw::Color::RGB(10, 11, 12)), "#0A0B0C");
  EXPECT_EQ(ChatLogPrototype::PageCall("appendWhisper", {"r1", "whisper in", "14:03:09", "Ann", "Ann", "hi", "from",
                                                         "#FF0000", "whisper from Ann"}),
            "appendWhisper('r1','whisper in','14:03:09','Ann','Ann','hi','from','#FF0000','whisper from Ann');");
}

// Both bodies collapse break runs and stop at 16 KiB; only a chat line stops after twelve
// lines, a status listing stays whole.
TEST(ChatLogText, BodiesCollapseBreakRunsAndOnlyChatStopsAfterTwelveLines) {
  std::string twelve, fourteen;
  for (int i = 1; i <= 14; ++i) (i <= 12 ? twelve : fourteen) += std::to_string(i) + "\n";
  fourteen = twelve + fourteen;
  twelve.pop_back();
  const struct {
    std::string in, status, chat;
  } cases[] = {
      {"a\r\n\r\n\r\n\r\nb\x0B" "c\rd", "a\n\nb\nc\nd", "a\n\nb\nc\nd"},
      {twelve, twelve, twelve},
      {twelve + "\n", twelve + "\n", twelve + "\n[...]"},
      {fourteen, fourteen, twelve + "\n[...]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChatLogPrototype::BodyText(c.in), c.status) << c.in;
    EXPECT_EQ(ChatLogPrototype::ChatBodyText(c.in), c.chat) << c.in;
  }
  EXPECT_EQ(ChatLogPrototype::BodyText(std::string(100000, 'x')).size(), ChatLogPrototype::kBodyMaxBytes);
  EXPECT_EQ(ChatLogPrototype::ChatBodyText(std::string(100000, 'x')).size(), ChatLogPrototype::kBodyMaxBytes);
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(ChatLogText, ServerLinesAreClassifiedByTheFirstMatchingRow) {
  const auto black = fw::Color::RGB(0, 0, 0), blue = fw::Color::RGB(0, 0, 255), orange = fw::Color::RGB(255, 136, 0);
  struct Case {
    std::string text;
    fw::Color colour;
    bool help;
    std::string kind, body, name;
  } cases[] = {
      {"  >> hallo", black, false, "translation", "hallo", ""},
      {"  \xE2\x86\x92 hallo", black, false, "translation", "hallo", ""},
      {"*** ;plnow Song", black, false, "plnow", "Song", ""},
      {"*** ;plskipped Ann", black, false, "plskip", "Ann skipped the song.", ""},
      {"*** ; m listing", black, true, "adminlog helptext", "*** ; m listing", ""},
      {"*** ; m listing", black, false, "adminlog logon", "*** ; m listing", ""},
      // The server's command listing by its own wording, letter case aside.
      {"*** ; m -- move a user", black, false, "adminlog helptext", "*** ; m -- move a user", ""},
      {"*** ; Type `HELP <class>", black, false, "adminlog helptext", "*** ; Type `HELP <class>", ""},
      {"*** ; list of classes of commands:", black, false, "adminlog helptext", "*** ; list of classes of commands:", ""},
      {"*** ; Abbreviations are allowed.", black, false, "adminlog helptext", "*** ; Abbreviations are allowed.", ""},
      {"*** ;  -- alone", black, false, "adminlog", "*** ;  -- alone", ""},  // the mark needs text before it
      {"*** Page from Bo -- hi", black, false, "page", "*** Page from Bo -- hi", ""},
      {"*** Owner Page from Bo", black, false, "page gpage", "*** Owner Page from Bo", ""},
      {"*** Page from Bo", black, false, "page", "*** Page from Bo", ""},
      {"*** Usage: ~x", black, false, "adminlog usage", "*** Usage: ~x", ""},
      {"*** nothing known", black, false, "server", "*** nothing known", ""},
      {"Now playing: Song", black, false, "plnow", "Now playing: Song", ""},
      {"Now playing: Song", blue, false, "server", "Now playing: Song", ""},
      {"Ann skipped the song.", black, false, "plskip", "Ann skipped the song.", ""},
      {"Ann: I skipped the song.", black, false, "chat", " I skipped the song.", "Ann"},
      {"Bob has entered the room.", black, false, "enterroom", "Bob has entered the room.", ""},
      {"Message from Cy: hi", black, false, "whisper remote", "Message from Cy: hi", ""},
      {"plain", fw::Color::RGB(0xAA, 0, 0), false, "operator", "plain", ""},
      {"plain", fw::Color::RGB(0, 0x88, 0x66), false, "server", "plain", ""},
      {"Ann : hi", black, false, "chat", " hi", "Ann "},
      {"Ann Lee: hi", black, false, "chat", "Ann Lee: hi", ""},
      {":x", black, false, "chat", ":x", ""},
      {std::string(40, 'a') + ": hi", black, false, "chat", std::string(40, 'a') + ": hi", ""},
      // The colon's place counts characters: 39 accented letters are a name, 40 are not.
      {repeat("\xC3\xA9", 39) + ": hi", black, false, "chat", " hi", repeat("\xC3\xA9", 39)},
      {repeat("\xC3\xA9", 40) + ": hi", black, false, "chat", repeat("\xC3\xA9", 40) + ": hi", ""},
      // Every notice of a bag restore is a bag notice, the two that leave the bag as it was too.
      {Strings::bag_chat_restore_partial(), orange, false, "bagbackup", Strings::bag_chat_restore_partial(), ""},
      {Strings::bag_chat_restore_cancel_safety(), orange, false, "bagbackup", Strings::bag_chat_restore_cancel_safety(), ""},
      {Strings::bag_chat_restore_failed(), orange, false, "bagbackup", Strings::bag_chat_restore_failed(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = ChatLogPrototype::Classify(c.text, c.colour, c.help);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.body, c.body);
    EXPECT_EQ(got.name, c.name);
  }
}

TEST(ChatLogFiles, APlantedLinkOrSomeoneElsesFolderIsNeverUsed) {
  const fs::path base = kc_test::FreshFolder("htmllog-private");
  std::string error;
  const std::string mine = (base / "mine").string();
  ASSERT_TRUE(fw::MakePrivateFolder(mine, error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fw::MakePrivateFolder(mine, error));  // ours again next run

  fs::create_directory(base / "open");
  fs::permissions(base / "open", fs::perms::all);
  EXPECT_FALSE(fw::MakePrivateFolder((base / "open").string(), error));
  fs::create_directory_symlink(mine, base / "link");
  EXPECT_FALSE(fw::MakePrivateFolder((base / "link").string(), error));

  // A link planted where the page goes is replaced, its target left alone.
  { std::ofstream(base / "victim") << "keep"; }
  fs::create_symlink(base / "victim", fs::path(mine) / "chatlog.html");
  ASSERT_TRUE(fw::WritePrivateFile(mine + "/chatlog.html", "page", error)) << error;
  EXPECT_FALSE(fs::is_symlink(fs::path(mine) / "chatlog.html"));
  std::ifstream victim(base / "victim");
  std::string kept;
  victim >> kept;
  EXPECT_EQ(kept, "keep");
}

// The log is one of the program's own pages: it asks with the browser identity the other
// viewers use and grants no page permission (no media stream at all).
TEST_F(HtmlLogTest, ThePageCarriesTheBrowserIdentityAndNoMediaStream) {
  log.reset();
  ChatLogPrototypeReset();
  const std::string saved = Globals::App.browserUserAgent;
  Globals::App.browserUserAgent = "KeldarTestBrowser/7";
  log = ChatLogPrototypeInstance();
  Open();
  EXPECT_EQ(Eval("navigator.userAgent"), "\"KeldarTestBrowser/7\"");
  EXPECT_EQ(Eval("!!(navigator.mediaDevices && navigator.mediaDevices.getUserMedia)"), "false");
  Globals::App.browserUserAgent = saved;
}

TEST_F(HtmlLogTest, RoomChatReachesThePageAsTextAndNeverAsMarkup) {
  Open();
  auto eve = AddUser(7, "Eve</span><b>x");
  const std::vector<std::string> evil = {
      "<script>window.__x=1</script>",
      "<img src=x onerror=\"window.__x=2\">",
      "see http://a.example/'onmouseover='window.__x=3 now",
      "javascript:window.__x=4",
      "it's a \\'); window.__x=5; ('",
  };
  for (const auto& line : evil) room->CHAT(eve, line, false, false);
  room->CHAT(eve, "psst <i>", true, false);
  room->logmsg("Server says <b>hi</b> https://ok.example/x", fw::Color::RGB(0, 0, 255));
  const std::string rid = log->getRid(room.get());
  ASSERT_EQ(rid, "r1");

  EXPECT_EQ(Eval("typeof window.__x"), "\"undefined\"");
  EXPECT_EQ(Eval("document.querySelectorAll('.msg script, .msg img, .msg b, .msg i, [onerror], [onmouseover]').length"),
            "0");
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('a')).every(a => /^https?:$/.test(new URL(a.href).protocol))"),
            "true");
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg').length"), "7");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"] .msg .body').textContent"),
            "\"<script>window.__x=1</script>\"");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"] .msg .nick').textContent"), "\"Eve</span><b>x:\"");
  // The address runs to the blank, quotes and all: an attribute of the element, never markup.
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg')[2].querySelector('a').getAttribute('href')"),
            "\"http://a.example/'onmouseover='window.__x=3\"");
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg')[4].querySelector('.body').textContent"),
            "\"it's a \\\\'); window.__x=5; ('\"");
  EXPECT_EQ(Eval("document.querySelector('.msg.whisper.in .body').textContent"), "\"psst <i>\"");
  EXPECT_EQ(Eval("document.querySelector('.msg.server .body').textContent"),
            "\"Server says <b>hi</b> https://ok.example/x\"");
  EXPECT_EQ(Eval("document.querySelector('.msg.server a').href"), "\"https://ok.example/x\"");
}

TEST_F(HtmlLogTest, OnlyThePagesOwnScriptSendsCommandsAndLinksGoToTheBrowser) {
  Open();
  const std::string host = std::string("http://") + ChatLogPrototype::kCommandHost + "/";
  struct Case {
    Nav nav;
    bool cancelled;
    std::string filter;  // the room's filter afterwards
    size_t browserOpens;
  } cases[] = {
      {{host + "save-filter:whisper", false, false, false}, true, "whisper", 0},
      {{host + "save-filter:general", true, true, false}, true, "whisper", 0},  // a clicked link: refused
      {{host + "save-filter:bogus", false, false, false}, true, "bogus", 0},  // kept as the page named it
      {{"HTTP://" + std::string(ChatLogPrototype::kCommandHost) + "/save-filter:operator?x#y", false, false, false},
       true, "operator", 0},
      {{"http://evil.example/" + std::string(ChatLogPrototype::kCommandHost) + "/save-filter:general", true, true,
        false},
       true, "operator", 1},
      {{"https://ok.example/", true, true, false}, true, "operator", 2},
      {{"https://ok.example/", false, false, true}, true, "operator", 3},
      {{"file:///etc/passwd", false, false, false}, true, "operator", 3},
      {{"data:text/html,<script>1</script>", true, true, false}, true, "operator", 3},
      {{"http://sneaky.example/", false, false, false}, true, "operator", 3},  // script away from the page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nav.url);
    EXPECT_EQ(log->viewer_CancelLoad(c.nav), c.cancelled);
    EXPECT_EQ(room->chatLogActiveFilter, c.filter);
    EXPECT_EQ(opened.size(), c.browserOpens);
  }
  EXPECT_FALSE(log->viewer_CancelLoad({log->viewer()->URL(), false, false, false}));

  // The real page: its tab sends the command, a chat link to the command host is refused.
  Eval("document.querySelector('[data-filter=\"general\"]').click(); 0");
  fw::RunLoopUntil([&] { return room->chatLogActiveFilter == "general"; }, 20000);
  EXPECT_EQ(room->chatLogActiveFilter, "general");
  auto mal = AddUser(9, "Mal");
  room->CHAT(mal, host + "save-filter:whisper", false, false);
  Eval("document.querySelector('.msg a').click(); 0");
  fw::DoEvents(200);
  EXPECT_EQ(room->chatLogActiveFilter, "general");
  EXPECT_EQ(Eval("location.protocol"), "\"file:\"");

  // Only "1" turns a setting on: any other value turns it off; "dark" (in any case) is the dark flag.
  for (const char* on : {"save-strict:1", "save-compact:1", "save-time12h:1", "save-dark:DARK"})
    log->dispatchInternalCmd(on);
  EXPECT_TRUE(room->chatLogStrictMode && room->chatLogCompactMode && Pref::chatLogCompactMode && Pref::chatLogTime12h);
  EXPECT_TRUE(log->DarkMode(*room));
  for (const char* off : {"save-strict:yes", "save-compact:true", "save-time12h:", "save-dark:light", "arrow-down:27",
                          "clear-buf:r99"})
    log->dispatchInternalCmd(off);
  EXPECT_FALSE(room->chatLogStrictMode);
  EXPECT_FALSE(room->chatLogCompactMode);
  EXPECT_FALSE(Pref::chatLogCompactMode);
  EXPECT_FALSE(Pref::chatLogTime12h);
  EXPECT_FALSE(log->DarkMode(*room));
  // A stored filter with a quote goes to the page as text and ends as the general tab.
  room->chatLogActiveFilter = "x');window.__x=1;('";
  log->ApplyRoomUIState();
  EXPECT_EQ(Eval("typeof window.__x"), "\"undefined\"");
  EXPECT_EQ(Eval("document.querySelector('.tab.active').getAttribute('data-filter')"), "\"general\"");
  room->chatLogActiveFilter = "whisper";
  log->ApplyRoomUIState();
  EXPECT_EQ(Eval("document.querySelector('.tab.active').getAttribute('data-filter')"), "\"whisper\"");
  log->dispatchInternalCmd("save-strict:1");
  log->dispatchInternalCmd("save-time12h:1");
  EXPECT_TRUE(room->chatLogStrictMode);
  EXPECT_TRUE(Pref::chatLogTime12h);
}

// Until the first page has loaded, the window's own colour shows, not an empty viewer.
TEST_F(HtmlLogTest, TheViewerShowsOnceItsFirstPageHasLoaded) {
  EXPECT_FALSE(log->viewer()->Visible());
  Open();
  EXPECT_TRUE(log->viewer()->Visible());
}

// A page that loads takes up its active tab as a click would, so the window hears it: a
// fresh page shows the general tab, and the room's stored tab follows it.
TEST_F(HtmlLogTest, APageThatLoadsTellsTheWindowItsGeneralTab) {
  room->chatLogActiveFilter = "whisper";
  Open();
  EXPECT_TRUE(fw::RunLoopUntil([&] { return room->chatLogActiveFilter == "general"; }, 20000))
      << room->chatLogActiveFilter;
  EXPECT_EQ(Eval("document.querySelector('.tab.active').getAttribute('data-filter')"), "\"general\"");
  EXPECT_EQ(Eval("!!document.getElementById('jumpBtn')"), "true") << "the command waits for the whole page";
}

TEST_F(HtmlLogTest, BuffersAreCappedAndTheNewestLinesReplayIntoANewPage) {
  for (int i = 1; i <= 2001; ++i) room->logmsg("line " + std::to_string(i), fw::Color());
  const auto* buffer = log->Buffer(*room);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->size(), 2001u) << "full, not yet cut";
  room->logmsg("line 2002", fw::Color());
  EXPECT_EQ(buffer->size(), 1502u);
  EXPECT_NE(buffer->front().find("'line 501'"), std::string::npos) << buffer->front();
  EXPECT_NE(buffer->back().find("'line 2002'"), std::string::npos);
  Open();
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg').length"), "600");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"] .msg .body').textContent"), "\"line 1403\"");
  room->logmsg("one more", fw::Color());
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg').length"), "600");

  // A second room gets its own section; switching replays it once.
  auto other = std::make_unique<TheRoom>();
  other->logmsg("elsewhere", fw::Color());
  EXPECT_EQ(log->getRid(other.get()), "r2");
  tabs->rooms.push_back(other.get());
  tabs->current = other.get();  // the log follows the main window's tab
  log->SwitchToRoom(*other);
  log->SwitchToRoom(*room);
  log->SwitchToRoom(*other);
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"r2\"] .msg').length"), "1");
  EXPECT_EQ(Eval("document.querySelector('[data-rid=\"r1\"]').hidden"), "true");

  // A closed tab's room is let go: its rid names nothing, and the number is not reused.
  tabs->rooms.pop_back();
  tabs->current = room.get();
  other->Destroy();
  other.reset();
  EXPECT_EQ(log->findRoomByRid("r2"), nullptr);
  auto third = std::make_unique<TheRoom>();
  EXPECT_EQ(log->getRid(third.get()), "r3");
  third->Destroy();
}

// With the emoticon pictures in place, a code in a line shows as its emoji, in a server or
// status line as in a user's chat.
struct HtmlLogEmojiTest : HtmlLogTest {
  void SetUp() override {
    HtmlLogTest::SetUp();
    emotest::UseEmoticons(folder, {"smile", "grin"});
    ASSERT_TRUE(Emoticons::emoticonReady);
  }
  void TearDown() override {
    emotest::LeaveEmoticons();
    HtmlLogTest::TearDown();
  }
};

TEST_F(HtmlLogEmojiTest, CodesInServerLinesAndChatShowAsEmoji) {
  Open();
  if (HasFatalFailure()) return;
  const std::string smile = emotest::U(0x1F60A), grin = emotest::U(0x1F601);
  auto eve = AddUser(7, "Eve");
  room->CHAT(eve, "hi :smile:", false, false);
  room->logmsg("*** Welcome to the lobby :grin:", fw::Color());
  room->logmsg("The door is open :smile:", fw::Color::RGB(0, 0, 255));
  room->logmsg("Ann: see you :grin:", fw::Color());
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('[data-rid=\"r1\"] .msg .body')).map(b => b.textContent)"
                 ".join('|')"),
            "\"hi " + smile + "|*** Welcome to the lobby " + grin + "|The door is open " + smile + "| see you " + grin +
                "\"");
}

// A log window that is hidden while everything says it should be on screen comes back with
// the next line, from room chat and from a server line alike; otherwise it stays hidden and
// the line is only kept.
// Showing the window and following a room each say in the debug log what they started from.
TEST_F(HtmlLogTest, ShowingAndSwitchingRoomsSayWhatTheyFound) {
  kc_test::ClearCrashRing();
  // A line seen again is folded into its first: "(xN, last ...)" follows it.
  const auto logged = [](const std::string& text) {
    const std::string ring = Globals::DumpCrashLog() + "\n", line = "] [UI] " + text;
    return ring.find(line + "\n") != std::string::npos || ring.find(line + " (x") != std::string::npos;
  };
  auto other = std::make_unique<TheRoom>();
  tabs->rooms.push_back(other.get());
  tabs->current = nullptr;
  log->ShowAndReplay(nullptr);  // no tab shown: no room to follow
  log->Hide();
  log->SwitchToRoom(*room);  // hidden: the room waits as the active one
  log->ShowAndReplay(nullptr);
  log->ShowAndReplay(nullptr);
  tabs->current = other.get();  // a tab change: the log follows the shown room
  ASSERT_TRUE(fw::RunLoopUntil([&] { return log->ActiveRoom() == other.get(); }, 20000));
  log->SwitchToRoom(*other);
  for (const char* line : {
           "[HTMLLOG] ShowAndReplay priorVisible=False mActiveRoom=nil",
           "[HTMLLOG] SwitchToRoom visible=False prior=nil",
           "[HTMLLOG] ShowAndReplay priorVisible=False mActiveRoom=set",
           "[HTMLLOG] ShowAndReplay priorVisible=True mActiveRoom=set",
           "[HTMLLOG] SwitchToRoom visible=True prior=different",
           "[HTMLLOG] SwitchToRoom visible=True prior=same",
       })
    EXPECT_TRUE(logged(line)) << line << "\n" << Globals::DumpCrashLog();
  tabs->current = room.get();
  tabs->rooms.pop_back();
  other->Destroy();
}

// Each line that reaches the log leaves its trace in the debug log: what came in, where it
// went and as what; the speaker of a chat line is named, the chat's words are not.
TEST_F(HtmlLogTest, EachIncomingLineLeavesItsTraceInTheDebugLog) {
  const auto logged = [](const std::string& text) {
    const std::string ring = Globals::DumpCrashLog() + "\n", line = "] [UI] " + text;
    return ring.find(line + "\n") != std::string::npos || ring.find(line + " (x") != std::string::npos;
  };
  auto eve = AddUser(7, "Eve");
  auto other = std::make_unique<TheRoom>();
  tabs->rooms.push_back(other.get());
  const std::string longLine = "*** " + std::string(50, 'x');
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> lines;
  } cases[] = {
      {"an empty line", [&] { room->logmsg("", fw::Color()); },
       {"[HTMLLOG] AppendRealMessage REJECT text='' room=obj"}},
      {"a server line while another room is active",
       [&] {
         log->SwitchToRoom(*other);
         room->logmsg("*** the server\nsays hello", fw::Color());
       },
       {"[HTMLLOG] AppendRealMessage room=CUR vis=False demo=False buf=-1 txt='*** the server says hello'",
        "[HTMLLOG] safety-net SwitchToRoom (room=current but != mActiveRoom)",
        "[HTMLLOG] EXEC kind=server active=True vis=False body='*** the server says hello'"}},
      {"a long server line", [&] { room->logmsg(longLine, fw::Color()); },
       {"[HTMLLOG] AppendRealMessage room=CUR/ACT vis=False demo=False buf=1 txt='" + longLine.substr(0, 40) + "'"}},
      {"chat", [&] { room->CHAT(eve, "hello there", false, false); },
       {"[HTMLLOG] AppendRealChat EXEC active=True vis=False nick=Eve kind=chat"}},
  };
  for (const auto& c : cases) {
    kc_test::ClearCrashRing();
    c.act();
    for (const auto& line : c.lines) EXPECT_TRUE(logged(line)) << c.what << ": " << line << "\n" << Globals::DumpCrashLog();
  }
  tabs->rooms.pop_back();
  other->Destroy();
}

TEST_F(HtmlLogTest, AHiddenWindowComesBackWithALineOnlyWhenItShouldBeOnScreen) {
  Open();
  if (HasFatalFailure()) return;
  auto eve = AddUser(7, "Eve");
  auto main = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  main->Show();
  // A dropped log window outlives the test in the window list: it holds nothing of the test's.
  auto mainOpen = std::make_shared<bool>(true);
  log->services.MainWindow = [weak = std::weak_ptr<fw::Window>(main), mainOpen]() -> std::shared_ptr<fw::Window> {
    return *mainOpen ? weak.lock() : nullptr;
  };
  struct Case {
    const char* what;
    bool htmlChosen, mainOpen, checked, shown;
  } cases[] = {
      {"everything asks for it", true, true, true, true},
      {"the classic log is the chosen one", false, true, true, false},
      {"no main window", true, false, true, false},
      {"the Chat Log item is unchecked", true, true, false, false},
  };
  for (const auto& c : cases) {
    Pref::useNewChatLog = c.htmlChosen;
    *mainOpen = c.mainOpen;
    Pref::SetMenuChecked("OptionsChatLog", c.checked);
    for (bool chat : {true, false}) {
      log->Hide();
      const auto* buffer = log->Buffer(*room);
      const size_t before = buffer ? buffer->size() : 0;
      if (chat) room->CHAT(eve, "hello", false, false);
      else room->logmsg("*** the server says hello", fw::Color());
      EXPECT_EQ(log->Visible(), c.shown) << c.what << (chat ? " (chat)" : " (server line)");
      buffer = log->Buffer(*room);
      EXPECT_EQ(buffer ? buffer->size() : 0, before + 1) << c.what;
    }
  }
  // A tab change brings it back as well, with the new tab's room.
  Pref::useNewChatLog = true;
  *mainOpen = true;
  Pref::SetMenuChecked("OptionsChatLog", true);
  auto other = std::make_unique<TheRoom>();
  tabs->rooms.push_back(other.get());
  log->Hide();
  tabs->current = other.get();
  fw::RunLoopUntil([&] { return log->Visible(); }, 20000);
  EXPECT_TRUE(log->Visible()) << "a tab change";
  EXPECT_EQ(log->ActiveRoom(), other.get());
  tabs->current = room.get();
  tabs->rooms.pop_back();
  other->Destroy();
  // A minimised main window keeps it hidden.
  log->Hide();
  main->Hide();
  main->Minimize();
  // The display tells of the minimising a moment later, on a busy machine a long one.
  ASSERT_TRUE(fw::RunLoopUntil([&] { return main->IsMinimized(); }, 20000));
  room->CHAT(eve, "hello", false, false);
  EXPECT_FALSE(log->Visible()) << "the main window is minimised";
  main->Close();
}

// With no place of its own the window first opens beside the main window, inside the
// screen's right edge when there is no room beside it; a stored place wins.
TEST_F(HtmlLogTest, TheFirstShowingPutsTheWindowBesideTheMainWindow) {
  Pref::Screens = [] { return std::vector<Pref::ScreenArea>{{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
  auto main = std::make_shared<fw::Window>(fw::Window::Kind::Document, 600, 400);
  struct Case {
    int64_t mainLeft;
    Pref::Place stored;
    int64_t left, top;
  } cases[] = {
      {20, {}, 20 + 600 + 8, 30},
      {500, {}, 1280 - 400, 30},  // no room right of it
      {20, {100, 50, 600, 400}, 50, 100},
  };
  for (const auto& c : cases) {
    main->Move(c.mainLeft, 30);
    main->Show();
    ChatLogPrototypeReset();
    Pref::chatLogPrototypeXY = c.stored.empty() ? Pref::Place(4, 0) : c.stored;
    log = ChatLogPrototypeInstance();
    log->services.MainWindow = [weak = std::weak_ptr<fw::Window>(main)] { return weak.lock(); };
    log->ShowAndReplay(room.get());
    fw::DoEvents(20);
    // The window is placed on the display's next turns, later on a loaded machine.
    fw::RunLoopUntil([&] { return log->Left() == c.left && log->Top() == c.top; }, 10000);
    EXPECT_EQ(log->Left(), c.left) << c.mainLeft;
    EXPECT_EQ(log->Top(), c.top) << c.mainLeft;
    main->Hide();
  }
  main->Close();
  Pref::Screens = nullptr;
}

// A tab switch while the window is hidden on purpose only moves the active room; a line of
// the main window's current room brings its section back when the page shows another one.
TEST_F(HtmlLogTest, ALineOfTheCurrentRoomPutsItsSectionBackOnThePage) {
  Open();
  if (HasFatalFailure()) return;
  auto other = std::make_unique<TheRoom>();
  tabs->rooms.push_back(other.get());
  other->logmsg("elsewhere", fw::Color());
  room->logmsg("here", fw::Color());
  const std::string r1 = log->getRid(room.get()), r2 = log->getRid(other.get());
  auto hidden = [&](const std::string& rid) {
    return Eval("document.querySelector('[data-rid=\"" + rid + "\"]').hidden");
  };
  EXPECT_EQ(hidden(r1), "false");
  // The page went to the other section behind the host's back.
  Eval("switchRoom('" + r2 + "'), 0");
  ASSERT_EQ(hidden(r1), "true");
  other->logmsg("a line of a room not on screen", fw::Color());
  EXPECT_EQ(hidden(r1), "true") << "a line of another room moved the page";
  room->logmsg("a line of the current room", fw::Color());
  EXPECT_EQ(hidden(r1), "false");
  EXPECT_EQ(hidden(r2), "true");

  // Hidden, with nothing asking for the window: the switch waits for the next showing.
  log->Hide();
  tabs->current = other.get();
  log->SwitchToRoom(*other);
  EXPECT_FALSE(log->Visible());
  EXPECT_EQ(log->ActiveRoom(), other.get());
  EXPECT_EQ(hidden(r2), "true");
  Eval("switchRoom('" + r1 + "'), 0");
  other->logmsg("while hidden", fw::Color());
  EXPECT_EQ(hidden(r2), "true") << "a hidden window's page was switched";
  log->ShowAndReplay(nullptr);
  EXPECT_EQ(hidden(r2), "false");
  EXPECT_EQ(Eval("document.querySelectorAll('[data-rid=\"" + r2 + "\"] .msg').length"), "3");
  tabs->rooms.pop_back();
  tabs->current = room.get();
  other->Destroy();
}

TEST_F(HtmlLogTest, TheOperatorTabFollowsTheUsersRank) {
  room->currentUserStatus = 2;
  Open();  // a page written for a god starts with the tab
  const std::string tab = "(function(){var t=document.querySelector('.tab[data-filter=\"operator\"]');"
                          "return t && !t.hidden ? t.title : 'none';})()";
  EXPECT_EQ(Eval(tab), "\"God\"");
  struct Case {
    int64_t status, serverflags;
    bool checked;
    const char* label;
  } cases[] = {
      {0, 0, false, "\"none\""},
      {1, 0x40, true, "\"Wizard\""},
      {1, 0x40, false, "\"none\""},  // operator menu unchecked
      {3, 0, false, "\"God\""},
  };
  for (const auto& c : cases) {
    room->currentUserStatus = c.status;
    room->serverflags = c.serverflags;
    tabs->operatorChecked = c.checked;
    log->SyncOperatorTabIfNeeded();
    EXPECT_EQ(Eval(tab), c.label) << c.status;
  }
  EXPECT_EQ(Eval("window.__hasOpTab"), "true");
}

TEST_F(HtmlLogTest, ThePageFollowsTheThemesDarkFlag) {
  Open();
  EXPECT_EQ(Eval("document.documentElement.getAttribute('data-theme')"), "\"light\"");
  Theme::IsDark = true;
  log->ThemeChanged();
  EXPECT_EQ(Eval("document.documentElement.getAttribute('data-theme')"), "\"dark\"");
  Theme::IsDark = false;
  log->ThemeChanged();
  EXPECT_EQ(Eval("document.documentElement.getAttribute('data-theme')"), "\"light\"");
}

TEST_F(HtmlLogTest, APageThatNeverCompletesIsRetriedTwiceThenGivenUp) {
  kc_test::ClearCrashRing();
  ASSERT_TRUE(log->loadExamples());
  auto ringHas = [](const std::string& part) {
    for (const auto& l : Globals::mCrashRing)
      if (l.find(part) != std::string::npos) return true;
    return false;
  };
  // The watchdog's own timer is what fires in the program; here its action runs at once.
  log->loadWatchdogFired();
  EXPECT_EQ(log->LoadRetries(), 1);
  log->loadWatchdogFired();
  EXPECT_EQ(log->LoadRetries(), 2);
  EXPECT_FALSE(ringHas("did NOT load"));
  log->loadWatchdogFired();
  EXPECT_EQ(log->LoadRetries(), 0);
  EXPECT_TRUE(ringHas("[HTMLLOG] the file:// did NOT load after 2 retries, the log stays empty"));
  EXPECT_TRUE(ringHas("[HTMLDIAG] watchdog ran out of retries | path=" + log->PageFile() + " exists=True size="));
  // A page that does load switches the watchdog off.
  fw::RunLoopUntil([&] { return log->DocumentLoaded(); }, 30000);
  EXPECT_TRUE(log->DocumentLoaded());
}

// A retry whose page does load puts the count back: a later stalled load is tried twice
// again before the watchdog gives up.
TEST_F(HtmlLogTest, ALoadThatCompletesDuringARetryLeavesTwoRetriesForTheNextStall) {
  ASSERT_TRUE(log->loadExamples());
  log->loadWatchdogFired();
  ASSERT_EQ(log->LoadRetries(), 1);
  ASSERT_TRUE(fw::RunLoopUntil([&] { return log->DocumentLoaded(); }, 30000));
  EXPECT_EQ(log->LoadRetries(), 0);
  kc_test::ClearCrashRing();
  ASSERT_TRUE(log->loadExamples());
  log->loadWatchdogFired();
  log->loadWatchdogFired();
  EXPECT_EQ(log->LoadRetries(), 2);
  for (const auto& l : Globals::mCrashRing) EXPECT_EQ(l.find("did NOT load"), std::string::npos) << l;
}

// The report reads the page file as it finds it: missing, empty, or the whole page.
TEST_F(HtmlLogTest, TheDiagnosticsReportSaysWhatThePageFileHolds) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string tail;
  } cases[] = {
      {"missing", [](const std::string& path) { fs::remove(path); }, " exists=False"},
      {"empty", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }, " exists=True size=0 (could not be read)"},
      {"whole", [](const std::string&) {}, " exists=True size=N hasScript=True hasStrings=True endsClean=True"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.reset();
    ChatLogPrototypeReset();
    log = ChatLogPrototypeInstance();
    ASSERT_TRUE(log->loadExamples());
    const std::string path = log->PageFile();
    log->loadWatchdogFired();
    log->loadWatchdogFired();
    c.make(path);
    std::string tail = c.tail;
    if (const size_t n = tail.find("size=N"); n != std::string::npos)
      tail.replace(n + 5, 1, std::to_string(fs::file_size(path)));
    kc_test::ClearCrashRing();
    log->loadWatchdogFired();
    const std::string want = "[HTMLDIAG] watchdog ran out of retries | path=" + path + tail;
    bool found = false;
    for (const auto& l : Globals::mCrashRing)
      if (l.find("[HTMLDIAG]") != std::string::npos) {
        found = true;
        EXPECT_NE(l.find(want), std::string::npos) << l;
        EXPECT_EQ(l.find(want + " "), std::string::npos) << l;
      }
    EXPECT_TRUE(found);
  }
}

// A page that cannot be written leaves the viewer hidden: the window shows the theme's
// page colour, not the toolkit's.
TEST_F(HtmlLogTest, AWindowWithoutItsPageShowsTheThemesColour) {
  struct Case {
    bool dark;
    kc_test::Rgb colour;
  } cases[] = {{true, {0x0D, 0x11, 0x17}}, {false, {0xFA, 0xFA, 0xFA}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dark ? "dark" : "light");
    Theme::IsDark = c.dark;
    log.reset();
    ChatLogPrototypeReset();
    auto& s = ChatLogPrototypeServices();
    s.PrivateFolder = [] { return std::string("/proc/no-such/private"); };
    s.FallbackFolder = [] { return std::string("/proc/no-such/data"); };
    log = ChatLogPrototypeInstance();
    log->ShowAndReplay(nullptr);
    EXPECT_FALSE(log->DocumentLoaded());
    kc_test::Rgb seen{-1, -1, -1};
    fw::RunLoopUntil(
        [&] {
          seen = kc_test::ScreenPixel(*log, int(log->Width() / 2), int(log->Height() / 2));
          return seen == c.colour;
        },
        10000);
    EXPECT_EQ(seen, c.colour) << seen.r << "," << seen.g << "," << seen.b;
    log->Hide();
  }
  Theme::IsDark = false;
}

// No place for the page: a debug line at every generation, and the user told in the shown
// tab's log at the first one only. A first failure with no tab shown to tell leaves the user
// untold for the rest of the run, and the notice stays out of the HTML log itself.
TEST_F(HtmlLogTest, NoWritableFolderLeavesANoticeOnce) {
  Pref::logtofile = false;
  ChatLog::mLogEverOpened() = true;  // the classic view takes lines before its window has shown
  const std::string notice =
      "The chat log could not be written to disk, so the log window will stay empty. Antivirus or folder "
      "permissions are the usual reason. Details are in the debug log.";
  struct Case {
    bool tabShownAtFirst;
    size_t told;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabShownAtFirst ? "a tab shown at the first failure" : "no tab shown at the first failure");
    log.reset();
    ChatLogPrototypeReset();
    LogWindow::Discard();
    // The classic log under the HTML log's hooks, as the program installs them.
    ChatHooks::Install(nullptr);
    InstallClassicChatLog();
    InstallHtmlChatLog();
    auto& s = ChatLogPrototypeServices();
    s.PrivateFolder = [] { return std::string("/proc/no-such/private"); };
    s.FallbackFolder = [] { return std::string("/proc/no-such/data"); };
    log = ChatLogPrototypeInstance();
    kc_test::ClearCrashRing();
    // Shown as the View menu's Chat Log item shows it, twice.
    tabs->current = c.tabShownAtFirst ? room.get() : nullptr;
    log->ShowAndReplay(nullptr);
    log->Hide();
    tabs->current = room.get();
    log->ShowAndReplay(nullptr);
    EXPECT_FALSE(log->DocumentLoaded());
    // The ring folds the repeated line into one counted entry.
    bool debugLines = false;
    for (const auto& l : Globals::mCrashRing)
      debugLines = debugLines || (l.find("[HTMLLOG] the log file could not be written anywhere (cannot create /proc/no-such/") !=
                                      std::string::npos &&
                                  l.find("(x2") != std::string::npos);
    EXPECT_TRUE(debugLines);
    auto view = LogWindow::Instance()->ViewOf(*room, false);
    const std::string text = view ? view->Text() : std::string();
    size_t told = 0;
    for (size_t at = text.find(notice); at != std::string::npos; at = text.find(notice, at + 1)) ++told;
    EXPECT_EQ(told, c.told) << text;
    EXPECT_EQ(log->Buffer(*room), nullptr);
  }
  LogWindow::Discard();
  ChatLog::mLogEverOpened() = false;
}

}  // namespace
