// Pages that room scripts embed in spots, in the real main window with real WebKitGTK views
// from loopback pages, the web views and the script host installed as the program does:
// what a finished page gets from the room view (the click-through switch, the autoplay
// kick) and where a page's new title goes when its tab is in the background.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/WebViewsInstall.h"
#include "host/ScriptHostInstall.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "room/chat/ChatHooks.h"
#include "room/model/DoorInfo.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/PageAnswer.h"
#include "ui/webviews/WebViewMac.h"

namespace {
using namespace kc_test;

// The log lines each room writes, with the room that wrote them.
struct RoomLines : ChatHooks {
  std::vector<std::pair<TheRoom*, std::string>> lines;
  fw::FolderItem ChatLogsFolder() override { return {}; }
  void AppendRealMessage(TheRoom& room, const std::string& text, fw::Color) override { lines.push_back({&room, text}); }
  std::vector<std::string> Of(TheRoom& room) const {
    std::vector<std::string> out;
    for (const auto& [r, text] : lines)
      if (r == &room) out.push_back(text);
    return out;
  }
};

// A page with a paused video whose play() is counted, and a button.
constexpr const char* kPage =
    "<!doctype html><html><head><title>TITLE</title></head><body>"
    "<video id=v width=40 height=30></video>"
    "<script>window.plays=0;HTMLMediaElement.prototype.play=function(){window.plays++;return Promise.resolve();};"
    "</script></body></html>";

struct PageEventsTest : RoomViewTest {
  std::unique_ptr<AppClass> app;
  std::unique_ptr<HttpTestServer> server;
  std::shared_ptr<RoomLines> heard = std::make_shared<RoomLines>();
  void SetUp() override {
    app = std::make_unique<AppClass>();
    RoomViewTest::SetUp();
    WebViewMac::ResetForTests();
    InstallWebViews();
    InstallScriptHost();
    ChatHooks::Install(heard);
    server = std::make_unique<HttpTestServer>([](const HttpRequest& r) {
      std::string page = kPage;
      // A page of the "/untitled" paths has no title at all.
      if (r.path.rfind("/untitled", 0) == 0) page.replace(page.find("<title>"), 20, "");
      else page.replace(page.find("TITLE"), 5, r.path);
      return HttpReply::Full(200, page, {"Content-Type: text/html"});
    });
    ShowAndSettle(*w);
  }
  void TearDown() override {
    for (int32_t h = 1; h <= 16; ++h) WebViewMac::DestroyView(h);
    WebViewMac::ResetForTests();
    UninstallScriptHost();
    UninstallWebViews();
    ChatHooks::Install(nullptr);
    server.reset();
    RoomViewTest::TearDown();
    app.reset();
  }
  // A spot of the room whose script embeds the server's page when it is selected, as a
  // room's own script does, and writes what it hears of the page to the room's log.
  std::shared_ptr<DoorInfo> embed(TheRoom& in, int64_t id, const std::string& path, bool clickThrough = false) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->roomGenerated = true;
    d->parentroom = &in;
    d->LeftEdge = 10 + 60 * id;
    d->TopEdge = 10;
    d->RightEdge = d->LeftEdge + 50;
    d->BottomEdge = 60;
    d->webViewClickThrough = clickThrough;
    in.serverhttp = server->BaseURL() + "/";  // the pages come from the room's own media host
    d->script = "ON SELECT { \"" + server->BaseURL() + path + "\" " + std::to_string(id) +
                " WEBEMBED }\nON WEBTITLE { \"title \" NEWTITLE & LOGMSG }\nON WEBDOCDONE { \"done \" DOCURL & LOGMSG }";
    in.door.push_back(d);
    RoomModelHooks::Current().triggerHotspotEvent(in, *d, "SELECT");
    EXPECT_TRUE(d->webViewerActive) << "spot " << id << " got no web view";
    return d;
  }
  static std::shared_ptr<fw::HTMLViewer> viewerOf(const DoorInfo& d) {
    return WebViewMac::ViewerForHandle(int32_t(d.webViewHandle));
  }
  // Waits until a spot's page shows the path's document and the room view has had its
  // finished load (the room's log says so).
  bool loaded(TheRoom& in, const std::string& path) {
    const std::string done = "done " + server->BaseURL() + path;
    return RunLoopUntil(
        [&] {
          for (const auto& line : heard->Of(in))
            if (line == done) return true;
          return false;
        },
        30000);
  }
  // The JSON value of a script in the spot's page.
  std::string eval(const DoorInfo& d, const std::string& script) {
    auto v = viewerOf(d);
    if (!v) return "no view";
    const auto answer = kc_test::EvaluateInPage(*v, script, 10000);
    if (!answer) return "no answer";
    return answer->error.empty() ? answer->json : "error " + answer->error;
  }
};

TEST_F(PageEventsTest, EveryFinishedPageOfAClickThroughSpotIgnoresThePointer) {
  auto through = embed(*room, 1, "/through", true);
  auto plain = embed(*room, 2, "/plain");
  ASSERT_TRUE(loaded(*room, "/through"));
  ASSERT_TRUE(loaded(*room, "/plain"));
  const std::string style = "getComputedStyle(document.documentElement).pointerEvents";
  EXPECT_EQ(eval(*through, style), "\"none\"");
  EXPECT_EQ(eval(*plain, style), "\"auto\"");
  // The page moves on by itself: the new document is switched off again once it is in.
  viewerOf(*through)->ExecuteJavaScript("location.href='/through-next';");
  viewerOf(*plain)->ExecuteJavaScript("location.href='/plain-next';");
  ASSERT_TRUE(loaded(*room, "/through-next"));
  ASSERT_TRUE(loaded(*room, "/plain-next"));
  EXPECT_EQ(eval(*through, style), "\"none\"");
  EXPECT_EQ(eval(*plain, style), "\"auto\"");
}

TEST_F(PageEventsTest, APageAskingForNoAutoplayIsMarkedButItsVideosAreLeftAlone) {
  auto kicked = embed(*room, 1, "/clip");
  auto still = embed(*room, 2, "/clip?autoplay=0");
  ASSERT_TRUE(loaded(*room, "/clip"));
  ASSERT_TRUE(loaded(*room, "/clip?autoplay=0"));
  // The kick starts 400 ms after the load and comes back every 500 ms while a video is paused.
  EXPECT_TRUE(RunLoopUntil([&] { return eval(*kicked, "window.plays>=2") == "true"; }, 10000))
      << "the paused video of a plain page was never started: " << eval(*kicked, "window.plays");
  EXPECT_EQ(eval(*still, "[window.__kcAutoplayKick===true,window.plays]"), "[true,0]");
}

TEST_F(PageEventsTest, ABackgroundTabsPageRetitledReachesItsOwnSpotAndLeavesTheShownTabAlone) {
  const auto shown = w->currentroom;
  auto back = AddTab("other.test");
  back->ROOMINFOname = "Cellar";
  ASSERT_EQ(w->currentroom, back);
  auto spot = embed(*back, 7, "/cellar");
  ASSERT_TRUE(loaded(*back, "/cellar"));
  w->ROOMChange(shown);
  ASSERT_EQ(w->currentroom, shown);
  const std::string shownChat = shown->chatstr, shownTitle = w->Title();
  heard->lines.clear();
  ClearCrashRing();

  viewerOf(*spot)->ExecuteJavaScript("document.title='Lights out in the cellar';");
  ASSERT_TRUE(RunLoopUntil([&] { return !heard->Of(*back).empty(); }, 10000))
      << "the background tab's spot never heard its page's new title";
  EXPECT_EQ(heard->Of(*back), std::vector<std::string> {"title Lights out in the cellar"});
  EXPECT_TRUE(heard->Of(*shown).empty());
  EXPECT_EQ(w->currentroom, shown);
  EXPECT_EQ(shown->chatstr, shownChat);
  EXPECT_EQ(w->Title(), shownTitle);
  EXPECT_EQ(RingLines("[BGTITLE] background tab Cellar spot 7: Lights out in the cellar").size(), 1u);

  // A page finishing a load in the background: its new title is heard, its load is not.
  heard->lines.clear();
  auto v = viewerOf(*spot);
  v->ExecuteJavaScript("location.href='/cellar-next';");
  ASSERT_TRUE(RunLoopUntil([&] { return v->Title() == "/cellar-next" && !v->IsLoading(); }, 30000));
  // The new title reaches the spot a loop turn or more after the viewer has it.
  RunLoopUntil([&] {
    const auto now = heard->Of(*back);
    return !now.empty() && now.back() == "title /cellar-next";
  }, 10000);
  fw::DoEvents(500);
  // (The engine empties the title as the new document comes in, which is heard too.)
  const auto lines = heard->Of(*back);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "title /cellar-next");
  for (const auto& line : lines) EXPECT_NE(line.rfind("done ", 0), 0u) << line;
  EXPECT_TRUE(heard->Of(*shown).empty());

  // A long title of two-byte characters is logged cut after whole characters, and the
  // spot's script still hears all of it.
  std::string wide;
  for (int i = 0; i < 130; ++i) wide += "\u00e9";
  std::string want;
  for (int i = 0; i < 120; ++i) want += "\xc3\xa9";
  ClearCrashRing();
  heard->lines.clear();
  v->ExecuteJavaScript("document.title='" + wide + "';");
  ASSERT_TRUE(RunLoopUntil([&] { return !RingLines("triggerWebZirnEvent WEBTITLE txt=").empty(); }, 10000));
  const auto logged = RingLines("triggerWebZirnEvent WEBTITLE txt=");
  const std::string cut = logged.back().substr(logged.back().find("txt=") + 4);
  EXPECT_EQ(cut.substr(0, want.size()), want);
  EXPECT_TRUE(cut.size() == want.size() || (static_cast<unsigned char>(cut[want.size()]) & 0xC0) != 0x80)
      << "a character was split";
  EXPECT_EQ(RingLines("[BGTITLE] background tab Cellar spot 7: " + want.substr(0, 160)).size(), 1u);
}

// SOUNDSTOP mutes the pages of the room's spots; a page closed before SOUNDRESTART is not
// muted for it any longer: the spot's next page comes with its sound.
TEST_F(PageEventsTest, APageClosedBetweenASoundStopAndTheRestartReopensWithItsSound) {
  auto spot = embed(*room, 1, "/clip");
  ASSERT_TRUE(loaded(*room, "/clip"));
  ClearCrashRing();
  // Another spot's handler stops the sound, closes the page and gives the sound back.
  auto sounds = std::make_shared<DoorInfo>();
  sounds->id = 2;
  sounds->roomGenerated = true;
  sounds->parentroom = room.get();
  sounds->script = "ON SELECT { SOUNDSTOP \"\" 1 WEBEMBED SOUNDRESTART }";
  room->door.push_back(sounds);
  RoomModelHooks::Current().triggerHotspotEvent(*room, *sounds, "SELECT");
  EXPECT_EQ(RingLines("applyWebMute spot=1 mute=1").size(), 1u) << "SOUNDSTOP muted the page";
  EXPECT_FALSE(spot->webViewerActive) << "the page was closed";
  EXPECT_FALSE(spot->mutedBySoundStop);

  ClearCrashRing();
  heard->lines.clear();
  RoomModelHooks::Current().triggerHotspotEvent(*room, *spot, "SELECT");
  ASSERT_TRUE(spot->webViewerActive);
  ASSERT_TRUE(loaded(*room, "/clip"));
  EXPECT_TRUE(RingLines("applyWebMute spot=1 mute=1").empty()) << "the reopened page was muted";
}

// The title of a finished page is looked for a while; a tab switch in the meantime does
// not lose the page's load: its spot hears it, in the tab it now sits in the background of.
TEST_F(PageEventsTest, APageFinishedJustBeforeATabSwitchStillReachesItsSpot) {
  const auto shown = w->currentroom;
  auto spot = embed(*shown, 3, "/untitled");
  ASSERT_TRUE(loaded(*shown, "/untitled"));
  auto v = viewerOf(*spot);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->Title(), "");
  heard->lines.clear();
  const std::string url = server->BaseURL() + "/untitled";
  // The viewer reports the load again; the user switches tabs before the title poll ends.
  WebViewMac::PageEvent(spot->webViewHandle - 1, "WEBDOCDONE", url);
  auto other = AddTab("other.test");
  ASSERT_EQ(w->currentroom, other);
  EXPECT_TRUE(RunLoopUntil([&] { return !heard->Of(*shown).empty(); }, 10000))
      << "the page's load never reached its spot once its tab was in the background";
  EXPECT_EQ(heard->Of(*shown), std::vector<std::string> {"done " + url});
  EXPECT_TRUE(heard->Of(*other).empty());
}

// A page's address of two-byte characters is logged as the load begins and ends, cut after
// whole characters: its first 300 characters.
TEST_F(PageEventsTest, APageAddressIsLoggedCutAfterWholeCharacters) {
  std::string url = "http://pages.example/", want = url;
  for (int i = 0; i < 300; ++i) url += "\u00e9";
  while (fw::String::Len(want) < 300) want += "\u00e9";
  ClearCrashRing();
  WebViewMac::PageEvent(3, "BEGIN", url);
  WebViewMac::PageEvent(3, "WEBDOCDONE", url);
  for (const char* event : {"DocumentBegin", "DocumentComplete"}) {
    const std::string head = std::string("HTMLViewer ") + event + " slot=3: ";
    const auto lines = RingLines(head);
    ASSERT_EQ(lines.size(), 1u) << event;
    EXPECT_EQ(lines[0].substr(lines[0].find(head) + head.size()), want) << event;
  }
}

}  // namespace
