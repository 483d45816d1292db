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
#include "windows/bag/BagMenuRows.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"

namespace {
using BagMenuRows::Item;
using BagMenuRows::NumberAfter;
}  // namespace

// Builds the menu for the current state, waits for a choice and passes its tag on. In combine mode
// the menu is built without looking at the category, so the index check applies to the normal menu
// alone.
void BagWindow::ShowGridMenu(int64_t index) {
  try {
    std::shared_ptr<fw::MenuItem> root;
    if (combineMode) {
      root = BagMenuRows::PropMenu(true, index, 0, false, "", false);
    } else {
      auto* c = Current();
      if (index < 0 || !c || index >= int64_t(c->catID.size())) return;
      // The prop's name is handed over just for a single selection; with several selected it is
      // left empty.
      const bool single = grid()->SelectedCount() == 1;
      root = BagMenuRows::PropMenu(false, index, c->catID[size_t(index)], single,
                                   single ? grid()->PropName(index) : "", !mEditorLock);
    }
    auto chosen = root->PopUp();
    if (!chosen) return;
    // The pointer form of any_cast gives null when the tag holds something other than a string, so
    // such an item is ignored instead of throwing.
    if (const auto* tag = std::any_cast<std::string>(&chosen->Tag())) DoGridMenu(*tag);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "ShowGridMenu");
  }
}

void BagWindow::ShowCategoryMenu(int64_t row) {
  try {
    auto r = cats()->RowAt(row);
    if (!r) return;
    // The list shows the highest index at the top, so p is the row counted from there. With six
    // categories U is 5: index 5 is row 0 and index 2 is row 3. Indexes 0 and 1 hold the last two
    // rows and are fixed.
    const int64_t index = r->Tag.IntegerValue(), U = int64_t(PropM::PropCatagories.size()) - 1, p = U - index;
    const bool moves = index >= 2 && !mEditorLock && !combineMode;
    auto root = fw::MenuItem::Create("CategoryMenu");
    root->Append(Item(Strings::rename(), "rename", index >= 2 && !mEditorLock));
    root->Append(Item("-", "", true));
    // Category 0 can be emptied but not deleted, hence its other caption; category 1 offers
    // neither.
    root->Append(Item(index == 0 ? Strings::empty() : Strings::delete_(), "delcat", index != 1 && !mEditorLock && !combineMode));
    root->Append(Item("-", "", true));
    root->Append(Item(Strings::moveup(), "up", moves && p > 0));
    // U - 2 is the lowest row a movable category can have, that of index 2, so from there neither
    // down nor bottom is enabled.
    root->Append(Item(Strings::movedown(), "down", moves && p < U - 2));
    root->Append(Item(Strings::movetotop(), "top", moves && p > 0));
    root->Append(Item(Strings::movetobottom(), "bottom", moves && p < U - 2));
    auto chosen = root->PopUp();
    const auto* tag = chosen ? std::any_cast<std::string>(&chosen->Tag()) : nullptr;
    if (!tag) return;
    if (*tag == "rename") RenameCategory(index);
    // DeleteOrEmptyCategory takes no index, so it is called just when the clicked category is the
    // current one. Otherwise the wrong category could be hit.
    if (*tag == "delcat" && index == PropM::CurrentCatagoryIndex) DeleteOrEmptyCategory();
    if (*tag == "up") MoveCategory(index, p - 1);
    // MoveCategory takes a gap between rows, counted with the moving row still in place. Going
    // down one from row 1 means the gap after row 2, which is 3, so p + 2; p + 1 would be the gap
    // right below the row itself. Bottom is U - 1, the gap above the two fixed rows.
    if (*tag == "down") MoveCategory(index, p + 2);
    if (*tag == "top") MoveCategory(index, 0);
    if (*tag == "bottom") MoveCategory(index, U - 1);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "ShowCategoryMenu");
  }
}

void BagWindow::DoGridMenu(const std::string& tag) {
  if (tag == "combine-cancel") {
    ExitCombine();
  } else if (tag.rfind("move:", 0) == 0) {
    MoveSelectedTo(NumberAfter(tag, 5));
  } else if (tag.rfind("copy:", 0) == 0) {
    CopySelectedTo(NumberAfter(tag, 5));
  } else if (tag.rfind("rebuildthumb:", 0) == 0) {
    RebuildThumb(NumberAfter(tag, 13));
  } else if (tag.rfind("duplicate:", 0) == 0) {
    DuplicateProp(NumberAfter(tag, 10));
  } else if (tag.rfind("copyname:", 0) == 0 || tag.rfind("copyid:", 0) == 0) {
    // Cuts at the first colon, the one ending the prefix, so a name with colons of its own is
    // copied whole: "copyname:a:b" gives "a:b".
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
}

// Opens an editor for exactly one selected prop. The position in the category gives an id and a
// CRC, the pair finds the record in the bag, and flag 0x800 in that record decides between the
// animated and the still editor.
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
      // The two hooks differ in their second argument: the animated editor gets the prop's id, the
      // still one its position in the category.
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
  try {
    auto* c = Current();
    if (!c || position < 0 || position >= int64_t(c->catID.size())) return;
    auto file = BagThumbCache::CacheFile(c->catID[size_t(position)], int32_t(c->catCRC[size_t(position)]));
    // The cached file goes first, so that once the grid forgets its thumbnail there is no old file
    // left to load it from.
    if (!file.IsNil() && file.Exists()) file.Delete();
    grid()->ForgetThumb(position);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "RebuildThumb");
  }
}

void BagWindow::DuplicateProp(int64_t position) {
  try {
    auto* c = Current();
    if (!c) return;
    if (position < 0 || position >= int64_t(c->catID.size())) return;
    // Reports the outcome to the user and gives false when there is no new entry to show, in which
    // case the grid is left untouched.
    if (!BagPanel::ReportDuplicate(PropM::DuplicateEntry(*c, position))) return;
    grid()->Reload(false);
    // Relies on the copy sitting right after its source: duplicating position 4 selects 5. The
    // grid must be reloaded first, or it would still be showing the list without the copy.
    grid()->SelectCats({position + 1});
    UpdateCounts();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "DuplicateProp");
  }
}
