#include "ui/controls/CustomControlsInstall.h"

#include "core/GlobalsHelpers.h"
#include "ui/DropdownOwner.h"
#include "ui/ThemeSkin.h"
#include "ui/controls/MacTooltipWin.h"
#include "ui/controls/ScrollSkin.h"
#include "ui/controls/ThemedDropdownOverlay.h"
#include "ui/controls/ToolTip2.h"
#include "platform/gui/LayoutTable.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/TexAreaSearch.h"
#include "ui/themedlist/ThemedList.h"

void RegisterThemedKinds() {
  using fw::LayoutTable::RegisterKind;
  RegisterKind("ThemedButton", [] { return std::make_shared<ThemedButton>(); });
  RegisterKind("ThemedBevelButton", [] { return std::make_shared<ThemedBevelButton>(); });
  RegisterKind("ThemedCheckBox", [] { return std::make_shared<ThemedCheckBox>(); });
  RegisterKind("ThemedPopupMenu", [] { return std::make_shared<ThemedPopupMenu>(); });
  RegisterKind("ThemedList", [] { return std::make_shared<ThemedList>(); });
  RegisterKind("SuperTextArea", [] { return std::make_shared<SuperTextArea>(); });
  RegisterKind("TexAreaSearch", [] { return std::make_shared<TexAreaSearch>(); });
}

void InstallCustomControls() {
  RegisterThemedKinds();
  ThemeSkins::Make = [] { return std::shared_ptr<ThemeSkin>(std::make_shared<ScrollSkin>()); };
  Dropdown::Present = PresentThemedDropdown;
  // The tip window is never made a child of the main window.
  Globals::IsTooltipWindow = [](const fw::Window& w) { return dynamic_cast<const MacTooltipWin*>(&w) != nullptr; };
  Globals::ClearToolTip = [](ToolTip2& tip) {
    tip.SetTitle("");
    tip.SetText("");
  };
}
