// The classic users window's room list: state icons, the go-to button, the sorts, the
// operator menu and reordering rooms by drag.
#include <algorithm>
#include <any>

#include "core/Globals.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/controls/SuperListBox.h"
#include "ui/controls/ToolTip2.h"
#include "windows/users/Users.h"
#include "windows/users/UsersLists.h"
#include "windows/users/UsersPanel.h"

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);
constexpr fw::Color kBlue = fw::Color::RGB(0x00, 0x00, 0xFF);

const char* yes(bool b) { return b ? "True" : "False"; }
}  // namespace

// Only x is tested, against the right edge of the name column. With widths 20 and 160, R is 180
// and x from 161 to 176 counts as inside. The zone has to follow the place where
// roomlistbox_CellTextPaint draws the button.
bool Users::InRoomGoZone(int64_t x) const {
  auto list = roomlistbox();
  const int64_t R = list->ColumnWidth(0) + list->ColumnWidth(1);
  return R - 20 < x && x < R - 3;
}

bool Users::roomlistbox_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column) {
  auto list = roomlistbox();
  g.SetForeColor(Theme::GetColor(list->Selected(row) ? "accent" : "bg_panel"));
  g.FillRect(0, 0, g.Width(), g.Height());
  // The background is filled for rows past the last one too; this test then keeps the tag from
  // being read for a row that doesn't exist.
  if (column != 0 || row >= list->RowCount()) return true;
  const int64_t flags = Users::TagOf(*list, row, 0);
  const bool hidden = flags & 32;
  // Bit 8 wins over bit 2, and bit 32 picks the ghost form of the icon. Flags of 42 (32 + 8 + 2)
  // give lockedGhost.
  const auto& icon = flags & 8 ? (hidden ? lockedGhost : lockedIcon)
                     : flags & 2 ? (hidden ? lockableGhost : lockableIcon)
                                 : (hidden ? openGhost : openIcon);
  if (icon) g.DrawPicture(*icon, 1, 1);
  return true;
}

bool Users::roomlistbox_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column) {
  auto list = roomlistbox();
  fw::Color colour = Theme::GetColor(list->Selected(row) ? "bg_window" : "text_primary");
  // A hidden room keeps the secondary colour even while its row is selected, because this line
  // overrides the choice above.
  if (column == 1 && row < list->RowCount() && (Users::TagOf(*list, row, 0) & 32)) colour = Theme::GetColor("text_secondary");
  if (column == 1 && row == list->lastOverRow && row >= 0 && row < list->RowCount()) {
    const auto& pic = goto2Lit ? goto2Pic : goto2PicDim;
    if (pic) {
      // mDownGo is 1 while the button is pressed, which moves the picture one pixel right and
      // down. Off the zone the dim picture stays in place.
      const int64_t shift = goto2Lit ? mDownGo : 0;
      // A picture of height 16 in a cell of height 22 starts at 3; one taller than the cell starts
      // at 1.
      const int64_t top = std::max<int64_t>(1, int64_t(g.Height() - double(pic->Height())) / 2);
      g.DrawPicture(*pic, double(list->ColumnWidth(1) - 20 + shift), double(top + shift));
    }
  }
  g.SetForeColor(colour);
  return false;
}

// Columns 0 and 2 compare by tag, since as text "10" would come before "9". For the name column
// false is returned and result is left untouched.
bool Users::roomlistbox_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result) {
  auto list = roomlistbox();
  int64_t a = 0, b = 0;
  if (column == 0) {
    a = UsersLists::RoomKey(Users::TagOf(*list, row1, 0));
    b = UsersLists::RoomKey(Users::TagOf(*list, row2, 0));
  } else if (column == 2) {
    a = Users::TagOf(*list, row1, 2);
    b = Users::TagOf(*list, row2, 2);
  } else {
    return false;
  }
  // The higher key first; equal keys compare equal, so that the stable sort keeps their order.
  result = a > b ? -1 : a < b ? 1 : 0;
  return true;
}

void Users::roomlistbox_MouseMove(int64_t x) {
  auto list = roomlistbox();
  const bool in = InRoomGoZone(x);
  // The list is redrawn only when the pointer enters or leaves the zone, not on each move.
  if (in != goto2Lit) {
    goto2Lit = in;
    list->Refresh(false);
  }
  if (goto2Lit) {
    if (Tip2 && Tip2->Text() != "Go To") Tip2->SetText("Go To");
    // The cursor also records whether the tip is in use: the branch below clears the text only
    // when the cursor changes back to the arrow.
    if (list->Cursor() != fw::MouseCursor::FingerPointer()) list->SetMouseCursor(fw::MouseCursor::FingerPointer());
  } else if (list->Cursor() != fw::MouseCursor::StandardArrow()) {
    list->SetMouseCursor(fw::MouseCursor::StandardArrow());
    if (Tip2) Tip2->SetText("");
  }
}

bool Users::roomlistbox_MouseDown(int64_t x, int64_t y) {
  if (fw::Mouse::IsContextualClick()) return false;
  auto list = roomlistbox();
  const int64_t row = list->RowFromXY(x, y);
  if (row < 0 || !InRoomGoZone(x)) return false;
  // The pressed row becomes the only selected one, because gotoRoom takes its room from the
  // selection when the button is released.
  list->EraseSelections();
  list->SelectRow(row);
  mDownGo = 1;
  mOverIndex = uint32_t(row);
  list->Refresh(false);
  return true;
}

void Users::roomlistbox_MouseUp() {
  // mDownGo is 1 only after a press in a go-to zone, so other releases just redraw the list.
  if (mDownGo == 1) gotoRoom();
  mDownGo = 0;
  roomlistbox()->Refresh(false);
}

// Reads the selected row's id from tag 1. Without a selected row or a current room nothing
// happens.
void Users::gotoRoom() {
  auto list = roomlistbox();
  const int64_t row = list->SelectedRowIndex();
  TheRoom* room = UsersPanel::CurrentRoom();
  if (row < 0 || !room) return;
  room->gotoroom(Users::TagOf(*list, row, 1), false);
}

// Anything but a contextual click by an operator returns false before the menu is built.
bool Users::roomlistbox_CellClick(int64_t row, int64_t column) {
  auto list = roomlistbox();
  const bool context = fw::Mouse::IsContextualClick(), op = IsOperator();
  Globals::DebugLogCat(7, "[ROOMMENU] enter row=" + std::to_string(row) + " col=" + std::to_string(column) +
                              " ctx=" + yes(context) + " oper=" + yes(op) +
                              " selcount=" + std::to_string(list->SelectedRowCount()), kGreen);
  if (!context || !op) return false;
  // A click inside the selection keeps all its rows, so one command can act on several rooms. A
  // click outside it selects the clicked row alone.
  if (!list->RowSelected(row)) {
    list->EraseSelections();
    list->SelectRow(row);
  }
  // Id and name are taken before the menu opens, so the copy entry gives the values the user
  // clicked on even if the list is refilled meanwhile.
  const std::string id = std::to_string(Users::TagOf(*list, row, 1)), name = list->CellValueAt(row, 1);
  auto menu = fw::MenuItem::Create("RoomMenu");
  for (const std::string& text : {Strings::roomid() + ": " + id, std::string("-"), std::string("`duplicate"),
                                  std::string("-"), std::string("`delete")}) {
    auto item = fw::PopUpItem::Create(text, text);
    item->SetTag(text);
    menu->Append(item);
  }
  Globals::DebugLogCat(7, "[ROOMMENU] popup items=" + std::to_string(menu->Count()) + " roomid=" + id, kGreen);
  auto chosen = menu->PopUp();
  Globals::DebugLogCat(7, "[ROOMMENU] popup closed, picked=" + (chosen ? chosen->Caption() : std::string("(nothing)")),
                       kGreen);
  if (!chosen) return true;
  const std::string picked = chosen->Caption();
  // The choice is recognised by its caption, and whatever isn't one of the two commands counts as
  // the id entry. A command renamed in the list above has to be renamed here and in the loop
  // below.
  if (picked != "`duplicate" && picked != "`delete") {
    fw::Clipboard::SetText(id);
    if (TheRoom* room = UsersPanel::CurrentRoom())
      room->logmsg(fw::String::ReplaceAll(fw::String::ReplaceAll(Strings::roomid_copied(), "%1", id), "%2", name),
                   fw::Color::RGB(0x2E, 0x7D, 0x32));
    return true;
  }
  if (list->RowCount() == 0) return true;
  // The menu waited: the rows and the selection are read again, row by row. This menu asks no
  // question before deleting; the users-and-rooms window's does.
  for (int64_t i = 0; i < list->RowCount(); ++i) {
    // The current room is asked for on each pass, so nothing more is sent once there is none.
    TheRoom* room = UsersPanel::CurrentRoom();
    if (!room || !list->RowSelected(i)) continue;
    const int64_t roomId = Users::TagOf(*list, i, 1);
    if (picked == "`duplicate") {
      // The `duplicate text carries no room id, so the gotoroom call before it is what picks the
      // room. `delete names its room itself and needs no move.
      room->gotoroom(roomId, true);
      room->sendXtlk("`duplicate", room->currentUserId);
    } else {
      room->sendXtlk("`delete " + std::to_string(roomId), room->currentUserId);
    }
  }
  if (TheRoom* room = UsersPanel::CurrentRoom()) {
    room->sendRoomListRequest();
    room->sendUserListRequest();
  }
  // The button stays off until listrooms or listusers has filled a list from a new message.
  refreshButton()->SetEnabled(false);
  return true;
}

// ------------------------------------------------------------------ reordering by drag

void Users::setDraggableRooms() {
  auto list = roomlistbox();
  // MainClosed is tested first, so the main window isn't asked for once it has closed. Without it
  // the user counts as not authoring.
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  const bool authoring = m && m->isAuthoring();
  list->SetSelectionType(authoring ? fw::ListBox::Selection::Multiple : fw::ListBox::Selection::Single);
  list->SetAllowDragReorder(authoring);
  // Several rows may still be selected from an authoring session; the list's own selected index is
  // set again so that a single row remains.
  if (!authoring && list->SelectedRowCount() > 1) list->SetSelectedRowIndex(list->SelectedRowIndex());
}

void Users::roomlistbox_DragRow() {
  auto list = roomlistbox();
  // Slot 0 is a filler and the row numbers start at 1, where roomlistbox_DragReorderRows begins
  // reading. Rows 2 and 5 selected give {0, 2, 5}.
  rowdrags.assign(1, 0);
  for (int64_t i = 0; i < list->RowCount(); ++i)
    if (list->RowSelected(i)) rowdrags.push_back(i);
  if (list->AllowDragReorder()) StartRoomDragScroll();
}

// Refused drops return true. False is returned once the move is queued or fresh lists are
// requested.
bool Users::roomlistbox_DragReorderRows(int64_t P) {
  // The timer stops before any of the returns below, so a refused drop ends the scrolling too.
  if (mRoomDragScroll) mRoomDragScroll->SetRunMode(fw::Timer::Mode::Off);
  // After a sort the row positions no longer follow the server's order, so a drop place couldn't
  // be turned into a move. A filter has a similar effect, as it leaves rooms out between the shown
  // rows.
  if (roomlistsorted) {
    fw::MessageBox("Cannot reorder list after it has been sorted, please close the window and try again.");
    return true;
  }
  if (!filter()->Text().empty()) {
    fw::MessageBox("Cannot reorder list while filtering it, please clear the filter text first.");
    return true;
  }
  auto list = roomlistbox();
  std::vector<int64_t> moving;
  std::vector<bool> dragged(size_t(list->RowCount()), false);
  for (size_t k = 1; k < rowdrags.size(); ++k)
    if (rowdrags[k] >= 0 && rowdrags[k] < list->RowCount()) {
      dragged[size_t(rowdrags[k])] = true;
      moving.push_back(Users::TagOf(*list, rowdrags[k], 1));
    }
  // The rows are forgotten here, so a later drop can't move them again.
  rowdrags.assign(1, 0);
  auto room = UsersPanel::CurrentRoomShared();
  if (moving.empty() || !room) return true;  // nothing was collected: nothing moves
  // One queue runs at a time, and a drop during another is turned down with a message.
  if (UsersPanel::QueueBusy()) {
    room->logmsg(Strings::roomsQueueBusy(), kBlue);
    return true;
  }
  // The order the list shows after the drop; the room after the block is the target.
  std::vector<int64_t> staying;
  for (int64_t i = 0; i < list->RowCount(); ++i)
    if (!dragged[size_t(i)]) staying.push_back(Users::TagOf(*list, i, 1));
  // P counts places among the rows that stay. With rooms 10, 20, 30, 40 and 20 dragged to P = 2,
  // staying is {10, 30, 40} and the target is 40, so 20 lands between 30 and 40. P = 3 gives -1:
  // no room follows the block. Values outside the range are clamped to the ends.
  const size_t at = size_t(std::clamp<int64_t>(P, 0, int64_t(staying.size())));
  const int64_t target = at < staying.size() ? staying[at] : -1;
  // The server's order holds the rooms the list leaves out too.
  std::vector<int64_t> order;
  if (lastRoomListData)
    UsersLists::ForEach(*lastRoomListData, [&](const UsersLists::Record& rec) { order.push_back(rec.id); });
  else
    for (int64_t i = 0; i < list->RowCount(); ++i) order.push_back(Users::TagOf(*list, i, 1));
  std::vector<int64_t> ids;
  std::vector<std::string> lines, names;
  // ids and lines are filled in step: lines[k] is the text for ids[k]. When no plan results, both
  // lists are requested again instead.
  if (UsersPanel::PlanBlockMove(order, moving, target, ids, lines)) {
    for (size_t k = 0; k < ids.size(); ++k) {
      Globals::DebugLogCat(7, "[ROOMSORT] " + std::to_string(k + 1) + "/" + std::to_string(ids.size()) +
                                  " destino=" + std::to_string(P) + " roomid=" + std::to_string(ids[k]) + " -> " +
                                  lines[k], kGreen);
      // The id in digits serves as the name when the room has no row in the list.
      std::string name = std::to_string(ids[k]);
      for (int64_t i = 0; i < list->RowCount(); ++i)
        if (Users::TagOf(*list, i, 1) == ids[k]) name = list->CellValueAt(i, 1);
      names.push_back(name);
    }
    UsersPanel::RunQueue(room, ids, lines, names, true, Strings::roomsMoving());
  } else {
    room->sendRoomListRequest();
    room->sendUserListRequest();
  }
  refreshButton()->SetEnabled(false);
  return false;
}

void Users::StartRoomDragScroll() {
  if (!mRoomDragScroll) {
    mRoomDragScroll = std::make_unique<fw::Timer>();
    mRoomDragScroll->Action = [this](fw::Timer&) { RoomDragScrollTick(); };
  }
  // Zero forgets the last step of an earlier drag, so this one doesn't wait for its interval.
  mRoomDragScrollUs = 0;
  mRoomDragScroll->SetRunMode(fw::Timer::Mode::Off);
  mRoomDragScroll->SetPeriod(30);
  mRoomDragScroll->SetRunMode(fw::Timer::Mode::Multiple);
}

// The timer switches itself off when the button is up, which also covers a drag that ends without
// a drop on the list. MouseHeld, when set, replaces the real mouse state.
void Users::RoomDragScrollTick() {
  const bool held = UsersPanel::MouseHeld ? UsersPanel::MouseHeld() : fw::Mouse::Down();
  if (held)
    RoomDragScrollStep();
  else if (mRoomDragScroll)
    mRoomDragScroll->SetRunMode(fw::Timer::Mode::Off);
}

// Rows to scroll for a pointer at x, y. With H = 300 and R = 20: above 0 gives -3, 0 to 43 gives
// -1, 281 to 300 gives 1, beyond 300 gives 3, and the middle 0. More than 40 to the side or 80
// above or below stops the scrolling. A row height under 8 is taken as 18. The test for y < 0 has
// to precede the wider one after it.
int64_t Users::DragScrollDelta(int64_t x, int64_t y, int64_t W, int64_t H, int64_t R) {
  if (x < -40 || x > W + 40 || y < -80 || y > H + 80) return 0;
  if (R < 8) R = 18;
  if (y < 0) return -3;
  if (y < 2 * R + 4) return -1;
  if (y > H) return 3;
  if (y > H - R) return 1;
  return 0;
}

void Users::RoomDragScrollStep() {
  const double now = UsersPanel::Now();
  // Steps are at least 60'000 units of Now apart, however often the timer ticks.
  if (now < mRoomDragScrollUs + 60'000) return;
  auto list = roomlistbox();
  int64_t x = 0, y = 0;
  if (!list->PointerPosition(x, y)) return;
  const int64_t D = DragScrollDelta(x, y, list->Width(), list->Height(), list->DefaultRowHeight());
  if (D == 0) return;
  int64_t next = list->ScrollPosition() + D;
  // The upper limit is applied first: in an empty list it gives -1, which the next line lifts to
  // 0.
  if (next > list->RowCount() - 1) next = list->RowCount() - 1;
  if (next < 0) next = 0;
  if (next == list->ScrollPosition()) return;
  mRoomDragScrollUs = now;
  list->SetScrollPosition(next);
}
