// User details against recorded server lines on a clock of the test's own: the questions
// whispered, the reply lines taken out of the log, the bubble in the real page and the
// classic log's entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/XObserver.h"
#include "tests/ui/htmllog/HtmlLogFixture.h"

namespace {

using namespace kc_htmllog_test;

// The classic log beneath the HTML log's hooks, as the program stacks them.
struct ClassicRecorder : ChatHooks {
  std::vector<std::string> lines;
  bool HasClassicLog(TheRoom&) override { return true; }
  void ClassicLogmsg(TheRoom&, const std::string& text, fw::Color, bool) override { lines.push_back(text); }
};

class UserDetailsTest : public HtmlLogTest {
protected:
  std::shared_ptr<ClassicRecorder> classic = std::make_shared<ClassicRecorder>();
  int64_t ticks = 1000;

  void SetUp() override {
    HtmlLogTest::SetUp();
    ChatHooks::Install(classic);
    InstallHtmlChatLog();
    ChatLogPrototypeServices().Ticks = [this] { return ticks; };
    log->services.Ticks = ChatLogPrototypeServices().Ticks;
  }
  // The lines the page shows, the bubbles left out.
  size_t shownLines() {
    return std::stoul(Eval("document.querySelectorAll('[data-rid=\"r1\"] .msg:not(.userdetails)').length"));
  }
  std::string data(const std::string& key) {
    auto it = log->DetailsData().find(key);
    return it == log->DetailsData().end() ? "<none>" : it->second;
  }
};

TEST_F(UserDetailsTest, TheQuestionsFollowTheServersClientCheckAndTheUsersRank) {
  struct Case {
    bool clientCheck;
    int64_t status;
    std::vector<std::string> sent;
  } cases[] = {
      {false, 2, {"`list -o -k", "`list -p"}},
      {true, 1, {"`list -o -k -v", "`list -p"}},
      {true, 3, {"`list -o -k -v", "`list -p", "`verifyclient"}},
  };
  for (const auto& c : cases) {
    room->whispers.clear();
    room->serverHasClientCheck = c.clientCheck;
    room->currentUserStatus = c.status;
    log->RequestUserDetails(*room, 42, "Bob:");
    ASSERT_EQ(room->whispers.size(), c.sent.size());
    for (size_t i = 0; i < c.sent.size(); ++i) {
      EXPECT_EQ(room->whispers[i].text, c.sent[i]);
      EXPECT_EQ(room->whispers[i].reference, 5);
      EXPECT_EQ(room->whispers[i].target, 42);
    }
    EXPECT_TRUE(log->DetailsPending());
    EXPECT_EQ(log->DetailsTimerPeriod(), 12000);
  }
  log->RequestUserDetails(*room, 42, "");  // no name: nothing
  EXPECT_EQ(room->whispers.size(), 3u);
}

TEST(ChatLogUserDetails, TheAddressTestWantsFourDottedGroupsOfDigits) {
  struct Case {
    const char* token;
    bool ok;
  } cases[] = {{"999.1.1.1", true}, {"01.2.3.4", true}, {"1.2.3", false}, {"1..2.3", false},
               {"1.2.3.4.", false}, {"a.b.c.d", false}, {"", false},     {".1.2.3", false}};
  for (const auto& c : cases) EXPECT_EQ(ChatLogPrototype::isLikelyIPv4(c.token), c.ok) << c.token;
}

TEST_F(UserDetailsTest, ReplyLinesAreTakenOnlyWhenTheyAnswerThePendingRequest) {
  Open();
  room->serverHasClientCheck = false;
  log->RequestUserDetails(*room, 42, "Mary Ann:");
  EXPECT_EQ(Eval("document.querySelectorAll('.msg.userdetails').length"), "1");
  // Lines that do not answer it are shown as they came.
  const char* refused[] = {
      "*** ; w Mary Ann",                              // the name at the end: no boundary
      "*** ; Mary Ann x",                              // under six tokens
      "*** ; ww Mary Ann 10.0.0.1 Lobby x",            // a rank of two letters
      "*** ; w Mary Bob 10.0.0.1 Lobby x",             // another name
      "*** ; w Mary Ann 1.2.3.4. Lobby x",             // no address
      "*** Mary Ann 10.0.0.1 Lobby (Linux x64) {R1}",  // not a listing line
  };
  for (const char* line : refused) {
    room->logmsg(line, fw::Color::RGB(0, 0, 0));
    EXPECT_EQ(log->DetailsData().count("rank"), 0u) << line;
  }
  // The same answer from another connection is that tab's own line.
  WhisperRoom other;
  other.logmsg("*** ; w Mary Ann: 10.0.0.1 Lobby (Linux x64) {R1}", fw::Color::RGB(0, 0, 0));
  EXPECT_EQ(log->DetailsData().count("rank"), 0u);
  other.Destroy();

  room->logmsg("*** ; w Mary Ann: 10.0.0.1 Main Hall (Linux x64) {R1}", fw::Color::RGB(0, 0, 0));
  EXPECT_EQ(data("rank"), "w");
  EXPECT_EQ(data("ip"), "10.0.0.1");
  EXPECT_EQ(data("room"), "Main Hall");
  EXPECT_EQ(data("software"), "Linux x64");
  EXPECT_EQ(data("regcode"), "R1");
  const size_t before = classic->lines.size();
  room->logmsg("*** ; w Mary Ann 10.0.0.1 Main Hall (Linux x64) {Z9} unverified", fw::Color::RGB(0, 0, 0));
  EXPECT_FALSE(log->DetailsPending());  // two lines and no client check: shown
  ASSERT_EQ(classic->lines.size(), before + 2);  // the line itself, then the entry
  EXPECT_EQ(classic->lines.back(),
            "User details: Mary Ann\n  Rank: w\n  IP: 10.0.0.1\n  Room: Main Hall (Linux x64)\n  Reg code: R1\n"
            "  Z code: Z9\n  Software: Linux x64, unverified");
  // The refused lines were shown, the two answers not; the loading bubble was filled.
  EXPECT_EQ(shownLines(), 6u);
  EXPECT_EQ(Eval("document.querySelectorAll('.msg.userdetails').length"), "1");
  EXPECT_EQ(Eval("Array.from(document.querySelectorAll('.userdetails .ud-table tr')).map(r => r.textContent).join('|')"),
            "\"Rank:Wizard|IP:10.0.0.1|Room:Main Hall (Linux x64)|Z code:Z9|Software:Linux x64, unverified\"");
  EXPECT_EQ(Eval("document.querySelector('.userdetails .ud-title').textContent"), "\"User details: Mary Ann\"");
  EXPECT_EQ(Eval("document.querySelector('.userdetails .ip-lookup').getAttribute('data-ip')"), "\"10.0.0.1\"");
}

// A bubble is a line under the tab's filter from the start: hidden on the whisper tab and in
// strict General, shown on the operators' tab and in General.
TEST_F(UserDetailsTest, ABubbleIsFilteredByTheActiveTabWhenItComesAndWhenItIsFilled) {
  room->currentUserStatus = 2;  // an operator: the page has the operators' tab
  Open();
  room->serverHasClientCheck = false;
  struct Case {
    const char* tab;
    bool strict;
    bool shown;
  } cases[] = {
      {"whisper", false, false},
      {"general", true, false},
      {"general", false, true},
      {"operator", false, true},
  };
  const std::string lastShown =
      "var b = document.querySelectorAll('.msg.userdetails'); b[b.length - 1].offsetParent !== null";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + (c.strict ? " strict" : ""));
    Eval(std::string("document.querySelector('.tab[data-filter=\"") + c.tab + "\"]').click(); 0");
    if (c.strict != room->chatLogStrictMode) Eval("document.querySelector('#strictItem').click(); 0");
    fw::RunLoopUntil([&] { return room->chatLogActiveFilter == c.tab && room->chatLogStrictMode == c.strict; }, 20000);
    ASSERT_EQ(room->chatLogActiveFilter, c.tab);
    log->RequestUserDetails(*room, 42, "Mary Ann:");
    EXPECT_EQ(Eval(lastShown), c.shown ? "true" : "false") << "loading";
    room->logmsg("*** ; w Mary Ann: 10.0.0.1 Main Hall (Linux x64) {R1}", fw::Color::RGB(0, 0, 0));
    room->logmsg("*** ; w Mary Ann 10.0.0.1 Main Hall (Linux x64) {Z9} unverified", fw::Color::RGB(0, 0, 0));
    ASSERT_FALSE(log->DetailsPending());
    EXPECT_EQ(Eval(lastShown), c.shown ? "true" : "false") << "filled";
  }
}

TEST_F(UserDetailsTest, GroupsAreTakenByLabelOrByOrder) {
  struct Case {
    std::vector<std::string> lines;
    std::string regcode, zcode, software, room;
  } cases[] = {
      {{"*** ; g Al 1.1.1.1 Hall (key=x) {K1}", "*** ; g Al 1.1.1.1 Hall (puid=y) {P2}"}, "K1", "P2", "<none>",
       "Hall (puid=y)"},
      {{"*** ; g Al 1.1.1.1 Hall (Mac 1) {A}", "*** ; g Al 1.1.1.1 Hall (Mac 1) {B}"}, "A", "B", "Mac 1", "Hall (Mac 1)"},
      {{"*** ; g Al 1.1.1.1 Hall {A}", "*** ; g Al 1.1.1.1 Hall (web client)"}, "A", "<none>", "web client",
       "Hall (web client)"},
      {{"*** ; g Al 1.1.1.1 Hall", "*** ; g Al 1.1.1.1 Hall (other)"}, "<none>", "<none>", "<none>", "Hall (other)"},
  };
  // With the client check asked, the second line leaves the request open to be read.
  room->serverHasClientCheck = true;
  room->currentUserStatus = 2;
  for (const auto& c : cases) {
    log->RequestUserDetails(*room, 1, "Al");
    room->logmsg(c.lines[0], fw::Color::RGB(0, 0, 0));
    EXPECT_EQ(data("rank"), "g") << c.lines[0];
    room->logmsg(c.lines[1], fw::Color::RGB(0, 0, 0));
    EXPECT_TRUE(log->DetailsPending()) << c.lines[1];
    EXPECT_EQ(log->DetailsTimerPeriod(), 3000);
    EXPECT_EQ(data("regcode"), c.regcode) << c.lines[1];
    EXPECT_EQ(data("zcode"), c.zcode) << c.lines[1];
    EXPECT_EQ(data("software"), c.software) << c.lines[1];
    EXPECT_EQ(data("room"), c.room) << c.lines[1];
    log->clearPendingUserDetails();
  }
}

TEST_F(UserDetailsTest, TheClientCheckAnswerCompletesTheBubbleWithinItsFifteenSeconds) {
  Open();
  room->serverHasClientCheck = true;
  room->currentUserStatus = 2;
  log->RequestUserDetails(*room, 9, "Zed");
  room->logmsg("*** ; o Zed 2.2.2.2 Den (Windows 11) {RC}", fw::Color::RGB(0, 0, 0));
  room->logmsg("*** ; o Zed 2.2.2.2 Den (Windows 11) {ZC}", fw::Color::RGB(0, 0, 0));
  EXPECT_TRUE(log->DetailsPending());
  EXPECT_EQ(log->DetailsTimerPeriod(), 3000);
  ticks += 899;
  room->logmsg("*** Zed is a verified client (key gen 3)", fw::Color::RGB(0, 0, 0));
  EXPECT_FALSE(log->DetailsPending());
  EXPECT_EQ(classic->lines.back().substr(classic->lines.back().rfind('\n') + 1), "  Software: \u2714 Windows 11");
  EXPECT_EQ(Eval("document.querySelector('.userdetails .ud-verified').textContent"), "\"\u2714 \"");
  EXPECT_EQ(shownLines(), 0u);

  // Too late: the check's answer is an ordinary line again.
  log->RequestUserDetails(*room, 9, "Zed");
  ticks += 901;
  room->logmsg("*** Zed did NOT pass the client check", fw::Color::RGB(0, 0, 0));
  EXPECT_EQ(shownLines(), 1u);
  // The timer's own end shows what came: the name, "Guest", and nothing else.
  log->userDetailsTimeoutFired();
  EXPECT_FALSE(log->DetailsPending());
  EXPECT_EQ(classic->lines.back(),
            "User details: Zed\n  Rank: \n  IP: \n  Room: \n  Reg code: Guest\n  Z code: \n  Software: ");
  EXPECT_EQ(Eval("document.querySelectorAll('.userdetails')[1].querySelector('.ud-denied').textContent"),
            "\"No response \u2014 server may have restricted this command for your rank.\"");
}

TEST_F(UserDetailsTest, AnAnswerForATabTheLogNoLongerShowsIsDropped) {
  Open();
  log->RequestUserDetails(*room, 9, "Zed");
  WhisperRoom other;
  tabs->rooms.push_back(&other);
  log->SwitchToRoom(other);
  const size_t before = classic->lines.size();
  log->userDetailsTimeoutFired();
  EXPECT_EQ(classic->lines.size(), before);
  EXPECT_FALSE(log->DetailsPending());
  tabs->rooms.pop_back();
  other.Destroy();
}

// The pointer resting on a bubble's address asks the location service where it lies, once
// for the page's life, and shows the answer above the address; an answer that is no JSON
// shows that there is no location, and is not asked again either.
TEST_F(UserDetailsTest, RestingThePointerOnTheAddressShowsWhereItLiesAskingOnce) {
  kc_test::DisplayPointerLock pointerLock;
  kc_test::HttpTestServer service([](const kc_test::HttpRequest& r) {
    const std::vector<std::string> open = {"Access-Control-Allow-Origin: *", "Content-Type: application/json"};
    if (r.path == "/geo/10.0.0.1")
      return kc_test::HttpReply::Full(200, R"({"city":"Oslo","country":"Norway","region":"Viken","tz":"Europe/Oslo"})", open);
    return kc_test::HttpReply::Full(502, "", open);
  });
  Pref::chatLogLocationService = service.BaseURL();
  Open();
  room->serverHasClientCheck = false;
  const std::pair<const char*, const char*> users[] = {{"Mary Ann", "10.0.0.1"}, {"Bob", "10.0.0.2"}};
  for (const auto& [name, ip] : users) {
    log->RequestUserDetails(*room, 42, std::string(name) + ":");
    room->logmsg(std::string("*** ; w ") + name + ": " + ip + " Main Hall (Linux x64) {R1}", fw::Color::RGB(0, 0, 0));
    room->logmsg(std::string("*** ; w ") + name + " " + ip + " Main Hall (Linux x64) {Z9}", fw::Color::RGB(0, 0, 0));
    ASSERT_FALSE(log->DetailsPending());
  }
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(fw::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), log->Title())).has_value(); }, 20000));
  // The centre of a bubble's address, in the window's pixels (the page is at the viewer's size).
  const auto addressAt = [&](int bubble, int& px, int& py) {
    const std::string at = Eval("var r = document.querySelectorAll('.ip-lookup')[" + std::to_string(bubble) +
                                "].getBoundingClientRect(); Math.round(r.left + r.width / 2) + ',' + "
                                "Math.round(r.top + r.height / 2)");
    const size_t comma = at.find(',');
    ASSERT_NE(comma, std::string::npos) << at;
    px = int(log->viewer()->Left()) + std::stoi(at.substr(1, comma - 1));
    py = int(log->viewer()->Top()) + std::stoi(at.substr(comma + 1));
  };
  const std::string shown =
      "var t = document.getElementById('geo-tooltip'); !t || !t.classList.contains('show') ? '' : "
      "Array.prototype.map.call(t.children, function (l) { return l.className + '=' + l.textContent; }).join('|')";
  struct Case {
    int bubble;
    std::string path, lines;
  } cases[] = {
      {0, "/geo/10.0.0.1", "geo-line=Oslo, Norway|geo-line geo-muted=Viken|geo-line geo-muted=Europe/Oslo"},
      {1, "/geo/10.0.0.2", "geo-line=(no location data)"},
  };
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int px = 0, py = 0;
    addressAt(c.bubble, px, py);
    for (int rest = 0; rest < 2; ++rest) {
      ASSERT_TRUE(x.MoveTo(*id, 4, 4));
      EXPECT_TRUE(fw::RunLoopUntil([&] { return Eval(shown) == "\"\""; }, 10000)) << "leaving the address hides it";
      ASSERT_TRUE(x.MoveTo(*id, px, py));
      std::string lines;
      EXPECT_TRUE(fw::RunLoopUntil([&] { return (lines = Eval(shown)) == "\"" + c.lines + "\""; }, 20000)) << lines;
      if (rest == 0) ++asked;
      ASSERT_EQ(service.RequestCount(), asked) << "the second rest is answered from the page's store";
      EXPECT_EQ(service.Requests().back().path, c.path);
    }
  }
}

}  // namespace
