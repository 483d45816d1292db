/*
 * Shows the saved outfits of the macro slots in a list and stores, wears or replaces them. Row
 * number and slot number are the same throughout, so painting, saving, wearing and dropping all
 * pass the row straight on. The Save button and a drop both end in saveToMacro, which writes to
 * the bag's macro stream and repaints the list; the Wear button, Return and a double click end in
 * wear, which asks the current room to put the slot on. The room is looked up afresh for each
 * action, so the window follows whatever the main window shows.
 */
#include "windows/avatar/macros.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Screen.h"
#include "props/MacroRecord.h"
#include "props/PropBagStore.h"
#include "room/TheRoom.h"
#include "room/model/PropDragRecord.h"
#include "ui/Declares.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/avatar/AvatarKinds.h"
#include "windows/avatar/MacroPreview.h"

namespace {

using fw::LockBottomEdge, fw::LockLeftEdge, fw::LockRightEdge, fw::LockTopEdge;

// Holds the one window. After closing, the old object stays here until Instance makes the next,
// which is why IfOpen tests IsClosed too.
std::shared_ptr<macros>& slot() {
  static std::shared_ptr<macros> instance;
  return instance;
}

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    AvatarKinds::Register();
    std::vector<fw::ControlSpec> r {
        AvatarKinds::Row("ListBox1", "SuperListBox", 0, 0, 295, 400, LockLeftEdge | LockTopEdge | LockRightEdge | LockBottomEdge),
        AvatarKinds::Row("BevelButton2", "ThemedBevelButton", 209, 412, 66, 22, LockBottomEdge | LockRightEdge),
        AvatarKinds::Row("savebutton", "ThemedBevelButton", 20, 412, 67, 22, LockBottomEdge | LockLeftEdge),
        AvatarKinds::Row("wearbutton", "ThemedBevelButton", 99, 412, 67, 22, LockBottomEdge | LockLeftEdge),
    };
    // The first column and the rows are both 220 pixels, giving each outfit a square cell; the key
    // column takes the remaining width.
    r[0].settings = {{"ColumnCount", "2"}, {"ColumnWidths", "220,*"}, {"HasHeading", "true"},
                     {"HeaderHeight", "20"}, {"RowHeight", "220"}, {"MultiSelect", "false"}};
    return r;
  }();
  return rows;
}

}  // namespace

std::shared_ptr<macros> macros::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<macros>();
    s->Show();
  }
  return s;
}

std::shared_ptr<macros> macros::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

macros::macros() : fw::Window(Kind::Floating, Placement::OverParent, 295, 442) {
  SetTitle(Strings::avatarmacros());
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  // Creates the controls from the table. The accessors find them by name, so captions and handlers
  // can only follow this call.
  fw::LayoutTable::Apply(*this, controlRows());
  BevelButton2()->SetCaption(Strings::naked());
  savebutton()->SetCaption(Strings::save());
  wearbutton()->SetCaption(Strings::wear());
  // Save and Wear wait for the first click in the list.
  savebutton()->SetEnabled(false);
  wearbutton()->SetEnabled(false);
  auto list = ListBox1();
  list->SetHorizontalGridDotted(true);
  list->SetVerticalGridDotted(true);
  list->OnCellBackgroundPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t column) {
    return ListBox1_CellBackgroundPaint(g, row, column);
  };
  list->OnCellTextPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t column, int64_t, int64_t) {
    return ListBox1_CellTextPaint(g, row, column);
  };
  list->OnCellClick = [this](fw::ListBox&, int64_t row, int64_t column, int64_t, int64_t) {
    return ListBox1_CellClick(row, column);
  };
  list->KeyDown = [this](SuperListBox&, const std::string& key) { return ListBox1_KeyDown(key); };
  // Row r is slot r: a header click must not sort them.
  list->OnHeaderPressed = [](fw::ListBox&, int64_t) { return true; };
  list->OnDragOver = [this](fw::Control&, int64_t x, int64_t y, fw::DragItem&, int64_t) { return ListBox1_DragOver(x, y); };
  list->OnDropObject = [this](fw::Control&, fw::DragItem&, int64_t) { ListBox1_DropObject(); };
  BevelButton2()->OnAction = [this](ThemedBevelButton&) { BevelButton2_Action(); };
  savebutton()->OnAction = [this](ThemedBevelButton&) { savebutton_Action(); };
  wearbutton()->OnAction = [this](ThemedBevelButton&) { wear(); };
  // The list grows with the window: at its lowest it still shows its heading over a whole
  // outfit's row.
  SetMinimumSize(295, std::max<int64_t>(245, Height() - list->Height() + list->HeightForRows(1)));
  // Comes last, when the paint and click handlers are in place for the rows it adds.
  ListBox1_Open();
}

std::string macros::KeyText(int64_t row) {
  static const char* const prefixes[] = {"Alt+", "Alt+Shift+", "Alt+Ctrl+", "Alt+Ctrl+Shift+"};
  // In each group of 12 the last two rows, such as 10, 11, 22 and 23, have no digit key and give
  // an empty text. The range check also keeps row / 12 within the four prefixes, so more slots
  // would need more prefixes.
  if (row < 0 || row >= PropM::kMacroSlots || row % 12 >= 10) return "";
  // Row 0 gives "Alt+1", row 9 gives "Alt+0" because 10 % 10 is 0, and row 13 gives "Alt+Shift+2".
  return prefixes[row / 12] + std::to_string((row % 12 + 1) % 10);
}

std::shared_ptr<SuperListBox> macros::ListBox1() const { return ControlAs<SuperListBox>("ListBox1"); }
std::shared_ptr<ThemedBevelButton> macros::BevelButton2() const { return ControlAs<ThemedBevelButton>("BevelButton2"); }
std::shared_ptr<ThemedBevelButton> macros::savebutton() const { return ControlAs<ThemedBevelButton>("savebutton"); }
std::shared_ptr<ThemedBevelButton> macros::wearbutton() const { return ControlAs<ThemedBevelButton>("wearbutton"); }

// Null when the main window is closed or has no current room. The pointer is borrowed, so callers
// use it at once and do not keep it.
TheRoom* macros::room() {
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  return m ? m->currentroom.get() : nullptr;
}

void macros::ListBox1_Open() {
  auto list = ListBox1();
  list->AcceptTextDrop();
  list->SetHeading(0, Strings::avatar());
  list->SetHeading(1, Strings::key());
  list->SetColumnCentred(1, true);
  list->BeginUpdate();
  // One row per slot, in slot order. The outfit cell has no text because ListBox1_CellTextPaint
  // draws it.
  for (int64_t r = 0; r < PropM::kMacroSlots; ++r) list->AddRow({"", KeyText(r)});
  list->EndUpdate();
}

// The order decides who gets a key: the room's macro keys, then its face keys, then Return for
// wearing the selected row, and last the main window's chat handling. Without a room the first two
// are skipped.
bool macros::ListBox1_KeyDown(const std::string& key) {
  TheRoom* r = room();
  const int64_t code = Main::KeyCode(key);
  if (r && r->MacroKeys(code, false)) return true;
  if (r && r->keydownface(false)) return true;
  if (code == 13) {
    wear();
    return true;
  }
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  return m && m->KeyDownChat(key);
}

bool macros::ListBox1_CellClick(int64_t row, int64_t) {
  if (!savebutton()->Enabled()) {
    savebutton()->SetEnabled(true);
    wearbutton()->SetEnabled(true);
  }
  // Both clicks must hit the same row. A quick click on another row only becomes the new rowval,
  // so it cannot wear an outfit by accident.
  if (Declares::DoubleClicked() && row == rowval)
    wear();
  else
    rowval = row;
  return false;
}

bool macros::ListBox1_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t) {
  auto list = ListBox1();
  // The row is checked against RowCount before Selected is asked, so painting an area below the
  // last row does not query a row that is not there.
  const bool selected = row < list->RowCount() && list->Selected(row);
  g.SetForeColor(Theme::GetColor(selected ? "accent" : "bg_panel"));
  g.FillRect(0, 0, g.Width(), g.Height());
  return true;
}

bool macros::ListBox1_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column) {
  auto list = ListBox1();
  const bool selected = row < list->RowCount() && list->Selected(row);
  g.SetForeColor(Theme::GetColor(selected ? "bg_window" : "text_primary"));
  if (PropM::simulateMacrosCellIOOnNext) {
    // Cleared first, so the simulated failure hits one cell only. As this stands before the column
    // test, that cell may be in either column.
    PropM::simulateMacrosCellIOOnNext = false;
    MacroPreview::LogIOFailure(row);
    return false;
  }
  if (column != 0) return false;
  return MacroPreview::Paint(g, row);
}

bool macros::ListBox1_DragOver(int64_t x, int64_t y) {
  auto list = ListBox1();
  const int64_t row = list->RowFromXY(x, y);
  // Off the rows the selection is cleared; over a row it moves along, marking where the drop would
  // go. A row already selected is not set again while the pointer moves within it.
  if (row < 0)
    list->SetSelectedRowIndex(-1);
  else if (!list->Selected(row))
    list->SetSelectedRowIndex(row);
  return false;
}

void macros::ListBox1_DropObject() {
  auto& record = PropDragRecord::Current();
  if (!record) return;
  // Copied before the reset, which destroys the original. Resetting before the row is known means
  // that a drop outside the rows uses up the record as well.
  const PropDragRecord taken = *record;
  record.reset();
  auto list = ListBox1();
  int64_t x = 0, y = 0;
  // The drop event brings no position here, so the pointer is asked for; an unknown position
  // counts as no row and ends in a beep.
  const bool known = mPointer ? mPointer(x, y) : list->PointerPosition(x, y);
  const int64_t row = known ? list->RowFromXY(x, y) : -1;
  if (row < 0) {
    fw::Beep();
    return;
  }
  std::vector<int64_t> ids;
  for (const auto& [id, crc] : taken.props) {
    // Props beyond the slot's capacity are left out; the first ones are kept in their dragged
    // order.
    if (int64_t(ids.size()) == PropM::kMacroProps) break;
    ids.push_back(id);
  }
  // Face 255 reads as negative: the slot keeps its face and colour and loses its decoration.
  saveToMacro(row, ids, int8_t(-1), int8_t(-1), 0);
}

void macros::BevelButton2_Action() {
  // An empty list of props takes everything off.
  if (TheRoom* r = room()) r->Setprops({}, true);
}

void macros::savebutton_Action() {
  TheRoom* r = room();
  if (!r || !r->currentUser) return;
  const int64_t row = ListBox1()->SelectedRowIndex();
  if (row < 0) return;
  const auto& user = *r->currentUser;
  // Face and colour are narrowed to signed bytes, so 255 becomes -1. The decoration comes from the
  // preferences, not from the user object.
  saveToMacro(row, user.toPropIds(), int8_t(user.face), int8_t(user.facecolor), Pref::currentDecorationID);
}

void macros::saveToMacro(int64_t slot, const std::vector<int64_t>& props, int8_t face, int8_t colour,
                         int64_t decoration) {
  auto stream = PropM::PropBagMacroStream;
  // Without an open bag nothing is stored and the list stays as it is.
  if (!stream || !PropM::BagIsOpen()) return;
  PropM::SaveToMacro(*stream, slot, props, face, colour, decoration);
  if (slot >= 0 && slot < ListBox1()->RowCount()) {
    // The cell text stays empty as before; setting it and refreshing makes the list draw the row
    // again from the newly saved slot.
    ListBox1()->SetCellValueAt(slot, 0, "");
    ListBox1()->Refresh();
  }
}

void macros::wear() {
  // Uses the list's selection, not rowval, so it also works after moving by keyboard or after a
  // drag has changed the selection.
  const int64_t row = ListBox1()->SelectedRowIndex();
  if (row < 0) return;
  if (TheRoom* r = room()) r->MacroSet(row);
}

void macros::Event_Open() {
  MenuState::SetChecked("WindowAvatarMacros", true);
  // shared_from_this needs a shared owner, which Instance provides by creating the window with
  // make_shared before Show.
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::macrowinXY);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  Theme::AttachScrollSkin(ListBox1().get(), true, false);
  fw::Window::Event_Open();
}

void macros::Event_Close() {
  MenuState::SetChecked("WindowAvatarMacros", false);
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  // Written under the same preference that Event_Open reads, and before the base class handles the
  // close.
  Pref::savewindowposition(*placed, Pref::macrowinXY);
  fw::Window::Event_Close();
}

bool macros::Event_KeyDown(const std::string& key) {
  // Keys that reach the window itself go to the main window's KeyDown, unlike those of the list,
  // which pass through ListBox1_KeyDown.
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  return m && m->KeyDown(key, true);
}
