#pragma once
// Puts the custom controls behind the theme module's interfaces: real scroll skins for
// ThemeSkins::Make and the themed dropdown list for Dropdown::Present. The application
// calls it once at start-up.
void InstallCustomControls();
