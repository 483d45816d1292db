// A skin's painting and what the pointer, the wheel and held arrows do to its control.
#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Slider.h"
#include "ui/Theme.h"
#include "ui/controls/ScrollSkin.h"

namespace {
// Keeps the thumb large enough to grab when the range is very long.
constexpr double kMinThumb = 28;
constexpr double kMaxThumbThickness = 8;
// A held arrow waits for the long delay before its first repeat and then steps at the short one.
constexpr int64_t kRepeatFirstMs = 400, kRepeatNextMs = 50;
constexpr int64_t kWheelRows = 3;
}  // namespace

// Each arrow is as long as the bar is thick, but takes at most a third of the length, so the track
// keeps at least a third. A bar 16 thick and 30 long gets arrows of 10. Zero means that there are
// none.
double ScrollSkin::ArrowLen() const {
  if (!ShowArrows || mKind < kBar || mKind > kText || mLength <= 0) return 0;
  return std::min(thickness(), mLength / 3);
}

// Returns -1 on the first arrow, 1 on the last and 0 elsewhere. With arrows of 16 on a length of
// 100, positions from 0 up to but not including 16 give -1, and from 84 up to but not including
// 100 give 1.
int64_t ScrollSkin::ArrowAt(double t) const {
  const double a = ArrowLen();
  if (a <= 0) return 0;
  if (t >= 0 && t < a) return -1;
  if (t >= mLength - a && t < mLength) return 1;
  return 0;
}

// Example: range 0 to 99, page 10, position 45, length 232 and arrows of 16. The track is 200, the
// proportional 20 is raised to 28, and 45/90 of the free 172 is 86, so the thumb starts at 102.
// DragTo inverts this formula, so change both together.
bool ScrollSkin::Thumb(double& start, double& length) const {
  const double a = ArrowLen();
  const double track = mLength - 2 * a, span = mMax - mMin + 1;
  // No thumb when the page covers the whole range. This also keeps span - mPage above zero for the
  // division below.
  if (mPage <= 0 || mPage >= span || track <= 0) return false;
  double l = std::max(kMinThumb, mPage * track / span);
  if (track < l) l = track;
  double s = (mPos - mMin) / (span - mPage) * (track - l);
  // The stored position may lie outside the range; the thumb must still stay on its track.
  s = std::clamp(s, 0.0, track - l);
  start = s + a;
  length = l;
  return true;
}

// A failure while painting takes the skin off through Fail instead of reaching the caller.
void ScrollSkin::Event_Paint(fw::Graphics& g) {
  try {
    const double W = g.Width(), H = g.Height();
    if (mKind == kLine) {
      PaintHeadLine(g);
      return;
    }
    if (mKind == kFrame) {
      g.SetForeColor(Theme::GetColor("border"));
      g.FillRect(0, 0, W + 2, H + 2);
      return;
    }
    g.SetForeColor(Theme::GetColor("bg_window"));
    g.FillRect(0, 0, W, H);
    g.SetForeColor(Theme::GetColor("border"));
    if (mVertical)
      g.FillRect(0, 0, 1, std::min(H, mLength));
    else
      g.FillRect(0, 0, W, 1);
    if (ArrowLen() > 0) PaintArrows(g, W, H);
    double s, l;
    if (Thumb(s, l)) {
      // Dragging comes before hovering, as the pointer may leave the bar while the thumb is held.
      g.SetForeColor(Theme::GetColor(mDrag ? "accent" : mHover ? "text_secondary" : "border"));
      // Leaves 3 px on each side: a bar 16 thick gets a thumb of 8, one of 10 a thumb of 4.
      const double c = std::min(kMaxThumbThickness, (mVertical ? W : H) - 6);
      // A bar 6 px thick or less has no room across for a thumb.
      if (c > 0) {
        if (mVertical)
          g.FillRoundRect((W - c) / 2 + 0.5, s + 2, c, std::max(4.0, l - 4), c, c);
        else
          g.FillRoundRect(s + 2, (H - c) / 2 + 0.5, std::max(4.0, l - 4), c, c, c);
      }
    }
  } catch (const fw::RuntimeException& e) {
    Fail(e, "Paint");
  }
}

void ScrollSkin::PaintArrows(fw::Graphics& g, double w, double h) {
  const double a = ArrowLen();
  if (a <= 0) return;
  g.SetAntiAlias(true);
  for (int64_t d : { int64_t(-1), int64_t(1) }) {
    // A held arrow has the accent colour while the pointer is on it and loses it when the pointer
    // slides off, just as RepeatTick then stops stepping.
    const char* role = (d == mArrowHeld && d == mArrowOver) ? "accent" : d == mArrowOver ? "text_primary" : "text_secondary";
    g.SetForeColor(Theme::GetColor(role));
    // Here e is the arrow's middle along the bar, k half the triangle's width and o its reach from
    // the middle. The sign of d turns the tip toward the nearer end. For 16 across, k is 3.3 and o
    // is 1.98 either way.
    const double e = d < 0 ? a / 2 : mLength - a / 2;
    const double across = mVertical ? w : h;
    const double c = (across + 1) / 2, k = std::max(3.0, (across - 1) * 0.22), o = double(d) * k * 0.6;
    fw::GraphicsPath p;
    if (mVertical) {
      p.MoveTo(c, e + o);
      p.LineTo(c - k, e - o);
      p.LineTo(c + k, e - o);
      p.LineTo(c, e + o);
    } else {
      p.MoveTo(e + o, c);
      p.LineTo(e - o, c - k);
      p.LineTo(e - o, c + k);
      p.LineTo(e + o, c);
    }
    p.Close();
    g.FillPath(p);
  }
}

void ScrollSkin::PaintHeadLine(fw::Graphics& g) {
  const double W = g.Width(), H = g.Height();
  g.SetAntiAlias(false);
  g.SetForeColor(Theme::GetColor("bg_panel"));
  g.FillRect(0, 0, W + 2, H + 2);
  // An unset scale counts as 1. At scale 2 the line is half a unit high and lies on the bottom
  // edge.
  const double s = mLineScale > 0 ? mLineScale : 1;
  g.SetForeColor(Theme::GetColor("border"));
  g.FillRect(0, H - 1 / s, W + 2, 1 / s);
}

bool ScrollSkin::Event_MouseDown(int64_t x, int64_t y) {
  try {
    const double t = axis(x, y);
    const int64_t a = ArrowAt(t);
    if (a != 0) {
      mArrowHeld = a;
      mArrowOver = a;
      // The first step happens at the press itself; the timer adds the repeats.
      StepBy(a);
      if (!mRepeat) {
        mRepeat = ControlClock::NewTimer();
        mRepeat->Action = [this](ControlTimer& timer) { RepeatTick(timer); };
      }
      mRepeat->SetPeriod(kRepeatFirstMs);
      mRepeat->SetRunMode(fw::Timer::Mode::Multiple);
      requestRepaint();
    } else {
      double s, l;
      if (Thumb(s, l)) {
        mDrag = true;
        if (t >= s && t <= s + l) {
          // Remembers where the thumb was gripped, so it does not jump when the drag begins. A
          // press elsewhere on the track centres the thumb on the pointer and drags from there.
          mDragOffset = t - s;
        } else {
          mDragOffset = l / 2;
          DragTo(t);
        }
        requestRepaint();
      }
    }
  } catch (const fw::RuntimeException& e) {
    Fail(e, "MouseDown");
  }
  return true;
}

void ScrollSkin::Event_MouseDrag(int64_t x, int64_t y) {
  try {
    const double t = axis(x, y);
    // The arrow stays held when the pointer slides off; mArrowOver alone changes, so stepping
    // pauses and resumes on return.
    if (mArrowHeld != 0) {
      const int64_t c = ArrowAt(t);
      if (c != mArrowOver) {
        mArrowOver = c;
        requestRepaint();
      }
    } else if (mDrag) {
      DragTo(t);
    }
  } catch (const fw::RuntimeException& e) {
    Fail(e, "MouseDrag");
  }
}

void ScrollSkin::Event_MouseMove(int64_t x, int64_t y) {
  const int64_t over = ArrowAt(axis(x, y));
  if (over != mArrowOver) {
    mArrowOver = over;
    requestRepaint();
  }
}

void ScrollSkin::Event_MouseEnter() {
  mHover = true;
  requestRepaint();
}

void ScrollSkin::Event_MouseExit() {
  mHover = false;
  // While an arrow is held, MouseDrag keeps mArrowOver up to date, so it is not cleared here.
  if (mArrowHeld == 0) mArrowOver = 0;
  requestRepaint();
}

void ScrollSkin::Event_MouseUp(int64_t, int64_t) {
  mDrag = false;
  if (mArrowHeld != 0) {
    mArrowHeld = 0;
    if (mRepeat) mRepeat->SetRunMode(fw::Timer::Mode::Off);
  }
  requestRepaint();
}

bool ScrollSkin::Event_MouseWheel(int64_t, int64_t, int64_t, int64_t dy) {
  try {
    WheelBy(dy);
  } catch (const fw::RuntimeException& e) {
    Fail(e, "MouseWheel");
  }
  return true;
}

void ScrollSkin::RepeatTick(ControlTimer& timer) {
  try {
    // Stops the timer if a tick still arrives after the release.
    if (mArrowHeld == 0) {
      timer.SetRunMode(fw::Timer::Mode::Off);
      return;
    }
    timer.SetPeriod(kRepeatNextMs);
    if (mArrowOver == mArrowHeld) StepBy(mArrowHeld);
  } catch (const fw::RuntimeException& e) {
    timer.SetRunMode(fw::Timer::Mode::Off);
    Fail(e, "RepeatTick");
  }
}

void ScrollSkin::StepBy(int64_t n) {
  if (!mTarget) return;
  if (mKind == kBar) {
    auto* bar = dynamic_cast<fw::ScrollBar*>(mTarget.get());
    if (!bar) throw fw::TypeMismatchException("the skinned control is no scroll bar");
    // A LineStep below 1 counts as 1, so a step has an effect until the limit is reached. From
    // Value 98 with LineStep 5 and Maximum 100, one step forward ends at 100.
    bar->SetValue(std::max(bar->Minimum(), std::min(bar->Maximum(), bar->Value() + std::max<int64_t>(1, bar->LineStep()) * n)));
  } else if (mKind == kList) {
    if (auto* list = dynamic_cast<fw::ListBox*>(mTarget.get()))
      list->SetScrollPosition(std::max<int64_t>(0, list->ScrollPosition() + n));
  }
  Sync(true);
  PaintNow();
}

void ScrollSkin::WheelBy(int64_t d) {
  if (!mTarget || d == 0 || mKind == kLine) return;
  if (mKind == kBar) {
    auto* bar = dynamic_cast<fw::ScrollBar*>(mTarget.get());
    if (!bar) throw fw::TypeMismatchException("the skinned control is no scroll bar");
    bar->SetValue(std::max(bar->Minimum(), std::min(bar->Maximum(), bar->Value() + std::max<int64_t>(1, bar->LineStep()) * d)));
  } else if (mKind == kList) {
    if (auto* list = dynamic_cast<fw::ListBox*>(mTarget.get()))
      list->SetScrollPosition(std::max<int64_t>(0, list->ScrollPosition() + kWheelRows * d));
  }
  Sync(true);
}

void ScrollSkin::ScrollTo(double v) {
  if (!mTarget) return;
  const double span = mMax - mMin + 1;
  // The highest start leaves a full page in view: range 0 to 99 with page 10 stops at 90. The
  // lower limit is applied last and so wins if the page exceeds the range.
  v = std::min(v, mMin + span - mPage);
  v = std::max(v, mMin);
  if (mKind == kBar) {
    auto* bar = dynamic_cast<fw::ScrollBar*>(mTarget.get());
    if (!bar) throw fw::TypeMismatchException("the skinned control is no scroll bar");
    bar->SetValue(int64_t(std::llround(v)));
  } else if (mKind == kList) {
    if (auto* list = dynamic_cast<fw::ListBox*>(mTarget.get()); list && list->RowCount() > 0) {
      // Turns range units into rows: a span of 400 over 20 rows is 20 units a row, so 100 units
      // past the minimum is row 5.
      double u = span / double(list->RowCount());
      if (u <= 0) u = 1;
      list->SetScrollPosition(int64_t(std::llround((v - mMin) / u)));
    }
  }
  Sync(true);
}

void ScrollSkin::DragTo(double t) {
  if (!mTarget) return;
  double s, l;
  if (!Thumb(s, l)) return;
  const double a = ArrowLen();
  const double f = mLength - 2 * a - l;
  // A thumb that fills its track has nowhere to go, and the division below would be by zero.
  if (f <= 0) return;
  const double span = mMax - mMin + 1;
  // With the numbers of the example at Thumb, a pointer at 112 gripping 10 into the thumb gives
  // (112 - 10 - 16) / 172 * 90 = 45, the position it was drawn for.
  ScrollTo(mMin + (t - mDragOffset - a) / f * (span - mPage));
  PaintNow();
}
