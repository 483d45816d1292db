/*
 * Teaches the layout table to build five control kinds by name, and assembles single rows for the
 * tables that use them.
 */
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
  // The flag lasts as long as the process, so several windows can call this from their own table
  // set-up without registering a kind twice.
  static bool done = false;
  if (done) return;
  done = true;
  fw::LayoutTable::RegisterKind("ThemedBevelButton", [] { return std::make_shared<ThemedBevelButton>(); });
  fw::LayoutTable::RegisterKind("ThemedButton", [] { return std::make_shared<ThemedButton>(); });
  fw::LayoutTable::RegisterKind("ThemedCheckBox", [] { return std::make_shared<ThemedCheckBox>(); });
  fw::LayoutTable::RegisterKind("ThemedPopupMenu", [] { return std::make_shared<ThemedPopupMenu>(); });
  fw::LayoutTable::RegisterKind("SuperListBox", [] { return std::make_shared<SuperListBox>(); });
}

fw::ControlSpec Row(const char* name, const char* kind, int64_t left, int64_t top, int64_t width, int64_t height,
                    unsigned locks, std::vector<std::pair<std::string, std::string>> settings) {
  // Fields are set by name, so those not passed in keep ControlSpec's own defaults.
  fw::ControlSpec c;
  c.name = name, c.kind = kind, c.left = left, c.top = top, c.width = width, c.height = height, c.locks = locks;
  c.settings = std::move(settings);
  return c;
}
}  // namespace AvatarKinds
