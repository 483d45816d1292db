#include "platform/web/HTMLViewer.h"

#include <fstream>

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

struct ViewerTest : GuiTest {
  std::shared_ptr<fw::Window> w;
  std::shared_ptr<fw::HTMLViewer> v;
  void SetUp() override {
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
  v->LoadPage("<html><head><title>first</title></head><body>hi</body></html>", "http://127.0.0.1/");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return complete; }, 30000));
  v->ExecuteJavaScript("document.title = 'second';");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !titles.empty() && titles.back() == "second"; }, 30000));
  EXPECT_EQ(v->Title(), "second");
}

TEST_F(ViewerTest, CancelLoadStopsANavigation) {
  const auto dir = kc_test::FreshFolder("web");
  for (const char* name : {"start", "blocked", "allowed"}) {
    std::ofstream(dir / (std::string(name) + ".html")) << "<html><head><title>" << name << "</title></head></html>";
  }
  std::vector<std::string> asked;
  v->OnCancelLoad = [&](fw::HTMLViewer&, const std::string& url) {
    asked.push_back(url);
    return url.find("blocked") != std::string::npos;
  };
  const std::string base = "file://" + dir.string() + "/";
  v->LoadURL(base + "start.html");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return v->Title() == "start"; }, 30000));
  v->ExecuteJavaScript("window.location.href = 'blocked.html';");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !asked.empty() && asked.back() == base + "blocked.html"; }, 30000));
  fw::DoEvents(200);
  EXPECT_EQ(v->Title(), "start");
  v->ExecuteJavaScript("window.location.href = 'allowed.html';");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return v->Title() == "allowed"; }, 30000));
  EXPECT_EQ(asked.front(), base + "start.html");
}

TEST_F(ViewerTest, PermissionRequestsAreRefusedUnlessTheProgramAllows) {
  std::vector<std::string> kinds;
  v->OnPermissionRequest = [&](fw::HTMLViewer&, const std::string& kind) {
    kinds.push_back(kind);
    return false;
  };
  v->LoadPage("<html><body><script>"
              "navigator.geolocation.getCurrentPosition(function() { document.title = 'granted'; },"
              " function(e) { document.title = 'refused ' + e.code; });"
              "</script></body></html>",
              "https://127.0.0.1/");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return v->Title().rfind("refused", 0) == 0; }, 30000)) << v->Title();
  EXPECT_EQ(v->Title(), "refused 1");  // PERMISSION_DENIED
  EXPECT_EQ(kinds, (std::vector<std::string> {"geolocation"}));
}

}  // namespace
