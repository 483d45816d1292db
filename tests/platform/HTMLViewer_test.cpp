/*
 * Runs a live web view in a window on screen and checks what it reports and what it lets through.
 * Loads, scripts and snapshots finish later, on the event loop, so the tests set callbacks, start
 * the work and run the loop until a flag or title changes, for up to 30 seconds. The fixture gives
 * each test a fresh window and viewer. The later tests cover scripts held back while the web
 * process is gone, and calls still open when their viewer is destroyed.
 */
#include "platform/web/HTMLViewer.h"

#include <fstream>

#include "platform/draw/Picture.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

struct ViewerTest : GuiTest {
  std::shared_ptr<fw::Window> w;
  std::shared_ptr<fw::HTMLViewer> v;
  void SetUp() override {
    // The base starts the toolkit, which has to happen before a window is made.
    GuiTest::SetUp();
    w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 320, 240);
    v = std::make_shared<fw::HTMLViewer>();
    v->SetBounds(0, 0, 320, 240);
    w->AddControl(v, "web");
    kc_test::ShowAndSettle(*w);
  }
  void TearDown() override { w->Close(); }
};

TEST_F(ViewerTest, AScriptChangingTheTitleRaisesTitleChanged) {
  std::vector<std::string> titles;
  bool complete = false;
  v->OnTitleChanged = [&](fw::HTMLViewer&, const std::string& t) { titles.push_back(t); };
  v->OnDocumentComplete = [&](fw::HTMLViewer&, const std::string&) { complete = true; };
  // The second argument is the address the page is treated as coming from; the content is the
  // string itself.
  v->LoadPage("<html><head><title>first</title></head><body>hi</body></html>", "http://127.0.0.1/");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return complete; }, 30000));
  v->ExecuteJavaScript("document.title = 'second';");
  // Waiting for the last title skips over a report of "first", which may come before it.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !titles.empty() && titles.back() == "second"; }, 30000));
  EXPECT_EQ(v->Title(), "second");
}

TEST_F(ViewerTest, CancelLoadStopsANavigation) {
  const auto dir = kc_test::FreshFolder("web");
  for (const char* name : {"start", "blocked", "allowed"}) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / (std::string(name) + ".html")) << "<html><head><title>" << name << "</title></head></html>";
  }
  std::vector<std::string> asked;
  v->OnCancelLoad = [&](fw::HTMLViewer&, const std::string& url) {
    asked.push_back(url);
    // Returning true cancels the navigation, so just the address with "blocked" in it is stopped.
    return url.find("blocked") != std::string::npos;
  };
  const std::string base = "file://" + dir.string() + "/";
  v->LoadURL(base + "start.html");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return v->Title() == "start"; }, 30000));
  v->ExecuteJavaScript("window.location.href = 'blocked.html';");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !asked.empty() && asked.back() == base + "blocked.html"; }, 30000));
  // A navigation that slipped through would need a moment to change the title; checking at once
  // could miss it.
  fw::DoEvents(200);
  EXPECT_EQ(v->Title(), "start");
  v->ExecuteJavaScript("window.location.href = 'allowed.html';");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return v->Title() == "allowed"; }, 30000));
  // The program's own LoadURL goes through the callback too, not just navigations started by the
  // page.
  EXPECT_EQ(asked.front(), base + "start.html");
}

TEST_F(ViewerTest, PermissionRequestsAreRefusedUnlessTheProgramAllows) {
  std::vector<std::string> kinds;
  v->OnPermissionRequest = [&](fw::HTMLViewer&, const std::string& kind) {
    kinds.push_back(kind);
    return false;
  };
  // Geolocation is offered to secure pages, hence the https address. The script puts the outcome
  // in the title, where the test can read it.
  v->LoadPage("<html><body><script>"
              "navigator.geolocation.getCurrentPosition(function() { document.title = 'granted'; },"
              " function(e) { document.title = 'refused ' + e.code; });"
              "</script></body></html>",
              "https://127.0.0.1/");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return v->Title().rfind("refused", 0) == 0; }, 30000)) << v->Title();
  EXPECT_EQ(v->Title(), "refused 1");  // PERMISSION_DENIED
  // Exactly one request, so a refusal doesn't lead to a second question.
  EXPECT_EQ(kinds, (std::vector<std::string> {"geolocation"}));
}

}  // namespace

namespace {

// Held calls wait while the page is away (its process ended), bring it back through
// OnScriptHeld, then run in the order they were made, after what the owner runs ahead.
TEST_F(ViewerTest, HeldScriptsWaitForTheNewPageAndRunInOrderAfterTheRefill) {
  bool complete = false;
  v->OnDocumentComplete = [&](fw::HTMLViewer&, const std::string&) { complete = true; };
  // Each load starts with an empty list, so what it holds at the end was pushed after the reload.
  const std::string page = "<html><body><script>window.calls=[];</script>page</body></html>";
  v->LoadPage(page, "http://127.0.0.1/");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return complete; }, 30000));
  // A still picture of what shows: the viewer's size, a white page with dark text.
  std::shared_ptr<fw::Picture> shot;
  bool shotDone = false;
  v->SnapshotVisible([&](std::shared_ptr<fw::Picture> p) {
    shot = p;
    shotDone = true;
  });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return shotDone; }, 30000));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 320);
  EXPECT_EQ(shot->Height(), 240);
  // Row 200, column 300: far from the text at the top left, so it must be opaque white.
  EXPECT_EQ(shot->Pixels()[320 * 200 + 300], 0xFFFFFFFFu);

  int wanted = 0;
  v->OnScriptHeld = [&](fw::HTMLViewer&) { ++wanted; };
  // Holding starts before the process ends, so the calls below wait instead of going to a dead
  // page.
  v->HoldScripts();
  v->TerminateWebProcess();
  v->ExecuteJavaScript("calls.push('first');");
  std::string answer = "unanswered";
  v->EvaluateJavaScript("calls.push('second'); calls.join(',')",
                        [&](const std::string& json, const std::string&) { answer = json; });
  v->ExecuteJavaScript("calls.push('third');");
  EXPECT_EQ(wanted, 1) << "the first waiting call asks for the page once";
  // Without this reset the wait below would end at once on the first load's completion.
  complete = false;
  v->LoadPage(page, "http://127.0.0.1/");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return complete; }, 30000));
  // Runs while the others are still held, which puts it in front of them.
  v->ExecuteJavaScriptAhead("calls.push('refill');");
  v->ReleaseScripts();
  EXPECT_FALSE(v->ScriptsHeld());
  std::string all;
  // Asked after the release, so it comes behind the three waiting calls; once it is answered, the
  // second one has been too.
  v->EvaluateJavaScript("calls.join(',')", [&](const std::string& json, const std::string&) { all = json; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !all.empty(); }, 30000));
  // The answers are JSON, hence the inner quotes. The second call sees the list before "third" is
  // added.
  EXPECT_EQ(answer, "\"refill,first,second\"");
  EXPECT_EQ(all, "\"refill,first,second,third\"");
}

}  // namespace

namespace {

// An answer that comes after its viewer has gone reaches no one: its owner is gone too.
TEST_F(ViewerTest, ACallUnansweredWhenTheViewerGoesIsNeverAnswered) {
  auto own = std::make_shared<fw::HTMLViewer>();
  own->SetBounds(0, 0, 100, 100);
  w->AddControl(own, "own");
  bool complete = false;
  own->OnDocumentComplete = [&](fw::HTMLViewer&, const std::string&) { complete = true; };
  own->LoadPage("<html><body>own</body></html>", "http://127.0.0.1/");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return complete; }, 30000));
  // The callback holds a copy of the pointer, so the use count tells when the callback itself has
  // been destroyed, even if it never ran.
  auto answered = std::make_shared<int>(0);
  own->EvaluateJavaScript("1 + 1", [answered](const std::string&, const std::string&) { ++*answered; });
  bool shot = false;
  auto shotHeld = std::make_shared<int>(0);
  own->SnapshotVisible([&shot, shotHeld](std::shared_ptr<fw::Picture>) { shot = true; });
  own->OnDocumentComplete = nullptr;
  // The window and the test each hold the viewer; both must let go for it to be destroyed with its
  // calls still open.
  w->RemoveControl(*own);
  own.reset();
  // Each call lets go of what it holds once the engine has finished with it.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered.use_count() == 1 && shotHeld.use_count() == 1; }, 30000));
  EXPECT_EQ(*answered, 0);
  EXPECT_FALSE(shot);
}

}  // namespace
