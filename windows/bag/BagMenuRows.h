#pragma once
// Pieces both bag windows build their pop-up menus from: a row that carries its whole
// command in its tag, and the number after a tag's prefix.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PromptDialog.h"
#include "platform/gui/PopUpItem.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "ui/ThemedBevelButton.h"

namespace BagMenuRows {

inline std::shared_ptr<fw::MenuItem> Item(const std::string& caption, const std::string& tag, bool enabled) {
  auto i = fw::PopUpItem::Create(caption, caption, enabled);
  if (!tag.empty()) i->SetTag(tag);
  return i;
}

// The decimal number after the first `at` characters of the tag; -1 when there is none.
inline int64_t NumberAfter(const std::string& tag, size_t at) {
  try {
    return std::stoll(tag.substr(at));
  } catch (const std::exception&) {
    return -1;
  }
}

// The "Move to" and "Copy to" submenus: the categories from the highest index down to the
// Bag, a separator and the Trash, tagged "move:" and "copy:" with the index. The shown
// category cannot be a move's target; every copy target can.
inline void AppendMoveAndCopy(fw::MenuItem& root, bool enabled) {
  const int64_t current = PropM::CurrentCatagoryIndex;
  auto move = Item(Strings::moveto(), "", enabled), copy = Item(Strings::copyto(), "", enabled);
  for (int64_t i = int64_t(PropM::PropCatagories.size()) - 1; i >= 1; --i) {
    const auto& cat = PropM::PropCatagories[size_t(i)];
    if (!cat) continue;
    move->Append(Item(fw::MenuItem::LiteralCaption(cat->name), "move:" + std::to_string(i), i != current));
    copy->Append(Item(fw::MenuItem::LiteralCaption(cat->name), "copy:" + std::to_string(i), true));
  }
  move->Append(Item("-", "", true));
  move->Append(Item(Strings::trash(), "move:0", current != 0));
  copy->Append(Item("-", "", true));
  copy->Append(Item(Strings::trash(), "copy:0", true));
  root.Append(move);
  root.Append(copy);
}

// The grid's right-click menu for the prop at the position: in combine mode only "Cancel";
// otherwise the prop's name and id (when it is the one selected), wear, edit, the move and
// copy submenus, delete, duplicate, naked and rebuild thumbnail. `free`: no editor holds
// the bag.
inline std::shared_ptr<fw::MenuItem> PropMenu(bool combineMode, int64_t position, int32_t id, bool single,
                                              const std::string& name, bool free) {
  auto root = fw::MenuItem::Create("GridMenu");
  if (combineMode) {
    root->Append(Item(Strings::cancel(), "combine-cancel", true));
    return root;
  }
  const std::string ids = std::to_string(id), at = std::to_string(position);
  if (single) {
    if (!name.empty()) root->Append(Item(Strings::name() + ": " + fw::MenuItem::LiteralCaption(name), "copyname:" + name, true));
    root->Append(Item(Strings::propid() + " " + ids, "", false));
    root->Append(Item(Strings::prop_copy_id(), "copyid:" + ids, true));
    root->Append(Item("-", "", true));
  }
  root->Append(Item(Strings::wear(), "wear", true));
  root->Append(Item(Strings::edit(), "edit", single && free));
  root->Append(Item("-", "", true));
  AppendMoveAndCopy(*root, free);
  root->Append(Item(Strings::delete_(), "delete", free));
  root->Append(Item(Strings::prop_duplicate(), "duplicate:" + at, single && free));
  root->Append(Item("-", "", true));
  root->Append(Item(Strings::naked(), "naked", true));
  root->Append(Item("-", "", true));
  root->Append(Item(Strings::prop_rebuild_thumbnail(), "rebuildthumb:" + at, single));
  return root;
}

// The New button's rows: paste, a separator, file, folder, a separator, prop, animated prop.
inline void FillNewMenu(ThemedBevelButton& b) {
  b.RemoveAllRows();
  b.AddRow(Strings::pasteimage());
  b.AddSeparator();
  b.AddRow(Strings::importimagefile());
  b.AddRow(Strings::importimagefolder());
  b.AddSeparator();
  b.AddRow(Strings::prop());
  b.AddRow(Strings::animatedpropfromscratch());
}

// A category's new name, asked with the old one offered; trimmed, none when cancelled.
inline std::optional<std::string> AskCategoryName(const std::string& old) {
  fw::PromptRequest ask;
  ask.Title = Strings::rename();
  ask.Message = Strings::rename() + ":";
  ask.DefaultText = old;
  const auto answer = fw::PromptText(ask);
  if (!answer) return std::nullopt;
  return fw::String::Trim(*answer);
}

}  // namespace BagMenuRows
