// Sliders worked with the pointer on the shown window: a drag of the thumb reports every
// step or only the value it is let go at, and a click in the track moves by a page.
#include "platform/gui/Slider.h"

#include <gdk/gdkx.h>

#include "platform/gui/LayoutTable.h"
#include "platform/loop/Loop.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/XPointer.h"

namespace {
using kc_test::GuiTest;

struct SliderOnScreen {
  std::shared_ptr<fw::Window> window;
  std::shared_ptr<fw::Slider> slider;
  unsigned long xid = 0;
  // The thumb's middle, in the window's pixels.
  int ThumbX() const {
    auto* w = static_cast<GtkWidget*>(slider->Handle());
    gint start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(w), &start, &end);
    return kc_test::PlacedAt(*slider).x + (start + end) / 2;
  }
  int MiddleY() const { return kc_test::PlacedAt(*slider).y + int(slider->Height() / 2); }
  int Left() const { return kc_test::PlacedAt(*slider).x; }
};

SliderOnScreen showSlider(const std::vector<std::pair<std::string, std::string>>& settings) {
  SliderOnScreen s;
  s.window = std::make_shared<fw::Window>(fw::Window::Kind::Document, 360, 60);
  fw::ControlSpec row;
  row.name = "slider", row.kind = "Slider";
  row.left = 20, row.top = 20, row.width = 320, row.height = 22;
  row.settings = settings;
  fw::LayoutTable::Apply(*s.window, {row});
  s.slider = s.window->ControlAs<fw::Slider>("slider");
  kc_test::ShowAndSettle(*s.window);
  s.xid = gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(s.window->Handle())));
  return s;
}

TEST_F(GuiTest, ADraggedSliderReportsEachStepOnlyWithLiveScrolling) {
  kc_test::DisplayPointerLock pointerLock;
  kc_test::XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  struct Case {
    const char* live;
    bool reportsWhileHeld;
  } cases[] = {{"true", true}, {"false", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("live scrolling ") + c.live);
    auto s = showSlider({{"Minimum", "0"}, {"Maximum", "100"}, {"Value", "20"}, {"LiveScroll", c.live}});
    std::vector<int64_t> reports;
    s.slider->OnValueChanged = [&](fw::RangeControl& r) { reports.push_back(r.Value()); };
    const int y = s.MiddleY(), from = s.ThumbX();
    ASSERT_TRUE(pointer.MoveTo(s.xid, from, y));
    pointer.Press(1);
    // Step by step, each step seen by the slider before the next.
    for (int step = 1; step <= 6; ++step) {
      ASSERT_TRUE(pointer.MoveTo(s.xid, from + step * 25, y));
      const int64_t want = s.slider->Value();
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.ThumbX() > from + step * 25 - 10; }, 10000))
          << "the thumb did not follow the pointer at step " << step << " (value " << want << ")";
    }
    const size_t whileHeld = reports.size();
    pointer.Release(1);
    const int64_t end = s.slider->Value();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !reports.empty() && reports.back() == end; }, 10000));
    fw::DoEvents(20);
    EXPECT_GT(end, 60);
    if (c.reportsWhileHeld) {
      EXPECT_GE(whileHeld, 5u);
    } else {
      EXPECT_EQ(whileHeld, 0u);
      EXPECT_EQ(reports, std::vector<int64_t>{end});
    }
    s.window->Close();
  }
}

// A press in the track beside the thumb moves the value by one page toward the pointer,
// on either side, wherever in the track it falls.
TEST_F(GuiTest, AClickInASlidersTrackMovesItByAPage) {
  kc_test::DisplayPointerLock pointerLock;
  kc_test::XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  struct Case {
    int at;  // pixels from the slider's left edge
    int64_t after;
  } cases[] = {{300, 60}, {290, 67}, {15, 60}, {20, 53}};
  auto s = showSlider({{"Minimum", "0"}, {"Maximum", "100"}, {"Value", "50"}, {"LineStep", "1"}, {"PageStep", "7"}});
  std::vector<int64_t> reports;
  s.slider->OnValueChanged = [&](fw::RangeControl& r) { reports.push_back(r.Value()); };
  s.slider->SetValue(53);
  reports.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const int64_t before = s.slider->Value();
    ASSERT_TRUE(pointer.Click(s.xid, s.Left() + c.at, s.MiddleY()));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.slider->Value() != before; }, 10000));
    fw::DoEvents(20);
    EXPECT_EQ(s.slider->Value(), c.after);
    EXPECT_EQ(reports.back(), c.after);
  }
  // A click on the thumb away from its middle, where the theme draws it beyond the box the
  // toolkit gives it, moves nothing; the track click after it moves by one page.
  for (int off : {-7, 7}) {
    SCOPED_TRACE(off);
    const int64_t before = s.slider->Value();
    ASSERT_TRUE(pointer.Click(s.xid, s.ThumbX() + off, s.MiddleY()));
    ASSERT_TRUE(pointer.Click(s.xid, s.Left() + 300, s.MiddleY()));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.slider->Value() != before; }, 10000));
    fw::DoEvents(20);
    EXPECT_EQ(s.slider->Value(), before + 7);
  }
  s.window->Close();
}

}  // namespace
