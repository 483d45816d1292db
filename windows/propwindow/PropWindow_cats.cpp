// The category list: one row per category from the highest index down (the Bag and the
// Trash last), the count beside each; choosing a row shows it in the grid; user rows are
// renamed, reordered by dragging and deleted; props dropped on a row are saved there.
#include <algorithm>
#include <any>

#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/MainAccessor.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Screen.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Slider.h"
#include "props/BagEdits.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "room/TheRoom.h"
#include "room/model/PropDragRecord.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/bag/BagMenuRows.h"
#include "windows/propwindow/PropWindow.h"

namespace {
// Choosing a row is the step the rest leads to: Listbox1_Change turns the row into
// CurrentCatagoryIndex, drops the grid's selection and runs SetControls. FillCategoryList and
// SelectCategory get there by setting the selected row. Reordering changes the vector first, then
// renumbers the files and rebuilds the rows from it. A drop on a row reads the current
// PropDragRecord and either moves or copies its props into that row's category.
const fw::Color kDupeRed = fw::Color::RGB(198, 40, 40);

int64_t rowsNow() { return int64_t(PropM::PropCatagories.size()); }

}  // namespace

// Of 6 rows, row 0 is category 5 and row 5 is category 0, the Trash. A row outside the list gives
// -1.
int64_t PropWindow::CategoryOfRow(int64_t row) const {
  const int64_t R = Listbox1()->RowCount();
  return row < 0 || row >= R ? -1 : R - 1 - row;
}

// CurrentCatagoryIndex must be right beforehand, since it decides the row selected at the end.
// That selection also clears SelectedProps; a caller who needs them must keep a copy.
void PropWindow::FillCategoryList() {
  auto list = Listbox1();
  list->RemoveAllRows();
  for (int64_t i = rowsNow() - 1; i >= 0; --i) {
    const auto& c = PropM::PropCatagories[size_t(i)];
    list->AddRow({c ? c->name : std::string(), ""});
  }
  updatepropcounts();
  const int64_t row = list->RowCount() - PropM::CurrentCatagoryIndex - 1;
  if (row >= 0 && row < list->RowCount()) list->SetSelectedRowIndex(row);  // runs Listbox1_Change
}

void PropWindow::SelectCategory(int64_t index) {
  auto list = Listbox1();
  const int64_t row = list->RowCount() - 1 - index;
  // A row already chosen is left alone, so the grid keeps its selection and scroll position.
  if (row >= 0 && row < list->RowCount() && row != list->SelectedRowIndex()) list->SetSelectedRowIndex(row);
}

void PropWindow::Listbox1_Change() {
  auto list = Listbox1();
  const int64_t S = list->SelectedRowIndex(), R = list->RowCount();
  // With no row chosen the former category stays current.
  if (S < 0) return;
  auto del = Button("BevelButton7");
  const std::string caption = S == R - 1 ? Strings::empty() : Strings::delete_();
  if (del->Caption() != caption) del->SetCaption(caption);
  // The Bag, second from the end, cannot be deleted, and combine mode keeps the button off.
  const bool enable = S != R - 2 && !combineMode;
  if (del->Enabled() != enable) del->SetEnabled(enable);
  PropM::CurrentCatagoryIndex = R - S - 1;
  // A measurement already running goes on: the first fill while opening is still counted as
  // "open". The next full paint sets this back to 0.
  if (mPerfPaintSinceUs == 0) {
    mPerfPaintSinceUs = fw::Microseconds();
    mPerfPaintWhat = "category";
  }
  auto* c = Current();
  if (!c) {
    fw::MessageBox(Strings::bagInvalidCategory());
    return;
  }
  SetTitle(PropM::CurrentCatagoryIndex == 1 ? Strings::propwindow() : Strings::propwindow() + ": " + c->name);
  // Keeps the scroll bar's change handler from drawing the new category in the old layout;
  // SetControls(true) lifts it and draws once.
  resizing = true;
  // Selected positions count within one category and mean nothing in the next.
  SelectedProps.clear();
  ScrollBar1()->SetValue(0);
  SetControls(true);
}

bool PropWindow::Listbox1_DragReorderRows(int64_t gap) {
  auto list = Listbox1();
  const int64_t R = list->RowCount(), S = list->SelectedRowIndex();
  // The gap is counted with the dragged row still in place, so below it one is taken off: row 1
  // dropped in gap 4 ends as row 3.
  const int64_t P = gap > S ? gap - 1 : gap;
  if (S < 0 || S >= R - 2 || P == S) return true;
  // Nothing may land among the last two rows: of 6, row 3 is the lowest place.
  if (P > R - 3) {
    fw::Beep();
    return true;
  }
  auto& cats = PropM::PropCatagories;
  // With 6 rows, moving row 1 to row 3 takes index 4 to index 2. `to` holds after the erase,
  // because it is the final position.
  const int64_t from = R - S - 1, to = R - P - 1;
  auto moved = cats[size_t(from)];
  cats.erase(cats.begin() + from);
  cats.insert(cats.begin() + to, moved);
  // The files take their new numbers at once: this list raises no drop after a reorder.
  PropM::renameAllPropCategories();
  HASreordered = false;
  // Must be set before the refill, which selects the row by it.
  PropM::CurrentCatagoryIndex = to;
  FillCategoryList();
  return true;
}

std::shared_ptr<fw::MenuItem> PropWindow::CategoryMenu(int64_t row) const {
  const int64_t R = Listbox1()->RowCount();
  auto root = fw::MenuItem::Create("CategoryMenu");
  root->Append(BagMenuRows::Item(Strings::rename(), "rename", row < R - 2));
  root->Append(BagMenuRows::Item("-", "", true));
  if (row == R - 1)
    root->Append(BagMenuRows::Item(Strings::empty(), "empty", true));
  else
    root->Append(BagMenuRows::Item(Strings::delete_(), "delete", row < R - 2));
  return root;
}

// Renaming uses the row, deleting and emptying the current category; both agree because the press
// that opens the menu selects the row first.
void PropWindow::DoCategoryMenu(const std::string& tag, int64_t row) {
  if (tag == "rename") EditCategoryName(row);
  if (tag == "delete" || tag == "empty") deleteORemptyCatagory();
}

void PropWindow::Listbox1_DropObject(int64_t row, int64_t action) {
  clearDragHighlight();
  Listbox1()->Refresh();
  if (mEditorLock || PropM::PropEditorInUse()) {
    fw::Beep();
    return;
  }
  const auto& record = PropDragRecord::Current();
  if (!record || record->props.empty()) return;
  const int64_t t = CategoryOfRow(row);
  if (t < 0 || t >= rowsNow() || !PropM::PropCatagories[size_t(t)]) return;
  auto& target = *PropM::PropCatagories[size_t(t)];
  // The props go in from the last dragged to the first.
  auto refs = record->Refs();
  std::reverse(refs.begin(), refs.end());
  // One prop already in the target refuses the whole drop, not just that prop.
  const bool duplicate = std::any_of(refs.begin(), refs.end(), [&](const PropM::BagEntryRef& r) {
    return target.ContainsProp(r.id, r.crc);
  });
  if (duplicate) {
    if (auto m = MainIfOpen(); m && m->currentroom) m->currentroom->logmsg(Strings::bag_chat_dupe_skipped(), kDupeRed);
  } else if (auto* source = Current(); source && ownDrag(*record) && !CopyAsked(action)) {
    // Moving needs a drag from this window's current category without a copy asked for. The source
    // positions shift, so the selection is cleared.
    PropM::MoveToCategory(*source, refs, target);
    SelectedProps.clear();
  } else {
    PropM::CopyToCategory(refs, target);
  }
  // `record` refers to this same pointer and must not be used after the reset.
  PropDragRecord::Current().reset();
  PropM::updatepropwindow();
}

void PropWindow::clearDragHighlight() {
  mDropRow = -1;
  auto list = Listbox1();
  for (int64_t r = 0; r < list->RowCount(); ++r) list->SetCellTagAt(r, 0, false);
}

// Ends the in-place edit that adding a category starts. Editing is switched off again at once, and
// an empty or taken name is replaced by a generated one with a beep.
void PropWindow::Listbox1_CellAction(int64_t row) {
  auto list = Listbox1();
  std::string name = fw::String::Trim(list->CellValueAt(row, 0));
  list->SetColumnEditable(0, false);
  const int64_t index = CategoryOfRow(row);
  if (index < 2 || index >= rowsNow() || !PropM::PropCatagories[size_t(index)]) return;
  bool taken = name.empty();
  for (int64_t r = 0; r < list->RowCount() && !taken; ++r)
    taken = r != row && PropM::SameCategoryName(list->CellValueAt(r, 0), name);
  if (taken) {
    name = CatagoryAddUniqueName(row);
    fw::Beep();
  }
  list->SetCellValueAt(row, 0, PropM::PropCatagories[size_t(index)]->Rename(name, index));
}
