// WEBEMBED in a real room with the script host installed; the web view service records.
#include "tests/host/HostTestSupport.h"

#include "host/web_commands.h"
#include "room/embeds/WebViewService.h"
#include "tests/support/CrashRing.h"

using namespace kc_test;

namespace {

struct Views : WebViewService {
  std::vector<std::string> calls;
  std::vector<int32_t> free {1, 2};
  TheRoom* shown { nullptr };
  void note(const std::string& c) { calls.push_back(c); }
  int32_t CreateView() override {
    if (free.empty()) return note("create -1"), -1;
    const int32_t h = free.front();
    free.erase(free.begin());
    note("create " + std::to_string(h));
    return h;
  }
  void NavigateView(int32_t h, const std::string& u) override { note("navigate " + std::to_string(h) + " " + u); }
  void ExecuteScriptView(int32_t h, const std::string& s) override {
    note("script " + std::to_string(h) + " " + s.substr(0, 24));
  }
  void SetZoomView(int32_t h, double) override { note("zoom " + std::to_string(h)); }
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

class WebEmbedTest : public HostTest {
protected:
  std::shared_ptr<Views> views = std::make_shared<Views>();
  std::shared_ptr<DoorInfo> screen;
  void SetUp() override {
    HostTest::SetUp();
    WebViewService::Install(views);
    views->shown = room.get();
    screen = addSpot(5, "");
    screen->LeftEdge = 10;
    screen->TopEdge = 20;
    screen->RightEdge = 60;
    screen->BottomEdge = 50;
    ClearCrashRing();
  }
  void TearDown() override {
    WebViewService::Install(nullptr);
    HostTest::TearDown();
  }
  // Runs the text as a handler of a spot that came with the room.
  std::string asRoom(const std::string& script) {
    views->calls.clear();
    auto spot = addSpot(900, "ON SELECT { " + script + " }");
    kc().triggerHotspotEvent(*spot, "SELECT");
    room->door.pop_back();
    return Joined(views->calls);
  }
};

TEST_F(WebEmbedTest, APageOpensReloadsIsReplacedAndClosesWithTheSpot) {
  screen->webViewClickThrough = true;
  screen->webMuted = true;
  screen->webOpacity = 40;
  const std::string opened = asRoom("\"http://a.test/one\" 5 WEBEMBED");
  EXPECT_EQ(opened,
            "create 1|poll|bounds 1 10,20|visible 1 1|transparent 1 0|zoom 1|navigate 1 http://a.test/one|"
            "clickthrough 1 1|script 1 (function(){var n=0;var |script 1 (function(){var u='';var");
  EXPECT_TRUE(screen->webViewerActive);
  EXPECT_EQ(screen->webViewHandle, 1);
  EXPECT_EQ(room->createdWebViewHandles, std::vector<int32_t> {1});
  EXPECT_EQ(screen->webEmbedLastURL, "http://a.test/one");
  screen->webViewClickThrough = screen->webMuted = false;
  screen->webOpacity = 100;

  // The same address in other letters reloads in the same view.
  EXPECT_EQ(asRoom("\"HTTP://A.TEST/ONE\" 5 WEBEMBED"),
            "bounds 1 10,20|visible 1 1|transparent 1 0|zoom 1|navigate 1 HTTP://A.TEST/ONE");
  // Another address: the old view goes at once, a new one comes.
  EXPECT_EQ(asRoom("\"http://a.test/two\" 5 WEBEMBED"),
            "destroy 1|create 2|poll|bounds 2 10,20|visible 2 1|transparent 2 0|zoom 2|navigate 2 http://a.test/two");
  EXPECT_EQ(room->createdWebViewHandles, std::vector<int32_t> {2});
  // The empty address closes it whole.
  EXPECT_EQ(asRoom("\"\" 5 WEBEMBED"),
            "script 2 document.querySelectorAl|navigate 2 about:blank|visible 2 0|suspend 2|destroy 2");
  EXPECT_FALSE(screen->webViewerActive);
  EXPECT_TRUE(room->createdWebViewHandles.empty());
  EXPECT_TRUE(errorText().empty()) << errorText();
}

TEST_F(WebEmbedTest, PageScriptsComeOnlyFromTheRoomAndOnlyIntoALivePage) {
  asRoom("\"http://a.test/\" 5 WEBEMBED");
  views->calls.clear();
  runScript("\"javascript:alert(1)\" 5 WEBEMBED");  // the user's own script
  EXPECT_TRUE(views->calls.empty());
  EXPECT_NE(Globals::DumpCrashLog().find("WEBEMBED javascript: refused, not from the room"), std::string::npos);
  EXPECT_EQ(asRoom("\"JavaScript:go()\" 5 WEBEMBED"), "script 1 go()");
  EXPECT_EQ(screen->webEmbedLastURL, "http://a.test/") << "a page script is no address";
  asRoom("\"\" 5 WEBEMBED");
  EXPECT_EQ(asRoom("\"javascript:go()\" 5 WEBEMBED"), "");
}

TEST_F(WebEmbedTest, AFullPoolLeavesTheSpotWithoutAViewAndTheAddressKept) {
  views->free.clear();
  EXPECT_EQ(asRoom("\"http://a.test/\" 5 WEBEMBED"), "create -1");
  EXPECT_FALSE(screen->webViewerActive);
  EXPECT_EQ(screen->webEmbedLastURL, "http://a.test/");
  EXPECT_NE(Globals::DumpCrashLog().find("WEBEMBED: no free view (at most 16)"), std::string::npos);
}

TEST_F(WebEmbedTest, ASpotOfAHiddenTabIsParkedAndTheOptionsRewriteOrSkip) {
  views->shown = nullptr;
  EXPECT_EQ(asRoom("\"http://a.test/\" 5 WEBEMBED"),
            "create 1|poll|bounds 1 -10000,-10000|visible 1 1|zoom 1|navigate 1 http://a.test/");
  struct Case {
    const char* in;
    const char* out;
  };
  Pref::webForceLowQuality = true;
  for (const Case& c : {Case {"http://v.test/a", "http://v.test/a?lowq=1&vq=small&hd=0"},
                        Case {"HTTPS://v.test/a?x=1", "HTTPS://v.test/a?x=1&lowq=1&vq=small&hd=0"},
                        Case {"javascript:x()", "javascript:x()"}, Case {"", ""}})
    EXPECT_EQ(WEBEMBEDCommandOps::LowQuality(c.in, 5), c.out);
  Pref::webForceLowQuality = false;
  EXPECT_EQ(WEBEMBEDCommandOps::LowQuality("http://v.test/a", 5), "http://v.test/a");
  Pref::webEmbedDisabled = true;
  EXPECT_EQ(asRoom("\"\" 5 WEBEMBED"), "") << "turned off, not even a close";
  EXPECT_TRUE(screen->webViewerActive);
  Pref::webEmbedDisabled = false;
}

}  // namespace
