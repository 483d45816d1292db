// The classic users window's user list: rank faces and marks, name colours and badges,
// the talk and go-to buttons of the row under the pointer, the rank sort, the user menu
// and going to a user's room.
#include <any>
#include <cmath>

#include "core/Globals.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/ListMeasure.h"
#include "platform/gui/Mouse.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/controls/SuperListBox.h"
#include "ui/controls/ToolTip2.h"
#include "windows/users/Users.h"
#include "windows/users/UsersLists.h"
#include "windows/users/UsersPanel.h"

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);


// The vertical place that centres a picture of height h in a cell, never above row 1.
int64_t centred(const fw::Graphics& g, int64_t h) { return std::max<int64_t>(1, int64_t(g.Height() - double(h)) / 2); }

void drawAt(fw::Graphics& g, const std::shared_ptr<fw::Picture>& p, int64_t x, int64_t y) {
  // A picture that isn't loaded is skipped, so callers can pass a null pointer.
  if (p) g.DrawPicture(*p, double(x), double(y));
}

// A null text means the pointer is off the buttons. The tip is then cleared only if the cursor
// wasn't the arrow yet, which spares needless updates on each move.
void setPointer(SuperListBox& list, const std::shared_ptr<ToolTip2>& tip, const std::string* text) {
  if (text) {
    if (tip && tip->Text() != *text) tip->SetText(*text);
    if (list.Cursor() != fw::MouseCursor::FingerPointer()) list.SetMouseCursor(fw::MouseCursor::FingerPointer());
  } else if (list.Cursor() != fw::MouseCursor::StandardArrow()) {
    list.SetMouseCursor(fw::MouseCursor::StandardArrow());
    if (tip) tip->SetText("");
  }
}
}  // namespace

// Adds up the widths left of the column; for column 2 this is the right edge of the names, where
// both buttons are anchored.
int64_t Users::ColumnLeftOf(SuperListBox& list, int64_t column) const {
  int64_t x = 0;
  for (int64_t c = 0; c < column; ++c) x += list.ColumnWidth(c);
  return x;
}

// With R = 200 this zone covers x from 164 to 180 and InUserGoZone covers 181 to 196, so they
// touch but never overlap. The offsets 37 and 20 are also used to draw the buttons and have to
// change together.
bool Users::InTalkZone(int64_t x) const {
  const int64_t R = ColumnLeftOf(*userlist(), 2);
  return R - 37 < x && x < R - 19;
}

bool Users::InUserGoZone(int64_t x) const {
  const int64_t R = ColumnLeftOf(*userlist(), 2);
  return R - 20 < x && x < R - 3;
}

bool Users::userlist_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column) {
  auto list = userlist();
  g.SetForeColor(Theme::GetColor(list->Selected(row) ? "accent" : "bg_panel"));
  g.FillRect(0, 0, g.Width(), g.Height());
  if (column != 0 || row >= list->RowCount()) return true;
  const int64_t flags = Users::TagOf(*list, row, 0);
  const int64_t y0 = centred(g, 17);
  // The highest mark wins: bit 4096 before 2, and 2 before 1. Flags of 3 therefore show godface.
  drawAt(g, flags & 4096 ? propgagface : flags & 2 ? godface : flags & 1 ? wizface : memberface, 1, y0);
  if (pingag) {
    const double w = double(pingag->Width());
    // One picture holds two marks, stacked: its top 11 pixel rows for bit 256 and the 5 below for
    // bit 128. Each is drawn at its own height, so either can appear without the other.
    if (flags & 256) g.DrawPicture(*pingag, 1, double(y0), w, 11, 0, 0, w, 11);
    if (flags & 128) g.DrawPicture(*pingag, 1, double(y0 + 11), w, 5, 0, 11, w, 5);
  }
  return true;
}

bool Users::userlist_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column, int64_t x, int64_t) {
  auto list = userlist();
  fw::Color colour = Theme::GetColor(list->Selected(row) ? "bg_window" : "text_primary");
  TheRoom* room = UsersPanel::CurrentRoom();
  if (column == 1 && row < list->RowCount()) {
    const int64_t id = Users::TagOf(*list, row, 1);
    // A hidden user's colour goes before the whisper colours, and both replace the selection's
    // text colour. Two or more whisper targets give the group colour.
    if (Users::TagOf(*list, row, 0) & 512)
      colour = Theme::GetColor("text_secondary");
    else if (room && room->IsWhisperTarget(id))
      colour = room->whisperIds.size() >= 2 ? fw::Color::RGB(0x7B, 0x68, 0xEE) : fw::Color::RGB(0x00, 0x66, 0xCC);
    const std::string badges = room ? room->UserBadgesFor(id) : std::string();
    if (!badges.empty()) {
      // Measured in the font the list draws the name in, so the badges follow it at any size.
      const int64_t width = int64_t(std::ceil(fw::ListCellTextWidth(*list, g, list->CellValueAt(row, 1))));
      // A name 57.3 wide is rounded up to 58, which puts the badges at x + 60, clear of the last
      // letter.
      UsersPanel::DrawPunishBadges(g, badges, x + width + 2);
    }
  }
  if (column == 1 && row == list->lastOverRow && row >= 0 && row < list->RowCount()) {
    const int64_t W1 = list->ColumnWidth(1);
    // Only a lit button uses its pressed offset; the dim picture stays still. A missing picture
    // counts as height 0 and drawAt then skips it.
    if (talkLit)
      drawAt(g, talkPic, W1 - 37 + mDownTalk, centred(g, talkPic ? talkPic->Height() : 0) + mDownTalk);
    else
      drawAt(g, talkPicDim, W1 - 37, centred(g, talkPicDim ? talkPicDim->Height() : 0));
    if (gotoLit)
      drawAt(g, gotoPic, W1 - 20 + mDownGo, centred(g, gotoPic ? gotoPic->Height() : 0) + mDownGo);
    else
      drawAt(g, gotoPicDim, W1 - 20, centred(g, gotoPicDim ? gotoPicDim->Height() : 0));
  }
  g.SetForeColor(colour);
  return false;
}

// Only the rank column is compared here, by the key of the flags' low 16 bits, with the higher key
// first. Other columns return false with result untouched.
bool Users::userlist_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result) {
  if (column != 0) return false;
  auto list = userlist();
  const int64_t a = UsersLists::RankKey(int16_t(Users::TagOf(*list, row1, 0))),
                b = UsersLists::RankKey(int16_t(Users::TagOf(*list, row2, 0)));
  // Equal ranks compare equal, so that the stable sort keeps their order.
  result = a > b ? -1 : a < b ? 1 : 0;
  return true;
}

void Users::userlist_MouseMove(int64_t x, int64_t) {
  auto list = userlist();
  const bool talk = InTalkZone(x), go = InUserGoZone(x);
  if (talk != talkLit || go != gotoLit) {
    talkLit = talk;
    gotoLit = go;
    list->Refresh(false);
  }
  if (!talkLit && !gotoLit) {
    setPointer(*list, Tip, nullptr);
    return;
  }
  std::string text = "Go To";
  // The zones don't overlap, so with the go-to button unlit the pointer is on the talk button. In
  // group whispering its tip depends on whether the user under the pointer is already a target.
  if (!gotoLit) {
    TheRoom* room = UsersPanel::CurrentRoom();
    const int64_t row = list->lastOverRow;
    if (room && room->multiWhisperOn && room->HasWhisperTargets())
      text = row >= 0 && row < list->RowCount() && room->IsWhisperTarget(Users::TagOf(*list, row, 1))
                 ? Strings::removefromgrouppmtip()
                 : Strings::addtogrouppm();
    else
      text = "Whisper";
  }
  setPointer(*list, Tip, &text);
}

bool Users::userlist_MouseDown(int64_t x, int64_t y) {
  if (fw::Mouse::IsContextualClick()) return false;
  auto list = userlist();
  const int64_t row = list->RowFromXY(x, y);
  if (row < 0) return false;
  // down points at the pressed state of the button that was hit, so one path serves both buttons.
  // A null pointer means the press missed them.
  int8_t* down = InTalkZone(x) ? &mDownTalk : InUserGoZone(x) ? &mDownGo : nullptr;
  if (!down) return false;
  // gotoUser reads the selection, while the talk button uses the row kept in mOverIndex, so both
  // are set at the press.
  list->SetSelectedRowIndex(row);
  *down = 1;
  mOverIndex = uint32_t(row);
  list->Refresh(false);
  return true;
}

void Users::userlist_MouseUp(int64_t x, int64_t y) {
  auto list = userlist();
  if (list->RowFromXY(x, y) >= 0) {
    // An action needs the release in the zone of the button that was pressed; sliding off first
    // cancels it. The flags are cleared below in either case.
    if (InTalkZone(x) && mDownTalk == 1) {
      TheRoom* room = UsersPanel::CurrentRoom();
      const int64_t row = int64_t(mOverIndex);
      // The row was noted at the press, and the list may have become shorter since.
      if (room && row < list->RowCount()) {
        room->AddWhisperUser(Users::TagOf(*list, row, 1), list->CellValueAt(row, 1));
        if (auto m = Globals::MainClosed ? nullptr : MainIfOpen()) m->UpdateEnvironment();
      }
    } else if (InUserGoZone(x) && mDownGo == 1) {
      gotoUser();
    }
  }
  mDownTalk = 0;
  mDownGo = 0;
  list->Refresh(false);
}

bool Users::userlist_CellClick(int64_t row, int64_t column) {
  auto list = userlist();
  const bool context = fw::Mouse::IsContextualClick();
  Globals::DebugLogCat(7, "[USERMENU] enter row=" + std::to_string(row) + " col=" + std::to_string(column) +
                              " ctx=" + (context ? "True" : "False") +
                              " selcount=" + std::to_string(list->SelectedRowCount()), kGreen);
  if (!context) return false;
  list->EraseSelections();
  list->SelectRow(row);
  // The shared pointer keeps the room alive while its menu is open.
  auto room = UsersPanel::CurrentRoomShared();
  if (!room) {
    Globals::DebugLogCat(7, "[USERMENU] abort: currentroom is nil", kGreen);
    return false;
  }
  room->MENUopenuser(Users::TagOf(*list, row, 1), list->CellValueAt(row, 1));
  Globals::DebugLogCat(7, "[USERMENU] returned", kGreen);
  return false;
}

void Users::gotoUser() {
  auto list = userlist();
  const int64_t row = list->SelectedRowIndex();
  TheRoom* room = UsersPanel::CurrentRoom();
  if (row < 0 || !room) return;
  // A user in a hidden room still has that room's number in tag 2, so the shown text is what stops
  // the jump. Operators may go there anyway.
  if (list->CellValueAt(row, 2) == HiddenName() && !IsOperator()) {
    room->logmsg(Strings::sorryroomhidden(), fw::Color::RGB(0, 0, 0xFF));
    return;
  }
  // In this list tag 2 is the id of the user's room; tag 1 would be the user.
  room->gotoroom(Users::TagOf(*list, row, 2), false);
}
