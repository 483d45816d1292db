/*
 * Drives a tab strip through its mouse handlers and compares the events it raises, as text in
 * order, with what a click, a drag, a close or a menu choice should cause. Popup menus never open:
 * a hook records the entries and answers with the item the test picks. Tabs have to be painted
 * before they are clicked, because painting lays them out, so the tests add tabs through a helper
 * that paints and then drops the events of the setup.
 */
#include <string>
#include <vector>

#include "core/Strings.h"
#include "platform/gui/MenuItem.h"
#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/tabs/CustomTabPanelTabs.h"

namespace {
// Owns the strip under test and the record of its events. The callbacks capture the fixture, so
// they work only while it lives.
struct StripInputTest : kc_test::TabTest {
  std::shared_ptr<CustomTabPanelTabs> strip;
  std::vector<std::string> events;
  bool contextual = false;
  std::vector<std::string> menuShown;
  std::optional<std::pair<int64_t, int64_t>> menuPoint;
  // Picks the menu item by position; while it is empty the menu is answered with null, as if
  // nothing had been chosen.
  std::function<std::shared_ptr<fw::MenuItem>(fw::MenuItem&)> choose;
  void SetUp() override {
    kc_test::TabTest::SetUp();
    strip = std::make_shared<CustomTabPanelTabs>();
    strip->SetWidth(900);
    strip->SetHeight(22);
    strip->Event_Open();
    strip->IsContextualPress = [this] { return contextual; };
    strip->OnTabChanged = [this](CustomTabPanelTabs&, int64_t i) { events.push_back("changed " + std::to_string(i)); };
    strip->OnTabRemoved = [this](CustomTabPanelTabs&, int64_t i) { events.push_back("removed " + std::to_string(i)); };
    strip->OnTabsReordered = [this](CustomTabPanelTabs&, int64_t f, int64_t t) {
      events.push_back("reordered " + std::to_string(f) + " " + std::to_string(t));
    };
    strip->OnNewTabRequested = [this](CustomTabPanelTabs&) { events.push_back("new tab"); };
    fw::MenuItem::PopUpTestHook = [this](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
      // Only the latest menu is kept, so each check reads the menu of the press just before it.
      menuShown.clear();
      menuPoint = menu.PopUpPoint();
      for (int64_t i = 0; i < menu.Count(); ++i)
        menuShown.push_back(menu.ItemAt(i)->Caption() + (menu.ItemAt(i)->Checked() ? " *" : ""));
      return choose ? choose(menu) : nullptr;
    };
  }
  void TearDown() override {
    // The hook is static and captures this fixture; left in place, a menu in a later test would
    // call into a destroyed object.
    fw::MenuItem::PopUpTestHook = nullptr;
    kc_test::TabTest::TearDown();
  }
  // Captions count from 0 on every call, so a second add gives duplicate names. Each appended tab
  // comes to the front, which leaves the last one selected.
  void add(int n) {
    for (int i = 0; i < n; ++i) strip->appendTab("Tab " + std::to_string(i), nullptr, true);
    kc_test::Painted(*strip);  // lays out and decides what fits
    events.clear();
  }
  // Not the middle but 20 pixels in from the left edge, clear of the neighbour's overlap and of
  // the close box on the right. The position is read afresh on each call, since removals and moves
  // shift the tabs.
  int64_t mid(int64_t i) const { return strip->tabs[size_t(i)].x() + 20; }
  void click(int64_t downX, int64_t upX, int64_t y = 10) {
    strip->Event_MouseDown(downX, y);
    strip->Event_MouseUp(upX, y);
  }
};

TEST_F(StripInputTest, TheReleaseSelectsAndAReleaseOffTheTabDoesNot) {
  add(3);
  strip->Event_MouseDown(mid(0), 10);
  EXPECT_TRUE(events.empty()) << "the press alone selects nothing";
  strip->Event_MouseUp(mid(0), 10);
  EXPECT_EQ(events, std::vector<std::string> {"changed 0"});
  events.clear();
  // Both press and release are at y = 300, far below the 22 pixel strip, though x is over tab 1.
  click(mid(1), mid(1), 300);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(strip->Event_MouseWheel(mid(1), 10, 0, 1)) << "the wheel does not switch tabs";
}

TEST_F(StripInputTest, EightPixelsSidewaysStayAClickAndNineStartAMove) {
  add(3);
  const int64_t x = mid(1);
  strip->Event_MouseDown(x, 10);
  // The drag also goes 20 pixels down, which must not count: only the sideways distance starts a
  // move.
  strip->Event_MouseDrag(x + 8, 30);
  strip->Event_MouseUp(x + 8, 10);
  EXPECT_EQ(events, std::vector<std::string> {"changed 1"});
  events.clear();
  // Puts tab 2 in front, so that the later check can tell the selected tab from the dragged one.
  strip->value(2);
  events.clear();
  strip->Event_MouseDown(x, 10);
  strip->Event_MouseDrag(x + 9, 10);
  // Ten pixels past the centre of tab 2, far enough for the dragged tab to take slot 2. The
  // further 2 pixels stay in that slot and must not report a second move.
  const int64_t slot2 = strip->tabs[2].x() + strip->tabs[2].width() / 2 + 10;
  strip->Event_MouseDrag(slot2, 10);
  strip->Event_MouseDrag(slot2 + 2, 10);
  strip->Event_MouseUp(slot2 + 2, 10);
  EXPECT_EQ(events, std::vector<std::string> {"reordered 1 2"}) << "once, and no tab change";
  EXPECT_EQ(strip->caption(2), "Tab 1");
  EXPECT_EQ(strip->caption(strip->value()), "Tab 2") << "the tab in front at the press is in front again";
}

TEST_F(StripInputTest, TheCloseBoxClosesWhenThePointerComesBackBeforeTheRelease) {
  add(3);
  const CustomTab& t = strip->tabs[1];
  // The close box's position is relative to its tab, hence t.x(); adding 8 aims at the middle of
  // the 16 pixel box.
  const int64_t cx = t.x() + t.closeButton()->x + 8, cy = t.closeButton()->y + 8;
  strip->Event_MouseMove(cx, cy);
  strip->Event_MouseDown(cx, cy);
  strip->Event_MouseDrag(cx + 40, cy);
  strip->Event_MouseUp(cx + 40, cy);
  EXPECT_TRUE(events.empty()) << "released off the close box: neither closed nor selected";
  strip->Event_MouseMove(cx, cy);
  strip->Event_MouseDown(cx, cy);
  strip->Event_MouseDrag(cx + 40, cy);
  strip->Event_MouseDrag(cx, cy);
  strip->Event_MouseUp(cx, cy);
  EXPECT_EQ(events, std::vector<std::string> {"removed 1"});
}

TEST_F(StripInputTest, TwoQuickPressesOnEmptySpaceAskForOneNewTab) {
  add(1);
  // Presses at 0, 10 and 20 ticks: the first two make a pair, and the third must not form another
  // with the second. The presses after that are 40 ticks apart, too far to pair.
  click(800, 800);
  ticks += 10;
  click(800, 800);
  ticks += 10;
  click(800, 800);
  EXPECT_EQ(events, std::vector<std::string> {"new tab"});
  ticks += 40;
  click(800, 800);
  ticks += 40;
  click(800, 800);
  EXPECT_EQ(events.size(), 1u) << "presses half a second apart are no double click";
}

TEST_F(StripInputTest, TheContextMenuOffersCloseOnlyOverATabOfSeveral) {
  add(1);
  contextual = true;
  // A contextual press is dealt with inside the mouse-down, which answers false; no release is
  // sent in this test.
  EXPECT_FALSE(strip->Event_MouseDown(mid(0), 10));
  EXPECT_EQ(menuShown, std::vector<std::string> {Strings::newtab()});
  add(4);  // five tabs
  strip->Event_MouseDown(850, 10);
  EXPECT_EQ(menuShown, std::vector<std::string> {Strings::newtab()}) << "empty space";
  // Entries by position: 0 new tab, 1 separator, 2 close tab, 3 close the others.
  choose = [](fw::MenuItem& m) { return m.ItemAt(3); };
  strip->Event_MouseDown(mid(2), 10);
  EXPECT_EQ(menuShown, (std::vector<std::string> {Strings::newtab(), "-", Strings::closetab(), Strings::closeothertabs()}));
  // Removal runs from the highest index down and skips the clicked tab at 2, so the indexes still
  // to be removed stay valid.
  EXPECT_EQ(events, (std::vector<std::string> {"removed 4", "removed 3", "removed 1", "removed 0"}));
  EXPECT_EQ(strip->caption(0), "Tab 1");  // the one at index 2 of 0, 0, 1, 2, 3
  choose = [](fw::MenuItem& m) { return m.ItemAt(0); };
  events.clear();
  strip->Event_MouseDown(mid(0), 10);
  EXPECT_EQ(events, std::vector<std::string> {"new tab"});
}

TEST_F(StripInputTest, AMenuChoiceFindsItsTabByObjectWhateverHappenedMeanwhile) {
  add(5);
  contextual = true;
  // While the menu is open, the connection of tab 0 goes away: "Close Tab" on what was
  // index 3 still closes that tab, now at index 2.
  choose = [this](fw::MenuItem& m) {
    // Raises "removed 0" itself, before the menu has returned its choice.
    strip->removeTab(0);
    return m.ItemAt(2);
  };
  strip->Event_MouseDown(mid(3), 10);
  EXPECT_EQ(events, (std::vector<std::string> {"removed 0", "removed 2"}));
  EXPECT_EQ(strip->tabCount(), 3);
  for (int64_t i = 0; i < strip->tabCount(); ++i) EXPECT_NE(strip->caption(i), "Tab 3");
  // Close Other Tabs while each removal's handler closes more, and one removal is refused.
  add(4);  // Tab 1, Tab 2, Tab 4, Tab 0 .. Tab 3
  const std::string kept = strip->caption(1);
  strip->OnCancelRemoveTab = [this](CustomTabPanelTabs& s, int64_t i) { return s.caption(i) == "Tab 0"; };
  strip->OnTabRemoved = [this](CustomTabPanelTabs& s, int64_t i) {
    events.push_back("removed " + std::to_string(i));
    // Each removal takes the last tab along, and that nested removal raises this handler again,
    // until three tabs are left or "Tab 0" refuses. Any index noted before the first removal would
    // by then point at another tab or past the end.
    if (s.tabCount() > 3) s.removeTab(s.tabCount() - 1);
  };
  choose = [](fw::MenuItem& m) { return m.ItemAt(3); };
  events.clear();
  strip->Event_MouseDown(mid(1), 10);
  ASSERT_EQ(strip->tabCount(), 2);
  EXPECT_EQ(strip->caption(0), kept);
  EXPECT_EQ(strip->caption(1), "Tab 0") << "the refused one stays, the others went";
}

TEST_F(StripInputTest, TheOverflowMenuListsTheHiddenTabsAndChoosingOneSelectsIt) {
  strip->SetLeft(30);
  strip->SetTop(50);
  add(15);
  // Index of the first tab that does not fit. The menu lists from there to the end, so with 10 it
  // would have 15 - 10 = 5 entries.
  const int64_t hidden = strip->hiddenTab();
  ASSERT_TRUE(strip->overflowButton()->visible);
  choose = [](fw::MenuItem& m) { return m.ItemAt(m.Count() - 1); };
  EXPECT_TRUE(strip->Event_MouseDown(890, 8));
  strip->Event_MouseUp(890, 8);
  ASSERT_EQ(int64_t(menuShown.size()), 15 - hidden);
  // It opens at the strip's right end, level with the button's top, wherever the pointer is.
  ASSERT_TRUE(menuPoint);
  EXPECT_EQ(menuPoint->first, 30 + 900);
  EXPECT_EQ(menuPoint->second, 50 + strip->overflowButton()->y);
  EXPECT_EQ(menuShown.front(), strip->caption(hidden));
  EXPECT_EQ(menuShown.back(), "Tab 14 *") << "the selected tab carries the mark";
  EXPECT_TRUE(events.empty()) << "choosing the selected tab changes nothing";
  choose = [](fw::MenuItem& m) { return m.ItemAt(0); };
  // No release follows: the menu opens and its choice takes effect within the mouse-down.
  strip->Event_MouseDown(890, 8);
  EXPECT_EQ(events, std::vector<std::string> {"changed " + std::to_string(hidden)});
}
}  // namespace
