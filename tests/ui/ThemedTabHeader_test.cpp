#include <string>
#include <vector>

#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedTabHeader.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct ThemedTabHeaderTest : kc_test::ThemeGuiTest {
  std::shared_ptr<ThemedTabHeader> tabs;  // made once the toolkit runs
  std::vector<int64_t> selected;
  void SetUp() override {
    kc_test::ThemeGuiTest::SetUp();
    tabs = std::make_shared<ThemedTabHeader>();
    tabs->SetBounds(0, 0, 100, 24);
    tabs->SetTabCaptions(std::vector<std::string>{"Users", "Rooms", "Friends"});
    tabs->OnSelectionChanged = [this](ThemedTabHeader&, int64_t i) { selected.push_back(i); };
  }
};

TEST_F(ThemedTabHeaderTest, TabGeometryGivesTheLeftoverPixelsToTheLastTab) {
  const struct {
    int64_t width, x, tab;
  } cases[] = {{100, 32, 0}, {100, 33, 1}, {100, 65, 1}, {100, 66, 2}, {100, 99, 2}, {100, 100, 2},
               {100, 101, -1}, {100, -1, -1}, {2, 0, -1}, {2, 1, -1}};
  for (const auto& k : cases) {
    tabs->SetWidth(k.width);
    tabs->Event_MouseExit();
    tabs->Event_MouseMove(k.x, 5);
    EXPECT_EQ(tabs->HoverTabIndex(), k.tab) << k.width << " wide, x " << k.x;
  }
  tabs->SetWidth(2);
  EXPECT_TRUE(tabs->Event_MouseDown(1, 5));
  EXPECT_TRUE(selected.empty()) << "tabs narrower than a pixel select nothing";
}

TEST_F(ThemedTabHeaderTest, APressSelectsAnotherTabAtOnce) {
  EXPECT_TRUE(tabs->Event_MouseDown(50, 5));
  EXPECT_TRUE(tabs->Event_MouseDown(50, 5));  // the selected tab again: no event
  EXPECT_TRUE(tabs->Event_MouseDown(150, 5));
  EXPECT_EQ(selected, (std::vector<int64_t>{1}));
  EXPECT_EQ(tabs->SelectedTabIndex(), 1);

  tabs->SetSelectedTabIndex(-1);
  EXPECT_TRUE(tabs->Event_MouseDown(10, 5));
  tabs->SetSelectedTabIndex(2);
  tabs->SetTabCaptions(std::vector<std::string>{"a", "b", "c"});
  EXPECT_EQ(tabs->SelectedTabIndex(), 2);
  tabs->SetSelectedTabIndex(5);
  tabs->SetTabCaptions(std::vector<std::string>{"a", "b", "c"});
  EXPECT_EQ(tabs->SelectedTabIndex(), 0);
  EXPECT_EQ(selected, (std::vector<int64_t>{1, 0}));

  tabs->Event_MouseMove(80, 5);
  tabs->SetEnabled(false);
  EXPECT_FALSE(tabs->Event_MouseDown(10, 5));
  tabs->Event_MouseMove(10, 5);
  EXPECT_EQ(tabs->HoverTabIndex(), 2) << "a disabled header keeps its hover until the pointer leaves";
  tabs->Event_MouseExit();
  EXPECT_EQ(tabs->HoverTabIndex(), -1);
}

TEST_F(ThemedTabHeaderTest, SelectedHoveredAndPlainTabsDrawTheirSlots) {
  Theme::SetTheme("Ocean");
  tabs->SetSelectedTabIndex(0);
  tabs->Event_MouseMove(50, 5);
  auto pic = kc_test::Painted(*tabs);
  EXPECT_EQ(PixelAt(pic, 2, 2), Slot("accent"));
  EXPECT_EQ(PixelAt(pic, 2, 23), Slot("accent")) << "the selected tab has no bottom rule";
  EXPECT_EQ(PixelAt(pic, 35, 2), Slot("accent_hover"));
  EXPECT_EQ(PixelAt(pic, 35, 23), Slot("border"));
  EXPECT_EQ(PixelAt(pic, 68, 2), Slot("bg_panel"));
  EXPECT_EQ(PixelAt(pic, 65, 20), Slot("border")) << "separator at the tab's last column";
  EXPECT_EQ(PixelAt(pic, 65, 1), Slot("accent_hover")) << "3 pixels short of the top";

  tabs->Event_MouseMove(10, 5);  // over the selected tab: recorded, not drawn
  EXPECT_EQ(tabs->HoverTabIndex(), 0);
  EXPECT_EQ(PixelAt(kc_test::Painted(*tabs), 35, 2), Slot("bg_panel"));

  tabs->SetTabCaptions(nullptr);
  pic = kc_test::Painted(*tabs);
  EXPECT_EQ(PixelAt(pic, 50, 5), Slot("bg_panel"));
  EXPECT_EQ(PixelAt(pic, 50, 23), Slot("border"));
  EXPECT_TRUE(tabs->Event_MouseDown(50, 5));
}

}  // namespace
