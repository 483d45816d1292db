#pragma once
// Puts the custom controls behind the interfaces that lower layers call: real scroll skins
// for ThemeSkins::Make, the themed dropdown list for Dropdown::Present, and the tool tips'
// Globals::IsTooltipWindow and Globals::ClearToolTip. The application calls it once at
// start-up.
void InstallCustomControls();
// The themed controls, the themed list, the script text area and the find bar as kinds of
// the control tables; InstallCustomControls does it, and a window that builds them from a
// table may ask again (a kind registered twice keeps one maker).
void RegisterThemedKinds();
