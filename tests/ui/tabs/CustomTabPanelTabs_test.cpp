#include <string>
#include <vector>

#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/tabs/CustomTabPanelTabs.h"

namespace {
// A strip of the main window's size with every event written down.
struct StripTest : kc_test::TabTest {
  std::shared_ptr<CustomTabPanelTabs> strip;
  std::vector<std::string> events;
  bool cancel = false;
  void SetUp() override {
    kc_test::TabTest::SetUp();
    strip = std::make_shared<CustomTabPanelTabs>();
    strip->SetWidth(900);
    strip->SetHeight(20);
    strip->OnTabChanged = [this](CustomTabPanelTabs&, int64_t i) { events.push_back("changed " + std::to_string(i)); };
    strip->OnTabRemoved = [this](CustomTabPanelTabs& s, int64_t i) {
      events.push_back("removed " + std::to_string(i) + " value " + std::to_string(s.value()));
    };
    strip->OnCancelRemoveTab = [this](CustomTabPanelTabs&, int64_t i) {
      events.push_back("cancel? " + std::to_string(i));
      return cancel;
    };
  }
  void add(std::initializer_list<const char*> captions) {
    for (const char* c : captions) strip->appendTab(c, nullptr, true);
    events.clear();
  }
};

TEST_F(StripTest, AnEmptyStripAnswersNothingAndSelectsNothing) {
  EXPECT_EQ(strip->value(), -1);
  EXPECT_EQ(strip->tabCount(), 0);
  EXPECT_EQ(strip->caption(0), "");
  EXPECT_FALSE(strip->closeBox(0));
  EXPECT_FALSE(strip->enabled(0));
  EXPECT_FALSE(strip->icon(0));
  EXPECT_EQ(strip->tabIndexAtX(10), -1);
  const int64_t before = strip->repaints();
  strip->value(0);
  EXPECT_EQ(strip->repaints(), before + 1) << "0 finds no tab but repaints";
  strip->value(-1);
  EXPECT_EQ(strip->repaints(), before + 1) << "-1 on an empty strip does nothing at all";
  EXPECT_TRUE(events.empty());
}

TEST_F(StripTest, SelectionWrapsSkipsDisabledTabsAndEveryChangeIsRaisedInside) {
  strip->appendTab("A", nullptr, true);
  EXPECT_EQ(events, std::vector<std::string> {"changed 0"}) << "raised before appendTab returned";
  add({"B", "C"});
  struct Case {
    int64_t set;
    const char* event;  // nullptr: none
    int64_t value;
  };
  const Case cases[] = {{0, "changed 0", 0},  {0, nullptr, 0}, {3, "changed 0", 0},
                        {-1, "changed 2", 2}, {1, "changed 1", 1}};
  for (const Case& c : cases) {
    events.clear();
    strip->value(c.set);
    EXPECT_EQ(events.size(), c.event ? 1u : 0u) << c.set;
    if (c.event && !events.empty()) { EXPECT_EQ(events[0], c.event); }
    EXPECT_EQ(strip->value(), c.value);
  }
  strip->enabled(2, false);
  events.clear();
  strip->value(2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(strip->value(), 1) << "a disabled tab is not selected";
}

TEST_F(StripTest, RemovalHandsTheSelectionBackByRecencyWithoutATabChange) {
  add({"A", "B", "C"});
  strip->value(0);  // A in front, then C before it
  events.clear();
  strip->removeTab(0);
  EXPECT_EQ(events, (std::vector<std::string> {"cancel? 0", "removed 0 value 1"}));
  EXPECT_EQ(strip->caption(strip->value()), "C");
  // A tab before the selected one: the same tab stays, one position lower.
  add({"D"});
  strip->value(1);  // C
  events.clear();
  strip->removeTab(0);
  EXPECT_EQ(strip->caption(strip->value()), "C");
  EXPECT_EQ(strip->value(), 0);
  // Out of range, and a cancelled removal: asked, nothing changes.
  events.clear();
  strip->removeTab(5);
  cancel = true;
  strip->removeTab(0);
  EXPECT_EQ(events, (std::vector<std::string> {"cancel? 5", "cancel? 0"}));
  EXPECT_EQ(strip->tabCount(), 2);
  for (int64_t i = 0; i < strip->tabCount(); ++i) EXPECT_EQ(strip->tabs[size_t(i)].index(), i);
}

TEST_F(StripTest, TabsOverlapByTheOutlineAndShareACrowdedStripEvenly) {
  add({"Lobby of a long name here", "Another long server name", "Third server name here"});
  strip->tabs[0].width(100), strip->tabs[1].width(120), strip->tabs[2].width(98);
  strip->fixLocations();
  EXPECT_EQ(strip->tabs[0].x(), 0);
  EXPECT_EQ(strip->tabs[1].x(), 94);
  EXPECT_EQ(strip->tabs[2].x(), 208);
  // 54 pixels short over three tabs: each gives 18, the third down to its minimum of 80.
  strip->SetWidth(208 + 98 + 6 - 54);
  strip->sizeChanged();
  EXPECT_EQ(strip->tabs[0].width(), 82);
  EXPECT_EQ(strip->tabs[1].width(), 102);
  EXPECT_EQ(strip->tabs[2].width(), 80);
  EXPECT_EQ(strip->tabIndexAtX(10), 0);
  // Two tabs of 100 with an overlap of 6: the slot changes at 47.
  strip->clear();
  add({"Lobby of a long name here", "Another long server name"});
  strip->tabs[0].width(100), strip->tabs[1].width(100);
  EXPECT_EQ(strip->tabIndexAtX(46), 0);
  EXPECT_EQ(strip->tabIndexAtX(47), 1);
  EXPECT_EQ(strip->tabIndexAtX(5000), 1);
  // Another facing reshapes the strip only, not the tabs already there.
  const int64_t x1 = strip->tabs[1].x();
  strip->Facing(0);
  strip->Facing(1);
  EXPECT_EQ(strip->tabs[1].x(), x1);
}

TEST_F(StripTest, TheFollowingTabsSlideIntoTheGapInSevenTickStepsAndEndOnTarget) {
  add({"Lobby of a long name here", "Another long server name", "Third server name here"});
  strip->tabs[0].width(100), strip->tabs[1].width(97), strip->tabs[2].width(100);
  strip->fixLocations();
  ASSERT_EQ(strip->tabs[2].x(), 94 + 91);
  std::vector<int64_t> seen, at;
  CustomTabPanelTabs* s = strip.get();
  onSleep = [&] {
    seen.push_back(s->tabs[1].x());
    at.push_back(ticks);
  };
  const int64_t t0 = ticks;
  strip->SetWidth(94 + 100 + 6);  // the layout after the slide keeps the widths
  strip->removeTab(1);
  // 91 pixels to go: six waits (the first step does not wait), steps of 13, no remainder.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.front(), 185 - 26);
  EXPECT_EQ(seen.back(), 185 - 13 * 7);
  EXPECT_EQ(at.back(), t0 + 5);
  EXPECT_EQ(strip->tabs[1].x(), 94);
  EXPECT_EQ(events.back(), "removed 1 value 1");
  // A distance that 7 does not divide is corrected at the end.
  add({"Fourth server name here"});
  strip->tabs[1].width(100), strip->tabs[2].width(100);
  strip->fixLocations();
  strip->tabs[0].width(103);
  strip->fixLocations();
  seen.clear();
  strip->SetWidth(97 + 100 + 6);
  strip->removeTab(1);
  EXPECT_EQ(strip->tabs[1].x(), 97);
}
}  // namespace
