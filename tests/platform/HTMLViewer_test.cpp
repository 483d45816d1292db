#include "platform/HTMLViewer.h"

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
  std::vector<std::string> asked;
  bool complete = false;
  v->OnCancelLoad = [&](fw::HTMLViewer&, const std::string& url) {
    asked.push_back(url);
    return url.find("blocked") != std::string::npos;
  };
  v->OnDocumentComplete = [&](fw::HTMLViewer&, const std::string&) { complete = true; };
  v->LoadPage("<html><body>start</body></html>", "about:blank");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return complete; }, 30000));
  v->ExecuteJavaScript("window.location.href = 'data:text/html,blocked';");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    for (auto& a : asked)
      if (a.find("data:text/html,blocked") != std::string::npos) return true;
    return false;
  }, 30000));
  fw::DoEvents(200);
  EXPECT_EQ(v->URL().find("data:"), std::string::npos);  // still the first page
  v->ExecuteJavaScript("window.location.href = 'data:text/html,allowed';");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return v->URL().find("allowed") != std::string::npos; }, 30000));
}

}  // namespace
