// The layout helper's list of the room's spots: its painting with a trash can and a
// pencil on each row, icon clicks, the hover cursor and keys, the selection handed to the
// room, and the edit and delete of a spot named by its id.
#include <any>

#include "mainwindow/menus/MenuState.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Screen.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "windows/author/author.h"
#include "windows/layouthelper/LayoutHelper.h"

namespace {
// The list keeps a spot's id as the row's tag, and the pointer form of any_cast gives null for a
// tag of another type instead of throwing, so such a row reads as -1.
int64_t rowSpotId(const fw::ListBox& list, int64_t row) {
  const auto tag = list.RowTagAt(row);
  const auto* id = std::any_cast<int64_t>(&tag);
  return id ? *id : -1;
}
// A row at or past the end counts as unselected, and the count is tested first so that Selected is
// not asked about a row the list does not have.
bool rowSelected(const fw::ListBox& list, int64_t row) { return row < list.RowCount() && list.Selected(row); }
// The authoring window shows that very spot of the room.
bool authorShows(const TheRoom& room, int64_t index) {
  // The room is compared by pointer and the spot by its position, so the index passed in must be
  // current: one taken before spots were added or removed can name a different spot.
  auto a = author::IfOpen();
  return a && index >= 0 && RoomViewState::Shared().spotInfoOpen && a->parentroom.get() == &room && a->doorindex == index;
}
}  // namespace

// Kind 0 draws the trash can and any other kind the pencil. Every stroke is an offset from the
// cell's centre, which is cut to a whole pixel: a cell 22 or 23 wide has its centre at 11.
void LayoutHelper::DrawRowIcon(fw::Graphics& g, int64_t kind, uint32_t colour) {
  g.SetForeColor(fw::Color::FromInteger(colour));
  g.SetPenSize(1);
  const double cx = double(int64_t(g.Width()) / 2), cy = double(int64_t(g.Height()) / 2);
  auto line = [&](double x1, double y1, double x2, double y2) { g.DrawLine(cx + x1, cy + y1, cx + x2, cy + y2); };
  if (kind == 0) {
    line(-5, -4, 5, -4);
    line(-2, -6, 2, -6);
    line(-2, -6, -2, -4);
    line(2, -6, 2, -4);
    g.DrawRect(cx - 4, cy - 3, 9, 10);
    line(-2, -1, -2, 4);
    line(0, -1, 0, 4);
    line(2, -1, 2, 4);
  } else {
    // Two parallel strokes make the shaft, the next two its end cap and the band below it, and the
    // last two meet at (-5, 6) as the tip.
    line(-4, 3, 3, -4);
    line(-2, 5, 5, -2);
    line(3, -4, 5, -2);
    line(1, -2, 3, 0);
    line(-4, 3, -5, 6);
    line(-2, 5, -5, 6);
  }
}

bool LayoutHelper::lstDoors_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t) {
  g.SetForeColor(Theme::GetColor(rowSelected(*lstDoors(), row) ? "accent" : "bg_panel"));
  g.FillRect(0, 0, g.Width(), g.Height());
  return true;
}

// In columns 0 and 1 the column number doubles as the icon kind of DrawRowIcon. The later columns
// only get their text colour here, and false leaves the text itself undrawn by this handler.
bool LayoutHelper::lstDoors_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column) {
  auto list = lstDoors();
  const bool selected = rowSelected(*list, row);
  if (column > 1) {
    g.SetForeColor(Theme::GetColor(selected ? "bg_window" : "text_primary"));
    return false;
  }
  if (row < list->RowCount())
    DrawRowIcon(g, column, uint32_t(Theme::GetColor(selected ? "bg_window" : "text_secondary").ToInteger()));
  return true;
}

bool LayoutHelper::lstDoors_CellClick(int64_t row, int64_t column) {
  auto list = lstDoors();
  if (column < 0 || column > 1 || row < 0 || row >= list->RowCount()) return false;
  const int64_t id = rowSpotId(*list, row);
  if (column == 0) DeleteDoor(id);
  else EditDoor(id);
  return true;
}

bool LayoutHelper::lstDoors_KeyDown(const std::string& key) {
  const int code = key.empty() ? 0 : int(static_cast<unsigned char>(key[0]));
  // Backspace (8) and Delete (127) are both taken, even with no row selected; then nothing is
  // deleted.
  if (code != 127 && code != 8) return false;
  auto list = lstDoors();
  const int64_t row = list->SelectedRowIndex();
  if (row >= 0) DeleteDoor(rowSpotId(*list, row));
  return true;
}

void LayoutHelper::lstDoors_MouseMove(int64_t x, int64_t y) {
  auto list = lstDoors();
  const int64_t row = list->RowFromXY(x, y), column = list->ColumnFromXY(x, y);
  if (row >= 0 && column >= 0 && column <= 1) {
    const auto finger = fw::MouseCursor::FingerPointer();
    // The cursor is set only when it differs, since this runs on each mouse move over the list.
    if (list->Cursor() != finger) list->SetMouseCursor(finger);
  } else if (list->Cursor()) {
    list->SetMouseCursor(nullptr);
  }
}

void LayoutHelper::lstDoors_MouseExit() {
  if (auto list = lstDoors(); list->Cursor()) list->SetMouseCursor(nullptr);
}

void LayoutHelper::lstDoors_Change() {
  // A selection change made while this flag is up must not move the room's authoring selection.
  if (mSyncingDoors) return;
  auto room = RoomNow();
  auto list = lstDoors();
  const int64_t row = list->SelectedRowIndex();
  if (!room || row < 0) return;
  if (!RoomViewState::Shared().authoring) {
    fw::Beep();
    return;
  }
  const int64_t index = DoorIndexOf(room.get(), rowSpotId(*list, row));
  // A spot that has left the room since its row was filled gives -1: the selection then stays as
  // it was, but the refresh below still runs.
  if (index >= 0) MenuState::SetAuthoringSpot(index);
  mLastBox.clear();
  room->LayoutRepaintAll();
  UpdateInfo();
}

int64_t LayoutHelper::AuthoringIndexOf(const TheRoom* room, int64_t spotId) const {
  // DoorIndexOf gives -1 for a null room, so a caller holding an index of 0 or more may use the
  // room without testing it.
  const int64_t index = DoorIndexOf(room, spotId);
  if (index >= 0 && RoomViewState::Shared().authoring) return index;
  fw::Beep();
  return -1;
}

void LayoutHelper::EditDoor(int64_t spotId) {
  auto room = RoomNow();
  const int64_t index = AuthoringIndexOf(room.get(), spotId);
  if (index < 0) return;
  // The spot becomes the selected one even when the code below goes on to open no window for it.
  MenuState::SetAuthoringSpot(index);
  mLastBox.clear();
  room->LayoutRepaintAll();
  UpdateInfo();
  const auto& view = RoomViewState::Shared();
  if (view.spotInfoOpen || view.roomInfoOpen) {
    // The open authoring window is not switched to another spot under the operator.
    if (auto a = author::IfOpen()) a->Show();
    // The beep tells the operator that the open window shows something else: the room's own info,
    // another spot or another room.
    if (!authorShows(*room, index)) fw::Beep();
    return;
  }
  room->opendoorinfo(index, false, false);
}

void LayoutHelper::DeleteDoor(int64_t spotId) {
  auto room = RoomNow();
  const int64_t index = AuthoringIndexOf(room.get(), spotId);
  if (index < 0) return;
  auto spot = room->door[size_t(index)];
  bool deleted;
  {
    // The inner scope ends the wait as soon as Delete returns, so the poll is held off for the
    // question and no longer.
    Wait wait(*this);
    deleted = spot->Delete();
  }
  if (!deleted) return;
  // The question ran the loop: the spot is looked for again by its id.
  const int64_t now = DoorIndexOf(room.get(), spotId);
  // With the spot gone from the list, the index it had before the question is used: a spot at 3
  // that is no longer found still closes an authoring window whose doorindex is 3. If it is still
  // listed but has moved to 2, then 2 is compared.
  if (authorShows(*room, now >= 0 ? now : index))
    if (auto a = author::IfOpen()) a->Close();
}

void LayoutHelper::btnDoorDelete_Action() {
  // The button deletes the spot selected in the room, whereas the Delete key in the list goes by
  // the list's selected row.
  auto spot = SelectedSpot(RoomNow().get());
  if (!spot) {
    fw::Beep();
    return;
  }
  DeleteDoor(spot->id);
}
