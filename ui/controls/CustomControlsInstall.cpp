#include "ui/controls/CustomControlsInstall.h"

#include "ui/DropdownOwner.h"
#include "ui/ThemeSkin.h"
#include "ui/controls/ScrollSkin.h"
#include "ui/controls/ThemedDropdownOverlay.h"

void InstallCustomControls() {
  ThemeSkins::Make = [] { return std::shared_ptr<ThemeSkin>(std::make_shared<ScrollSkin>()); };
  Dropdown::Present = PresentThemedDropdown;
}
