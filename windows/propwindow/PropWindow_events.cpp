// The window's events and its controls' handlers: opening (place, list height, tags, theme),
// closing (place, list height and scroll position stored), keys, the divider above the
// category list, clicks into empty space, resizing, and the one layout pass SetControls.
#include <algorithm>
#include <any>

#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/MainAccessor.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Slider.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "room/model/PropDragRecord.h"
#include "ui/Declares.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/propwindow/PropWindow.h"

namespace {
// bindEvents connects the controls and timers to the methods, and Event_Open then restores the
// stored place and list height and runs the first layout. Nearly all later changes end in
// SetControls, which derives the grid, scroll range and button states from the window size, the
// selection and the current category. The `resizing` flag ties this together: while it is set,
// painting fills only the background and scroll changes draw nothing. Event_Close writes back what
// opening reads.
constexpr const char* kBagItem = "OptionsPropWindow";

// The edges count as inside on all four sides.
bool inside(const fw::Control& c, int64_t x, int64_t y) {
  return x >= c.Left() && x <= c.Left() + c.Width() && y >= c.Top() && y <= c.Top() + c.Height();
}
}  // namespace

// Pointer, button, key and clock readings go through function members set here, so the handlers do
// not ask the system directly. They must be set before the band timer or a drop can run.
void PropWindow::bindEvents() {
  // Relative to the grid and not limited to it: negative values and values past its height are
  // what the sweep bands measure.
  mPointer = [this] {
    auto c = Canvas1();
    return std::pair<int64_t, int64_t> {MouseX() - c->Left(), MouseY() - c->Top()};
  };
  mButtonDown = [] { return fw::Mouse::Down(); };
  mShiftHeld = [] { return fw::Keyboard::AsyncShiftKey(); };
  mControlHeld = [] { return fw::Keyboard::AsyncControlKey(); };
  mDoubleClicked = [] { return Declares::DoubleClicked(); };
  mTicks = [] { return fw::Ticks(); };
  mBandTimer.Action = [this](fw::Timer&) { BandTick(); };
  progTimer.Action = [this](fw::Timer&) { ProgressBar1()->SetVisible(false); };

  auto canvas = Canvas1();
  // dragprop gives its drag item an empty text, and the grid and the list both accept text drops
  // to receive it.
  canvas->AcceptTextDrop();
  canvas->OnOpen = [this](fw::Control&) {
    // The insertion arrow as stored, and mirrored for the cell on the gap's other side.
    if (Globals::App.ResourceFiles.IsNil()) return;
    auto arrow = std::make_shared<MyPicture>(Globals::App.ResourceFiles.Child("dragindicator.png"), false);
    if (arrow->mNativePic && arrow->Width > 0) {
      pRight = arrow->mNativePic;
      arrow->Flip(true);
      // If flipping left the same picture object in place there is no separate mirror image, and
      // pLeft stays null.
      pLeft = arrow->mNativePic != pRight ? arrow->mNativePic : nullptr;
    }
  };
  canvas->OnPaint = [this](fw::Canvas& c, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    // A failed colour lookup leaves the background unfilled but does not stop the props from being
    // drawn.
    try {
      g.SetForeColor(Theme::GetColor("bg_panel"));
      g.FillRect(0, 0, double(c.Width()), double(c.Height()));
    } catch (const std::exception&) {
    }
    if (resizing) return;
    const double t0 = fw::Microseconds();
    DrawBag(&g);
    if (mPerfPaintSinceUs > 0) {
      // Two times are reported: from the request to the start of this draw, and the draw alone.
      // Resetting the start lets the next category change be measured.
      const double t1 = fw::Microseconds();
      PerfLog::BagWindowPainted(mPerfPaintWhat, t1 - mPerfPaintSinceUs, fw::Microseconds() - t0);
      mPerfPaintSinceUs = 0;
    }
  };
  canvas->OnMouseDown = [this](fw::Canvas& c, int64_t x, int64_t y) {
    // Focus comes first so that later keys reach the grid's key handler.
    c.SetFocus();
    Canvas1_MouseDown(x, y);
    return true;
  };
  canvas->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas1_MouseDrag(x, y); };
  canvas->OnMouseUp = [this](fw::Canvas&, int64_t, int64_t) {
    // Only the sweep bands end here; the drop bands belong to the drag and end with its exit or
    // drop.
    if (mBand == Band::SelectUp || mBand == Band::SelectDown) StopBandScroll();
  };
  canvas->OnMouseWheel = [this](fw::Canvas&, int64_t x, int64_t y, int64_t dx, int64_t dy) {
    Event_MouseWheel(x, y, dx, dy);
    return true;
  };
  canvas->OnKeyDown = [this](fw::Canvas&, const std::string& key) { return Event_KeyDown(key); };
  canvas->OnDragOver = [this](fw::Control&, int64_t, int64_t, fw::DragItem&, int64_t) { return Canvas1_DragOver(); };
  canvas->OnDragExit = [this](fw::Control&, fw::DragItem&, int64_t) { Canvas1_DragExit(); };
  canvas->OnDropObject = [this](fw::Control&, fw::DragItem&, int64_t action) { Canvas1_DropObject(action); };

  ScrollBar1()->OnValueChanged = [this](fw::RangeControl&) {
    if (!resizing) DrawBag(nullptr);
  };

  auto list = Listbox1();
  list->AcceptTextDrop();
  list->SetSelectionType(fw::ListBox::Selection::Single);
  list->OnOpen = [this](fw::Control&) {
    FillCategoryList();
    // The stored value is the position plus one, so 0 means none is stored. This has to follow the
    // fill, which selects a row and thereby scrolls to 0.
    if (Pref::propwindowscrollpos > 0) ScrollBar1()->SetValue(Pref::propwindowscrollpos - 1);
  };
  // Heading presses are taken as handled: rows sorted by a heading would no longer match their
  // category indexes.
  list->OnHeaderPressed = [](fw::ListBox&, int64_t) { return true; };
  list->Change = [this](SuperListBox&) { Listbox1_Change(); };
  list->OnDoubleClick = [this](fw::ListBox& l) {
    const int64_t row = l.SelectedRowIndex();
    // The Bag and the Trash, the last two rows, are not renamed.
    if (row >= 0 && row < l.RowCount() - 2) EditCategoryName(row);
  };
  list->OnMouseDown = [this](fw::ListBox& l, int64_t x, int64_t y) {
    const int64_t row = l.RowFromXY(x, y);
    // A press below the rows keeps the row chosen: the list always shows one category.
    if (row < 0) return !(l.HasHeading() && y < l.RowHeight() + 4);
    if (!fw::Mouse::IsContextualClick()) return false;
    // Deleting acts on the current category, so the row under the pointer is made current before
    // its menu opens.
    if (row != l.SelectedRowIndex()) l.SetSelectedRowIndex(row);
    auto chosen = CategoryMenu(row)->PopUp();
    if (chosen)
      if (const auto* tag = std::any_cast<std::string>(&chosen->Tag())) DoCategoryMenu(*tag, row);
    return true;
  };
  list->OnCellClick = [](fw::ListBox& l, int64_t row, int64_t, int64_t, int64_t) {
    // Decided afresh at each click, so a drag can start from a user category but not from the Bag
    // or the Trash.
    l.SetAllowDragReorder(row < l.RowCount() - 2);
    return false;
  };
  list->OnCellAction = [this](fw::ListBox&, int64_t row, int64_t) { Listbox1_CellAction(row); };
  list->OnDragReorderRows = [this](fw::ListBox&, int64_t to, int64_t) { return Listbox1_DragReorderRows(to); };
  list->OnDragOver = [this](fw::Control& c, int64_t x, int64_t y, fw::DragItem&, int64_t) {
    // Without a record there are no props to save, and the drag gets the opposite answer from one
    // carrying props.
    if (!PropDragRecord::Current()) return true;
    auto& l = static_cast<fw::ListBox&>(c);
    const int64_t row = l.RowFromXY(x, y);
    // The highlight is redone only when the pointer changes rows. A true tag on column 0 marks the
    // row, and the background painter reads it.
    if (row != mDropRow) {
      clearDragHighlight();
      mDropRow = row;
      if (row >= 0) l.SetCellTagAt(row, 0, true);
      l.Refresh();
    }
    return false;
  };
  list->OnDragExit = [this](fw::Control& c, fw::DragItem&, int64_t) {
    clearDragHighlight();
    c.Refresh();
  };
  // The row under the pointer: the drag's exit, which the toolkit sends before the drop,
  // has taken the highlight away.
  list->OnDropObject = [this](fw::Control& c, fw::DragItem&, int64_t action) {
    auto& l = static_cast<fw::ListBox&>(c);
    Listbox1_DropObject(l.RowFromXY(MouseX() - l.Left(), MouseY() - l.Top()), action);
  };
  list->OnCellBackgroundPaint = [this](fw::ListBox& l, fw::Graphics& g, int64_t row, int64_t) {
    // Painting may also be asked for rows below the last one; these get the plain panel colour,
    // and their selection and tag are not looked up.
    const bool real = row < l.RowCount();
    g.SetForeColor(Theme::GetColor(real && l.Selected(row) ? "accent" : "bg_panel"));
    g.FillRect(0, 0, g.Width() + 1, g.Height() + 1);
    if (real) {
      const auto tag = l.CellTagAt(row, 0);
      if (const bool* on = std::any_cast<bool>(&tag); on && *on) {
        g.SetForeColor(Theme::GetColor("accent"));
        g.SetTransparency(40);
        g.FillRect(0, 0, g.Width() + 1, g.Height() + 1);
        // Set back so that later drawing on the same graphics is opaque.
        g.SetTransparency(0);
      }
    }
    (void)this;
    return true;
  };
  list->OnCellTextPaint = [](fw::ListBox& l, fw::Graphics& g, int64_t row, int64_t, int64_t, int64_t) {
    g.SetForeColor(Theme::GetColor(row < l.RowCount() && l.Selected(row) ? "bg_window" : "text_primary"));
    return false;
  };

  Button("BevelButton1")->OnAction = [this](ThemedBevelButton&) { WearSelected(); };
  // Both category menus share the mMenuCats table, so each is built anew through its own handler.
  Button("BevelButton2")->OnBuildMenu = [this](ThemedBevelButton& b) { opencatagorymenu(b); };
  Button("BevelButton2")->OnAction = [this](ThemedBevelButton& b) { BevelButton2_Action(b); };
  Button("BevelButton3")->OnBuildMenu = [this](ThemedBevelButton& b) { opencatagorymenu(b); };
  Button("BevelButton3")->OnAction = [this](ThemedBevelButton& b) { BevelButton3_Action(b); };
  Button("BevelButton4")->OnAction = [this](ThemedBevelButton&) { EditSelected(); };
  Button("BevelButton5")->OnBuildMenu = [this](ThemedBevelButton& b) { BevelButton5_BuildMenu(b); };
  Button("BevelButton5")->OnAction = [this](ThemedBevelButton& b) { BevelButton5_Action(b); };
  Button("BevelButton6")->OnAction = [this](ThemedBevelButton&) { BevelButton6_Action(); };
  Button("BevelButton7")->OnAction = [this](ThemedBevelButton&) { deleteORemptyCatagory(); };
  Button("BevelButton8")->OnAction = [this](ThemedBevelButton&) { Naked(); };
  Button("btnCombine")->OnAction = [this](ThemedBevelButton&) { btnCombine_Action(); };
  Button("chkIndicators")->OnAction = [this](ThemedBevelButton& b) { chkIndicators_Action(b.Value()); };

  auto giphy = btnGiphySearch();
  giphy->OnOpen = [](fw::Control& c) { c.SetHelpTag(Strings::bagGiphyTip()); };
  giphy->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { PaintGiphy(g); };
  giphy->OnMouseDown = [](fw::Canvas&, int64_t, int64_t) {
    PropWindowServices::Current().ShowStickerSearch();
    return true;
  };

  auto back = ControlAs<fw::Canvas>("Back");
  // Shifted from the background canvas to window coordinates, because the divider and button tests
  // compare with the controls' own positions.
  back->OnMouseDown = [this](fw::Canvas& c, int64_t x, int64_t y) { return WindowMouseDown(c.Left() + x, c.Top() + y); };
  back->OnMouseDrag = [this](fw::Canvas& c, int64_t x, int64_t y) { WindowMouseDrag(c.Left() + x, c.Top() + y); };
  back->OnMouseUp = [this](fw::Canvas&, int64_t, int64_t) { mDividerDrag = false; };
  back->OnMouseMove = [this](fw::Canvas& c, int64_t x, int64_t y) { WindowMouseMove(c.Left() + x, c.Top() + y); };
}

bool PropWindow::CopyAsked(int64_t action) const {
  // Both the reported action and the held key must ask for a copy; otherwise an own drag is a
  // move.
  return action == fw::DragItem::ActionCopy && mControlHeld && mControlHeld();
}

// With `done` false, as during live resizing, the flag stays set and only the background is
// painted until a call with true follows.
void PropWindow::SetControls(bool done) {
  resizing = true;
  const size_t n = SelectedProps.size();
  auto enable = [&](const char* name, bool on) {
    if (auto b = Button(name); b->Enabled() != on) b->SetEnabled(on);
  };
  enable("BevelButton4", n == 1 && !combineMode && !mEditorLock);
  for (const char* name : {"BevelButton1", "BevelButton2", "BevelButton3"}) enable(name, n >= 1 && !combineMode);
  // Only ever switched off here; a category change or leaving combine mode switches it on again.
  if (combineMode) enable("BevelButton7", false);

  auto canvas = Canvas1();
  auto bar = ScrollBar1();
  auto list = Listbox1();
  const int64_t s = CellSize();
  // Whole cells only: window height 600, list 150 and cells of 50 give 438 / 50 = 8 rows, so H is
  // 400.
  const int64_t rows = std::max<int64_t>(0, (Height() - list->Height() - 12) / s), H = rows * s;
  // A width of 535 gives W = 500, and after the 88 kept for the bar and margins 412 / 50 = 8
  // columns.
  const int64_t W = ((Width() - 35) / s) * s;
  const int64_t columns = std::max<int64_t>(0, (W - 88) / s);
  // Continuing those numbers, 400 * 8 / 50 = 64 props fit at once.
  const int64_t visible = s > 0 ? (H * columns) / s : 0;
  bar->SetLineStep(std::max<int64_t>(1, columns));
  bar->SetPageStep(3 * std::max<int64_t>(1, columns));
  // propCount() serves as the highest position, hence the + 1: at 99 there are 100 props, and with
  // 64 visible the range is 36.
  if (auto* c = Current()) {
    // Negative when every prop fits; the bar itself holds no range below its minimum 0.
    mScrollMax = (c->propCount() + 1) - visible;
    if (const int64_t wanted = std::max<int64_t>(0, mScrollMax); bar->Maximum() != wanted) bar->SetMaximum(wanted);
  }
  if (bar->Left() != W - 80 || bar->Height() != H + 2) bar->SetBounds(W - 80, bar->Top(), bar->Width(), H + 2);
  if (canvas->Width() != std::max<int64_t>(1, W - 88) || canvas->Height() != std::max<int64_t>(1, H))
    canvas->SetBounds(canvas->Left(), canvas->Top(), std::max<int64_t>(1, W - 88), std::max<int64_t>(1, H));
  if (list->Width() != W - 68) list->SetBounds(list->Left(), list->Top(), std::max<int64_t>(1, W - 68), list->Height());
  auto combine = Button("btnCombine");
  auto add = Button("BevelButton6");
  auto progress = ProgressBar1();
  const int64_t top = combine->Top() + combine->Height() + 3;
  // The bar fills the gap between Combine and Add, three pixels clear at both ends and at least
  // one pixel high.
  progress->SetBounds(progress->Left(), top, progress->Width(), std::max<int64_t>(1, (add->Top() - 3) - top));
  // Cleared before the draw, or the paint that follows would show an empty panel.
  if (done) resizing = false;
  DrawBag(nullptr);
}

void PropWindow::Event_Open() {
  mPerfPaintSinceUs = fw::Microseconds();
  mPerfPaintWhat = "open";
  mThumbCache.clear();
  mHaveThumbCache = false;
  SetSelectionPic();
  fw::Window::SetBackColor(Pref::backgroundColor);
  resizing = true;
  Pref::SetMenuChecked(kBagItem, true);
  {
    auto self = std::dynamic_pointer_cast<fw::Window>(shared_from_this());
    Pref::FrameworkWindow placed(self);
    // The window is placed before the list is sized, because adjustCatBox sets the list's top from
    // the window's height.
    Pref::loadwindowposition(placed, Pref::PropwinXY);
  }
  // A stored 200 against a present 150 gives 50. A stored 0 falls below the limit, so the list
  // keeps its present height.
  int64_t delta = int64_t(Pref::catListboxHeight) - Listbox1()->Height();
  adjustCatBox(delta, 0, true);
  SetControls(true);
  // The category list follows the window's width in steps of a cell; where that leaves its
  // headings cut in the font in use, the window opens wider by whole cells.
  if (auto list = Listbox1(); list && CellSize() > 0) {
    const int64_t short_ = list->HeadingsNeededWidth() - list->Width();
    // Rounded up to whole cells: 30 pixels short with cells of 50 widens the window by 50.
    if (short_ > 0) Resize(Width() + (short_ + CellSize() - 1) / CellSize() * CellSize(), Height());
    // Nor can it be made narrower than that: the list is the window's width less 35, in whole
    // cells, less 68.
    const int64_t s = CellSize(), fit = (list->HeadingsNeededWidth() + 68 + s - 1) / s * s + 35;
    // With headings needing 420 and cells of 50, fit is 535: W is then 500 and the list 432 wide.
    // The minimum is only ever raised.
    if (fit > MinimumWidth()) SetMinimumSize(fit, MinimumHeight());
  }
  ShowPropIndicators = Pref::showPropIndicators;
  Button("chkIndicators")->SetValue(Pref::showPropIndicators);
  resizing = false;
  // The window still opens, unthemed or partly themed, when the theme throws.
  try {
    Theme::Apply(this);
  } catch (const std::exception&) {
  }
  Theme::AttachScrollSkin(Listbox1().get(), true, true);
  Theme::AttachScrollSkin(ScrollBar1().get(), true, true);
  // The editor may have been open before this window, so the lock is caught up on here.
  if (PropM::propEditorOpen) SetEditorLock(true);
  fw::Window::Event_Open();
}

// Never holds up the close; it only notes whether the whole application is quitting, which
// Event_Close needs.
bool PropWindow::Event_CancelClose(bool appQuitting) {
  quitting = appQuitting;
  return false;
}

void PropWindow::Event_Close() {
  // Both timers stop first, so no tick reaches the controls while the window is being taken down.
  StopBandScroll();
  progTimer.SetRunMode(fw::Timer::Mode::Off);
  BagPanel::ReleaseFromBag(this);
  // On quitting, the menu's check mark is left as it stands.
  if (!quitting) Pref::SetMenuChecked(kBagItem, false);
  {
    auto self = std::dynamic_pointer_cast<fw::Window>(shared_from_this());
    Pref::FrameworkWindow placed(self);
    Pref::savewindowposition(placed, Pref::PropwinXY);
  }
  // Clamped before narrowing, since a value outside 16 bits would wrap.
  Pref::catListboxHeight = uint16_t(std::clamp<int64_t>(Listbox1()->Height(), 0, 65535));
  // One is added so that position 0 can be told from nothing stored.
  Pref::propwindowscrollpos = ScrollBar1()->Value() + 1;
  fw::Window::Event_Close();
}

bool PropWindow::Event_KeyDown(const std::string& key) {
  // Escape drops the picks but stays in combine mode. It counts as handled even with none picked,
  // so the main window does not see it.
  if (combineMode && key == std::string(1, char(27))) {
    if (!SelectedProps.empty()) {
      SelectedProps.clear();
      DrawBag(nullptr);
    }
    return true;
  }
  auto m = MainIfOpen();
  if (!m) return false;
  // Other keys go to the main window, first as a tab switch, then as an ordinary key.
  if (m->TabTabs(key, true)) return true;
  return m->KeyDown(key, true);
}

void PropWindow::Event_Resizing() { SetControls(false); }
void PropWindow::Event_Resized() { SetControls(true); }
void PropWindow::Event_Restore() { SetControls(true); }
void PropWindow::Event_Activate() {
  SetSelectionPic();
  fw::Window::Event_Activate();
}

bool PropWindow::WindowMouseDown(int64_t x, int64_t y) {
  // The divider is tested first and is the only case that returns true. Presses in the grid or
  // within the block of tool buttons leave the selection alone; elsewhere they clear it.
  if (InDivider(y)) {
    Pdragy = y;
    mDividerDrag = true;
    return true;
  }
  mDividerDrag = false;
  if (inside(*Canvas1(), x, y)) return false;
  auto top = Button("BevelButton5"), bottom = Button("BevelButton1");
  if (x > top->Left() && x < bottom->Left() + bottom->Width() && y > top->Top() && y < bottom->Top() + bottom->Height())
    return false;
  SelectedProps.clear();
  SetControls(true);
  return false;
}

void PropWindow::WindowMouseDrag(int64_t, int64_t y) {
  if (!mDividerDrag) return;
  // Moving up is positive and enlarges the list: from 300 to 290 adds 10. adjustCatBox moves the
  // anchor on after each step it accepts.
  int64_t delta = Pdragy - y;
  adjustCatBox(delta, y, false);
}

void PropWindow::WindowMouseMove(int64_t, int64_t y) {
  auto back = ControlAs<fw::Canvas>("Back");
  auto wanted = InDivider(y) ? fw::MouseCursor::ArrowNorthSouth() : fw::MouseCursor::StandardArrow();
  // Set only on a change, since this runs with each pointer move.
  if (back->Cursor() != wanted) back->SetMouseCursor(wanted);
}

void PropWindow::RefreshBag(bool dropSelection) {
  if (dropSelection) SelectedProps.clear();
  // Positions the bag no longer has are dropped from the selection.
  auto* c = Current();
  // Without a category `last` is -1, so the whole selection goes.
  const int64_t last = c ? c->propCount() : -1;
  SelectedProps.erase(std::remove_if(SelectedProps.begin(), SelectedProps.end(),
                                     [&](int64_t k) { return k < 0 || k > last; }),
                      SelectedProps.end());
  auto list = Listbox1();
  if (list->RowCount() != int64_t(PropM::PropCatagories.size())) {
    // Refilling selects a row, which clears SelectedProps; the copy brings the selection back. A
    // changed number of categories is what triggers the refill, otherwise just the counts are
    // renewed.
    const auto keep = SelectedProps;
    FillCategoryList();
    SelectedProps = keep;
  } else {
    updatepropcounts();
  }
  SetControls(true);
}

void PropWindow::SetEditorLock(bool locked) {
  // Set before SetControls, which reads it to decide whether the edit button is available.
  mEditorLock = locked;
  BagPanel::ClassicLock(this, locked);
  SetControls(true);
}

void PropWindow::SetBackColor(fw::Color colour) { fw::Window::SetBackColor(colour); }

void PropWindow::ForgetThumbs() {
  // The cache and its flag are cleared together, so the next draw cannot take an empty cache for a
  // filled one.
  mThumbCache.clear();
  mHaveThumbCache = false;
  DrawBag(nullptr);
}
