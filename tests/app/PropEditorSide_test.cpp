// The prop editor in the program's menus and guards, as app/main.cpp installs it: the
// application's prop editor commands reach the open editor and make none, and a bag change
// while the editor is open is refused and brings the editor forward.
#include <gtest/gtest.h>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/PropEditorSide.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/MenuItem.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "tests/app/AppFixture.h"
#include "ui/SuperButton.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorState.h"

namespace kc_app_test {
namespace {

class PropEditorMenuTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenFreshDiskBag();
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallPropEditor();
    RegisterAppMenuHandlers(*app);
  }
  void TearDown() override {
    if (auto w = PropEditor::IfOpen()) w->Close();
    kc_test::RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
    PropM::ShowPropEditor = nullptr;
    PropM::ResetBagStore();
    MainMenuBar::Menu() = MainMenuBar::Build();
    AppTest::TearDown();
  }
  bool choose(const std::string& name) {
    auto item = MainMenuBar::Menu()->Find(name);
    EXPECT_TRUE(item) << name;
    return item && app->HandleMenu(*item);
  }
  // A 44 × 30 20-bit prop in the bag, opened as a bag window opens it.
  std::shared_ptr<PropEditor> openOne() {
    std::vector<uint32_t> words(44 * 44, 0xFFFF0000u);
    auto pic = PropEditorState::FromWords(44, 44, words.data());
    const auto be = [](int64_t v) { return StringUtils::Short2Ascii(v, false); };
    EXPECT_TRUE(PropM::PropBagWrite(StringUtils::PstringPADDING("hat", 32) + be(44) + be(44) + be(1) + be(2) + be(0) +
                                        be(0x40) + PropM::propencode20BIT(*pic),
                                    77, 77, 0));
    auto w = PropEditor::Instance();
    w->openprop(int64_t(PropM::PBid.size()) - 1, 0);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    return w;
  }
};

TEST_F(PropEditorMenuTest, ThePaintbrushIsOffAndSaysNotYetInNinePointType) {
  auto w = openOne();
  auto brush = w->ToolButton(2);
  EXPECT_FALSE(brush->Enabled());
  EXPECT_EQ(brush->Caption(), "Not Yet");
  EXPECT_EQ(brush->CaptionSize(), 9);
}

TEST_F(PropEditorMenuTest, TheApplicationsCommandsReachOnlyAnOpenEditor) {
  EXPECT_TRUE(choose("MacPEImageRotationRotateRight"));
  EXPECT_FALSE(PropEditor::IfOpen()) << "no editor is made for a command";
  auto w = openOne();
  w->propx = 10, w->propy = -5;
  EXPECT_TRUE(choose("MacPEImageRotationRotateRight"));
  EXPECT_EQ(w->propx, -5);
  EXPECT_EQ(w->propy, 10);
  EXPECT_TRUE(w->undoprop);
  EXPECT_TRUE(choose("MacPEAdjustmentsInvert"));
  EXPECT_EQ(w->prop->PixelValues(1, 1)[0], 0xFF00FFFFu);
  w->Hide();
  EXPECT_TRUE(choose("MacPEImageRotationRotateRight"));
  EXPECT_EQ(w->propx, -5) << "a hidden editor runs nothing";
}

TEST_F(PropEditorMenuTest, ABagChangeWhileEditingIsRefusedAndShowsTheEditor) {
  EXPECT_FALSE(PropM::PropEditorInUse());
  auto w = openOne();
  w->Hide();
  EXPECT_TRUE(PropM::PropEditorInUse());
  EXPECT_TRUE(w->Visible());
  w->Close();
  EXPECT_FALSE(PropM::PropEditorInUse());
}

}  // namespace
}  // namespace kc_app_test
