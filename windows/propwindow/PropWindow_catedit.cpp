// Managing categories: "NewN" names, renaming through a prompt, deleting a user category or
// emptying the Trash, the Move to and Copy to menus, and the category list's height, which
// the divider above it changes.
#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/MainAccessor.h"
#include "platform/gui/Screen.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PromptDialog.h"
#include "props/BagEdits.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/bag/BagMenuRows.h"
#include "windows/propwindow/PropWindow.h"

namespace {
// Rows of the category list run opposite to PropM::PropCatagories: row = RowCount - 1 - index,
// with the Trash at index 0, the Bag at 1 and user categories from 2 up. Renaming and deleting
// take a category by shared pointer, let a dialog run, then look it up again before changing the
// list, the vector and the files together. The menu builder fills mMenuCats beside the menu rows,
// and the button handlers turn a chosen row back into an index through it.
constexpr int64_t kListMin = 50, kListMax = 350;
}  // namespace

// Names are read from the list, so its rows must be current. `row` is left out so that a category
// does not clash with itself; -1 leaves none out, as for a new category.
std::string PropWindow::CatagoryAddUniqueName(int64_t row) const {
  auto list = Listbox1();
  std::vector<std::string> taken;
  for (int64_t r = 0; r < list->RowCount(); ++r)
    if (r != row) taken.push_back(list->CellValueAt(r, 0));
  return PropM::UniqueCategoryName(taken);
}

void PropWindow::EditCategoryName(int64_t row) {
  auto list = Listbox1();
  const int64_t R = list->RowCount();
  // The last two rows are the Bag and the Trash: of 6 rows, only 0 to 3 can be renamed.
  if (row < 0 || row >= R - 2 || mEditorLock) return;
  const int64_t index = CategoryOfRow(row);
  if (index < 2 || index >= int64_t(PropM::PropCatagories.size()) || !PropM::PropCatagories[size_t(index)]) return;
  const std::shared_ptr<PropM::PropCatagory> cat = PropM::PropCatagories[size_t(index)];
  const std::string old = list->CellValueAt(row, 0);
  const auto answer = BagMenuRows::AskCategoryName(old);
  if (!answer) return;
  std::string name = *answer;
  // An empty name, or one SameCategoryName holds equal to the old, changes nothing.
  if (name.empty() || PropM::SameCategoryName(name, old)) return;
  // The prompt ran a loop of its own: the category is found again by itself.
  const auto it = std::find(PropM::PropCatagories.begin(), PropM::PropCatagories.end(), cat);
  if (it == PropM::PropCatagories.end()) return;
  const auto at = int64_t(it - PropM::PropCatagories.begin());
  // The row passed in may be stale by now; it is derived again from the index, so index 4 of 6
  // gives row 1.
  const int64_t rowNow = list->RowCount() - 1 - at;
  for (int64_t r = 0; r < list->RowCount(); ++r)
    if (r != rowNow && PropM::SameCategoryName(list->CellValueAt(r, 0), name)) {
      name = CatagoryAddUniqueName(rowNow);
      fw::Beep();
      break;
    }
  // The cell shows what Rename returns, which need not be the text asked for.
  list->SetCellValueAt(rowNow, 0, cat->Rename(name, at));
  if (at == PropM::CurrentCatagoryIndex) SetTitle(Strings::propwindow() + ": " + cat->name);
}

// Works on the current category, not on a row: a caller must select the row first, as the list's
// context menu does.
void PropWindow::deleteORemptyCatagory() {
  if (mEditorLock || combineMode) return;
  // Told apart by the category, never by the button's caption, which a translation may
  // give one text for both.
  const int64_t index = PropM::CurrentCatagoryIndex;
  if (index == 0) {
    PropM::EmptyPropTrash();
    return;
  }
  if (index == 1 || index < 0 || index >= int64_t(PropM::PropCatagories.size()) ||
      !PropM::PropCatagories[size_t(index)]) {
    fw::Beep();
    return;
  }
  const std::shared_ptr<PropM::PropCatagory> cat = PropM::PropCatagories[size_t(index)];
  if (Globals::ShowStandardAlert(MainIfOpen().get(), fw::MessageDialog::Caution, Strings::deletecategory(),
                                 Strings::areyousuredeletecategory(), Strings::delete_(), Strings::cancel(), "") != 1)
    return;
  // The question ran a loop of its own: the category is found again by itself.
  auto& cats = PropM::PropCatagories;
  const auto it = std::find(cats.begin(), cats.end(), cat);
  if (it == cats.end() || it - cats.begin() < 2) return;
  const int64_t row = Listbox1()->SelectedRowIndex();
  // Closed first, because Windows normally refuses to delete a file still held open.
  cat->CloseStream();
  if (!cat->thefile.IsNil() && cat->thefile.Exists()) cat->thefile.Delete();
  cats.erase(it);
  // Those above the gap have moved down by one, so user categories are renamed under their own
  // names with their new index.
  for (int64_t i = 2; i < int64_t(cats.size()); ++i)
    if (cats[size_t(i)]) cats[size_t(i)]->Rename(cats[size_t(i)]->name, i);
  // The same row again: now the category that stood below the deleted one.
  auto list = Listbox1();
  list->RemoveAllRows();
  for (int64_t i = int64_t(cats.size()) - 1; i >= 0; --i) list->AddRow({cats[size_t(i)] ? cats[size_t(i)]->name : "", ""});
  updatepropcounts();
  // Selecting runs Listbox1_Change, which sets the current index and redraws. A missing selection
  // (-1) becomes row 0.
  list->SetSelectedRowIndex(std::clamp<int64_t>(row, 0, list->RowCount() - 1));
}

// Each row, the separator included, needs its entry in mMenuCats, or later choices would hit the
// wrong category.
void PropWindow::opencatagorymenu(ThemedBevelButton& button) {
  button.RemoveAllRows();
  mMenuCats.clear();
  const int64_t last = int64_t(PropM::PropCatagories.size()) - 1;
  for (int64_t i = last; i >= 1; --i) {
    const auto& c = PropM::PropCatagories[size_t(i)];
    button.AddRow(c ? c->name : std::string());
    mMenuCats.push_back(i);
  }
  button.AddSeparator();
  mMenuCats.push_back(-1);
  button.AddRow(Strings::trash());
  mMenuCats.push_back(0);
  const int64_t current = PropM::CurrentCatagoryIndex;
  // With 5 categories `last` is 4: rows 0 to 3 are categories 4 to 1, row 4 is the separator and
  // row 5 the Trash.
  button.SetMenuValue(current == 0 ? last + 1 : last - current);
}

// A positive delta makes the list taller. On opening, a height outside the limits is ignored; in a
// drag, delta is cut to fit: 340 plus 30 becomes 350.
void PropWindow::adjustCatBox(int64_t& delta, int64_t y, bool fromOpen) {
  auto list = Listbox1();
  const int64_t H = list->Height();
  if (H + delta < kListMin || H + delta > kListMax) {
    if (fromOpen) return;
    if (H + delta < kListMin) delta = kListMin - H;
    if (H + delta > kListMax) delta = kListMax - H;
  } else {
    // The anchor stays put while the height is at a limit, so the pointer must come back past it
    // before the list changes again.
    Pdragy = y;
  }
  // The minimum height moves with the list, so the rest of the window keeps its least room.
  SetMinimumSize(MinimumWidth(), MinimumHeight() + delta);
  list->SetBounds(list->Left(), Height() - (H + delta) - 5, list->Width(), H + delta);
  for (const char* name : {"BevelButton6", "BevelButton7"}) {
    auto b = Button(name);
    b->SetTop(b->Top() - delta);
  }
  if (Height() < MinimumHeight()) SetHeight(MinimumHeight());
  if (fromOpen) return;
  SetControls(true);
  Pref::catListboxHeight = uint16_t(list->Height());
}

// A strip three pixels high: with the list's top at 300, y from 296 to 298.
bool PropWindow::InDivider(int64_t y) const {
  const int64_t top = Listbox1()->Top();
  return y >= top - 4 && y <= top - 2;
}
