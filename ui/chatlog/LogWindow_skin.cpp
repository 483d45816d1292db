// The classic log window's drawn scroll bar. The log view keeps its own scroll bar here, so
// the canvas stays hidden and the timer off: the operations that would show the bar or
// scroll the log by it do nothing, and the rest answers for a bar that is never reached.
#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Mouse.h"
#include "ui/Theme.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"

namespace {
constexpr fw::Color kTrack = fw::Color::RGB(13, 17, 23), kIdle = fw::Color::RGB(48, 54, 61),
                    kHover = fw::Color::RGB(72, 79, 88);
constexpr int64_t kMaxHideLines = 30;
constexpr uint32_t kVScroll = 277, kLineScroll = 182;
}  // namespace

// Builds the bar hidden and wires its events. The timer gets its period and action here but is not
// started.
void LogWindow::makeLogSkin() {
  logScrollSkin = std::make_shared<fw::Canvas>();
  logScrollSkin->SetBounds(264, 28, 16, 241);
  logScrollSkin->SetLocks(false, true, true, true);
  logScrollSkin->SetVisible(false);
  logScrollSkin->SetTransparent(true);
  logScrollSkin->SetAcceptFocus(false);
  logScrollSkin->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    DrawLogSkin(g);
  };
  logScrollSkin->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t y) { return LogSkinPress(y); };
  logScrollSkin->OnMouseDrag = [this](fw::Canvas&, int64_t, int64_t y) {
    // Only a press on the thumb sets the drag flag, so a drag begun elsewhere on the bar moves
    // nothing.
    if (mLogSkinDrag) LogSkinDragTo(double(y));
  };
  logScrollSkin->OnMouseUp = [this](fw::Canvas& c, int64_t, int64_t) {
    mLogSkinDrag = false;
    c.Invalidate(false);
  };
  logScrollSkin->OnMouseEnter = [this](fw::Canvas& c) {
    mLogSkinHover = true;
    c.Invalidate(false);
  };
  logScrollSkin->OnMouseExit = [this](fw::Canvas& c) {
    mLogSkinHover = false;
    c.Invalidate(false);
  };
  // Three lines a wheel step; the wheel never reaches what lies under the bar.
  logScrollSkin->OnMouseWheel = [this](fw::Canvas&, int64_t, int64_t, int64_t, int64_t dy) {
    LogSkinSend(kLineScroll, 0, 3 * dy);
    return true;
  };
  AddControl(logScrollSkin, "logScrollSkin", 0);
  logSkinTimer.SetPeriod(100);
  logSkinTimer.Action = [this](fw::Timer& t) {
    // The timer switches itself off once the bar is no longer wanted, and hides it in the same
    // tick.
    if (Globals::MainClosed || !LogSkinWanted()) {
      t.SetRunMode(fw::Timer::Mode::Off);
      HideLogSkin();
    } else {
      SyncLogSkin(false);
    }
  };
}

void LogWindow::WakeLogSkin(bool) {}
void LogWindow::SyncLogSkin(bool) {}
void LogWindow::RenewLogBar() {}
void LogWindow::SetLogRightMargin(int64_t, int64_t) {}
// The wheel and the page presses above and below the thumb all end here, so none of them scrolls
// the log.
void LogWindow::LogSkinSend(uint32_t, int64_t, int64_t) {}
void LogWindow::LogSkinDragTo(double) {}
bool LogWindow::LogSkinTakeClick(ChatLog&, int64_t, int64_t) { return false; }
int64_t LogWindow::SystemScrollbarWidth(int64_t) { return 16; }
bool LogWindow::LogSkinOnTop(int64_t) { return true; }
std::string LogWindow::LogSkinReport() { return "Windows only"; }

// Callers go through this rather than logScrollSkin, so that mLogBar takes over when set. The
// result is null while neither exists, which is why the callers test it.
std::shared_ptr<fw::Canvas> LogWindow::LogBar() const { return mLogBar ? mLogBar : logScrollSkin; }

// Wanted only with the classic log in use, this window visible, and its active view both visible
// and dark.
bool LogWindow::LogSkinWanted() const {
  if (Pref::useNewChatLog || !Visible()) return false;
  const auto view = ActiveChatLog();
  return view && view->Visible() && view->IsDark();
}

// The first obstacle found is the one reported, so the order of the tests matters: the view may be
// used only after the null test. Besides what LogSkinWanted checks, this looks at the quitting
// flag and the view's handle.
std::string LogWindow::LogSkinWhyNot() const {
  if (Globals::MainClosed) return "quitting";
  if (Pref::useNewChatLog) return "the new log is in use";
  if (!Visible()) return "the log window is hidden";
  const auto view = ActiveChatLog();
  if (!view) return "no classic log";
  if (!view->Visible()) return "the log is not visible";
  if (!view->Handle()) return "the log has no window";
  const fw::Color c = view->CurrentBackColor();
  if (view->IsDark()) return "";
  return "the log is not dark (" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + ")";
}

// A line is logged only when a visible bar goes hidden, and no more once the limit is reached. The
// handle and the margin are reset even if the bar was hidden already.
void LogWindow::HideLogSkin() {
  if (const auto bar = LogBar(); bar && bar->Visible()) {
    if (mLogSkinSaidHide < kMaxHideLines) {
      ++mLogSkinSaidHide;
      const std::string why = LogSkinWhyNot();
      // An empty reason means that nothing stood in the bar's way, so the hiding was simply asked
      // for.
      Globals::DebugLogCat(Globals::UI, "[LOGSKIN] the drawn scrollbar hides: " + (why.empty() ? "asked to" : why),
                           fw::Color::RGB(0, 0xFF, 0));
    }
    bar->SetVisible(false);
  }
  mLogSkinHwnd = 0;
  SetLogRightMargin(0, 0);
}

// With a range of 0 to 99, a page of 20, position 40 and a track of 200, the length is 20 * 200 /
// 100 = 40 and the top is 40 / 80 * 160 = 80. When it returns false, top and length are left as
// they were.
bool LogWindow::LogSkinThumb(double track, double& top, double& length) const {
  const double range = double(mLogSkinMax - mLogSkinMin + 1), page = double(mLogSkinPage);
  // Turning away a page as large as the range also keeps the divisor below, range - page, above
  // zero.
  if (page <= 0 || page >= range || track <= 0) return false;
  // A small page still gives a thumb of 28, unless the track itself is shorter: a page of 5 in the
  // example would give 10 and is raised.
  length = std::min(std::max(28.0, page * track / range), track);
  top = std::clamp(double(mLogSkinPos - mLogSkinMin) / (range - page) * (track - length), 0.0, track - length);
  return true;
}

// Notes the time, place and kind of the press, then starts a drag or asks for a page step. It
// returns true in every case, even when there is no thumb.
bool LogWindow::LogSkinPress(int64_t y) {
  mLogSkinLastDownUs = fw::Microseconds();
  mLogSkinLastDownY = y;
  double top = 0, length = 0;
  const auto bar = LogBar();
  if (!bar || !LogSkinThumb(double(bar->Height()), top, length)) {
    mLogSkinLastDownWhat = "no thumb, it all fits";
    return true;
  }
  const std::string suffix =
      " (thumb " + std::to_string(std::llround(top)) + "-" + std::to_string(std::llround(top + length)) + ")";
  if (double(y) >= top && double(y) <= top + length) {
    mLogSkinLastDownWhat = "on the thumb" + suffix;
    mLogSkinDrag = true;
    // Keeps where on the thumb it was gripped: a press at 95 on a thumb whose top is 80 gives 15.
    mLogSkinDragOffset = double(y) - top;
    bar->Invalidate(false);
  } else if (double(y) < top) {
    mLogSkinLastDownWhat = "above the thumb, page up" + suffix;
    LogSkinSend(kVScroll, 2, 0);
  } else {
    mLogSkinLastDownWhat = "below the thumb, page down" + suffix;
    LogSkinSend(kVScroll, 3, 0);
  }
  return true;
}

void LogWindow::LogSkinTakeDrag(ChatLog* log, int64_t y) {
  const auto bar = LogBar();
  // The y counts from the log view's top, so it is shifted to count from the bar's: with the view
  // at 30, the bar at 28 and y 50, the result is 52.
  if (log && bar && mLogSkinDrag) LogSkinDragTo(double(log->Top() + y - bar->Top()));
}

void LogWindow::LogSkinTakeUp() {
  mLogSkinDrag = false;
  mLogSkinFromLog = false;
  if (const auto bar = LogBar()) bar->Invalidate(false);
}

// Follows a drag begun on the log view by queueing itself again every 15 ms while the button is
// down. Once the button is up or the bar is gone, it clears both flags and stops. LogSkinTakeUp
// clears mLogSkinFromLog, so a poll still queued then returns at once.
void LogWindow::LogSkinPollDrag() {
  if (!mLogSkinFromLog) return;
  const auto bar = LogBar();
  if (mLogSkinDrag && fw::Mouse::Down() && bar) {
    LogSkinDragTo(double(MouseY() - bar->Top()));
    // The queued call holds only a weak pointer: it neither keeps the window alive nor touches one
    // that is gone.
    std::weak_ptr<fw::Window> self = weak_from_this();
    fw::CallLater(15, [self] {
      if (auto w = std::dynamic_pointer_cast<LogWindow>(self.lock())) w->LogSkinPollDrag();
    });
    return;
  }
  mLogSkinFromLog = false;
  mLogSkinDrag = false;
  if (bar) bar->Invalidate(false);
}

void LogWindow::DrawLogSkin(fw::Graphics& g) {
  const double w = g.Width(), h = g.Height();
  g.SetForeColor(kTrack);
  g.FillRect(0, 0, w, h);
  g.SetForeColor(kIdle);
  g.FillRect(0, 0, 1, h);
  double top = 0, length = 0;
  // When everything fits, only the track and its left edge are drawn.
  if (!LogSkinThumb(h, top, length)) return;
  g.SetForeColor(mLogSkinDrag ? Theme::GetColor("accent") : mLogSkinHover ? kHover : kIdle);
  // On a bar 16 wide the thumb is 8 wide and starts at 4.5; a narrower bar leaves 6 in all beside
  // it.
  const double tw = std::min(8.0, w - 6);
  g.FillRoundRect((w - tw) / 2 + 0.5, top + 2, tw, std::max(4.0, length - 4), tw, tw);
}
