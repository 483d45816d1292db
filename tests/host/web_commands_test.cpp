// WEBEMBED in a real room with the script host installed; the web view service records.
#include "tests/host/HostTestSupport.h"

#include "core/ScriptHosts.h"
#include "host/web_commands.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/embeds/WebViewService.h"
#include "tests/support/CrashRing.h"

using namespace kc_test;

namespace {

// Stands in for the web view service and writes each call that acts on a view as a short text, so
// a test compares one joined string and checks the order of calls along with their content. No
// page is loaded, so a test that needs a loaded page sets that state on the spot itself.
struct Views : WebViewService {
  std::vector<std::string> calls;
  // The call list cuts a page script after 24 characters. A test that looks for something deeper
  // in the script, such as "muted=true", searches here.
  std::vector<std::string> scripts;  // whole, in order
  // Handles are given out from the front, and DestroyView does not put them back. One test can
  // therefore open two views, 1 and then 2, and a third request gets -1 unless the test refills
  // the list.
  std::vector<int32_t> free {1, 2};
  // The room whose tab is in front. Null means that no room is shown, and a page opened then is
  // placed at -10000,-10000.
  TheRoom* shown { nullptr };
  void note(const std::string& c) { calls.push_back(c); }
  int32_t CreateView() override {
    // The comma operator notes the failed request first and then returns -1, the value that tells
    // the caller there is no view.
    if (free.empty()) return note("create -1"), -1;
    const int32_t h = free.front();
    free.erase(free.begin());
    note("create " + std::to_string(h));
    return h;
  }
  void NavigateView(int32_t h, const std::string& u) override { note("navigate " + std::to_string(h) + " " + u); }
  void ExecuteScriptView(int32_t h, const std::string& s) override {
    scripts.push_back(s);
    // The cut at 24 characters is why expected strings end in mid-word: "document.querySelectorAl"
    // is exactly 24 long.
    note("script " + std::to_string(h) + " " + s.substr(0, 24));
  }
  // The factor is left out of the record, so "zoom 1" shows only that a zoom was set on view 1.
  void SetZoomView(int32_t h, double) override { note("zoom " + std::to_string(h)); }
  // Only left and top are recorded. The test spot's edges 10 and 20 give "bounds 1 10,20".
  void SetBoundsView(int32_t h, int32_t l, int32_t t, int32_t, int32_t) override {
    note("bounds " + std::to_string(h) + " " + std::to_string(l) + "," + std::to_string(t));
  }
  void SetVisibleView(int32_t h, bool v) override { note("visible " + std::to_string(h) + (v ? " 1" : " 0")); }
  void SetTransparentView(int32_t h, bool t) override { note("transparent " + std::to_string(h) + (t ? " 1" : " 0")); }
  void SetClickThroughView(int32_t h, bool on) override { note("clickthrough " + std::to_string(h) + (on ? " 1" : " 0")); }
  void SuspendView(int32_t h) override { note("suspend " + std::to_string(h)); }
  void DestroyView(int32_t h) override { note("destroy " + std::to_string(h)); }
  void StartPollTimer() override { note("poll"); }
  TheRoom* ShownRoom() override { return shown; }
};

// Gives each test a room with spot 5 and a recording view service. The tests run WEBEMBED through
// asRoom when the script must count as the room's, and through runScript when it must count as the
// user's.
class WebEmbedTest : public HostTest {
protected:
  // The test framework builds a new fixture object for each test, so the handles start again at 1
  // every time.
  std::shared_ptr<Views> views = std::make_shared<Views>();
  std::shared_ptr<DoorInfo> screen;
  void SetUp() override {
    // The base goes first, because it makes the room that the next lines point to and add a spot
    // to.
    HostTest::SetUp();
    WebViewService::Install(views);
    views->shown = room.get();
    screen = addSpot(5, "");
    screen->LeftEdge = 10;
    screen->TopEdge = 20;
    screen->RightEdge = 60;
    screen->BottomEdge = 50;
    // The tests search the whole log for a line, so lines left by an earlier test could make a
    // search succeed wrongly.
    ClearCrashRing();
    // A page's name is looked up before it opens: every name answers an address out on the network.
    Globals::ScriptHostResolver = [](const std::string&) { return std::vector<std::string> {"203.0.113.5"}; };
  }
  // Undone in the reverse order of SetUp. The resolver and the service are global and would
  // otherwise stay in place for the next test.
  void TearDown() override {
    Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
    WebViewService::Install(nullptr);
    HostTest::TearDown();
  }
  // Runs the text as a handler of a spot that came with the room, and waits for the look-ups of
  // the pages it named.
  std::string asRoom(const std::string& script) {
    // Cleared before the script runs, so the returned text holds the calls of this script alone.
    // The recorded page scripts are not cleared here.
    views->calls.clear();
    auto spot = addSpot(900, "ON SELECT { " + script + " }");
    kc().triggerHotspotEvent(*spot, "SELECT");
    // Takes off the last spot, which is the one added above as long as the script itself adds or
    // removes none. Spot 5 thus stays the only one the fixture's tests work with.
    room->door.pop_back();
    // A page is opened only when the look-up of its host has ended. Reading the calls before that
    // would miss the "create" and "navigate" entries.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc().hostLookups->underWay == 0; }));
    return Joined(views->calls);
  }
};

// Follows one spot through the life of its page. The handle in each expected string tells whether
// the view was kept (1 stays 1) or replaced (1 is destroyed, 2 is created).
TEST_F(WebEmbedTest, APageOpensReloadsIsReplacedAndClosesWithTheSpot) {
  // Three settings away from their defaults, stored before there is a view. They appear after
  // "navigate" as one click-through call and two page scripts, the first for the sound and the
  // second for the opacity.
  screen->webViewClickThrough = true;
  screen->webMuted = true;
  screen->webOpacity = 40;
  const std::string opened = asRoom("\"http://a.test/one\" 5 WEBEMBED");
  EXPECT_EQ(opened,
            "create 1|poll|bounds 1 10,20|visible 1 1|transparent 1 0|zoom 1|navigate 1 http://a.test/one|"
            "clickthrough 1 1|script 1 (function(){var n=0;var |script 1 (function(){var u='';var");
  EXPECT_TRUE(screen->webViewerActive);
  EXPECT_EQ(screen->webViewHandle, 1);
  // The room keeps its own list of the views made for it, and the list has to follow each
  // replacement and close.
  EXPECT_EQ(room->createdWebViewHandles, std::vector<int32_t> {1});
  EXPECT_EQ(screen->webEmbedLastURL, "http://a.test/one");
  // Back to the defaults, so the calls expected from here on contain no click-through entry and no
  // page scripts.
  screen->webViewClickThrough = screen->webMuted = false;
  screen->webOpacity = 100;

  // The same address in other letters reloads in the same view.
  EXPECT_EQ(asRoom("\"HTTP://A.TEST/ONE\" 5 WEBEMBED"),
            "bounds 1 10,20|visible 1 1|transparent 1 0|zoom 1|navigate 1 HTTP://A.TEST/ONE");
  // Another address: the old view goes at once, a new one comes.
  EXPECT_EQ(asRoom("\"http://a.test/two\" 5 WEBEMBED"),
            "destroy 1|create 2|poll|bounds 2 10,20|visible 2 1|transparent 2 0|zoom 2|navigate 2 http://a.test/two");
  // Handle 1 left the list when its view was destroyed; the new handle does not simply join it.
  EXPECT_EQ(room->createdWebViewHandles, std::vector<int32_t> {2});
  // The empty address closes it whole.
  EXPECT_EQ(asRoom("\"\" 5 WEBEMBED"),
            "script 2 document.querySelectorAl|navigate 2 about:blank|visible 2 0|suspend 2|destroy 2");
  EXPECT_FALSE(screen->webViewerActive);
  EXPECT_TRUE(room->createdWebViewHandles.empty());
  EXPECT_TRUE(errorText().empty()) << errorText();
}

// Letter case counts for none of an address's letters, accented ones included.
TEST_F(WebEmbedTest, AnAddressInOtherLettersReloadsWhateverItsLetters) {
  asRoom("\"http://a.test/caf\u00e9/\u00e4\" 5 WEBEMBED");
  EXPECT_EQ(asRoom("\"HTTP://A.TEST/CAF\u00c9/\u00c4\" 5 WEBEMBED"),
            "bounds 1 10,20|visible 1 1|transparent 1 0|zoom 1|navigate 1 HTTP://A.TEST/CAF\u00c9/\u00c4");
  // A view made anew would have taken handle 2, the next one free.
  EXPECT_EQ(screen->webViewHandle, 1);
}

// Covers three conditions for a page script: who sends it, how the prefix is written, and whether
// a page is there to receive it.
TEST_F(WebEmbedTest, PageScriptsComeOnlyFromTheRoomAndOnlyIntoALivePage) {
  asRoom("\"http://a.test/\" 5 WEBEMBED");
  views->calls.clear();
  runScript("\"javascript:alert(1)\" 5 WEBEMBED");  // the user's own script
  EXPECT_TRUE(views->calls.empty());
  EXPECT_NE(Globals::DumpCrashLog().find("WEBEMBED javascript: refused, not from the room"), std::string::npos);
  // The prefix is recognised in any letter case and taken off; the rest reaches the page
  // unchanged, here "go()".
  EXPECT_EQ(asRoom("\"JavaScript:go()\" 5 WEBEMBED"), "script 1 go()");
  EXPECT_EQ(screen->webEmbedLastURL, "http://a.test/") << "a page script is no address";
  // With the page closed there is no view to run the next script in, so it makes no call at all.
  asRoom("\"\" 5 WEBEMBED");
  EXPECT_EQ(asRoom("\"javascript:go()\" 5 WEBEMBED"), "");
}

// The log holds the first 300 characters of an address and the first 120 of a page script,
// whole characters however many bytes each takes.
TEST_F(WebEmbedTest, TheLogCutsAddressesAndScriptsByCharacters) {
  // Both texts are longer than their limits, 400 letters against 300 and 200 signs against 120.
  // Their characters take two and three bytes, so a cut by bytes would give a different result.
  std::string tail, js;
  for (int i = 0; i < 400; ++i) tail += "\xC3\xA9";  // é
  for (int i = 0; i < 200; ++i) js += "\xE2\x82\xAC";  // €
  const std::string address = "http://a.test/" + tail;
  asRoom("\"" + address + "\" 5 WEBEMBED");
  asRoom("\"javascript:" + js + "\" 5 WEBEMBED");
  const std::string log = Globals::DumpCrashLog();
  // Returns what follows the head up to the end of that line, or "(none)" when the log has no such
  // line. If the log ends without a line break, the rest of the log is returned.
  const auto lineWith = [&](const std::string& head) {
    const size_t at = log.find(head);
    if (at == std::string::npos) return std::string("(none)");
    const size_t from = at + head.size();
    return log.substr(from, log.find('\n', from) - from);
  };
  EXPECT_EQ(lineWith("WEBEMBED spot=5 url=http://a.test/"), fw::String::Left(tail, 300 - 14));
  // The prefix "javascript:" does not count towards the limit, so all 120 characters, 360 bytes,
  // come from the script.
  EXPECT_EQ(lineWith("WEBEMBED javascript: spot=5 js="), fw::String::Left(js, 120));
}

// A page of this machine or the user's network would let the room's scripts read it through
// "javascript:": only the server's own media host may be private.
TEST_F(WebEmbedTest, PagesOfPrivateHostsOpenOnlyFromTheMediaHost) {
  // This makes one private host the room's media host. The fifth case below opens for that reason,
  // while another host of the same network range is refused.
  room->serverhttp = "http://192.168.7.7:8080/media/";
  // The refused cases include a host given by name and the short form of the loopback address, so
  // comparing only full dotted numbers would not be enough.
  struct Case {
    const char* address;
    bool opens;
  } cases[] = {
      {"http://192.168.1.1/admin", false},
      {"http://10.0.0.1/", false},
      {"http://127.1/", false},
      {"http://localhost:631/", false},
      {"http://192.168.7.7:8080/media/page.html", true},
      {"https://a.test/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Each case starts with the spot closed. The two cases that open use up both handles of the
    // recorder, so a further opening case needs more entries in its free list.
    asRoom("\"\" 5 WEBEMBED");
    const std::string calls = asRoom(std::string("\"") + c.address + "\" 5 WEBEMBED");
    // The three checks belong together: an address that opens is navigated to, remembered by the
    // spot and not logged as blocked, and a refused one is the opposite in all three.
    EXPECT_EQ(calls.find("navigate") != std::string::npos, c.opens) << calls;
    EXPECT_EQ(screen->webEmbedLastURL == c.address, c.opens);
    EXPECT_EQ(Globals::DumpCrashLog().find(std::string("[SEC] WEBEMBED blocked private host: ") + c.address) !=
                  std::string::npos,
              !c.opens);
  }
}

// With no view to be had, the command stops after the failed request: no polling starts and no
// bounds are set. The spot still remembers which address it was given.
TEST_F(WebEmbedTest, AFullPoolLeavesTheSpotWithoutAViewAndTheAddressKept) {
  views->free.clear();
  EXPECT_EQ(asRoom("\"http://a.test/\" 5 WEBEMBED"), "create -1");
  EXPECT_FALSE(screen->webViewerActive);
  EXPECT_EQ(screen->webEmbedLastURL, "http://a.test/");
  EXPECT_NE(Globals::DumpCrashLog().find("WEBEMBED: no free view (at most 16)"), std::string::npos);
}

TEST_F(WebEmbedTest, ASpotOfAHiddenTabIsParkedAndTheOptionsRewriteOrSkip) {
  // With no room shown, the page is still created and loaded, but it is placed far outside the
  // window and gets no transparency call.
  views->shown = nullptr;
  EXPECT_EQ(asRoom("\"http://a.test/\" 5 WEBEMBED"),
            "create 1|poll|bounds 1 -10000,-10000|visible 1 1|zoom 1|navigate 1 http://a.test/");
  struct Case {
    const char* in;
    const char* out;
  };
  Pref::webForceLowQuality = true;
  // The options are joined with "?" when the address has no query yet and with "&" when it has
  // one. Page scripts and the empty address must pass unchanged, since added text would break the
  // script and turn a close into an open.
  for (const Case& c : {Case {"http://v.test/a", "http://v.test/a?lowq=1&vq=small&hd=0"},
                        Case {"HTTPS://v.test/a?x=1", "HTTPS://v.test/a?x=1&lowq=1&vq=small&hd=0"},
                        Case {"javascript:x()", "javascript:x()"}, Case {"", ""}})
    EXPECT_EQ(WEBEMBEDCommandOps::LowQuality(c.in, 5), c.out);
  Pref::webForceLowQuality = false;
  EXPECT_EQ(WEBEMBEDCommandOps::LowQuality("http://v.test/a", 5), "http://v.test/a");
  // The page opened above is still live here, so an empty call list shows that the close was
  // skipped and not that there was nothing to close.
  Pref::webEmbedDisabled = true;
  EXPECT_EQ(asRoom("\"\" 5 WEBEMBED"), "") << "turned off, not even a close";
  EXPECT_TRUE(screen->webViewerActive);
  // The preferences are global, so they are set back by hand. The checks in between are EXPECTs,
  // which let the test run on to this line even when they fail.
  Pref::webEmbedDisabled = false;
}

// ---------------------------------------------------------------- the page's look and sound

// The WEB lines of the debug log that the commands write: "RRGGBB|text".
class WebLookTest : public WebEmbedTest {
protected:
  std::vector<std::string> lines;
  void SetUp() override {
    WebEmbedTest::SetUp();
    Globals::MainDebugEnabled = [] { return true; };
    // Keeps a line only if it is in the WEB category and starts with one of the listed names;
    // rfind with position 0 tests the start alone. The "WEBCLICKTHRU applied" lines are left out,
    // so the expected logs hold the commands' own reports.
    Globals::DebugConsoleLogCat = [this](int64_t cat, const std::string& text, fw::Color c) {
      static const char* const own[] = {"WEBTRANSPARENT", "SETEMBEDOPACITY", "WEBCLICKTHRU", "WEBMUTE", "WEBUNMUTE"};
      for (const char* k : own)
        if (cat == Globals::WEB && text.rfind(k, 0) == 0 && text.rfind("WEBCLICKTHRU applied", 0) != 0)
          return lines.push_back(Hex6(c) + "|" + text);
    };
  }
  // The log hook holds a pointer to this fixture, so it must be gone before the fixture is
  // destroyed.
  void TearDown() override {
    Globals::DebugConsoleLogCat = nullptr;
    Globals::MainDebugEnabled = nullptr;
    WebEmbedTest::TearDown();
  }
  // A spot 5 as a new one stands, in place of the old.
  void freshScreen() {
    // The current screen must still be in the room's list, because erasing the end position is
    // undefined. The new spot gets the same id and edges as in SetUp but default web settings.
    room->door.erase(std::find(room->door.begin(), room->door.end(), screen));
    screen = addSpot(5, "");
    screen->LeftEdge = 10;
    screen->TopEdge = 20;
    screen->RightEdge = 60;
    screen->BottomEdge = 50;
  }
  // Reading also empties the list, so each call returns the lines written since the one before.
  std::string logged() {
    std::string out = Joined(lines);
    lines.clear();
    return out;
  }
};

// The cases also fix how values are read: 150 is held to 100 and -20 to 0, the text "40" counts as
// a number, any flag but 0 means on, and an unknown spot reports opacity 100.
TEST_F(WebLookTest, SettingsWaitOnASpotWithoutAViewAndAnyScriptMayGiveThem) {
  struct Case {
    bool fromRoom;
    const char* script;
    const char* said;
    const char* log;
    bool (*holds)(const DoorInfo&);
    // Needed where a new spot already has the expected value. Opacity starts at 100, so that case
    // first sets 30; otherwise it would pass even if the command did nothing.
    void (*before)(DoorInfo&) = nullptr;
  } cases[] = {
      {false, "1 5 WEBTRANSPARENT", "", "00FF00|WEBTRANSPARENT deferred spot=5 transparent=1 (view not live yet)",
       [](const DoorInfo& d) { return d.webViewTransparent && d.isRoomOverlay(); }},
      {true, "0 5 WEBTRANSPARENT", "", "00FF00|WEBTRANSPARENT deferred spot=5 transparent=0 (view not live yet)",
       [](const DoorInfo& d) { return !d.webViewTransparent; }, [](DoorInfo& d) { d.webViewTransparent = true; }},
      {false, "150 5 SETEMBEDOPACITY 5 GETEMBEDOPACITY ITOA SAY", "talk 100", "00FF00|SETEMBEDOPACITY spot=5 opacity=100",
       [](const DoorInfo& d) { return d.webOpacity == 100; }, [](DoorInfo& d) { d.webOpacity = 30; }},
      {true, "-20 5 SETEMBEDOPACITY 5 GETEMBEDOPACITY ITOA SAY", "talk 0", "00FF00|SETEMBEDOPACITY spot=5 opacity=0",
       [](const DoorInfo& d) { return d.webOpacity == 0 && d.isRoomOverlay(); }},
      {false, "\"40\" 5 SETEMBEDOPACITY 5 GETEMBEDOPACITY ITOA SAY", "talk 40",
       "00FF00|SETEMBEDOPACITY spot=5 opacity=40", [](const DoorInfo& d) { return d.webOpacity == 40; }},
      {true, "5 GETEMBEDOPACITY ITOA SAY 99 GETEMBEDOPACITY ITOA SAY", "talk 100|talk 100", "",
       [](const DoorInfo& d) { return d.webOpacity == 100; }},
      {false, "1 99 WEBTRANSPARENT 40 99 SETEMBEDOPACITY \"on\" SAY", "talk on", "",
       [](const DoorInfo& d) { return !d.webViewTransparent && d.webOpacity == 100; }},
      {false, "2 5 WEBCLICKTHRU", "", "00FF00|WEBCLICKTHRU spot=5 enable=2 (stored, no live view yet)",
       [](const DoorInfo& d) { return d.webViewClickThrough; }},
      {true, "0 5 WEBCLICKTHRU", "", "00FF00|WEBCLICKTHRU spot=5 enable=0 (stored, no live view yet)",
       [](const DoorInfo& d) { return !d.webViewClickThrough; }, [](DoorInfo& d) { d.webViewClickThrough = true; }},
      {true, "1 99 WEBCLICKTHRU", "", "00FF00|WEBCLICKTHRU: no spot 99",
       [](const DoorInfo& d) { return !d.webViewClickThrough; }},
      {false, "5 WEBMUTE", "", "00FF00|WEBMUTE spot=5", [](const DoorInfo& d) { return d.webMuted; }},
      // An unmute lifts the room's stopped sounds too.
      {true, "5 WEBUNMUTE", "", "00FF00|WEBUNMUTE spot=5",
       [](const DoorInfo& d) { return !d.webMuted && !d.mutedBySoundStop; },
       [](DoorInfo& d) { d.webMuted = d.mutedBySoundStop = true; }},
      {false, "99 WEBMUTE 99 WEBUNMUTE", "", "00FF00|WEBMUTE: no spot 99|00FF00|WEBUNMUTE: no spot 99",
       [](const DoorInfo& d) { return !d.webMuted; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    freshScreen();
    if (c.before) c.before(*screen);
    lines.clear();
    std::string said;
    if (c.fromRoom) {
      // asRoom returns the view calls, so what the room's script said is read from the room's sent
      // list. runScript returns the said text directly.
      room->sent.clear();
      asRoom(c.script);
      said = Joined(room->sent);
    } else {
      said = runScript(c.script);
    }
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(logged(), c.log);
    EXPECT_TRUE(c.holds(*screen));
    // No page was ever opened in this test, so the list must stay empty through all the cases,
    // whichever way the script ran.
    EXPECT_TRUE(views->calls.empty()) << Joined(views->calls);
    EXPECT_TRUE(errorText().empty()) << errorText();
  }
}

// The same four settings as the deferred cases, now followed by the opening of a page. They are
// given by the user's script and still apply to the page the room opens.
TEST_F(WebLookTest, StoredSettingsReachTheViewWebembedMakes) {
  runScript("1 5 WEBTRANSPARENT 1 5 WEBCLICKTHRU 5 WEBMUTE 40 5 SETEMBEDOPACITY");
  const std::string opened = asRoom("\"http://a.test/\" 5 WEBEMBED");
  EXPECT_EQ(opened,
            "create 1|poll|bounds 1 10,20|visible 1 1|transparent 1 1|zoom 1|navigate 1 http://a.test/|"
            "clickthrough 1 1|script 1 (function(){var n=0;var |script 1 (function(){var u='';var");
  // An ASSERT, because the next two lines index the list. The sound script comes first and the
  // opacity script second.
  ASSERT_EQ(views->scripts.size(), 2u);
  EXPECT_NE(views->scripts[0].find("muted=true"), std::string::npos);
  EXPECT_NE(views->scripts[1].find("var o=(40/100)"), std::string::npos);
}

TEST_F(WebLookTest, ALiveViewChangesAtOnce) {
  // With a background set, the page scripts carry the picture as a "data:" address. In the tests
  // without one, the same script begins with an empty address.
  auto bg = fw::Picture::New(200, 150, 32);
  bg->Graphics()->SetForeColor(fw::Color::RGB(200, 30, 30));
  bg->Graphics()->FillRect(0, 0, 200, 150);
  room->SetBackground(bg);
  Pref::webEmbedZoom = 1.5;  // a page over the room leaves the user's zoom out
  asRoom("\"http://a.test/\" 5 WEBEMBED");
  ASSERT_TRUE(screen->WebViewLive());
  // The steps run in order on one live page, and each starts from the state the last one left.
  // Later steps undo earlier ones, so the spot ends with its default settings.
  struct Case {
    const char* script;
    bool loaded;
    const char* calls;
    const char* pageHas;  // in the last page script, when there is one
    const char* log;
  } steps[] = {
      // Still loading: the view's background at once, the room picture left to the load.
      {"2 5 WEBTRANSPARENT", false, "transparent 1 1|zoom 1", nullptr, "00FF00|WEBTRANSPARENT spot=5 transparent=2"},
      {"1 5 WEBTRANSPARENT", true, "transparent 1 1|script 1 (function(){var u='data:", "backgroundAttachment='fixed'",
       "00FF00|WEBTRANSPARENT spot=5 transparent=1"},
      {"0 5 WEBTRANSPARENT", true, "transparent 1 0|script 1 (function(){try{var r=do|zoom 1", "backgroundImage=''",
       "00FF00|WEBTRANSPARENT spot=5 transparent=0"},
      {"40 5 SETEMBEDOPACITY", true, "script 1 (function(){var u='data:|zoom 1", "var o=(40/100)",
       "00FF00|SETEMBEDOPACITY spot=5 opacity=40"},
      {"100 5 SETEMBEDOPACITY", true, "script 1 (function(){function ap(|zoom 1", "f.style.opacity=1",
       "00FF00|SETEMBEDOPACITY spot=5 opacity=100"},
      {"1 5 WEBCLICKTHRU", true, "clickthrough 1 1", nullptr, "00FF00|WEBCLICKTHRU spot=5 enable=1"},
      {"0 5 WEBCLICKTHRU", true, "clickthrough 1 0", nullptr, "00FF00|WEBCLICKTHRU spot=5 enable=0"},
      {"5 WEBMUTE", true, "script 1 (function(){var n=0;var ", "muted=true", "00FF00|WEBMUTE spot=5"},
      {"5 WEBUNMUTE", true, "script 1 (function(){var n=0;var ", "muted=false", "00FF00|WEBUNMUTE spot=5"},
  };
  for (const Case& c : steps) {
    SCOPED_TRACE(c.script);
    // Set by hand, since the recorder never finishes a load. While it is false, WEBTRANSPARENT
    // changes only the view and sends no script to the page.
    screen->webEmbedDocLoaded = c.loaded;
    // asRoom clears the calls but not the scripts. Without this, the last script could be one from
    // an earlier step.
    views->scripts.clear();
    lines.clear();
    EXPECT_EQ(asRoom(c.script), c.calls);
    if (c.pageHas) {
      // Stops the test here when no script came, because back() on an empty list is undefined.
      ASSERT_FALSE(views->scripts.empty());
      EXPECT_NE(views->scripts.back().find(c.pageHas), std::string::npos) << views->scripts.back();
    }
    EXPECT_EQ(logged(), c.log);
  }
  EXPECT_FALSE(screen->webViewTransparent);
  EXPECT_EQ(screen->webOpacity, 100);
  EXPECT_FALSE(screen->webViewClickThrough);
  EXPECT_FALSE(screen->webMuted);
}

// Two kinds of failure: the click-through and sound commands log the error in red and the script
// goes on to say "on", while the transparency and opacity commands end the script and show the
// error window.
TEST_F(WebLookTest, BadOperandsStopTheLookCommandsAndOnlyLogInTheOthers) {
  struct Case {
    const char* script;
    const char* said;
    const char* log;
    // The loop does not clear the error text between cases, and the cases that expect none stand
    // first. Keep that order when adding one.
    const char* error;  // in the error window; empty when the script went on
  } cases[] = {
      {"WEBCLICKTHRU \"on\" SAY", "talk on", "CC0000|WEBCLICKTHRU error: Cannot pop from an empty stack.", ""},
      {"WEBMUTE \"on\" SAY", "talk on", "CC0000|WEBMUTE error: Cannot pop from an empty stack.", ""},
      {"WEBUNMUTE \"on\" SAY", "talk on", "CC0000|WEBUNMUTE error: Cannot pop from an empty stack.", ""},
      // The spot id popped first stays taken, and so does the refused flag.
      {"7 [1] 5 WEBCLICKTHRU ITOA SAY", "talk 7",
       "CC0000|WEBCLICKTHRU error: Expected IntegerToken element.  Got ArrayToken element instead.", ""},
      {"WEBTRANSPARENT \"on\" SAY", "", "", "Cannot pop from an empty stack."},
      {"5 SETEMBEDOPACITY \"on\" SAY", "", "", "Cannot pop from an empty stack."},
      {"GETEMBEDOPACITY \"on\" SAY", "", "", "Cannot pop from an empty stack."},
      {"[1] 5 WEBTRANSPARENT \"on\" SAY", "", "", "Expected IntegerToken element.  Got ArrayToken element instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    lines.clear();
    EXPECT_EQ(runScript(c.script), c.said);
    EXPECT_EQ(logged(), c.log);
    if (*c.error)
      EXPECT_NE(errorText().find(c.error), std::string::npos) << errorText();
    else
      EXPECT_TRUE(errorText().empty()) << errorText();
  }
  // The refused flags came with a valid spot id, so this shows that a bad flag leaves the spot's
  // setting as it was.
  EXPECT_FALSE(screen->webViewClickThrough);
  EXPECT_FALSE(screen->webViewTransparent);
}

}  // namespace
