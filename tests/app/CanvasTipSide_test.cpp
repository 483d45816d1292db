// A canvas-mode tool tip in the real main window: its text is drawn by the tab shown at
// the moment, and no other.
#include "tests/mainwindow/MainWindowFixture.h"

#include "app/App.h"

#include "app/CanvasTipSide.h"
#include "ui/controls/ToolTip2.h"
#include "ui/controls/ToolTipHooks.h"

namespace kc_test {
namespace {

class CanvasTipSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    // The program's own application object, current for this test and gone with it.
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallCanvasTipSide();
    tip = std::make_shared<ToolTip2>();
    tip->DrawOnRoomCanvas = true;
  }
  void TearDown() override {
    ToolTipHooks::CurrentRoom = nullptr;
    tip.reset();
    MainWindowTest::TearDown();
    app.reset();
  }
  std::unique_ptr<AppClass> app;
  std::shared_ptr<ToolTip2> tip;
};

TEST_F(CanvasTipSideTest, TheTipIsDrawnByTheShownTabOnly) {
  auto first = w->currentroom;
  tip->SetText("Door 3\r\nlocked\rby script");
  tip->Show();
  EXPECT_TRUE(first->mTipOn);
  EXPECT_EQ(first->mTipText, "Door 3\nlocked\nby script") << "line ends become line feeds";

  auto second = AddTab("Other");
  ASSERT_NE(first, second);
  tip->SetText("Spot 9");
  tip->Show();
  EXPECT_EQ(second->mTipText, "Spot 9");
  EXPECT_EQ(first->mTipText, "Door 3\nlocked\nby script") << "a tab in the background keeps its own";

  tip->SetText("");
  EXPECT_FALSE(second->mTipOn) << "an empty text takes the shown tab's tip away";
  tip->SetText("Again");
  tip->Show();
  tip->HideNow();
  EXPECT_FALSE(second->mTipOn);
  EXPECT_TRUE(second->mTipText.empty());
  EXPECT_TRUE(first->mTipOn);
}

TEST_F(CanvasTipSideTest, WithoutAMainWindowThereIsNoRoomToDrawOn) {
  w.reset();
  ForgetMainWindow();
  EXPECT_EQ(ToolTipHooks::Room(), nullptr);
  tip->SetText("nowhere");
  tip->Show();  // nothing to draw on, and nothing fails
  tip->Hide();
}

}  // namespace
}  // namespace kc_test
