#pragma once
// The prop bag's thumbnail pre-cache as a modal dialog: it polls the run every 100 ms,
// shows its count and bar, cancels it, and once the run has ended shows "Done!" with the
// count reached for 1.1 s, then hides. The run itself goes on whatever the dialog does.
// One dialog, through Instance; each showing starts from the running state again.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Label;
class ProgressBar;
class Timer;
}
class ThemedButton;

class PreCacheProgressDialog : public fw::Window {
public:
  static std::shared_ptr<PreCacheProgressDialog> Instance();
  static std::shared_ptr<PreCacheProgressDialog> IfOpen();
  // What a run's start asks for: the dialog, reset, shown modally until it hides.
  static void ShowForRun();

  PreCacheProgressDialog();
  ~PreCacheProgressDialog() override;

  std::shared_ptr<fw::Label> lblHeader, lblProgress, lblTip;
  std::shared_ptr<fw::ProgressBar> pbProgress;
  std::shared_ptr<ThemedButton> btnCancel;
  std::unique_ptr<fw::Timer> mPollTimer;
  int64_t mDoneTickCount { 0 };

  void btnCancel_Action();
  void Event_Open() override;
  void Event_Close() override;
  void PollTick();
  void RefreshLabels();
  // Back to the running state: no finished ticks, the button cancelling.
  void ResetForShowing();

  // The bar's value for a fraction of the run.
  static int64_t BarValue(double fraction);
};
