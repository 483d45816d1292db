/*
 * Shows the progress of a long operation without waiting for the loop to paint. The setters store
 * their value and call repaint only when something visible changes; repaint updates the canvas at
 * once, and paint draws from the stored fields. SetProgress also runs the timed event pass, so
 * callers must expect other code to run inside it.
 */
#include "windows/small/progresswindow.h"

#include <algorithm>

#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"

std::function<int64_t()> progresswindow::TicksForTests;

namespace {
std::shared_ptr<progresswindow>& slot() {
  static std::shared_ptr<progresswindow> instance;
  return instance;
}
int64_t ticks() { return progresswindow::TicksForTests ? progresswindow::TicksForTests() : fw::Ticks(); }
}  // namespace

std::shared_ptr<progresswindow> progresswindow::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<progresswindow>();
    s->Show();
  }
  return s;
}

std::shared_ptr<progresswindow> progresswindow::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

progresswindow::progresswindow() : fw::Window(Kind::Floating, Placement::ParentScreen, 300, 114) {
  SetMinimumSize(64, 20);
  SetMaximumSize(32000, 32000);
  SetResizeable(false);
  SetHasTitleBar(false);
  SetTitleBarBoxes(false, false, false);
  // One canvas draws the three lines, so that a step can be shown at once without
  // running the loop.
  canvas_ = std::make_shared<fw::Canvas>();
  canvas_->SetBounds(0, 0, 300, 114);
  canvas_->SetTabStop(false);
  canvas_->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { paint(g); };
  AddControl(canvas_, "ProgressBar1");
}

// Multiplies before dividing, so whole numbers keep the fraction: 50 of 100 gives 117 of 234, 1 of
// 100 gives 2. A maximum of 0 or less gives an empty bar.
int64_t progresswindow::FilledWidth(int64_t value, int64_t maximum) {
  if (maximum <= 0) return 0;
  const int64_t v = std::clamp<int64_t>(value, 0, maximum);
  return kBarWidth * v / maximum;
}

// Records the width being drawn, which the setters compare against. It starts at -1, so the first
// comparison always paints, even at width 0.
void progresswindow::repaint() {
  ++paints;
  drawnWidth_ = FilledWidth(value, maximum);
  canvas_->UpdateNow();
}

// An empty text keeps the current one; two changed texts cost one repaint.
void progresswindow::SetMsg(const std::string& h, const std::string& d) {
  bool changed = false;
  if (!h.empty() && h != headline) headline = h, changed = true;
  if (!d.empty() && d != detail) detail = d, changed = true;
  if (changed) repaint();
}

void progresswindow::SetMaximum(int64_t m) {
  maximum = m;
  if (FilledWidth(value, maximum) != drawnWidth_) repaint();
}

void progresswindow::SetProgress(int64_t v) {
  value = v;
  if (FilledWidth(value, maximum) != drawnWidth_) repaint();
  const int64_t now = ticks();
  // With the last pass at 1000, the next comes at 1301, not 1300. The time is stored before
  // DoEvents, so a SetProgress call made from within the pass does not at once start another.
  if (time + 300 < now) {
    time = now;
    ++passes;
    fw::DoEvents(0);
  }
}

void progresswindow::paint(fw::Graphics& g) {
  g.SetForeColor(Theme::GetColor("bg_window"));
  g.FillRect(0, 0, double(canvas_->Width()), double(canvas_->Height()));
  g.SetForeColor(Theme::GetColor("text_primary"));
  g.SetTextFont("System");
  g.SetTextSize(0);
  g.SetBold(true);
  g.DrawString(headline, kBarLeft, 14 + g.TextAscent(), kBarWidth, true);
  g.SetBold(false);
  g.SetTextSize(11);
  g.DrawString(detail, kBarLeft, 42 + g.TextAscent(), kBarWidth, true);
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawRect(kBarLeft, kBarTop, kBarWidth, kBarHeight);
  g.SetForeColor(Theme::GetColor("accent"));
  const int64_t filled = FilledWidth(value, maximum);
  // The fill sits one unit inside the frame: 117 draws 115 wide, and 2 or less draws nothing.
  if (filled > 2) g.FillRect(kBarLeft + 1, kBarTop + 1, double(filled - 2), kBarHeight - 2);
}

// Counting starts at the opening, so the first event pass waits its full interval.
void progresswindow::Event_Open() {
  time = ticks();
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  fw::Window::Event_Open();
}
