// The grid's right-click menu: each leaf item carries its whole command in its tag, which
// DoGridMenu parses once the menu has closed.
#include <algorithm>
#include <any>

#include "core/Strings.h"
#include "mainwindow/MainAccessor.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "props/BagEdits.h"
#include "props/BagPropFields.h"
#include "props/BagThumbCache.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "room/TheRoom.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"

namespace {

// A caption shows "&" as "&&", which the menu would otherwise take for a mnemonic.
std::string escaped(const std::string& name) {
  std::string out;
  for (char ch : name) out += ch == '&' ? std::string("&&") : std::string(1, ch);
  return out;
}

std::shared_ptr<fw::MenuItem> item(const std::string& caption, const std::string& tag, bool enabled) {
  auto i = fw::MenuItem::Create(caption, caption);
  i->SetAutoEnable(false);
  i->SetEnabled(enabled);
  if (!tag.empty()) i->SetTag(tag);
  return i;
}

int64_t numberAfter(const std::string& tag, size_t at) {
  try {
    return std::stoll(tag.substr(at));
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

void BagWindow::ShowGridMenu(int64_t index) {
  auto root = fw::MenuItem::Create("GridMenu");
  if (combineMode) {
    root->Append(item(Strings::cancel(), "combine-cancel", true));
  } else {
    auto* c = Current();
    if (index < 0 || !c || index >= int64_t(c->catID.size())) return;
    const bool single = grid()->SelectedCount() == 1, free = !mEditorLock;
    const std::string id = std::to_string(c->catID[size_t(index)]);
    if (single) {
      if (const std::string name = grid()->PropName(index); !name.empty())
        root->Append(item(Strings::name() + ": " + escaped(name), "copyname:" + name, true));
      root->Append(item(Strings::propid() + " " + id, "", false));
      root->Append(item(Strings::prop_copy_id(), "copyid:" + id, true));
      root->Append(item("-", "", true));
    }
    root->Append(item(Strings::wear(), "wear", true));
    root->Append(item(Strings::edit(), "edit", single && free));
    root->Append(item("-", "", true));
    auto move = item(Strings::moveto(), "", free), copy = item(Strings::copyto(), "", free);
    for (int64_t i = int64_t(PropM::PropCatagories.size()) - 1; i >= 1; --i) {
      const auto& cat = PropM::PropCatagories[size_t(i)];
      if (!cat) continue;
      move->Append(item(escaped(cat->name), "move:" + std::to_string(i), i != PropM::CurrentCatagoryIndex));
      copy->Append(item(escaped(cat->name), "copy:" + std::to_string(i), true));
    }
    move->Append(item("-", "", true));
    move->Append(item(Strings::trash(), "move:0", PropM::CurrentCatagoryIndex != 0));
    copy->Append(item("-", "", true));
    copy->Append(item(Strings::trash(), "copy:0", true));
    root->Append(move);
    root->Append(copy);
    root->Append(item(Strings::delete_(), "delete", free));
    root->Append(item(Strings::prop_duplicate(), "duplicate:" + std::to_string(index), single && free));
    root->Append(item("-", "", true));
    root->Append(item(Strings::naked(), "naked", true));
    root->Append(item("-", "", true));
    root->Append(item(Strings::prop_rebuild_thumbnail(), "rebuildthumb:" + std::to_string(index), single));
  }
  auto chosen = root->PopUp();
  if (!chosen) return;
  if (const auto* tag = std::any_cast<std::string>(&chosen->Tag())) DoGridMenu(*tag);
}

void BagWindow::ShowCategoryMenu(int64_t row) {
  try {
    auto r = cats()->RowAt(row);
    if (!r) return;
    const int64_t index = r->Tag.IntegerValue(), U = int64_t(PropM::PropCatagories.size()) - 1, p = U - index;
    const bool moves = index >= 2 && !mEditorLock && !combineMode;
    auto root = fw::MenuItem::Create("CategoryMenu");
    root->Append(item(Strings::rename(), "rename", index >= 2 && !mEditorLock));
    root->Append(item("-", "", true));
    root->Append(item(index == 0 ? Strings::empty() : Strings::delete_(), "delcat", index != 1 && !mEditorLock && !combineMode));
    root->Append(item("-", "", true));
    root->Append(item(Strings::moveup(), "up", moves && p > 0));
    root->Append(item(Strings::movedown(), "down", moves && p < U - 2));
    root->Append(item(Strings::movetotop(), "top", moves && p > 0));
    root->Append(item(Strings::movetobottom(), "bottom", moves && p < U - 2));
    auto chosen = root->PopUp();
    const auto* tag = chosen ? std::any_cast<std::string>(&chosen->Tag()) : nullptr;
    if (!tag) return;
    if (*tag == "rename") RenameCategory(index);
    if (*tag == "delcat" && index == PropM::CurrentCatagoryIndex) DeleteOrEmptyCategory();
    if (*tag == "up") MoveCategory(index, p - 1);
    if (*tag == "down") MoveCategory(index, p + 2);
    if (*tag == "top") MoveCategory(index, 0);
    if (*tag == "bottom") MoveCategory(index, U - 1);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "ShowCategoryMenu");
  }
}

void BagWindow::DoGridMenu(const std::string& tag) {
  try {
    if (tag == "combine-cancel") {
      ExitCombine();
    } else if (tag.rfind("move:", 0) == 0) {
      MoveSelectedTo(numberAfter(tag, 5));
    } else if (tag.rfind("copy:", 0) == 0) {
      CopySelectedTo(numberAfter(tag, 5));
    } else if (tag.rfind("rebuildthumb:", 0) == 0) {
      RebuildThumb(numberAfter(tag, 13));
    } else if (tag.rfind("duplicate:", 0) == 0) {
      DuplicateProp(numberAfter(tag, 10));
    } else if (tag.rfind("copyname:", 0) == 0 || tag.rfind("copyid:", 0) == 0) {
      fw::Clipboard::SetText(tag.substr(tag.find(':') + 1));
    } else if (tag == "wear") {
      WearSelected();
    } else if (tag == "edit") {
      EditSelected();
    } else if (tag == "delete") {
      DeleteSelected();
    } else if (tag == "naked") {
      Naked();
    }
  } catch (const fw::RuntimeException& e) {
    Guard(e, "DoGridMenu");
  }
}

void BagWindow::EditSelected() {
  try {
    if (!PropM::PropBagStream || !CatValid() || mEditorLock) return;
    const auto sel = grid()->SelectedIndexes();
    if (sel.size() != 1) return fw::Beep();
    const int64_t p = sel.front();
    auto* c = Current();
    if (p < 0 || p >= int64_t(c->catID.size())) return;
    const int32_t id = c->catID[size_t(p)];
    const int64_t bagIndex = PropM::FindBagProp(id, c->catCRC[size_t(p)]);
    if (bagIndex < 0) return fw::Beep();
    // The flag word through the checked reader: a record it refuses is no edit either.
    const auto fields = PropM::ReadBagPropFields(bagIndex);
    if (!fields) return fw::Beep();
    auto& editors = BagPanel::Editors();
    if (PropM::GetFlag(fields->flags, 0x800)) {
      if (!editors.Animated) return fw::Beep();
      editors.Animated(bagIndex, id);
    } else {
      if (!editors.Still) return fw::Beep();
      editors.Still(bagIndex, p);
    }
  } catch (const fw::RuntimeException& e) {
    Guard(e, "EditSelected");
  }
}

void BagWindow::RebuildThumb(int64_t position) {
  auto* c = Current();
  if (!c || position < 0 || position >= int64_t(c->catID.size())) return;
  auto file = BagThumbCache::CacheFile(c->catID[size_t(position)], int32_t(c->catCRC[size_t(position)]));
  if (!file.IsNil() && file.Exists()) file.Delete();
  grid()->ForgetThumb(position);
}

void BagWindow::DuplicateProp(int64_t position) {
  try {
    auto* c = Current();
    if (!c) return;
    const auto d = PropM::DuplicateEntry(*c, position);
    using R = PropM::DuplicateResult;
    switch (d.result) {
      case R::Done: break;
      case R::Missing:
        if (position >= 0 && position < int64_t(c->catID.size())) fw::MessageBox(Strings::prop_dup_err_missing());
        return;
      case R::Size: fw::MessageBox(Strings::prop_dup_err_size()); return;
      case R::Read: {
        std::string text = Strings::prop_dup_err_read();
        if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, d.error);
        fw::MessageBox(text);
        return;
      }
      case R::ShortRead: fw::MessageBox(Strings::prop_dup_err_shortread()); return;
      case R::NoId: fw::MessageBox(Strings::prop_dup_err_id()); return;
    }
    grid()->Reload(false);
    grid()->SelectCats({position + 1});
    UpdateCounts();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "DuplicateProp");
  }
}
