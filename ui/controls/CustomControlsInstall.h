#pragma once
// Puts the custom controls behind the interfaces that lower layers call: real scroll skins
// for ThemeSkins::Make, the themed dropdown list for Dropdown::Present, and the tool tips'
// Globals::IsTooltipWindow and Globals::ClearToolTip. The application calls it once at
// start-up.
void InstallCustomControls();
