// The tool tip object: construction, text and title, hiding and the pointer test.
#include "ui/controls/ToolTip2.h"

#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/gui/Control.h"
#include "platform/gui/Window.h"
#include "ui/controls/MacTooltipWin.h"
#include "ui/controls/ToolTipHooks.h"

namespace {
int64_t HandleNumber(void* handle) { return int64_t(reinterpret_cast<intptr_t>(handle)); }

// The tips made for a window or its controls, to look through as a window goes.
std::vector<std::weak_ptr<ToolTip2>>& windowTips() {
  // Weak references, so this list never keeps a tip alive.
  static std::vector<std::weak_ptr<ToolTip2>> tips;
  return tips;
}

}  // namespace

std::shared_ptr<ToolTip2> ToolTip2::ForControl(fw::Control* control, bool keepAlive) {
  auto tip = std::make_shared<ToolTip2>();
  // The tip then holds itself and lives until mSelf is reset, even if the caller drops the
  // returned pointer.
  if (keepAlive) tip->mSelf = tip;
  if (!control || !control->TrueWindow()) throw fw::NilObjectException("the tip's control is in no window");
  tip->mParentHandle = HandleNumber(control->TrueWindow()->Handle());
  tip->InitProperties();
  // The rectangle is in the control's own coordinates, hence the origin 0, 0.
  tip->CreateToolTip(0, 0, control->Width(), control->Height(), HandleNumber(control->Handle()));
  tip->belongTo(control->TrueWindow());
  return tip;
}

std::shared_ptr<ToolTip2> ToolTip2::ForWindow(fw::Window* window, bool keepAlive) {
  auto tip = std::make_shared<ToolTip2>();
  if (keepAlive) tip->mSelf = tip;
  tip->InitProperties();
  // A null window is an error here, whereas ForWindowRect accepts one.
  if (!window) throw fw::NilObjectException("no window for the tip");
  tip->CreateToolTip(0, 0, window->Width(), window->Height(), HandleNumber(window->Handle()));
  tip->belongTo(window);
  return tip;
}

std::shared_ptr<ToolTip2> ToolTip2::ForWindowRect(fw::Window* window, int64_t left, int64_t top, int64_t width,
                                                  int64_t height, bool keepAlive) {
  auto tip = std::make_shared<ToolTip2>();
  if (keepAlive) tip->mSelf = tip;
  tip->InitProperties();
  // Without a window the given rectangle is not recorded, and belongTo leaves the tip out of the
  // window list.
  if (window) tip->CreateToolTip(left, top, width, height, HandleNumber(window->Handle()));
  tip->belongTo(window);
  return tip;
}

// Needs a tip already owned by a shared_ptr, which is why the factories call it and the
// constructor does not. Expired entries are cleared at each addition, so the list does not grow
// with tips long gone.
void ToolTip2::belongTo(const fw::Window* window) {
  if (!window) return;
  mWindowHandle = HandleNumber(window->Handle());
  auto& tips = windowTips();
  std::erase_if(tips, [](const std::weak_ptr<ToolTip2>& t) { return t.expired(); });
  tips.push_back(weak_from_this());
}

void ToolTip2::HideForWindow(const fw::Window& window) {
  // Asked first, so that Instance is not called merely to hide something that does not exist.
  if (!MacTooltipWin::Exists()) return;
  MacTooltipWin& shared = MacTooltipWin::Instance();
  // The shared window's own hiding is passed over, or it would be told to hide again.
  if (!shared.Visible() || &window == &shared) return;
  const int64_t handle = HandleNumber(window.Handle());
  // The shown tip is recognised by its text, so canvas tips and tips with empty text are skipped.
  for (const auto& t : windowTips())
    if (auto tip = t.lock(); tip && tip->mWindowHandle == handle && !tip->DrawOnRoomCanvas && !tip->mText.empty() &&
                             tip->mText == shared.ShownText()) {
      shared.HideNow();
      return;
    }
}

// Resets text, title and display settings, but not mCenter, DrawOnRoomCanvas, the rectangle or the
// handles.
void ToolTip2::InitProperties() {
  mFade = mHidePrefix = mAlwaysTip = mAnimate = true;
  mBalloonStyle = false;
  mTransparent = true;
  mText.clear();
  mInitialShowTime = mDisplayTime = mReshowTime = -1;
  mIcon = 0;
  mTitle.clear();
}

void ToolTip2::CreateToolTip(int64_t left, int64_t top, int64_t width, int64_t height, int64_t handle) {
  mControlHandle = handle;
  mLeft = left;
  mTop = top;
  mWidth = width;
  mHeight = height;
}

// Changes the rectangle only; the control handle recorded at creation stays.
void ToolTip2::AdjustPopRectangle(int64_t left, int64_t top, int64_t width, int64_t height) {
  mLeft = left;
  mTop = top;
  mWidth = width;
  mHeight = height;
}

void ToolTip2::SetText(const std::string& value) {
  // Stored before any mode check, so the new text is kept even when nothing is on screen. In
  // canvas mode a non-empty text is only stored, and an empty one also hides the canvas tip.
  mText = value;
  if (DrawOnRoomCanvas) {
    if (value.empty())
      if (CanvasTipRoom* room = ToolTipHooks::Room()) room->HideCanvasTip();
    return;
  }
  try {
    MacTooltipWin& w = MacTooltipWin::Instance();
    if (!w.Visible()) return;
    if (!value.empty())
      Show();
    else
      w.RequestDeferredHide();
  } catch (...) {
    // A tip that cannot show is no reason to fail the caller's mouse handler.
  }
}

void ToolTip2::SetTitle(const std::string& value) {
  // Checked before the assignment, so a refused title leaves the old one in place. The length is
  // in characters: 100 pass, 101 throw.
  if (size_t(fw::String::Len(value)) > kMaxTitle) throw fw::UnsupportedFormatException();
  mTitle = value;
}

void ToolTip2::SetCenter(bool value) {
  mCenter = value;
  // Setting the same text again makes a visible tip show anew with the changed centring.
  SetText(mText);
}

// In window mode this only asks for a deferred hide, while HideNow acts at once and lets failures
// reach the caller. In canvas mode the two do the same, and nothing happens without a room.
void ToolTip2::Hide() {
  if (DrawOnRoomCanvas) {
    if (CanvasTipRoom* room = ToolTipHooks::Room()) room->HideCanvasTip();
    return;
  }
  try {
    MacTooltipWin::Instance().RequestDeferredHide();
  } catch (...) {
  }
}

void ToolTip2::HideNow() {
  if (DrawOnRoomCanvas) {
    if (CanvasTipRoom* room = ToolTipHooks::Room()) room->HideCanvasTip();
    return;
  }
  MacTooltipWin::Instance().HideNow();
}

// Answers for the shared window, whichever tip's text it is showing.
bool ToolTip2::PointerIsOver() const { return MacTooltipWin::Instance().PointerIsInside(); }
