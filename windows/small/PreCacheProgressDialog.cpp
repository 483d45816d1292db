/*
 * Shows how far the thumbnail run in BagThumbCache has come, and keeps no copy of the run's state.
 * ShowForRun resets the dialog and shows it, Event_Open starts the timer, and each PollTick reads
 * the run afresh. Once the run is over, mDoneTickCount measures how long the final count stays up
 * before the dialog hides. Hiding keeps the window for the next run, so ResetForShowing has to
 * undo what the last one left behind.
 */
#include "windows/small/PreCacheProgressDialog.h"

#include <algorithm>

#include "core/Strings.h"
#include "platform/gui/Label.h"
#include "platform/gui/ProgressBar.h"
#include "platform/loop/Loop.h"
#include "props/BagThumbCache.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"

namespace {
std::shared_ptr<PreCacheProgressDialog>& slot() {
  static std::shared_ptr<PreCacheProgressDialog> instance;
  return instance;
}
}  // namespace

std::shared_ptr<PreCacheProgressDialog> PreCacheProgressDialog::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) s = std::make_shared<PreCacheProgressDialog>();
  return s;
}

std::shared_ptr<PreCacheProgressDialog> PreCacheProgressDialog::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

void PreCacheProgressDialog::ShowForRun() {
  auto d = Instance();
  // The reset comes before ShowModal, which holds the caller until the dialog hides. A dialog
  // already on screen is only reset.
  d->ResetForShowing();
  if (!d->Visible()) d->ShowModal();
}

PreCacheProgressDialog::PreCacheProgressDialog() : fw::Window(Kind::MovableModal, Placement::ParentScreen, 420, 190) {
  SetTitle(Strings::precache_title());
  SetMinimumSize(420, 190);
  SetMaximumSize(32000, 32000);
  SetResizeable(false);
  SetTitleBarBoxes(false, true, false);

  auto label = [this](std::shared_ptr<fw::Label>& l, const char* name, int64_t top, int64_t height,
                      const std::string& text) {
    l = std::make_shared<fw::Label>();
    l->SetBounds(20, top, 380, height);
    l->SetLocks(true, true, true, false);
    l->SetText(text);
    AddControl(l, name);
  };
  label(lblHeader, "lblHeader", 16, 20, Strings::precache_header());
  lblHeader->SetBold(true);
  lblHeader->SetTextSize(12);
  pbProgress = std::make_shared<fw::ProgressBar>();
  pbProgress->SetBounds(20, 54, 380, 18);
  pbProgress->SetLocks(true, true, true, false);
  pbProgress->SetMaximum(100);
  AddControl(pbProgress, "pbProgress");
  label(lblProgress, "lblProgress", 80, 18, "0 / 0");
  label(lblTip, "lblTip", 108, 28, Strings::precache_tip());
  lblTip->SetItalic(true);
  lblTip->SetMultiline(true);
  lblTip->SetTextColor(fw::Color::RGB(0x66, 0x66, 0x66));

  btnCancel = std::make_shared<ThemedButton>();
  btnCancel->SetCaption(Strings::cancel());
  btnCancel->SetBounds(320, 154, 80, 22);
  btnCancel->SetLocks(false, false, true, true);
  btnCancel->SetCancel(true);
  btnCancel->SetTabStop(false);
  btnCancel->OnAction = [this](ThemedButton&) { btnCancel_Action(); };
  AddControl(btnCancel, "btnCancel");
}

// Defined here because the header only forward-declares fw::Timer, and unique_ptr needs the
// complete type to delete it.
PreCacheProgressDialog::~PreCacheProgressDialog() = default;

int64_t PreCacheProgressDialog::BarValue(double fraction) {
  // Out-of-range fractions are held to 0 and 100, and the rest is cut, not rounded: 0.257 gives
  // 25.
  return static_cast<int64_t>(100.0 * std::clamp(fraction, 0.0, 1.0));
}

// After a finished run the button still reads as closing and the tick count is not zero; left so,
// the next end would not write its final count.
void PreCacheProgressDialog::ResetForShowing() {
  mDoneTickCount = 0;
  btnCancel->SetCaption(Strings::cancel());
  lblHeader->SetText(Strings::precache_header());
  RefreshLabels();
}

void PreCacheProgressDialog::RefreshLabels() {
  // Without a run nothing is touched, so a tick after the end cannot overwrite the finished texts.
  if (!BagThumbCache::PreCacheIsRunning()) return;
  lblHeader->SetText(Strings::precache_header());
  lblProgress->SetText(BagThumbCache::PreCacheProgressLabel());
  pbProgress->SetValue(BarValue(BagThumbCache::PreCacheProgressFraction()));
}

void PreCacheProgressDialog::PollTick() {
  RefreshLabels();
  if (BagThumbCache::PreCacheIsRunning()) return;
  // Only the first tick after the end writes the final state; the later ones just count up to the
  // hiding.
  if (mDoneTickCount == 0) {
    lblHeader->SetText(Strings::precache_done());
    lblProgress->SetText(std::to_string(BagThumbCache::PreCacheDone()) + " / " +
                         std::to_string(BagThumbCache::PreCacheTotal()));
    pbProgress->SetValue(100);
    btnCancel->SetCaption(Strings::close());
  }
  if (++mDoneTickCount >= 12) Hide();
}

void PreCacheProgressDialog::btnCancel_Action() {
  // Cancelling leaves the dialog open: PollTick notices that the run has stopped and takes it
  // through the same ending as a completed one.
  if (BagThumbCache::PreCacheIsRunning()) BagThumbCache::PreCacheCancel();
  else Hide();
}

void PreCacheProgressDialog::Event_Open() {
  BagThumbCache::PreCacheArmTimer();
  // The timer is made once and reused on a later opening. Its action captures this, which holds
  // because the dialog owns the timer and drops it in Event_Close.
  if (!mPollTimer) {
    mPollTimer = std::make_unique<fw::Timer>();
    mPollTimer->Action = [this](fw::Timer&) { PollTick(); };
  }
  mPollTimer->SetPeriod(100);
  mPollTimer->SetRunMode(fw::Timer::Mode::Multiple);
  RefreshLabels();
  try {
    Theme::Apply(this);
    // Set after Apply so that these colours are the ones that stay.
    lblHeader->SetTextColor(Theme::GetColor("text_primary"));
    lblProgress->SetTextColor(Theme::GetColor("text_primary"));
  } catch (...) {
    // The dialog still polls with the colours set so far.
  }
  fw::Window::Event_Open();
}

void PreCacheProgressDialog::Event_Close() {
  // The run goes on; only the polling ends.
  mPollTimer.reset();
  fw::Window::Event_Close();
}
