// What the bag window does to the avatar and the bag: wearing, new categories, deleting to
// the Trash, dragging props out of the grid and dropping them into it or on a category.
#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/Cursor.h"
#include "props/PropAnimHolds.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/PropM.h"
#include "platform/base/Exceptions.h"
#include "core/Strings.h"
#include "mainwindow/MainAccessor.h"
#include "platform/draw/Picture.h"
#include "platform/base/String.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/PromptDialog.h"
#include "platform/gui/Screen.h"
#include "props/BagEdits.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "room/TheRoom.h"
#include "room/model/PropDragRecord.h"
#include "room/model/UserInfo.h"
#include "ui/ThemedBevelButton.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/bag/BagMenuRows.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"

namespace {

// A selection larger than this is refused whole with a beep in WearSelected; it is not cut down to
// the first nine.
constexpr size_t kMaxWorn = 9;
const fw::Color kNoteGreen = fw::Color::RGB(0, 0xFF, 0);

// Null when the main window is not open or has no room yet, so callers test the result before
// using it.
TheRoom* shownRoom() {
  auto m = MainIfOpen();
  return m ? m->currentroom.get() : nullptr;
}


}  // namespace

// Sends the selection to the room as one list in a single Setprops call, where ToggleWear changes
// one prop at a time. Without a room, a category or a selection it ends silently.
void BagWindow::WearSelected() {
  try {
    TheRoom* room = shownRoom();
    auto* c = Current();
    if (!room || !c) return;
    const auto picks = grid()->SelectedIndexes();
    if (picks.empty()) return;
    if (picks.size() > kMaxWorn) {
      fw::Beep();
      return;
    }
    // Wearing needs the own user to be known, unlike Naked, which sends its empty list without
    // this test.
    if (!room->currentUser) return;
    std::vector<int64_t> ids;
    // The grid's positions index catID directly, so one outside the list is skipped and the rest
    // are still worn.
    for (int64_t k : picks)
      if (k >= 0 && k < int64_t(c->catID.size())) ids.push_back(c->catID[size_t(k)]);
    room->Setprops(ids, true);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "WearSelected");
  }
}

// Position is an index into the shown category, not a prop id; one out of range does nothing.
void BagWindow::ToggleWear(int64_t position) {
  try {
    TheRoom* room = shownRoom();
    auto* c = Current();
    if (!room || !c || position < 0 || position >= int64_t(c->catID.size()) || !room->currentUser) return;
    BagPanel::ToggleWorn(*room, c->catID[size_t(position)]);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "ToggleWear");
  }
}

// The server hears it even before the own avatar has come: it is the server's list that empties.
void BagWindow::Naked() {
  if (TheRoom* room = shownRoom()) room->Setprops({}, true);
}

// Creates the category under a free name first and asks for a better one afterwards. Cancelling
// the prompt therefore leaves the category in place with its generated name.
void BagWindow::AddCategory() {
  try {
    if (mEditorLock || combineMode || !PropM::PropBagStream) return;
    std::vector<std::string> taken;
    // A null entry counts as an empty name, so the loop needs no special case for it.
    for (const auto& c : PropM::PropCatagories) taken.push_back(c ? c->name : std::string());
    if (!PropM::AddCategory(PropM::UniqueCategoryName(taken))) return;
    // The new category is taken to be the last in the list. The index must be set before FillCats
    // and RenameCategory, which work on the new entry.
    PropM::CurrentCatagoryIndex = int64_t(PropM::PropCatagories.size()) - 1;
    FillCats();
    RenameCategory(PropM::CurrentCatagoryIndex);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "AddCategory");
  }
}

// Two ways out, chosen by the shown category: from the Trash (index 0) the props are removed after
// a question, from elsewhere they are moved to the Trash without one.
void BagWindow::DeleteSelected() {
  try {
    auto* c = Current();
    if (!c || mEditorLock || combineMode) return;
    // Positions are turned into references at once; with nothing selected the method ends before a
    // question is asked.
    const auto refs = PropM::RefsAt(*c, grid()->SelectedIndexes());
    if (refs.empty()) return;
    if (PropM::CurrentCatagoryIndex == 0) {
      // Out of the Trash they are gone for good: asked first.
      std::string text = Strings::bagDeleteForeverMsg();
      // If the translated text has no %1, find returns npos and the text is shown without the
      // count.
      if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(refs.size()));
      if (Globals::ShowStandardAlert(MainIfOpen().get(), 1, Strings::bagDeleteForeverTitle(), text, Strings::delete_(),
                                     Strings::cancel(), "") == 2)
        return;
      PropM::RemoveFromCategory(*c, refs);
    } else if (PropM::PropCatagories.empty() || !PropM::PropCatagories[0] ||
               PropM::MoveToCategory(*c, refs, *PropM::PropCatagories[0]) < int64_t(refs.size())) {
      fw::Beep();  // the Trash could not take every one; those stay here
    }
    UpdateCounts();
    grid()->Reload(false);
    SetButtons();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "DeleteSelected");
  }
}

// The index decides: 0 empties the Trash, 1 (the Bag) is refused with a beep, and from 2 on the
// category is deleted after its props have been copied to the Trash.
void BagWindow::DeleteOrEmptyCategory() {
  try {
    if (mEditorLock || combineMode || !CatValid()) return;
    const int64_t c = PropM::CurrentCatagoryIndex;
    if (c == 0) {
      PropM::EmptyPropTrash();
      return;
    }
    // The shared pointer keeps the category alive through the question and past the erase below,
    // and its identity is what the later search goes by.
    const std::shared_ptr<PropM::PropCatagory> cat = PropM::PropCatagories[size_t(c)];
    if (c == 1 || cat->LoadFailed) {
      fw::Beep();
      return;
    }
    if (Globals::ShowStandardAlert(MainIfOpen().get(), 1, Strings::deletecategory(), Strings::bagDeleteCategoryMsg(),
                                   Strings::delete_(), Strings::cancel(), "") == 2)
      return;
    // The question ran a loop of its own: the category is found again by itself, not by the
    // number it had before.
    const auto it = std::find(PropM::PropCatagories.begin(), PropM::PropCatagories.end(), cat);
    // Gives up silently when the category vanished during the question, or when there is no Trash
    // to receive its props.
    if (it == PropM::PropCatagories.end() || it == PropM::PropCatagories.begin() || !PropM::PropCatagories[0]) return;
    auto& trash = *PropM::PropCatagories[0];
    // The lambda builds the positions 0 to size - 1, so RefsAt returns the whole category. This is
    // a copy and not a move: the category stays complete until the check below has passed.
    PropM::CopyToCategory(PropM::RefsAt(*cat, [&] {
      std::vector<int64_t> all(cat->catID.size());
      for (size_t i = 0; i < all.size(); ++i) all[i] = int64_t(i);
      return all;
    }()), trash);
    // A category whose props the Trash could not take stays, so no prop is lost; an entry
    // whose prop the bag lacks has nothing to lose.
    for (size_t j = 0; j < cat->catID.size(); ++j)
      if (!trash.ContainsProp(cat->catID[j], cat->catCRC[j]) &&
          PropM::BagFindProp(cat->catID[j], cat->catCRC[j]) >= 0) {
        fw::Beep();
        return;
      }
    // The index is taken before the erase, which invalidates the iterator.
    const auto index = int64_t(it - PropM::PropCatagories.begin());
    // The stream is closed before the file is deleted, since an open file can refuse deletion on
    // Windows.
    cat->CloseStream();
    if (!cat->thefile.IsNil()) cat->thefile.Delete();
    PropM::PropCatagories.erase(it);
    // The erase moved the later categories down by one, so they are renamed with the same name and
    // their new index. With 3 deleted out of 0 to 5, the old 4 and 5 become 3 and 4. Trash and Bag
    // keep their places, hence the start at 2.
    for (size_t i = 2; i < PropM::PropCatagories.size(); ++i)
      if (PropM::PropCatagories[i]) PropM::PropCatagories[i]->Rename(PropM::PropCatagories[i]->name, int64_t(i));
    // Shows the neighbour one index lower: after deleting 3 that is 2, after deleting 2 it is the
    // Bag at 1. The lower bound keeps the Trash from being picked.
    PropM::CurrentCatagoryIndex = std::clamp<int64_t>(index - 1, 1, int64_t(PropM::PropCatagories.size()) - 1);
    FillCats();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "DeleteOrEmptyCategory");
  }
}

// Explains in the room's log, in red, that the Bag and the Trash are fixed; without a room a beep
// has to do. RenameCategory and MoveCategory call it when they refuse.
void BagWindow::SayFixedCategories() {
  TheRoom* room = shownRoom();
  if (!room) {
    fw::Beep();
    return;
  }
  std::string bagName = Strings::bag();
  // The text uses the Bag's own name where it has one, else the standard word.
  if (PropM::PropCatagories.size() > 1 && PropM::PropCatagories[1] && !PropM::PropCatagories[1]->name.empty())
    bagName = PropM::PropCatagories[1]->name;
  std::string text = Strings::bagFixedCategories();
  for (size_t at; (at = text.find("%1")) != std::string::npos;) text.replace(at, 2, bagName);
  for (size_t at; (at = text.find("%2")) != std::string::npos;) text.replace(at, 2, Strings::trash());
  room->logmsg(text, fw::Color::RGB(0xC6, 0x28, 0x28));
}

// Asks for a name and gives it to a user category. Indexes 0 and 1 get the explanation instead,
// even while the editor lock is on, because that test comes first.
void BagWindow::RenameCategory(int64_t index) {
  try {
    if (index == 0 || index == 1) {
      SayFixedCategories();
      return;
    }
    if (mEditorLock || index < 2 || index >= int64_t(PropM::PropCatagories.size()) ||
        !PropM::PropCatagories[size_t(index)])
      return;
    // Holding the shared pointer keeps the category alive while the prompt runs.
    const std::shared_ptr<PropM::PropCatagory> cat = PropM::PropCatagories[size_t(index)];
    const std::string old = cat->name;
    const auto answer = BagMenuRows::AskCategoryName(old);
    if (!answer) return;
    std::string name = *answer;
    if (name.empty() || PropM::SameCategoryName(name, old)) return;
    // The prompt ran a loop of its own: the category is found again by itself.
    const auto it = std::find(PropM::PropCatagories.begin(), PropM::PropCatagories.end(), cat);
    if (it == PropM::PropCatagories.end()) return;
    const auto at = int64_t(it - PropM::PropCatagories.begin());
    // The other names are gathered after the prompt, because the list may have changed while it
    // was open.
    std::vector<std::string> others;
    for (int64_t i = 0; i < int64_t(PropM::PropCatagories.size()); ++i)
      if (i != at && PropM::PropCatagories[size_t(i)]) others.push_back(PropM::PropCatagories[size_t(i)]->name);
    // A name already taken is not asked for again: a generated free name replaces it, and the beep
    // tells the user that it differs from what was typed.
    if (std::any_of(others.begin(), others.end(), [&](const std::string& o) { return PropM::SameCategoryName(o, name); })) {
      name = PropM::UniqueCategoryName(others);
      fw::Beep();
    }
    cat->Rename(name, at);
    FillCats();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "RenameCategory");
  }
}

// Works on numbers alone, without touching the categories. Example with U = 4, from 4, to gap 2:
// the rows 4 3 2 1 0 lose row 0, the gap becomes 1, and the rows end as 3 4 2 1 0. By new index
// the result is 0 1 2 4 3, and the reason holds "1".
std::optional<std::vector<int64_t>> BagWindow::MoveCategoryOrder(int64_t U, int64_t from, int64_t to,
                                                                std::string& reason) {
  // The Bag stands in row U - 1 and the Trash in row U. Gap U - 1, just above the Bag, is
  // therefore the lowest one allowed, which keeps both at the bottom.
  if (from < 2 || from > U || to < 0 || to > U - 1) {
    reason = "move refused: not a user category, or below the Bag";
    return std::nullopt;
  }
  std::vector<int64_t> rows;  // old indexes in row order
  for (int64_t r = 0; r <= U; ++r) rows.push_back(U - r);
  const int64_t r = U - from;
  rows.erase(rows.begin() + r);
  // Taking the row out shifts the gaps behind it up by one. The gaps directly above and below the
  // row thus both come out as r, which the next test reports as no move.
  if (r < to) --to;
  if (to == r) {
    reason = "move: already there";
    return std::nullopt;
  }
  rows.insert(rows.begin() + to, from);
  std::vector<int64_t> byIndex(size_t(U + 1));
  // Turns the row order back into index order, since row j shows index U - j.
  for (int64_t j = 0; j <= U; ++j) byIndex[size_t(U - j)] = rows[size_t(j)];
  // On success the reason carries the new row as plain digits, which MoveCategory parses; other
  // text here would make its stoll throw.
  reason = std::to_string(to);
  return byIndex;
}

// Applies the order from MoveCategoryOrder to the category list and lets the selection follow the
// moved category. The steps go to the debug log.
void BagWindow::MoveCategory(int64_t from, int64_t to) {
  const auto U = int64_t(PropM::PropCatagories.size()) - 1;
  Note("move category " + std::to_string(from) + " to gap " + std::to_string(to) + " of " + std::to_string(U + 1) +
       " rows");
  if (mEditorLock || combineMode) {
    Note(std::string("move refused: ") + (mEditorLock ? "editor open" : "combining"));
    return;
  }
  std::string reason;
  const auto order = MoveCategoryOrder(U, from, to, reason);
  if (!order) {
    Note(reason);
    // The prefix is an agreement with MoveCategoryOrder: a refusal is explained to the user, while
    // "already there" is just logged. Changing the wording there needs the same change here.
    if (reason.rfind("move refused", 0) == 0) SayFixedCategories();
    return;
  }
  try {
    // The list is overwritten in place, so the old order is read from a copy.
    const auto old = PropM::PropCatagories;
    for (int64_t i = 0; i <= U; ++i) PropM::PropCatagories[size_t(i)] = old[size_t((*order)[size_t(i)])];
    // Has to follow the reordering, since the names are to match the new indexes.
    PropM::renameAllPropCategories();
    const int64_t row = std::stoll(reason);
    // Row back to index: with U = 4 and row 1 the moved category is now number 3.
    PropM::CurrentCatagoryIndex = U - row;
    std::string summary;
    for (int64_t i = U; i >= 2; --i) {
      const auto& c = PropM::PropCatagories[size_t(i)];
      if (!summary.empty()) summary += ", ";
      summary += std::to_string(i) + ":" + (c ? c->name : std::string()) + "=" +
                 (c && !c->thefile.IsNil() ? c->thefile.Name() : std::string("nil"));
    }
    Note("moved to row " + std::to_string(row) + "; now " + summary);
  } catch (const fw::RuntimeException& e) {
    Note(std::string("move failed: ") + e.TypeName() + " " + e.Message());
  }
  // Runs after a failure too, so that the list shows whatever order the categories were left in.
  FillCats();
}

bool BagWindow::ContainsScreenPoint(int64_t x, int64_t y) const {
  return x >= Left() && x < Left() + Width() && y >= Top() && y < Top() + Height();
}

// Takes back the marks of a drag: the grid's arrow, the highlighted row and the target in the
// title. The list is repainted just when a row was marked, so repeated calls cost little.
void BagWindow::MacDragEnd() {
  grid()->ClearDrop();
  if (mDropCatRow != -1) {
    mDropCatRow = -1;
    cats()->Refresh(false);
    UpdateTitle();
  }
}

namespace {
// Takes coordinates relative to the control. A hidden control contains no point, and the right and
// bottom edges lie outside.
bool inside(const fw::Control& c, int64_t lx, int64_t ly) {
  return c.Visible() && lx >= 0 && lx < c.Width() && ly >= 0 && ly < c.Height();
}
}  // namespace

// Returns whether the pointer is over this window, not whether a drop would be accepted: with the
// editor lock on or while combining it is still true, but nothing gets marked.
bool BagWindow::MacDragOver(int64_t x, int64_t y) {
  try {
    if (!Visible() || !ContainsScreenPoint(x, y)) {
      MacDragEnd();
      return false;
    }
    if (mEditorLock || combineMode) return true;
    auto g = grid();
    auto l = cats();
    // Screen to control coordinates: the window's origin is subtracted, then the control's. With
    // the window at 100 and the grid at 10, a pointer at 150 gives 40.
    const int64_t gx = x - Left() - g->Left(), gy = y - Top() - g->Top();
    if (inside(*g, gx, gy)) {
      g->AutoScrollForDrop(gy);
      g->ShowDropAt(gx, gy);
      if (mDropCatRow != -1) {
        mDropCatRow = -1;
        l->Refresh(false);
        UpdateTitle();
      }
      return true;
    }
    g->ClearDrop();
    const int64_t lx = x - Left() - l->Left(), ly = y - Top() - l->Top();
    const bool onList = inside(*l, lx, ly);
    // Near its top or bottom the list scrolls, as the grid does, so that every row can be reached.
    if (onList) l->AutoScrollForDrop(ly);
    // Read after the scroll above, so that it is the row now under the pointer. Off the list it is
    // -1, which clears the highlight below.
    const int64_t row = onList ? l->RowAtPoint(ly) : -1;
    // Repainting and retitling wait for a change of row, as this runs again and again during a
    // drag. Without a row the empty text brings back the plain title.
    if (row != mDropCatRow) {
      mDropCatRow = row;
      l->Refresh(false);
      auto r = l->RowAt(row);
      UpdateTitle(r ? r->Cell(0) : std::string());
    }
    return true;
  } catch (const fw::RuntimeException& e) {
    Note("Mac drag over the bag failed: " + e.Message());
    return true;
  }
}

// Returns true once the release was over this window, even if the drop is then refused or fails;
// false leaves it to the caller.
bool BagWindow::MacDragDrop(int64_t x, int64_t y) {
  try {
    const bool in = Visible() && ContainsScreenPoint(x, y);
    // Clearing the arrow loses nothing, because DropIntoGrid works out its index from the point it
    // is given.
    MacDragEnd();
    if (!in) return false;
    // Option or command held at the release copies.
    const bool copies = fw::Keyboard::AsyncAltKey() || fw::Keyboard::AsyncControlKey();
    const int64_t action = copies ? fw::DragItem::ActionCopy : fw::DragItem::ActionMove;
    Note("Mac drop over the bag, action " + std::to_string(action));
    auto g = grid();
    auto l = cats();
    const int64_t gx = x - Left() - g->Left(), gy = y - Top() - g->Top();
    const int64_t lx = x - Left() - l->Left(), ly = y - Top() - l->Top();
    if (GridContains(x, y))
      DropIntoGrid(gx, gy, action);
    else if (inside(*l, lx, ly))
      DropOnCategory(l->RowAtPoint(ly), action);
    else
      // Released over neither: the drag is over and nothing of it is left for a later drop.
      PropDragRecord::Current().reset();
    return true;
  } catch (const fw::RuntimeException& e) {
    Guard(e, "MacDragDrop");
    return true;
  }
}

void BagWindow::ClearDragArrow() { grid()->ClearDrop(); }

int64_t BagWindow::CurrentDragIndex() { return grid()->DropIndex(); }

bool BagWindow::GridContains(int64_t x, int64_t y) const {
  auto g = grid();
  const int64_t left = Left() + g->Left(), top = Top() + g->Top();
  return x >= left && x < left + g->Width() && y >= top && y < top + g->Height();
}

void BagWindow::UpdateDragArrowFromScreen(int64_t x, int64_t y) {
  try {
    if (!Visible()) return;
    auto g = grid();
    if (GridContains(x, y))
      g->ShowDropAt(x - Left() - g->Left(), y - Top() - g->Top());
    else
      g->ClearDrop();
    Refresh();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "UpdateDragArrowFromScreen");
  }
}

// Each row added, the separator included, gets one entry in mMenuCats, so a menu row's number
// finds its category. With categories 0 to 3 and 2 shown, the Move menu gives 3, 1, -1, 0.
void BagWindow::BuildCategoryMenu(ThemedBevelButton& b, bool forMove) {
  b.RemoveAllRows();
  mMenuCats.clear();
  for (int64_t n = int64_t(PropM::PropCatagories.size()) - 1; n >= 1; --n) {
    const auto& c = PropM::PropCatagories[size_t(n)];
    // A skipped category gets neither a row nor an entry, which keeps the two in step. The copy
    // menu does list the shown category, since CopySelectedTo can copy in place.
    if (!c || (forMove && n == PropM::CurrentCatagoryIndex)) continue;
    b.AddRow(n == 1 && c->name.empty() ? Strings::bag() : c->name);
    mMenuCats.push_back(n);
  }
  // Props shown in the Trash cannot be moved to it, so the separator is left out along with the
  // row.
  if (forMove && PropM::CurrentCatagoryIndex == 0) return;
  b.AddSeparator();
  mMenuCats.push_back(-1);
  b.AddRow(Strings::trash());
  mMenuCats.push_back(0);
}

void BagWindow::CopySelectedTo(int64_t category) {
  try {
    auto* c = Current();
    if (!c || mEditorLock || category < 0 || category >= int64_t(PropM::PropCatagories.size()) ||
        !PropM::PropCatagories[size_t(category)])
      return;
    auto positions = grid()->SelectedIndexes();
    // Ascending order makes the references follow the category and makes back() the last selected
    // position, which the copy in place relies on.
    std::sort(positions.begin(), positions.end());
    const auto refs = PropM::RefsAt(*c, positions);
    if (refs.empty()) return;
    if (category == PropM::CurrentCatagoryIndex) {
      // Copies in place: right after the last of the selected, in their order.
      int64_t at = positions.back() + 1;
      for (const auto& r : refs) c->InsertProp(at++, r.id, r.crc, false);
      // One Resave after the loop covers the whole batch of inserts.
      c->Resave();
    } else {
      PropM::CopyToCategory(refs, *PropM::PropCatagories[size_t(category)]);
    }
    UpdateCounts();
    grid()->Reload(false);
    SetButtons();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "CopySelectedTo");
  }
}

// Moves the selection in category order. Moving to the category already shown does nothing, unlike
// CopySelectedTo, which duplicates there.
void BagWindow::MoveSelectedTo(int64_t category) {
  try {
    auto* c = Current();
    if (!c || mEditorLock || category == PropM::CurrentCatagoryIndex || category < 0 ||
        category >= int64_t(PropM::PropCatagories.size()) || !PropM::PropCatagories[size_t(category)])
      return;
    auto positions = grid()->SelectedIndexes();
    std::sort(positions.begin(), positions.end());
    const auto refs = PropM::RefsAt(*c, positions);
    // Fewer moved than asked for gives a beep; an empty selection compares 0 with 0 and stays
    // quiet.
    if (PropM::MoveToCategory(*c, refs, *PropM::PropCatagories[size_t(category)]) < int64_t(refs.size())) fw::Beep();
    UpdateCounts();
    grid()->Reload(false);
    SetButtons();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "MoveSelectedTo");
  }
}

// Both must hold, because the record's positions mean something just in the category the drag
// began in. If the user switches category during the drag, the drop is treated as coming from
// elsewhere.
bool BagWindow::ownDrag(const PropDragRecord& r) const {
  return r.sourceWindow == this && r.category == PropM::CurrentCatagoryIndex;
}

// A 60 × 40 picture at factor 1.5 gives 90 × 60; with the pointer at 200, 100 the outline starts
// at 155, 70.
BagWindow::Rect BagWindow::DragRect(int64_t pointerX, int64_t pointerY, int64_t w, int64_t h, double factor,
                                    bool bigProps) {
  Rect r;
  if (w > 0 && h > 0) {
    // At a small zoom a thin picture could round to 0, so at least one pixel is kept.
    r.width = std::max<int64_t>(1, std::llround(double(w) * factor));
    r.height = std::max<int64_t>(1, std::llround(double(h) * factor));
  } else {
    r.width = r.height = bigProps ? 88 : 44;
  }
  r.left = pointerX - r.width / 2;
  r.top = pointerY - r.height / 2;
  return r;
}

std::shared_ptr<PropInfo> BagWindow::DragPropInfo(int32_t id, uint32_t crc) {
  auto cached = PropM::PROPfind(id, 0);
  const int64_t cell = grid()->CellSize();
  // One side larger than the cell is enough: with a cell of 44, a 60 × 30 picture counts and a 44
  // × 44 one does not.
  if (cached && cached->PROP && (cached->PROP->Width() > cell || cached->PROP->Height() > cell)) return cached;
  // A prop missing from the bag, or one that cannot be retrieved, falls through to the cached
  // record. That may be null too, so the caller tests the result.
  if (const int64_t index = PropM::FindBagProp(id, crc); index >= 0)
    if (auto fromBag = PropM::RetrieveBagProp(index, false)) return fromBag;
  return cached;
}

// Collects the dragged props into a record, builds the drag image and runs the drag. DropIntoGrid
// and DropOnCategory read the record while the drag is still running.
void BagWindow::BeginDrag(int64_t pressed) {
  try {
    // Asked first and always: with an editor open it beeps and brings the editor forward.
    const bool editing = PropM::PropEditorInUse();
    if (editing || mEditorLock || combineMode || !CatValid()) return;
    auto* c = Current();
    if (pressed < 0 || pressed >= int64_t(c->catID.size())) return;
    // The pressed prop leads, whatever its place in the selection; pressing outside the selection
    // drags it together with the selected ones.
    std::vector<int64_t> positions {pressed};
    // The rest of the selection as the grid gives it, highest position first.
    for (int64_t k : grid()->SelectedIndexes())
      if (k != pressed && k >= 0 && k < int64_t(c->catID.size())) positions.push_back(k);
    PropDragRecord record;
    record.source = PropDragRecord::Source::Bag;
    record.sourceWindow = this;
    record.category = PropM::CurrentCatagoryIndex;
    for (int64_t k : positions) {
      // props and positions grow together, so entry k of one belongs to entry k of the other.
      record.props.push_back({c->catID[size_t(k)], c->catCRC[size_t(k)]});
      record.positions.push_back(k);
    }
    auto g = grid();
    auto info = DragPropInfo(c->catID[size_t(pressed)], c->catCRC[size_t(pressed)]);
    const auto picture = info ? info->PROP : nullptr;
    const int64_t w = picture ? picture->Width() : 0, h = picture ? picture->Height() : 0;
    // Without a room to take the zoom from, the factor is 1 and the picture is dragged at its own
    // size.
    TheRoom* room = Globals::MainClosed ? nullptr : shownRoom();
    const double factor = room ? double(room->zoom) : 1.0;
    const Rect r = DragRect(g->mDragOutX, g->mDragOutY, w, h, factor, Pref::bigPropsEnabled);
    fw::DragItem drag(*g, r.left, r.top, r.width, r.height);
    drag.SetText("");
    drag.DragPicture = Globals::DragPictureAtZoom(picture, factor);
    // A prop without a picture of its own still shows its thumbnail.
    if (!drag.DragPicture)
      if (auto it = g->mThumbs.find(PropGrid::ThumbKey(*c, pressed)); it != g->mThumbs.end() && it->second)
        drag.DragPicture = it->second;
    Globals::DragGrabSet = false;
    drag.Cursor = fw::MouseCursor::HandClosed();
    Globals::mWinBagDragWidth = w;
    Globals::mWinBagDragHeight = h;
    // The scope has to exist before Drag starts, because the drop handlers look up the current
    // record. It ends with the try block, on an exception as well.
    PropDragScope scope(record);
    Globals::StallMark("bag OS drag in");
    // Nothing after this call uses c or the positions again: a drop may have changed the category
    // before it returns.
    drag.Drag();
    Globals::StallMark("bag OS drag out");
  } catch (const fw::RuntimeException& e) {
    Guard(e, "BeginDrag");
  }
  // The drag ran a loop of its own; whatever it changed is shown now.
  grid()->ClearDrop();
  mDropCatRow = -1;
  UpdateTitle();
}

// True refuses the drag at this point, false accepts it. An accepted point is remembered in the
// mLastGridDrop fields.
bool BagWindow::gridDragOver(int64_t x, int64_t y) {
  if (mEditorLock || combineMode || !PropDragRecord::Current()) return true;
  mLastGridDropX = x;
  mLastGridDropY = y;
  mHaveGridDrop = true;
  grid()->AutoScrollForDrop(y);
  grid()->ShowDropAt(x, y);
  return false;
}

// Three cases: a move within the shown category reorders it, a copy within it inserts duplicates,
// and a drop from elsewhere is inserted if the category holds none of its props. The paths that
// end normally consume the record.
void BagWindow::DropIntoGrid(int64_t x, int64_t y, int64_t action) {
  try {
    // The index is worked out while the drop display is still in place, and the arrow is cleared
    // afterwards.
    const int64_t at = grid()->DropIndexAt(x, y);
    grid()->ClearDrop();
    // The drop is taken here whatever becomes of it: nothing of it is left for a later drop.
    auto consume = [] { PropDragRecord::Current().reset(); };
    // Asked every time: with an editor open it beeps and brings the editor forward.
    const bool editing = PropM::PropEditorInUse();
    if (editing || mEditorLock || combineMode) {
      // PropEditorInUse has already beeped in its own case, so just the other refusals beep here.
      if (!editing) fw::Beep();
      return consume();
    }
    // This is a reference to the shared record and not a copy: after consume() it is empty and
    // must not be read.
    const auto& record = PropDragRecord::Current();
    if (!record || record->props.empty()) return consume();
    if (!CatValid()) return consume();
    auto* c = Current();
    const bool internal = record->source == PropDragRecord::Source::Bag && !record->positions.empty() && ownDrag(*record);
    if (internal && action != fw::DragItem::ActionCopy) {
      const auto moved = PropM::MoveWithinCategory(*c, record->Refs(), at);
      consume();
      grid()->Reload(false);
      // The moved props are selected at their new places, which needs the grid reloaded first.
      grid()->SelectCats(moved);
    } else {
      // From elsewhere, one prop the category holds already refuses the whole drop.
      if (!internal)
        for (const auto& [id, crc] : record->props)
          if (c->ContainsProp(id, crc)) {
            if (TheRoom* room = Globals::MainClosed ? nullptr : shownRoom())
              room->logLine(Strings::bag_chat_dupe_skipped(), 0xC62828u);
            return consume();
          }
      // A drag from another category or window ends here too: its props are added and the source
      // keeps them, whatever the action.
      PropM::InsertIntoCategory(*c, record->Refs(), at);
      consume();
      grid()->Reload(false);
    }
    UpdateCounts();
    SetButtons();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "DropIntoGrid");
  }
}

// True refuses, false accepts, as in gridDragOver. The row under the pointer is highlighted and
// named in the title.
bool BagWindow::catsDragOver(int64_t, int64_t y) {
  if (mEditorLock || !PropDragRecord::Current()) return true;
  cats()->AutoScrollForDrop(y);
  const int64_t row = cats()->RowAtPoint(y);
  mLastCatDropRow = row;
  if (row != mDropCatRow) {
    mDropCatRow = row;
    cats()->Refresh(false);
    auto r = cats()->RowAt(row);
    UpdateTitle(r ? r->Cell(0) : std::string());
  }
  return false;
}

// Adds the dragged props to the category of a list row. They leave the source when the drag began
// in the category still shown and copying was not asked for; otherwise they are copied.
void BagWindow::DropOnCategory(int64_t row, int64_t action) {
  try {
    const auto& record = PropDragRecord::Current();
    const size_t n = record ? record->props.size() : 0;
    Note("drop on category row " + std::to_string(row) + ", action " + std::to_string(action) + ", data " +
         (record ? std::to_string(n) + " props" : std::string("none")));
    // The drop is taken here whatever becomes of it: nothing of it is left for a later drop.
    auto consume = [] { PropDragRecord::Current().reset(); };
    if (mEditorLock || PropM::propEditorOpen) {
      fw::Beep();
      return consume();
    }
    if (!record || n == 0) return;
    auto r = cats()->RowAt(row);
    if (!r) {
      Note("drop on category: no row there");
      return consume();
    }
    // The row's Tag holds the category index, so nothing is computed from the row number here. A
    // negative or outdated index ends the drop.
    const int64_t target = r->Tag.IntegerValue();
    if (target < 0 || target >= int64_t(PropM::PropCatagories.size()) || !PropM::PropCatagories[size_t(target)])
      return consume();
    auto& to = *PropM::PropCatagories[size_t(target)];
    // One prop the target already holds refuses the whole drop.
    for (size_t k = n; k-- > 0;) {
      if (!to.ContainsProp(record->props[k].first, record->props[k].second)) continue;
      Note("drop on category " + std::to_string(target) + ": it already has one of them");
      if (TheRoom* room = Globals::MainClosed ? nullptr : shownRoom())
        room->logLine(Strings::bag_chat_dupe_skipped(), 0xC62828u);
      return consume();
    }
    Note("drop on category " + std::to_string(target) + ": saving " + std::to_string(n));
    // The last dragged prop first: the target ends with them in reverse drag order.
    auto refs = record->Refs();
    std::reverse(refs.begin(), refs.end());
    auto* c = Current();
    // The record's own category must still be the shown one, since MoveToCategory takes the props
    // out of c. Dropping on the shown category itself is never a move.
    const bool move = record->source == PropDragRecord::Source::Bag && !record->positions.empty() && action != 1 &&
                      target != PropM::CurrentCatagoryIndex && CatValid() && ownDrag(*record);
    // A move takes out of the shown category only what the target holds afterwards.
    if (move)
      PropM::MoveToCategory(*c, refs, to);
    else
      PropM::CopyToCategory(refs, to);
    // Comes after the references were copied out and used, because it empties the record they came
    // from.
    consume();
    grid()->Reload(false);
    UpdateCounts();
    SetButtons();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "DropOnCategory");
  }
}

void BagWindow::Note(const std::string& text) { Globals::DebugLogCat(Globals::UI, "[BAG] " + text, kNoteGreen); }

// The catch blocks of the actions end here. FillCats may itself fail and come back to Guard: that
// failure is logged and beeps too, but mGuarding ends it before another refill.
void BagWindow::Guard(const fw::RuntimeException& e, const std::string& where) {
  const std::string detail = where + ": " + e.TypeName() + " " + e.Message();
  Note("FAILED " + detail);
  Globals::AppendCrashLog("BAG", detail);
  fw::Beep();
  if (mGuarding) return;
  mGuarding = true;
  try {
    FillCats();
  } catch (const fw::RuntimeException&) {
    // Logged once above; a second failure in the refill starts no further refill.
  }
  // Reached after a failed refill as well, since the catch swallows the exception; otherwise later
  // failures would no longer refill the list.
  mGuarding = false;
}
