// The bag window's events: opening and closing, keys, the divider, and the handlers of the
// grid, the search field, the size menu, the category list and the buttons.
#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/MainAccessor.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "graphics/MyPicture.h"
#include "props/PropAnimHolds.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "room/TheRoom.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/bag/BagMenuRows.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"
#include "windows/bag/PropPreview.h"

namespace {

// This desktop calls every plain drag a copy; Control held down asks for one.
int64_t dropAction() { return fw::Keyboard::AsyncControlKey() ? fw::DragItem::ActionCopy : fw::DragItem::ActionMove; }
// Both arrays share one index, which is also the row number in the size menu. A change here has to
// be matched in btnSize's OnAction, which spells the same sizes out again.
constexpr int64_t kCellSizes[3] = {44, 66, 88};
std::string (*const kSizeNames[3])(std::string_view) = {Strings::small, Strings::medium, Strings::large};
}  // namespace

// The pointer now, in the control's own points.
std::pair<int64_t, int64_t> BagWindow::pointerIn(const fw::Control& c) const {
  // Turns window points into control points: a pointer at 50 over a control whose left edge is 4
  // gives 46.
  return {MouseX() - c.Left(), MouseY() - c.Top()};
}

// Runs once, at the end of the constructor, because it looks the controls up by name and they must
// exist by then. The handlers capture this, so they are valid just as long as the window is.
void BagWindow::bindEvents() {
  auto g = grid();
  g->ItemAction = [this](int64_t k) {
    // In combine mode a prop's action must not dress the user, since clicks there build the frame
    // order.
    if (combineMode) return;
    if (grid()->SelectedCount() > 1)
      WearSelected();
    else
      ToggleWear(k);
  };
  g->DeleteRequested = [this] { DeleteSelected(); };
  g->ContextClick = [this](int64_t k, int64_t, int64_t) { ShowGridMenu(k); };
  g->SelectionChanged = [this] {
    SetButtons();
    if (combineMode) UpdateHint();
    UpdatePreview();
  };
  g->HoverChanged = [this](int64_t k) {
    mHoverCat = k;
    UpdatePreview();
  };
  g->BagReadFailed = [] { BagPanel::OfferPurgeOnce(); };
  g->DragOut = [this](int64_t k) { BeginDrag(k); };
  g->AcceptTextDrop();
  g->OnDragOver = [this](fw::Control&, int64_t x, int64_t y, fw::DragItem&, int64_t) { return gridDragOver(x, y); };
  g->OnDragExit = [this](fw::Control&, fw::DragItem&, int64_t) { grid()->ClearDrop(); };
  g->OnDropObject = [this](fw::Control&, fw::DragItem&, int64_t) {
    Globals::StallMark("bag grid drop in");
    // With no drag-over seen since the last drop, the drop lands where the pointer is now.
    const auto [px, py] = pointerIn(*grid());
    const int64_t x = mHaveGridDrop ? mLastGridDropX : px, y = mHaveGridDrop ? mLastGridDropY : py;
    DropIntoGrid(x, y, dropAction());
    // Cleared once the drop is done, so a later drop without a drag-over falls back to the pointer
    // instead of reusing this position.
    mHaveGridDrop = false;
    Globals::StallMark("bag grid drop out");
  };

  search()->OnTextChange = [this](fw::TextField& f) {
    grid()->SetFilterText(f.Text());
    UpdateEmptyText();
    SetButtons();
  };
  search()->OnKeyDown = [this](fw::TextField& f, const std::string& key) {
    // Return or character 3 keeps the filter and moves the focus to the grid; Escape (27) empties
    // the field first. Other keys are reported as not handled.
    if (key == "\r" || key == std::string(1, char(3))) {
      grid()->SetFocus();
      return true;
    }
    if (key == std::string(1, char(27))) {
      f.SetText("");
      grid()->SetFocus();
      return true;
    }
    return false;
  };

  // The rows are rebuilt when the menu is asked for, so the tick is placed by the grid's size at
  // that moment.
  btnSize()->OnBuildMenu = [this](ThemedBevelButton& b) {
    b.RemoveAllRows();
    for (int i = 0; i < 3; ++i)
      b.AddRow((grid()->CellSize() == kCellSizes[i] ? "\u2713 " : "") + kSizeNames[i]({}));
  };
  btnSize()->OnAction = [this](ThemedBevelButton& b) {
    // Row 0 gives 44 and row 2 gives 88; any other value, including one that matches no row, falls
    // to the middle size, 66.
    const int64_t size = b.MenuValue() == 0 ? 44 : (b.MenuValue() == 2 ? 88 : 66);
    grid()->SetCellSize(size);
    Pref::propBagCellSize = size;
    BagPanel::SayRebuildTipOnce();
  };

  auto list = cats();
  list->SelectionChanged = [this](ThemedList& l) {
    // mFilling marks selection changes that come from the code filling the list, which must not
    // count as the user picking a category.
    if (mFilling) return;
    // The tag carries the category's index. The row number cannot stand in for it, because the
    // list's order differs from the index order.
    if (auto r = l.RowAt(l.SelectedIndex())) PickCategory(r->Tag.IntegerValue(), false);
  };
  list->RowAction = [this](ThemedList& l, int64_t row) {
    if (auto r = l.RowAt(row)) RenameCategory(r->Tag.IntegerValue());
  };
  list->ContextClick = [this](ThemedList&, int64_t row, int64_t, int64_t) { ShowCategoryMenu(row); };
  list->SetAllowDragReorder(true);
  list->DragRefused = [this](ThemedList&, bool sorted) {
    Note(std::string("category drag refused by the list (sorted: ") + (sorted ? "yes" : "no") + ")");
  };
  list->DragReorder = [this](ThemedList&, const ThemedList::Rows& rows, int64_t gap) {
    // MoveCategory takes a single category, so a drag of no rows or of several is noted and
    // dropped.
    if (rows.size() != 1) {
      Note("reorder refused: " + std::to_string(rows.size()) + " rows");
      return;
    }
    Globals::StallMark("bag category reorder in");
    MoveCategory(rows.front()->Tag.IntegerValue(), gap);
    Globals::StallMark("bag category reorder out");
  };
  list->PaintCell = [this](ThemedList&, fw::Graphics& g, int64_t row, int64_t col, ThemedListRow& r, bool selected,
                           bool) { return PaintCatCell(g, row, col, r, selected); };
  list->AcceptTextDrop();
  list->OnDragOver = [this](fw::Control&, int64_t x, int64_t y, fw::DragItem&, int64_t) { return catsDragOver(x, y); };
  list->OnDragExit = [this](fw::Control&, fw::DragItem&, int64_t) {
    // Just the highlighted row is cleared here. mLastCatDropRow stays, so if an exit arrives
    // before the drop, the drop handler still knows the row.
    mDropCatRow = -1;
    cats()->Refresh(false);
    UpdateTitle();
  };
  list->OnDropObject = [this](fw::Control&, fw::DragItem&, int64_t) {
    // Prefers the row remembered from the drag; without one, the pointer's height inside the list
    // decides.
    const int64_t row = mLastCatDropRow >= 0 ? mLastCatDropRow : cats()->RowAtPoint(pointerIn(*cats()).second);
    // Both rows are reset before the drop is carried out, so nothing that repaints or starts
    // during it sees the old target.
    mLastCatDropRow = mDropCatRow = -1;
    Globals::StallMark("bag category drop in");
    DropOnCategory(row, dropAction());
    Globals::StallMark("bag category drop out");
    cats()->Refresh(false);
    UpdateTitle();
  };

  button("btnWear")->OnAction = [this](ThemedBevelButton&) { WearSelected(); };
  button("btnNaked")->OnAction = [this](ThemedBevelButton&) { Naked(); };
  button("btnTags")->OnAction = [this](ThemedBevelButton& b) {
    Pref::showPropIndicators = b.Value();
    grid()->SetShowTags(b.Value());
  };
  button("btnCombine")->OnAction = [this](ThemedBevelButton&) {
    // One button with three meanings: outside the mode it enters, with two or more picks it
    // confirms, and with none or one it leaves without combining.
    if (!combineMode)
      EnterCombine();
    else if (grid()->PickedIndexes().size() >= 2)
      ConfirmCombine();
    else
      ExitCombine();
  };
  button("btnAddCat")->OnAction = [this](ThemedBevelButton&) { AddCategory(); };
  button("btnDelCat")->OnAction = [this](ThemedBevelButton&) { DeleteOrEmptyCategory(); };
  button("btnNew")->OnBuildMenu = [](ThemedBevelButton& b) { BagMenuRows::FillNewMenu(b); };
  button("btnNew")->OnAction = [](ThemedBevelButton& b) {
    // These numbers must agree with the rows FillNewMenu puts in the menu. Values 1 and 4 have no
    // case and do nothing.
    switch (b.MenuValue()) {
      case 0: BagPanel::PasteImage(); break;
      case 2: BagPanel::ImportImageFile(); break;
      case 3: BagPanel::ImportImageFolder(); break;
      case 5: {
        // A blank picture in the avatar import dialog, to be saved as a new prop.
        auto blank = std::make_shared<MyPicture>(220, 220, GdiPlus::Format32bppPARGB);
        PropM::ImportServices().LoadNewPropImage(blank);
        break;
      }
      case 6:
        // The blank editor is a hook that may be unset; then the choice ends in a beep.
        if (auto& blank = BagPanel::Editors().Blank) blank(1);
        else fw::Beep();
        break;
      default: break;
    }
  };
  button("btnCopy")->OnBuildMenu = [this](ThemedBevelButton& b) { BuildCategoryMenu(b, false); };
  button("btnMove")->OnBuildMenu = [this](ThemedBevelButton& b) { BuildCategoryMenu(b, true); };
  // Maps the chosen menu row to a category through mMenuCats, and gives -1 when the value lies
  // outside that list, which both callers treat as no choice. It is a local, so the two handlers
  // below capture it by value.
  auto chosen = [this](ThemedBevelButton& b) {
    const int64_t v = b.MenuValue();
    return v >= 0 && v < int64_t(mMenuCats.size()) ? mMenuCats[size_t(v)] : -1;
  };
  button("btnCopy")->OnAction = [this, chosen](ThemedBevelButton& b) {
    if (const int64_t c = chosen(b); c >= 0) CopySelectedTo(c);
  };
  button("btnMove")->OnAction = [this, chosen](ThemedBevelButton& b) {
    if (const int64_t c = chosen(b); c >= 0) MoveSelectedTo(c);
  };
  button("btnEdit")->OnAction = [this](ThemedBevelButton&) { EditSelected(); };

  auto divider = ControlAs<fw::Canvas>("divider");
  // The divider's own coordinates are shifted to the window's, because LayoutAll moves the canvas
  // during the drag. Measured from the canvas, the same pointer position would change its value
  // with each move.
  divider->OnMouseDown = [this](fw::Canvas& c, int64_t x, int64_t y) { return DividerDown(c.Left() + x, c.Top() + y); };
  divider->OnMouseDrag = [this](fw::Canvas& c, int64_t, int64_t y) { DividerDrag(c.Top() + y); };
  divider->OnMouseUp = [this](fw::Canvas&, int64_t, int64_t) { DividerUp(); };
  divider->SetMouseCursor(fw::MouseCursor::ArrowNorthSouth());

  // Hides the progress bar when the timer fires; the constructor sets the period to 800.
  progTimer.Action = [this](fw::Timer&) { progress()->SetVisible(false); };

  auto giphy = ControlAs<fw::Canvas>("btnGiphy");
  giphy->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { PaintGiphy(g); };
  giphy->OnMouseEnter = [this](fw::Canvas& c) {
    mGiphyHover = true;
    c.SetMouseCursor(fw::MouseCursor::FingerPointer());
    c.Invalidate();
  };
  giphy->OnMouseExit = [this](fw::Canvas& c) {
    mGiphyHover = false;
    c.Invalidate();
  };
  giphy->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t) {
    // The sticker search stays shut while the editor lock is on, yet the click is still reported
    // as taken.
    if (!mEditorLock) GiphySearchDialog::Instance()->Show();
    return true;
  };
}

void BagWindow::Event_Open() {
  // While this is set, Event_Activate leaves the focus alone.
  mOpening = true;
  try {
    fw::Window::SetBackColor(Pref::backgroundColor);
    Pref::SetMenuChecked("OptionsPropWindow", true);
    // A stored height outside 50 to 350 is replaced by 86, not pulled to the nearest limit: 400
    // becomes 86. LayoutAll then clamps the result to what the window's height allows.
    mCatsH = Pref::catListboxHeight >= 50 && Pref::catListboxHeight <= 350 ? Pref::catListboxHeight : 86;
    {
      auto self = std::dynamic_pointer_cast<fw::Window>(shared_from_this());
      Pref::FrameworkWindow placed(self);
      Pref::loadwindowposition(placed, Pref::PropwinXY);
    }
    auto list = cats();
    list->SetColumns({"", ""}, {0, 54});
    list->SetColumnSortable(0, false);
    list->SetColumnSortable(1, false);
    list->SetHeaderVisible(false);
    list->SetMultiSelect(false);
    grid()->SetCellSize(Pref::propBagCellSize);
    grid()->SetShowTags(Pref::showPropIndicators);
    button("btnTags")->SetValue(Pref::showPropIndicators);
    ControlAs<fw::Control>("btnGiphy")->SetHelpTag(Strings::bagGiphyTip());
    hint()->SetVisible(false);
    progress()->SetVisible(false);
    // A failure to apply the theme is swallowed here, so the categories are still filled and the
    // layout still runs.
    try {
      Theme::Apply(this);
    } catch (const std::exception&) {
    }
    FillCats();
    LayoutAll();
    // The prop editor may have been opened before this window, so the lock is taken over now.
    if (PropM::propEditorOpen) SetEditorLock(true);
    mAwayTimer.Action = [this](fw::Timer&) { AwayTick(); };
    mAwayTimer.SetPeriod(300);
    mAwayTimer.SetRunMode(fw::Timer::Mode::Multiple);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "Open");
  }
  // Placed after the catch, so the flag is also cleared when opening failed with a
  // RuntimeException.
  mOpening = false;
  fw::Window::Event_Open();
}

bool BagWindow::Event_CancelClose(bool appQuitting) {
  // Event_Close gets no reason for the close, so it is kept here for it.
  mQuitting = appQuitting;
  return false;
}

void BagWindow::Event_Close() {
  BagPanel::ReleaseFromBag(this);
  // Both timers stop before the rest of the teardown, since their actions work on this window's
  // controls.
  progTimer.SetRunMode(fw::Timer::Mode::Off);
  mAwayTimer.SetRunMode(fw::Timer::Mode::Off);
  mAwayTimer.Action = nullptr;
  // Closing the window by hand clears its menu tick; quitting the program leaves the tick as it
  // was.
  if (!mQuitting) Pref::SetMenuChecked("OptionsPropWindow", false);
  {
    auto self = std::dynamic_pointer_cast<fw::Window>(shared_from_this());
    Pref::FrameworkWindow placed(self);
    Pref::savewindowposition(placed, Pref::PropwinXY);
  }
  // The cast loses nothing, because the layout keeps mCatsH between 50 and 350.
  Pref::catListboxHeight = uint16_t(mCatsH);
  preview()->Clear();
  fw::Window::Event_Close();
}

void BagWindow::Event_Activate() {
  // With text in the search field the focus is not moved, so coming back to the window does not
  // interrupt a search.
  if (!mOpening && search()->Text().empty()) grid()->SetFocus();
  fw::Window::Event_Activate();
}

bool BagWindow::Event_KeyDown(const std::string& key) {
  // Escape drops the picks but stays in combine mode, and the hint is refreshed to show the new
  // count.
  if (combineMode && key == std::string(1, char(27))) {
    grid()->ClearPicks();
    UpdateHint();
    return true;
  }
  // What the bag does not use goes to the chat line of the main window.
  if (auto m = MainIfOpen()) return m->KeyDown(key, true);
  return false;
}

// The layout also runs while the size is still changing, so the controls follow the window's edge.
void BagWindow::Event_Resized() { LayoutAll(); }
void BagWindow::Event_Resizing() { LayoutAll(); }

bool BagWindow::DividerDown(int64_t x, int64_t y) {
  if (!InDivider(x, y)) return false;
  // mDivY and mCatsH together fix the drag's reference point; DividerDrag works from their sum.
  mDivDrag = true;
  mDivY = y;
  return true;
}

void BagWindow::DividerDrag(int64_t y) {
  if (!mDivDrag) return;
  // Moving up makes the list taller. Starting at mDivY 270 with height 86, a pointer at 250 asks
  // for 270 + 86 - 250 = 106.
  const int64_t n = ClampCatsH(mDivY + mCatsH - y, Height());
  if (n == mCatsH) return;
  // Shifts the start by the height really gained, before mCatsH is overwritten, so the sum of the
  // two stays the same. In a window 380 high the limit is 134: dragging from 270 to 200 asks for
  // 156, gets 134, and mDivY becomes 222. The list then starts shrinking again once the pointer
  // passes back below 222, not at once.
  mDivY -= n - mCatsH;
  mCatsH = n;
  LayoutAll();
}

void BagWindow::DividerUp() {
  if (!mDivDrag) return;
  mDivDrag = false;
  Pref::catListboxHeight = uint16_t(mCatsH);
}
