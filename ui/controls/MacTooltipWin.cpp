#include "ui/controls/MacTooltipWin.h"

#include "core/Globals.h"
#include "platform/gui/Label.h"
#include "platform/gui/NativeLook.h"

namespace {
std::shared_ptr<MacTooltipWin> gInstance;
constexpr fw::Color kBack = fw::Color::RGB(255, 255, 196);
const char* const kLabelName = "kctooltiplabel";

}  // namespace

void MacTooltipWin::Log(const std::string& line) {
  try {
    Globals::DebugLogCat(Globals::HOT, line, fw::Color::RGB(0, 255, 0));
  } catch (...) {
    // A tip's debug line is never worth a failure.
  }
}

MacTooltipWin& MacTooltipWin::Instance() {
  if (!gInstance) {
    gInstance = std::make_shared<MacTooltipWin>();
    gInstance->passiveSetUp();
  }
  return *gInstance;
}

bool MacTooltipWin::Exists() { return gInstance != nullptr; }

MacTooltipWin::MacTooltipWin() : fw::Window(fw::Window::Kind::Document, Placement::OverParent, 150, 30) {
  SetTitle("");
  SetMinimumSize(30, 18);
  SetMaximumSize(kMaxWidth, kMaxHeight);
  // No frame and no window manager: nobody can resize it, and GTK sizes a window it marks
  // unresizable to its content instead of the size that Show gives it.
  SetBackColor(kBack);
  lbl_ = std::make_shared<fw::Label>();
  lbl_->SetBounds(4, 2, 142, 26);
  // Show sets the label's bounds with the window's size; locks would stretch it again when
  // the resize arrives later.
  lbl_->SetLocks(true, true, false, false);
  lbl_->SetMultiline(true);
  lbl_->SetTextColor(fw::Color::RGB(0, 0, 0));
  lbl_->SetTextFont("System");
  lbl_->SetTextSize(11);
  AddControl(lbl_, "lbl");
}

void MacTooltipWin::Event_Open() { passiveSetUp(); }

void MacTooltipWin::passiveSetUp() {
  if (setUp_) return;
  setUp_ = true;
  try {
    fw::NativeLook::SetWidgetName(lbl_->Handle(), kLabelName);
    MakePassiveOverlay(true);
  } catch (...) {
    // The window still works as a plain one without the passive properties.
  }
}

void MacTooltipWin::ReassertPassiveOverlay() {
  try {
    fw::NativeLook::SetWidgetName(lbl_->Handle(), kLabelName);
    switch (MakePassiveOverlay(false)) {
      case PassiveResult::NoNativeWindow:
        Log("[TT-LX] passive overlay SKIPPED, gtk_widget_get_window returned nil");
        break;
      case PassiveResult::NoRegion:
        Log("[TT-LX] passive overlay SKIPPED, cairo_region_create returned nil");
        break;
      case PassiveResult::Done:
        break;
    }
  } catch (const std::exception& e) {
    Log(std::string("[TT-LX] passive overlay FAILED, ") + e.what());
  }
}

void MacTooltipWin::RequestDeferredHide() {
  if (!mHideTimer) {
    mHideTimer = ControlClock::NewTimer();
    mHideTimer->SetPeriod(kHideDelayMs);
    mHideTimer->SetRunMode(fw::Timer::Mode::Off);
    mHideTimer->Action = [this](ControlTimer& t) { HideTimer_Action(t); };
  }
  // Off then on again starts the full delay afresh.
  mHideTimer->SetRunMode(fw::Timer::Mode::Off);
  mHideTimer->SetRunMode(fw::Timer::Mode::Single);
}

void MacTooltipWin::CancelDeferredHide() {
  if (mHideTimer) mHideTimer->SetRunMode(fw::Timer::Mode::Off);
}

bool MacTooltipWin::PointerIsInside() const {
  if (!Visible()) return false;
  const int64_t x = ControlPointer::X(), y = ControlPointer::Y();
  return Left() - 2 <= x && x <= Left() + Width() + 2 && Top() - 2 <= y && y <= Top() + Height() + 2;
}

void MacTooltipWin::HideNow() {
  CancelDeferredHide();
  Hide();
}

void MacTooltipWin::HideTimer_Action(ControlTimer&) { Hide(); }
