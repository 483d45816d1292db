/*
 * Builds a text area's contextual menu and carries out its commands. An item is recognised by its
 * caption alone, looked up once when the menu is built and again when an item is chosen, so both
 * lookups must give the same words. The window's handlers run after the built-in work in both
 * steps.
 */
#include "ui/controls/SuperTextArea.h"

#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PopUpItem.h"

namespace {
std::shared_ptr<fw::MenuItem> Item(const std::string& text, bool enabled) {
  return fw::PopUpItem::Create(text, text, enabled);
}
}  // namespace

void SuperTextArea::Event_Open() {
  if (Open) Open(*this);
}

bool SuperTextArea::Event_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y) {
  base.Append(Item(Strings::cut(""), SelectionLength() > 0));
  base.Append(Item(Strings::copy(""), SelectionLength() > 0));
  base.Append(Item(Strings::paste(""), fw::Clipboard::TextAvailable()));
  base.Append(Item(Strings::delete_(""), SelectionLength() > 0));
  base.Append(fw::MenuItem::Create("-", "-"));
  base.Append(Item(Strings::selectall(""), true));
  if (ConstructContextualMenu) ConstructContextualMenu(*this, base, x, y);
  return true;
}

bool SuperTextArea::Event_ContextualMenuAction(fw::MenuItem& item) {
  auto keep = shared_from_this();
  const std::string& text = item.Caption();
  if (fw::String::Equals(text, Strings::cut(""))) {
    Copy();
    // Copy has to come first: this line empties the selection that it reads.
    SetSelectedText("");
  } else if (fw::String::Equals(text, Strings::copy(""))) {
    Copy();
  } else if (fw::String::Equals(text, Strings::paste(""))) {
    Paste();
  } else if (fw::String::Equals(text, Strings::delete_(""))) {
    SetSelectedText("");
  } else if (fw::String::Equals(text, Strings::selectall(""))) {
    // A length far beyond ordinary text stands for "to the end", so the text need not be measured.
    SetSelection(0, kSelectAllLength);
  }
  if (ContextualMenuAction) ContextualMenuAction(*this, item);
  return true;
}
