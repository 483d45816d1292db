/*
 * Fills the hooks through which other layers reach the custom controls: scroll skins, dropdowns,
 * tooltips and the hiding of windows. Callers need only the hook's signature, not the control
 * behind it, and get these controls only after this has run.
 */
#include "ui/controls/CustomControlsInstall.h"

#include "core/GlobalsHelpers.h"
#include "ui/DropdownOwner.h"
#include "ui/ThemeSkin.h"
#include "ui/ThemedKinds.h"
#include "ui/controls/MacTooltipWin.h"
#include "ui/controls/ScrollSkin.h"
#include "ui/controls/ThemedDropdownOverlay.h"
#include "ui/controls/ToolTip2.h"
void InstallCustomControls() {
  InstallThemedControlKinds();
  ThemeSkins::Make = [] { return std::shared_ptr<ThemeSkin>(std::make_shared<ScrollSkin>()); };
  Dropdown::Present = PresentThemedDropdown;
  // The tip window is never made a child of the main window.
  Globals::IsTooltipWindow = [](const fw::Window& w) { return dynamic_cast<const MacTooltipWin*>(&w) != nullptr; };
  Globals::ClearToolTip = [](ToolTip2& tip) {
    tip.SetTitle("");
    tip.SetText("");
  };
  Globals::ShowToolTip = [](ToolTip2& tip, const std::string& text) {
    // The title is emptied too, so one left from an earlier use does not show above the new text.
    tip.SetTitle("");
    tip.SetText(text);
    tip.Show();
  };
  Globals::HideToolTip = [](ToolTip2& tip) { tip.Hide(); };
  Globals::ToolTipPointerIsOver = [](const ToolTip2& tip) { return tip.PointerIsOver(); };
  Globals::HideToolTipNow = [](ToolTip2& tip) { tip.HideNow(); };
  fw::Window::OnAnyHidden = [](fw::Window& w) { ToolTip2::HideForWindow(w); };
}
