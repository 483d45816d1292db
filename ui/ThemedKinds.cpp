/*
 * Tells the layout table how to build each control kind from its name. A name given here is what a
 * layout must use, so renaming one breaks layouts that mention it.
 */
#include "ui/ThemedKinds.h"

#include <memory>

#include "platform/gui/LayoutTable.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "ui/controls/SuperListBox.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/TexAreaSearch.h"
#include "ui/themedlist/ThemedList.h"

namespace {
template <class T>
void kind(const char* name) {
  // The themed controls' KeepAlive uses weak_from_this, which yields an owner only for objects
  // held by a shared_ptr, hence make_shared.
  fw::LayoutTable::RegisterKind(name, [] { return std::make_shared<T>(); });
}
}  // namespace

void InstallThemedControlKinds() {
  // A function-local static runs its initialiser once, so later calls register nothing.
  static const bool done = [] {
    kind<ThemedButton>("ThemedButton");
    kind<ThemedCheckBox>("ThemedCheckBox");
    kind<ThemedRadioButton>("ThemedRadioButton");
    kind<ThemedPopupMenu>("ThemedPopupMenu");
    kind<ThemedBevelButton>("ThemedBevelButton");
    kind<ThemedList>("ThemedList");
    kind<SuperTextArea>("SuperTextArea");
    kind<SuperListBox>("SuperListBox");
    kind<TexAreaSearch>("TexAreaSearch");
    return true;
  }();
  (void)done;
}
