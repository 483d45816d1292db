/*
 * Paints a tab strip into a picture and reads single pixels back to check the washes over tabs,
 * the unread circles, the hiding of tabs that do not fit and the recovery from a failed paint.
 * Painting is more than drawing here: it also decides which tabs are visible and keeps the retry
 * count. A test that changes the strip therefore has to paint again before it looks at the result.
 */
#include <cmath>
#include <string>

#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/tabs/CustomTabPanelTabs.h"

namespace {
using kc_test::Painted;
using kc_test::PixelAt;

struct StripPaintTest : kc_test::TabTest {
  std::shared_ptr<CustomTabPanelTabs> strip;
  void SetUp() override {
    kc_test::TabTest::SetUp();
    strip = std::make_shared<CustomTabPanelTabs>();
    strip->SetWidth(900);
    strip->SetHeight(22);
    strip->Event_Open();
  }
  // A point of the tab's face that no caption, icon or close box covers.
  static std::pair<int64_t, int64_t> bare(const CustomTab& t) { return {t.x() + t.width() - 8, 6}; }
  // Predicts a face colour under a half-transparent wash. The wash weighs (255 - 136) / 255, about
  // 0.47, so a channel of 255 under black becomes 255 * 136 / 255 = 136.
  static fw::Color washed(fw::Color face, fw::Color wash) {
    const double a = double(255 - 0x88) / 255.0;  // the overlay's mask grey
    auto mix = [a](uint8_t f, uint8_t w) { return uint8_t(std::lround(f * (1 - a) + w * a)); };
    return fw::Color::RGB(mix(face.red, wash.red), mix(face.green, wash.green), mix(face.blue, wash.blue));
  }
  // Allows 3 steps per channel, as the real blend may round differently from the formula above.
  static void expectNear(fw::Color got, fw::Color want, const std::string& what) {
    EXPECT_NEAR(got.red, want.red, 3) << what;
    EXPECT_NEAR(got.green, want.green, 3) << what;
    EXPECT_NEAR(got.blue, want.blue, 3) << what;
  }
};

TEST_F(StripPaintTest, TheFrontTabIsUnwashedOthersDimByThemeAndADisabledTabTurnsPale) {
  strip->appendTab("One");
  strip->appendTab("Two");  // in front
  // Read once, before the loop switches the theme: the dark row expects the same face, and only
  // the wash differs.
  const fw::Color face = Theme::GetColor("bg_panel");
  struct Case {
    bool dark, disableBack, disableFront;
    fw::Color back, front;
  };
  const fw::Color grey = fw::Color::RGB(0x88, 0x88, 0x88), black = fw::Color::RGB(0, 0, 0),
                  white = fw::Color::RGB(255, 255, 255);
  // A disabled tab gets a white wash on top of whatever it already has. The order matters, as the
  // last wash weighs most: the back tab is dimmed first and paled second, the front tab only
  // paled.
  const Case cases[] = {
      {false, false, false, washed(face, grey), face},
      {true, false, false, washed(face, black), face},
      {false, true, true, washed(washed(face, grey), white), washed(face, white)},
  };
  for (const Case& c : cases) {
    Theme::IsDark = c.dark;
    // Both states are set in every round because the strip and its tabs carry over from the
    // previous row.
    strip->enabled(0, !c.disableBack);
    strip->enabled(1, !c.disableFront);
    auto pic = Painted(*strip);
    const auto [bx, by] = bare(strip->tabs[0]);
    const auto [fx, fy] = bare(strip->tabs[1]);
    expectNear(PixelAt(pic, bx, by), c.back, "back tab, dark " + std::to_string(c.dark));
    expectNear(PixelAt(pic, fx, fy), c.front, "front tab, dark " + std::to_string(c.dark));
  }
  EXPECT_EQ(strip->tabs[1].paintStage(), "close box");
}

TEST_F(StripPaintTest, UnreadCountsShowAsCirclesWithTheirDigitsInsteadOfTheIcon) {
  auto icon = fw::Picture::New(12, 12, 32);
  icon->Graphics()->SetForeColor(fw::Color::RGB(0, 200, 0));
  icon->Graphics()->FillRect(0, 0, 12, 12);
  strip->appendTab("One", icon);
  strip->appendTab("Two");
  // In front, the tab has no wash, so the colours below can be compared exactly.
  strip->value(0);
  CustomTab& tab = strip->tabs[0];
  EXPECT_EQ(PixelAt(Painted(*strip), 8, 11), fw::Color::RGB(0, 200, 0)) << "no count: the status icon";
  struct Case {
    int64_t status;
    fw::Color circle;
  };
  for (const Case c : {Case {2, fw::Color::RGB(0x2B, 0x91, 0xC8)}, Case {6, fw::Color::RGB(0xC2, 0x55, 0xB1)}}) {
    // Counts 10 to 12 all share the label "9+", so the loop goes past the point where the digits
    // stop growing.
    for (int64_t count = 1; count <= 12; ++count) {
      tab.wtfstatus = c.status;
      tab.pendingShown = count;
      auto pic = Painted(*strip);
      // The circle fills a 16 pixel box at (6, 4); this point is at its top centre, above the
      // digits.
      EXPECT_EQ(PixelAt(pic, 6 + 8, 4 + 1), c.circle) << "status " << c.status << " count " << count;
      int whites = 0;
      for (int64_t x = 6; x < 22; ++x)
        for (int64_t y = 4; y < 20; ++y) {
          const fw::Color p = PixelAt(pic, x, y);
          // Neither circle colour has all three channels above 200, so the circle itself adds
          // nothing to the count.
          whites += p.red > 200 && p.green > 200 && p.blue > 200 ? 1 : 0;
        }
      EXPECT_GT(whites, 3) << "the label of " << count;
    }
  }
  // The labels were fitted once each: "1" to "9" and "9+".
  auto g = fw::Picture::New(4, 4, 32)->Graphics();
  // An absurd size, so that the check below shows BadgeTextX really set the stored one.
  g->SetTextSize(99);
  const int64_t x = CustomTab::BadgeTextX(*g, "9+", 16);
  EXPECT_LE(g->TextSize(), 10) << "the stored size comes back without measuring";
  // A box of 40 instead of 16 would move centred text; the same x shows that the stored position
  // is used for a known label.
  EXPECT_EQ(CustomTab::BadgeTextX(*g, "9+", 40), x);
}

TEST_F(StripPaintTest, TabsThatDoNotFitAreHiddenAndTheOverflowButtonShowsAtTheEnd) {
  for (int i = 0; i < 15; ++i) strip->appendTab("A server with a rather long name " + std::to_string(i));
  strip->value(0);
  Painted(*strip);
  ASSERT_TRUE(strip->overflowButton());
  EXPECT_TRUE(strip->overflowButton()->visible);
  EXPECT_EQ(strip->overflowButton()->x, 883);
  EXPECT_EQ(strip->overflowButton()->y, 2);
  const int64_t hidden = strip->hiddenTab();
  ASSERT_GT(hidden, 0);
  for (int64_t i = 0; i < strip->tabCount(); ++i) EXPECT_EQ(strip->tabs[size_t(i)].visible, i < hidden) << i;
  // Room again: every tab fits and the button goes.
  strip->SetWidth(6000);
  Painted(*strip);
  EXPECT_FALSE(strip->overflowButton()->visible);
  // With nothing hidden this is the last index, 14 here, and not -1 or the count. Whether tabs are
  // hidden is told by the button's visible flag.
  EXPECT_EQ(strip->hiddenTab(), strip->tabCount() - 1);
}

TEST_F(StripPaintTest, AFailedTabPaintSkipsTheFrameLogsOneLineAndRetriesThreeTimes) {
  strip->appendTab("One");
  strip->appendTab("Two");
  // The flag fails one paint and is then cleared, so it is set anew each time. Four failures
  // schedule three retries, 500 ms later each time, and the fourth schedules none.
  for (int failure = 1; failure <= 4; ++failure) {
    CustomTab::simulateOOMOnNext = true;
    Painted(*strip);
  }
  EXPECT_FALSE(CustomTab::simulateOOMOnNext);
  EXPECT_EQ(RingLinesWith("[TABPAINT] GDI+ refused a draw, frame skipped: at tabs strip=900x22 target=900x22 "
                          "backbuffer=none minimized=? tabs=2 | tab step=background"),
            1) << "one ring slot, folded";
  EXPECT_EQ(RingLinesWith("(Simulated by ~xt tabpaint)"), 1);
  ASSERT_EQ(later.size(), 3u);
  EXPECT_EQ(later[0].ms, 500);
  EXPECT_EQ(later[1].ms, 1000);
  EXPECT_EQ(later[2].ms, 1500);
  EXPECT_EQ(strip->paintRetries(), 3);
  const int64_t before = strip->repaints();
  // Runs the first retry by hand, as its delay would.
  later[0].fn();
  EXPECT_EQ(strip->repaints(), before) << "a strip outside any window is not repainted";
  Painted(*strip);
  EXPECT_EQ(strip->paintRetries(), 0) << "a good paint resets the count";
  EXPECT_EQ(strip->tabs[1].paintStage(), "close box");
}
}  // namespace
