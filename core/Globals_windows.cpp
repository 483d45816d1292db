// Window ownership, the standard alert and the dialog key rule.
#include "core/Globals.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Window.h"

namespace Globals {

std::function<std::shared_ptr<fw::Window>()> MainWindow;
std::function<bool(const fw::Window&)> IsTooltipWindow;

namespace {
constexpr double kSuppressClickUs = 250000;
}

void MakeOwnedByMain(const std::shared_ptr<fw::Window>& window) {
  if (!window) return;
  std::shared_ptr<fw::Window> main = MainWindow ? MainWindow() : nullptr;
  if (!main) return;
  auto handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(window->Handle()));
  // Stored first, so that a window whose ownership fails is not tried again. The handle is
  // the native window's address, which a window made after another one closed often takes
  // over: only the very window the entry was made for counts as handled.
  std::weak_ptr<fw::Window>& entry = mOwnedHandles[handle];
  if (entry.lock() == window) return;
  entry = window;
  window->SetOwner(main.get());
  // Owned windows are plain windows to the window manager, floating ones included.
  window->SetTypeHint(fw::Window::TypeHint::Normal);
}

void RaiseAllChildrenAboveMain() {
  std::shared_ptr<fw::Window> main = MainWindow ? MainWindow() : nullptr;
  if (!main) return;
  fw::Application& app = fw::App();
  const int64_t count = app.WindowCount();
  for (int64_t i = 0; i < count; ++i) {
    std::shared_ptr<fw::Window> w = app.WindowAt(i);
    if (!w || w == main || !w->Visible() || (IsTooltipWindow && IsTooltipWindow(*w))) continue;
    // A window that belongs to another of ours (a modal dialog over Options) keeps its owner,
    // which is above the main window itself: owned by the main window instead, the window it
    // blocks could be raised over it by a click.
    if (fw::Window* owner = w->Owner(); owner && owner != main.get()) continue;
    MakeOwnedByMain(w);
  }
}

int64_t ShowStandardAlert(fw::Window* owner, int64_t icon, const std::string& message,
                          const std::string& explanation, const std::string& actionCaption,
                          const std::string& cancelCaption, const std::string& alternateCaption) {
  fw::MessageDialog d;
  d.Owner = owner;  // none: above whichever window is in front
  d.IconKind = static_cast<fw::MessageDialog::Icon>(icon);
  d.ActionButton.Caption = actionCaption;
  if (!cancelCaption.empty()) {
    d.CancelButton.Caption = cancelCaption;
    d.CancelButton.Visible = true;
  }
  if (!alternateCaption.empty()) {
    d.AlternateActionButton.Visible = true;
    d.AlternateActionButton.Caption = alternateCaption;
  }
  d.Message = message;
  d.Explanation = explanation;
  fw::MessageDialogButton* chosen = d.ShowModal();
  suppressBgClickUntil = fw::Microseconds() + kSuppressClickUs;
  if (chosen == &d.ActionButton) return 1;
  if (chosen == &d.AlternateActionButton) return 3;
  if (chosen == &d.CancelButton) return 2;
  return 0;
}

bool DialogKey(fw::Window* window, const std::string& key) {
  if (!window || key.empty()) return false;
  const char c = key[0];
  const bool confirm = c == 13 || c == 3, escape = c == 27;
  if (!confirm && !escape) return false;
  if ((AsyncControlKey && AsyncControlKey()) || (AsyncCommandKey && AsyncCommandKey())) return false;
  DialogButton* found = nullptr;
  for (const std::shared_ptr<fw::Control>& control : window->Controls()) {
    auto* button = dynamic_cast<DialogButton*>(control.get());
    if (!button || !control->Visible() || !control->Enabled()) continue;
    if (!(confirm && button->IsDefaultButton()) && !(escape && button->IsCancelButton())) continue;
    if (found) return false;  // two candidates: pressing either would be a guess
    found = button;
  }
  if (!found) return false;
  found->PushButton();
  return true;
}

}  // namespace Globals
