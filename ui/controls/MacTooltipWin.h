#pragma once
// The one window that tool tips show in: undecorated, above all others, never focused and
// letting every click through to what lies beneath. Only ToolTip2::Show makes it visible;
// it hides at once or after a deferred-hide delay.
//
// Edges: the deferred hide does not look at the pointer; a new request restarts the delay.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"
#include "ui/controls/ControlClock.h"

namespace fw {
class Label;
}

class MacTooltipWin : public fw::Window {
public:
  static constexpr int64_t kHideDelayMs = 3000;
  static constexpr int64_t kMaxWidth = 800, kMaxHeight = 400;

  // The single instance, built hidden on first use.
  static MacTooltipWin& Instance();
  static bool Exists();
  // A debug line of the tips ("HOT", green); a failure to write it is dropped.
  static void Log(const std::string& line);

  MacTooltipWin();
  fw::Label& lbl() const { return *lbl_; }
  void Event_Open() override;
  void ReassertPassiveOverlay();
  void RequestDeferredHide();
  void CancelDeferredHide();
  bool PointerIsInside() const;
  void HideNow();
  void HideTimer_Action(ControlTimer& timer);
  // The text of the tip it was last shown for, as that tip holds it.
  const std::string& ShownText() const { return shownText_; }
  void SetShownText(const std::string& text) { shownText_ = text; }

  std::unique_ptr<ControlTimer> mHideTimer;

private:
  void passiveSetUp();
  std::shared_ptr<fw::Label> lbl_;
  bool setUp_ { false };
  std::string shownText_;
};
