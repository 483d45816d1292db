#include "windows/avatar/AvatarKinds.h"

#include <memory>

#include "platform/gui/LayoutTable.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/SuperListBox.h"

namespace AvatarKinds {
void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  fw::LayoutTable::RegisterKind("ThemedBevelButton", [] { return std::make_shared<ThemedBevelButton>(); });
  fw::LayoutTable::RegisterKind("ThemedButton", [] { return std::make_shared<ThemedButton>(); });
  fw::LayoutTable::RegisterKind("ThemedCheckBox", [] { return std::make_shared<ThemedCheckBox>(); });
  fw::LayoutTable::RegisterKind("ThemedPopupMenu", [] { return std::make_shared<ThemedPopupMenu>(); });
  fw::LayoutTable::RegisterKind("SuperListBox", [] { return std::make_shared<SuperListBox>(); });
}
}  // namespace AvatarKinds
