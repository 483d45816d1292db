// The tab strip and the toolbar in the real main window: tabs follow the connections,
// a click switches, the close box closes, the badge shows after the badge timer's tick.
#include <filesystem>
#include <unistd.h>

#include "core/Strings.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/draw/RGBSurface.h"
#include "platform/loop/Loop.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "ui/tabs/LittleMiscButton.h"
#include "ui/tabs/TabArt.h"

namespace kc_test {
namespace {
struct TabStripWindowTest : MainWindowTest {
  fw::FolderItem savedResources;
  void SetUp() override {
    MainWindowTest::SetUp();
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::FolderItem(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Interface Graphics").string());
    TabArt::Forget();
  }
  void TearDown() override {
    Globals::App.ResourceFiles = savedResources;
    TabArt::Forget();
    CustomTab::ResetBadgeState();
    MainWindowTest::TearDown();
  }
  std::shared_ptr<fw::Picture> paintStrip() {
    auto strip = w->CustomTabPanelTabs1();
    auto pic = fw::Picture::New(strip->Width(), strip->Height(), 32);
    strip->Event_Paint(*pic->Graphics(), {});
    return pic;
  }
};

TEST_F(TabStripWindowTest, TwoConnectionsGiveTwoTabsThatSwitchCloseAndShowTheirBadge) {
  auto strip = w->CustomTabPanelTabs1();
  ASSERT_EQ(strip->tabCount(), 1);
  EXPECT_FALSE(strip->closeBox(0)) << "the last tab cannot be closed";
  auto second = AddTab();
  ASSERT_EQ(strip->tabCount(), 2);
  EXPECT_TRUE(strip->closeBox(0));
  EXPECT_TRUE(strip->closeBox(1));
  EXPECT_EQ(w->currentroom, second);
  paintStrip();

  // A click on the first tab shows its connection.
  const int64_t x0 = strip->tabs[0].x() + 20;
  strip->Event_MouseDown(x0, 8);
  strip->Event_MouseUp(x0, 8);
  EXPECT_EQ(w->currentroom, w->roomarray[0]);
  EXPECT_EQ(strip->value(), 0);

  // Chat arriving on the hidden tab: counted at once, shown at the badge tick.
  Pref::showTabUnread = true;
  w->ApplyTabBadgePref();
  w->ChangeTabStatus(*second, 2);
  w->ChangeTabStatus(*second, 2);
  EXPECT_EQ(strip->tabs[1].pendingCount, 2);
  EXPECT_EQ(strip->tabs[1].pendingShown, 0);
  ASSERT_TRUE(w->mTabBadgeTimer);
  w->mTabBadgeTimer->Action(*w->mTabBadgeTimer);
  EXPECT_EQ(strip->tabs[1].pendingShown, 2);
  const int64_t bx = strip->tabs[1].x() + 6;
  bool chatBlue = false;
  auto pic = paintStrip();
  for (int64_t x = bx; x < bx + 16; ++x)
    for (int64_t y = 2; y < 20; ++y) {
      const fw::Color p = pic->RGBSurface()->Pixel(x, y);
      chatBlue = chatBlue || (std::abs(p.red - 43) < 40 && std::abs(p.green - 145) < 40 && std::abs(p.blue - 200) < 40);
    }
  EXPECT_TRUE(chatBlue) << "the badge in place of the icon";

  // Its close box ends that connection; the one in front stays shown.
  const LittleMiscButton* box = strip->tabs[1].closeButton();
  ASSERT_TRUE(box);
  const int64_t cx = strip->tabs[1].x() + box->x + 8, cy = box->y + 8;
  strip->Event_MouseMove(cx, cy);
  strip->Event_MouseDown(cx, cy);
  strip->Event_MouseUp(cx, cy);
  EXPECT_EQ(strip->tabCount(), 1);
  ASSERT_EQ(w->roomarray.size(), 1u);
  EXPECT_NE(w->roomarray[0], second);
  EXPECT_FALSE(strip->closeBox(0));
}

TEST_F(TabStripWindowTest, TheWindowsToolbarOpensWithItsButtonsDrawn) {
  auto bar = w->MainToolbar1();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->ItemCount(), 17u) << "the default set, loaded when the toolbar opened";
  ASSERT_TRUE(bar->Buffer());
  EXPECT_EQ(bar->Buffer()->Width(), bar->Width());
  std::vector<std::string> actions;
  bar->OnAction = [&](MainToolbar&, const std::string& name) { actions.push_back(name); };
  bar->ButtonEnabled(Strings::goback(), true);  // off while the shown room has no way back
  bar->Event_MouseDown(10, 10);
  bar->Event_MouseUp(10, 10);
  EXPECT_EQ(actions, std::vector<std::string> {Strings::goback()});
}
}  // namespace
}  // namespace kc_test
