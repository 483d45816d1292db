// The current theme: the start-up choice, switching, and theming open windows.
#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/NativeLook.h"
#include "platform/gui/Window.h"
#include "ui/Theme.h"
#include "ui/ThemeStore.h"
#include "ui/ThemeAware.h"
#include "ui/ThemeHooks.h"

namespace Theme {

using store::DarkFlagOf;
using store::Registered;

namespace {
// ApplyToControl compares a log's back colour with this to tell whether it is showing dark, so it
// has to equal the colour a dark log really has.
constexpr fw::Color kClassicLogDarkBack = fw::Color::RGB(0x0d, 0x11, 0x17);

// The kinds whose native look another platform themes itself.
bool TakesPlatformTheme(fw::Control& c) {
  return dynamic_cast<fw::PushButton*>(&c) || dynamic_cast<fw::PopupMenu*>(&c) || dynamic_cast<fw::ListBox*>(&c) ||
         dynamic_cast<fw::CheckBox*>(&c) || dynamic_cast<fw::GroupBox*>(&c) || dynamic_cast<fw::RangeControl*>(&c) ||
         dynamic_cast<fw::ProgressBar*>(&c);
}

// With passOverFailures false, the first exception ends the walk and reaches the caller; with
// true, the failing control is skipped and the next one is themed.
void ApplyToEach(const std::vector<std::shared_ptr<fw::Control>>& controls, fw::Color wb, fw::Color ib, fw::Color tx,
                 bool passOverFailures) {
  // The count is read again at every step: theming may add or remove controls.
  for (size_t i = 0; i < controls.size(); ++i) {
    // This copy keeps the control alive while it is themed, even if that takes it out of the list.
    std::shared_ptr<fw::Control> keep = controls[i];
    if (!passOverFailures) {
      ApplyToControl(keep.get(), wb, ib, tx);
      continue;
    }
    try {
      ApplyToControl(keep.get(), wb, ib, tx);
    } catch (...) {
    }
  }
}

// A null pointer is normal here: it is what the callers' cast gives for an object that has no
// theming of its own.
void CallOwnTheming(ThemeAware* aware) {
  if (!aware) return;
  try {
    aware->ApplyTheme();
  } catch (...) {
    // A window's own theming failing must not keep the rest of it from the new colours.
  }
}
}  // namespace

// Sets the state directly instead of through SetTheme, so the saved preferences are not written. A
// saved name that is not registered shows as "classic" but stays in Pref::themeName. The palettes
// must be loaded first, or Registered would have no themes to check against.
void Init() {
  EnsurePalettesLoaded();
  std::string name = Pref::themeName;
  if (name.empty() || !Registered(name)) name = "classic";
  mCurrent = name;
  IsDark = DarkFlagOf(name);
  RefreshOpenWindows();
}

// The reference is to the live value and changes with the next switch; copy it to remember a
// theme.
const std::string& Current() {
  if (mCurrent.empty()) mCurrent = "classic";
  return mCurrent;
}

// An unregistered name changes nothing. The flag and preferences are set before the refresh
// because theming reads them: ApplyToControl looks at Pref::chatLogDark, and RefreshOpenWindows
// passes on IsDark.
void SetTheme(const std::string& name) {
  EnsurePalettesLoaded();
  if (!Registered(name)) return;
  mCurrent = name;
  IsDark = DarkFlagOf(name);
  Pref::themeName = name;
  Pref::chatLogDark = IsDark;
  RefreshOpenWindows();
}

// Goes by darkness, not by the last theme used: from "Ocean" it goes to "light", and from there to
// "dark", not back to "Ocean".
void Toggle() { SetTheme(IsDark ? "light" : "dark"); }

// General colours go on first and the window's own ApplyTheme runs after them, so what it sets
// wins. Refresh comes last so that the repaint sees the final colours.
void Apply(fw::Window* window) {
  if (!window) return;
  const fw::Color wb = GetColor("bg_window"), ib = GetColor("bg_input"), tx = GetColor("text_primary");
  window->SetBackColor(wb);
  ApplyWin32WindowDarkMode(window);
  ApplyToEach(window->Controls(), wb, ib, tx, false);
  ApplyToContainerProperties(window, wb, ib, tx);
  InvokeApplyThemeIfExists(window);
  window->Refresh();
}

void ApplyToControl(fw::Control* control, fw::Color wb, fw::Color ib, fw::Color tx) {
  if (!control) return;
  if (auto* box = dynamic_cast<fw::ContainerControl*>(control)) {
    // Children are themed before the container's own ApplyTheme for the same reason as in Apply.
    // The return below means the container itself gets no colour here.
    ApplyToEach(box->Controls(), wb, ib, tx, false);
    ApplyToContainerProperties(box, wb, ib, tx);
    InvokeApplyThemeIfExists(box);
    return;
  }
  if (auto* label = dynamic_cast<fw::Label*>(control)) {
    label->SetTextColor(tx);
  } else if (auto* field = dynamic_cast<fw::TextField*>(control)) {
    field->SetBackColor(ib);
    field->SetTextColor(tx);
  } else if (auto* log = dynamic_cast<DarkModeChatLog*>(control); log && log->InClassicLogWindow()) {
    // This test stands before the TextArea one so that a log in the classic window follows
    // Pref::chatLogDark instead of the input colours. ApplyDarkMode runs only when the shown state
    // differs, so an unchanged log is left alone.
    const bool showsDark = log->CurrentBackColor() == kClassicLogDarkBack;
    if (showsDark != Pref::chatLogDark) log->ApplyDarkMode(Pref::chatLogDark);
  } else if (auto* area = dynamic_cast<fw::TextArea*>(control)) {
    area->SetBackColor(ib);
    area->SetTextColor(tx);
  }
  if (TakesPlatformTheme(*control)) ApplyWin32Theme(control);
}

void ApplyToContainerProperties(fw::Window* window, fw::Color wb, fw::Color ib, fw::Color tx) {
  if (window) ApplyToEach(window->Controls(), wb, ib, tx, true);
}

// A control that holds no others is ignored.
void ApplyToContainerProperties(fw::Control* container, fw::Color wb, fw::Color ib, fw::Color tx) {
  if (auto* box = dynamic_cast<fw::ContainerControl*>(container)) ApplyToEach(box->Controls(), wb, ib, tx, true);
}

void InvokeApplyThemeIfExists(fw::Window* window) { CallOwnTheming(dynamic_cast<ThemeAware*>(window)); }
void InvokeApplyThemeIfExists(fw::Control* container) { CallOwnTheming(dynamic_cast<ThemeAware*>(container)); }

// The label always stays enabled and only its colour tells the states apart, so its enabled flag
// cannot be used to read the state back. ApplyToControl gives labels the primary colour, so set
// this look again after theming.
void SetLabelEnabledLook(fw::Label* label, bool enabled) {
  if (!label) return;
  label->SetEnabled(true);
  label->SetTextColor(GetColor(enabled ? "text_primary" : "text_secondary"));
}

// These three are empty here, which lets the shared theming code call them without asking about
// the platform.
void ApplyWin32Theme(fw::Control*) {}
void ApplyWin32EditTheme(fw::Control*) {}
void ApplyWin32WindowDarkMode(fw::Window*) {}

std::string ScrollbarStyleSheet() {
  const std::string W = HexFromColor(GetColor("bg_window")), B = HexFromColor(GetColor("border")),
                    S = HexFromColor(GetColor("text_secondary")), A = HexFromColor(GetColor("accent"));
  // The colours are fixed when the text is built, so it must be built again after a switch. With
  // "classic" the slider is #909090, #505050 under the pointer and #0066cc while dragged. The last
  // two rules repeat the 28px length because the overlay rule before them, with its 4px minimums,
  // is more specific than the plain vertical and horizontal slider rules and would otherwise
  // shrink the slider.
  return "scrollbar { background-color: " + W + "; background-image: none; border: none; }" +
         "scrollbar.vertical { border-left: 1px solid " + B + "; }" +
         "scrollbar.horizontal { border-top: 1px solid " + B + "; }" +
         "scrollbar trough { background-color: " + W + "; background-image: none; border: none; }" +
         "scrollbar slider { background-color: " + B +
         "; background-image: none; border: none; border-radius: 8px; min-width: 8px; min-height: 8px; margin: 4px; }" +
         "scrollbar.vertical slider { min-height: 28px; }" + "scrollbar.horizontal slider { min-width: 28px; }" +
         "scrollbar slider:hover { background-color: " + S + "; }" +
         "scrollbar slider:active { background-color: " + A + "; }" +
         "scrollbar button { min-width: 0; min-height: 0; padding: 0; border: none; background: none; "
         "-gtk-icon-source: none; }"
         "scrollbar.overlay-indicator:not(.hovering) { background-color: transparent; border-color: transparent; }"
         "scrollbar.overlay-indicator:not(.hovering) trough { background-color: transparent; }"
         "scrollbar.overlay-indicator:not(.hovering) slider { min-width: 4px; min-height: 4px; margin: 3px; }"
         "scrollbar.overlay-indicator.vertical:not(.hovering) slider { min-height: 28px; }"
         "scrollbar.overlay-indicator.horizontal:not(.hovering) slider { min-width: 28px; }";
}

namespace {
// Each hook may be unset, so each is tested before its call. This has to run after the window
// walk, since it replaces colours the walk has just applied.
void RefreshMainChrome() {
  using namespace ThemeHooks;
  // Only a main window that is there already: a switch or the start-up choice must never
  // make one.
  if (!MainExists || !MainExists()) return;
  // The window walk gave it the window colour as it does every window.
  if (ClearMainBackColor) ClearMainBackColor();
  if (ApplyToolbarTheme) ApplyToolbarTheme();
  if (ApplyTabStripTheme) ApplyTabStripTheme();
  if (fw::TextField* field = ChatInputField ? ChatInputField() : nullptr) {
    // The walk gave this field bg_input as it does other text fields; the chat input takes the
    // panel colour instead.
    field->SetBackColor(GetColor("bg_panel"));
    field->SetTextColor(GetColor("text_primary"));
    ApplyWin32EditTheme(field);
    if (UpdateFieldFrame) UpdateFieldFrame();
    if (SyncScrollSkins) SyncScrollSkins();
  }
  if (fw::Label* population = PopulationLabel ? PopulationLabel() : nullptr)
    population->SetTextColor(GetColor("text_primary"));
  // The status label gets the plain text colour only when the whisper hook is unset or reports
  // false; otherwise the label is left as that hook set it.
  if (!(SetWhisperStatusOfCurrentRoom && SetWhisperStatusOfCurrentRoom()))
    if (fw::Label* status = StatusLabel ? StatusLabel() : nullptr) status->SetTextColor(GetColor("text_primary"));
}
}  // namespace

// The order matters: windows first, then the main window's exceptions, then the native style, and
// ThemeChanged last, so that handlers find the new look in place. Without an application object
// only the main chrome step is tried.
void RefreshOpenWindows() {
  fw::Application* app = fw::Application::Current();
  if (app) {
    // The count is read at each step because theming may open or close windows. The temporary
    // shared pointer lasts until Apply returns, so the window cannot vanish during it.
    for (int64_t i = 0; i < app->WindowCount(); ++i) Apply(app->WindowAt(i).get());
  }
  try {
    RefreshMainChrome();
  } catch (...) {
  }
  if (app) {
    try {
      fw::NativeLook::SetPreferDarkTheme(IsDark);
      fw::NativeLook::SetScreenStyleSheet(ScrollbarStyleSheet());
    } catch (...) {
    }
    try {
      for (int64_t i = 0; i < app->WindowCount(); ++i) {
        std::shared_ptr<fw::Window> w = app->WindowAt(i);
        if (auto* aware = dynamic_cast<ThemeAware*>(w.get())) aware->ThemeChanged();
      }
    } catch (...) {
      // The windows after a failing one keep their look until the next switch.
    }
  }
}

}  // namespace Theme
