// The users-and-rooms window's two lists: filling them from the server's list messages,
// painting their cells, sorting, clicks, hover, and the operator's room commands.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PopUpItem.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/controls/ToolTip2.h"
#include "windows/users/UsersLists.h"
#include "windows/users/UsersPanel.h"
#include "windows/users/UsersRooms.h"

namespace {
constexpr fw::Color kBlue = fw::Color::RGB(0, 0, 0xFF);
constexpr fw::Color kGreen = fw::Color::RGB(0, 0xFF, 0);

// The hover handlers call this for every cell report, so the cursor is set only when it differs
// from the present one.
void setCursor(ThemedList& list, bool finger) {
  auto want = finger ? fw::MouseCursor::FingerPointer() : fw::MouseCursor::StandardArrow();
  if (list.Cursor() != want) list.SetMouseCursor(want);
}
void setTip(const std::shared_ptr<ToolTip2>& tip, const std::string& text) {
  if (tip && tip->Text() != text) tip->SetText(text);
}
}  // namespace

// ListUsers writes this text into the room cell and GoToUser compares against it, so both must go
// on using this one function.
std::string UsersRooms::HiddenRoomText() const { return "(" + Strings::hidden() + ")"; }

// An id that the last room list did not hold is shown as its digits: 42 gives "42".
std::string UsersRooms::RoomName(int64_t id) const {
  auto it = mRoomNames.find(id);
  return it != mRoomNames.end() ? it->second : std::to_string(id);
}

// Rebuilds the room rows from a message. A nil block or no current room leaves the old rows and
// held data untouched. RoomMenu and drag moves depend on the ids and names gathered here.
void UsersRooms::ListRooms(const fw::MemoryBlock& rooms) {
  auto room = UsersPanel::CurrentRoomShared();
  if (rooms.IsNil() || !room) return;
  mRoomsData = rooms;
  SyncOperator();
  // Compared before mRoomsOf is overwritten below; afterwards the answer would be true every time.
  const bool same = mRoomsOf.lock() == room;
  mRoomsOf = room;
  const bool showHidden = Pref::showHiddenRooms;
  // Selection is remembered by id, because the row objects are about to be dropped and a room may
  // come back at another index. Ids from a different room's list are not carried over, as the same
  // number could mean something else there.
  std::set<int64_t> selected;
  if (same)
    for (const auto& r : mRoomList->SelectedRows()) selected.insert(r->Tag.IntegerValue());
  mRoomList->RemoveAllRows();
  if (!same) mRoomList->SetScrollTop(0);
  mAllRoomIds.clear();
  mRoomNames.clear();
  UsersLists::ForEach(rooms, [&](const UsersLists::Record& rec) {
    const std::string name = UsersLists::DecodeName(rec.name, room->serverTextEncoding);
    // Id and name are recorded before the hidden test, so that a hidden room still counts in the
    // move order and can still be named while its row is left out.
    mAllRoomIds.push_back(rec.id);
    mRoomNames[rec.id] = name;
    if ((rec.flags & 0x20) && !showHidden) return;
    // The first cell is empty because column 0 is drawn from Flags. The number is also kept as an
    // integer in the row, which is what painting and sorting read: as text, "12" would sort before
    // "3".
    auto row = mRoomList->AddRow(std::vector<std::string>{"", name, std::to_string(rec.number)});
    row->Tag = fw::Variant(rec.id);
    row->Flags = rec.flags;
    row->Number = rec.number;
    row->Dimmed = (rec.flags & 0x20) != 0;
    row->Selected = selected.count(rec.id) > 0;
  });
  mRoomTotal = UsersLists::DeclaredCount(rooms);
  mRoomList->Reload();
  SetWaiting(false);
  UpdateCounts();
}

// Works like ListRooms, with the difference that each record's number is the id of the room the
// user is in. That id is turned into a name here, so a later change of room names shows only after
// another fill.
void UsersRooms::ListUsers(const fw::MemoryBlock& users, const std::optional<fw::MemoryBlock>& rooms) {
  auto room = UsersPanel::CurrentRoomShared();
  if (users.IsNil() || !room) return;
  mUsersData = users;
  mUsersRooms = rooms;
  SyncOperator();
  const bool same = mUsersOf.lock() == room;
  mUsersOf = room;
  const bool showHidden = Pref::showHiddenUsers;
  const std::string& enc = room->serverTextEncoding;
  // A room listed twice is named by its last record, as the room list's own names are.
  std::map<int64_t, std::string> names;
  // Without a room list the map stays empty, and the only room that can still be named is the
  // current one.
  if (rooms)
    UsersLists::ForEach(*rooms, [&](const UsersLists::Record& rec) {
      names[rec.id] = UsersLists::DecodeName(rec.name, enc);
    });
  const std::string hidden = HiddenRoomText();
  std::set<int64_t> selected;
  if (same)
    for (const auto& r : mUserList->SelectedRows()) selected.insert(r->Tag.IntegerValue());
  mUserList->RemoveAllRows();
  if (!same) mUserList->SetScrollTop(0);
  UsersLists::ForEach(users, [&](const UsersLists::Record& rec) {
    if ((rec.flags & 0x200) && !showHidden) return;
    std::string where;
    // The name comes from the accompanying list first, then from the current room's own info if
    // the id matches and its name is not empty. If neither knows the id, the hidden text is shown.
    // With 42 listed as "Lobby", a user whose number is 42 gets "Lobby".
    if (auto it = names.find(rec.number); it != names.end())
      where = it->second;
    else if (rec.number == room->ROOMINFOid && !room->ROOMINFOname.empty())
      where = room->ROOMINFOname;
    else
      where = hidden;
    auto row = mUserList->AddRow(std::vector<std::string>{"", UsersLists::DecodeName(rec.name, enc), where});
    row->Tag = fw::Variant(rec.id);
    row->Flags = rec.flags;
    row->Number = rec.number;
    row->Dimmed = (rec.flags & 0x200) != 0;
    row->Selected = selected.count(rec.id) > 0;
  });
  mUserTotal = UsersLists::DeclaredCount(users);
  mUserList->Reload();
  SetWaiting(false);
  UpdateCounts();
}

// ------------------------------------------------------------------ drawing helpers

void UsersRooms::DrawButton(fw::Graphics& g, const std::shared_ptr<fw::Picture>& pic, int64_t x) {
  if (!pic) return;
  // Centres the picture in the 19-wide button that starts at x: a picture 15 wide is drawn 2 to
  // the right of x. The height is centred in the cell.
  g.DrawPicture(*pic, double(x + (19 - pic->Width()) / 2), double(int64_t(g.Height() - double(pic->Height())) / 2));
}

// The tests run from the strongest bit down and the first match wins, so flags 3 (bits 1 and 2)
// give godface, not wizface. With none of the three bits set, memberface stays.
void UsersRooms::DrawRank(fw::Graphics& g, int64_t flags) {
  std::shared_ptr<fw::Picture> face = memberface;
  if (flags & 0x1000)
    face = propgagface;
  else if (flags & 2)
    face = godface;
  else if (flags & 1)
    face = wizface;
  if (!face) return;
  const int64_t x = int64_t(g.Width() - double(face->Width())) / 2;
  const int64_t y = int64_t(g.Height() - double(face->Height())) / 2;
  g.DrawPicture(*face, double(x), double(y));
  if (!pingag) return;
  // The overlay is cut into two strips that sit on the face's own origin: the top 11 rows for bit
  // 0x100 and the next 5 rows for 0x80. Flags 0x180 draw both, which together cover 16 rows
  // without overlapping.
  if (flags & 0x100) g.DrawPicture(*pingag, double(x), double(y), double(pingag->Width()), 11, 0, 0, double(pingag->Width()), 11);
  if (flags & 0x80)
    g.DrawPicture(*pingag, double(x), double(y + 11), double(pingag->Width()), 5, 0, 11, double(pingag->Width()), 5);
}

// Bit 8 wins over bit 2, and 0x20 only switches to the ghost version of the same picture. Flags
// 0x2A hold all three bits and give lockedGhost.
void UsersRooms::DrawRoomIcon(fw::Graphics& g, int64_t flags) {
  const bool hidden = (flags & 0x20) != 0;
  std::shared_ptr<fw::Picture> pic;
  if (flags & 8)
    pic = hidden ? lockedGhost : lockedIcon;
  else if (flags & 2)
    pic = hidden ? lockableGhost : lockableIcon;
  else
    pic = hidden ? openGhost : openIcon;
  if (!pic) return;
  g.DrawPicture(*pic, double((int64_t(g.Width()) - pic->Width()) / 2), double((int64_t(g.Height()) - pic->Height()) / 2));
}

// ------------------------------------------------------------------ user list

bool UsersRooms::userList_PaintCell(fw::Graphics& g, int64_t row, int64_t column, ThemedListRow& r, bool selected,
                                    bool hovered) {
  TheRoom* room = UsersPanel::CurrentRoom();
  if (column == 0) {
    DrawRank(g, r.Flags);
    return true;
  }
  if (column == 1) {
    fw::Color colour = mUserList->DefaultTextColor(&r, selected);
    const int64_t id = r.Tag.IntegerValue();
    // Selected and dimmed rows keep the list's own colour, so the whisper colour cannot hide those
    // states. Two or more whisper targets use a different colour from a single one.
    if (!selected && !r.Dimmed && room && room->IsWhisperTarget(id))
      colour = room->whisperIds.size() >= 2 ? fw::Color::RGB(0x7B, 0x68, 0xEE) : fw::Color::RGB(0x00, 0x66, 0xCC);
    const int64_t w = int64_t(g.Width());
    // Room for the buttons is taken away only while they are drawn. At width 200 the go-to button
    // starts at 177 and the whisper button at 158, so text and badges end at 156, 2 short of them.
    const int64_t right = hovered ? GoButtonX(w) - 21 : w;
    const std::string kinds = room ? room->UserBadgesFor(id) : std::string();
    const int64_t bw = UsersPanel::PunishBadgesWidth(kinds);
    const int64_t n = right - bw;
    // The name is clipped in front of the badges, so a long name loses its end and not the badges.
    // The width is held at 0 because a narrow column can make n negative.
    if (auto clip = g.Clip(0, 0, double(std::max<int64_t>(0, n)), g.Height()))
      mUserList->DrawCellString(*clip, r.Cell(1), 6, 0, colour, false);
    if (bw > 0) {
      // The name's width is measured on g itself, so g needs the list's font and size first;
      // otherwise the badges would not line up with the end of the drawn name.
      g.SetTextFont(mUserList->FontName().empty() ? "System" : mUserList->FontName());
      g.SetTextSize(double(mUserList->FontSize()));
      g.SetBold(false);
      int64_t t = int64_t(std::ceil(g.TextWidth(r.Cell(1))));
      // Badges follow the name but stay inside the cell. With right at 156 and badges 30 wide, n
      // is 126: a name 50 wide puts them at 56, a name 300 wide is capped to 116 and puts them at
      // 122.
      t = std::min(t, std::max<int64_t>(0, n - 10));
      if (auto clip = g.Clip(0, 0, double(std::max<int64_t>(0, right)), g.Height()))
        UsersPanel::DrawPunishBadges(*clip, kinds, 6 + t);
    }
    if (hovered) {
      const int64_t gx = GoButtonX(w);
      // The bright picture is used only for the button the mouse is on, as recorded by
      // userList_MouseOverCell; the other stays dim.
      DrawButton(g, mOverRow == row && mOverBtn == 1 ? talkPic : talkPicDim, gx - 19);
      DrawButton(g, mOverRow == row && mOverBtn == 2 ? gotoPic : gotoPicDim, gx);
    }
    return true;
  }
  if (column == 2) {
    const fw::Color colour = selected ? mUserList->DefaultTextColor(&r, true) : Theme::GetColor("text_secondary");
    mUserList->DrawCellString(g, r.Cell(2), 6, 0, colour, false);
    return true;
  }
  return false;
}

// Handles only the icon column, which has no text to compare. A higher rank key gives -1 and so
// comes before a lower one, and equal ranks are ordered by name. For other columns it returns
// false and leaves result untouched.
bool UsersRooms::userList_CompareRows(ThemedListRow& a, ThemedListRow& b, int64_t column, int64_t& result) {
  if (column != 0) return false;
  const int64_t ka = UsersLists::RankKey(a.Flags), kb = UsersLists::RankKey(b.Flags);
  if (ka != kb) {
    result = ka > kb ? -1 : 1;
  } else {
    const int c = fw::String::Compare(a.Cell(1), b.Cell(1));
    result = c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return true;
}

// Hit test for the two buttons in column 1. The ranges are half open and touch: at column width
// 200, x 176 is the whisper button, 177 the go-to button and 196 neither.
int64_t UsersRooms::UserButtonAt(int64_t column, int64_t x) {
  if (column != 1) return 0;
  const int64_t g = GoButtonX(mUserList->ColumnWidth(1));
  if (x >= g && x < g + 19) return 2;
  if (x >= g - 19 && x < g) return 1;
  return 0;
}

// Returns true only when a button was hit. The row is selected alone before the action, so the
// selection shows which user it was for.
bool UsersRooms::userList_CellClick(int64_t row, int64_t column, int64_t x) {
  const int64_t button = UserButtonAt(column, x);
  if (button == 0) return false;
  mUserList->SelectOnly(row);
  auto r = mUserList->RowAt(row);
  if (button == 2)
    GoToUser(r.get());
  else
    Whisper(r.get());
  return true;
}

void UsersRooms::userList_RowAction(int64_t row) { GoToUser(mUserList->RowAt(row).get()); }

void UsersRooms::userList_ContextClick(int64_t row) {
  TheRoom* room = UsersPanel::CurrentRoom();
  if (row < 0 || !room) return;
  auto r = mUserList->RowAt(row);
  if (!r) return;
  const int64_t id = r->Tag.IntegerValue();
  Globals::DebugLogCat(7, "[USERMENU] new list row=" + std::to_string(row) + " uid=" + std::to_string(id), kGreen);
  room->MENUopenuser(id, r->Cell(1));
  Globals::DebugLogCat(7, "[USERMENU] returned", kGreen);
}

void UsersRooms::userList_MouseOverCell(int64_t row, int64_t column, int64_t x) {
  const int64_t button = row < 0 ? 0 : UserButtonAt(column, x);
  // Both the row left and the row entered are repainted, since each draws its buttons from this
  // state. Moving within the same button changes nothing and causes no repaint.
  if (button != mOverBtn || row != mOverRow) {
    const int64_t old = mOverRow;
    mOverBtn = button;
    mOverRow = row;
    mUserList->InvalidateRowAt(old);
    mUserList->InvalidateRowAt(row);
  }
  TheRoom* room = UsersPanel::CurrentRoom();
  auto r = row >= 0 ? mUserList->RowAt(row) : nullptr;
  std::string tip;
  if (button == 2) {
    tip = Strings::gotoo();
  } else if (button == 1 && r && room) {
    // With group whispering on and targets already chosen, the tip speaks of joining or leaving
    // the group; otherwise it names the single user.
    if (room->multiWhisperOn && room->HasWhisperTargets())
      tip = room->IsWhisperTarget(r->Tag.IntegerValue()) ? Strings::removefromgrouppmtip() : Strings::addtogrouppm();
    else
      tip = Strings::whisperto() + " " + r->Cell(1);
  }
  // The badge tip is a fallback for the icon and name columns, used only when no button has
  // supplied a tip. An empty result clears the old tip.
  if (tip.empty() && row >= 0 && (column == 0 || column == 1) && r && room)
    tip = UsersPanel::PunishTip(room->UserBadgesFor(r->Tag.IntegerValue()));
  setTip(mTipU, tip);
  setCursor(*mUserList, button != 0);
}

void UsersRooms::GoToUser(ThemedListRow* row) {
  TheRoom* room = UsersPanel::CurrentRoom();
  if (!row || !room) return;
  // The room's name is known only as the cell text, so the refusal rests on that text. Operators
  // pass, and the room id in Number is used for them as for anyone else.
  if (fw::String::Equals(row->Cell(2), HiddenRoomText()) && !IsOp()) {
    room->logmsg(Strings::sorryroomhidden(), kBlue);
    return;
  }
  room->gotoroom(row->Number, false);
}

void UsersRooms::Whisper(ThemedListRow* row) {
  TheRoom* room = UsersPanel::CurrentRoom();
  if (!row || !room) return;
  room->AddWhisperUser(row->Tag.IntegerValue(), row->Cell(1));
  // MainClosed is tested first, so the main window is not asked for once it has been closed.
  if (auto m = Globals::MainClosed ? nullptr : MainIfOpen()) m->UpdateEnvironment();
  // Name colours depend on the set of whisper targets, and going from one target to two recolours
  // the first one's row as well, so the whole list is repainted.
  mUserList->Invalidate(false);
}

// ------------------------------------------------------------------ room list

bool UsersRooms::roomList_PaintCell(fw::Graphics& g, int64_t row, int64_t column, ThemedListRow& r, bool selected,
                                    bool hovered) {
  const int64_t w = int64_t(g.Width()), h = int64_t(g.Height());
  if (column == 0) {
    DrawRoomIcon(g, r.Flags);
    return true;
  }
  if (column == 1) {
    // Only one button here, so the name may run up to 2 before it: at width 200 that is 175 when
    // hovered and 200 when not.
    const int64_t limit = hovered ? GoButtonX(w) - 2 : w;
    if (auto clip = g.Clip(0, 0, double(std::max<int64_t>(0, limit)), double(h)))
      mRoomList->DrawCellString(*clip, r.Cell(1), 6, 0, mRoomList->DefaultTextColor(&r, selected), false);
    if (hovered) DrawButton(g, mOverRow == row && mOverBtn == 2 ? goto2Pic : goto2PicDim, GoButtonX(w));
    return true;
  }
  if (column == 2) {
    g.SetTextFont(mRoomList->FontName().empty() ? "System" : mRoomList->FontName());
    g.SetTextSize(double(mRoomList->FontSize()));
    g.SetBold(false);
    const std::string text = std::to_string(r.Number);
    const int64_t tw = int64_t(g.TextWidth(text));
    fw::Color colour;
    // Zero or less is written as plain, fainter text without the pill, so rooms with a count of 1
    // or more stand out.
    if (r.Number < 1) {
      colour = selected ? mRoomList->DefaultTextColor(&r, true) : Theme::GetColor("text_secondary");
    } else {
      // The pill leaves 3 above and below it in a low row and stops growing at 18: row height 22
      // gives 16, row height 30 gives 18. Its width adds 7 on each side of the text, so text 8
      // wide gets a pill of 22.
      const int64_t bh = std::min<int64_t>(h - 6, 18), bw = tw + 14;
      g.SetAntiAlias(true);
      const fw::Color accent = Theme::GetColor("accent");
      g.SetForeColor(selected ? Blend(accent, Theme::ContrastOn(accent), 0.25)
                              : Blend(Theme::GetColor("bg_window"), accent, 0.22));
      g.FillRoundRect(double((w - bw) / 2), double((h - bh) / 2), double(bw), double(bh), double(bh), double(bh));
      colour = mRoomList->DefaultTextColor(&r, selected);
    }
    g.SetForeColor(colour);
    // Drawing starts from the baseline, hence the ascent is added to the centred top of the text.
    g.DrawString(text, double((w - tw) / 2), g.TextAscent() + double((h - int64_t(g.TextHeight())) / 2));
    return true;
  }
  return false;
}

// Compares the icon and number columns, larger key first: 12 against 3 gives -1. The name column
// returns false with result unset.
bool UsersRooms::roomList_CompareRows(ThemedListRow& a, ThemedListRow& b, int64_t column, int64_t& result) {
  int64_t ka, kb;
  if (column == 0) {
    ka = UsersLists::RoomKey(a.Flags);
    kb = UsersLists::RoomKey(b.Flags);
  } else if (column == 2) {
    ka = a.Number;
    kb = b.Number;
  } else {
    return false;
  }
  result = ka > kb ? -1 : ka < kb ? 1 : 0;
  return true;
}

// Only the go-to button is handled, over the same 19 wide range that roomList_MouseOverCell tests;
// a click elsewhere in the cell returns false.
bool UsersRooms::roomList_CellClick(int64_t row, int64_t column, int64_t x) {
  if (column != 1) return false;
  const int64_t g = GoButtonX(mRoomList->ColumnWidth(1));
  if (x < g || x >= g + 19) return false;
  mRoomList->SelectOnly(row);
  GoToRoom(mRoomList->RowAt(row).get());
  return true;
}

void UsersRooms::roomList_RowAction(int64_t row) { GoToRoom(mRoomList->RowAt(row).get()); }

void UsersRooms::GoToRoom(ThemedListRow* row) {
  TheRoom* room = UsersPanel::CurrentRoom();
  if (!row || !room) return;
  room->gotoroom(row->Tag.IntegerValue(), false);
}

void UsersRooms::roomList_ContextClick(int64_t row) { RoomMenu(row); }

// Same scheme as the user list's hover, with a single button. The cursor and tip are set even when
// the button has not changed, and the helpers skip values that are already in place.
void UsersRooms::roomList_MouseOverCell(int64_t row, int64_t column, int64_t x) {
  int64_t over = 0;
  if (row >= 0 && column == 1) {
    const int64_t g = GoButtonX(mRoomList->ColumnWidth(1));
    if (x >= g && x < g + 19) over = 2;
  }
  if (over != mOverBtn || row != mOverRow) {
    const int64_t old = mOverRow;
    mOverBtn = over;
    mOverRow = row;
    mRoomList->InvalidateRowAt(old);
    mRoomList->InvalidateRowAt(row);
  }
  setTip(mTipR, over == 2 ? Strings::gotoo() : std::string());
  setCursor(*mRoomList, over != 0);
}

void UsersRooms::BusyLine() {
  if (TheRoom* room = UsersPanel::CurrentRoom()) room->logmsg(Strings::roomsQueueBusy(), kBlue);
}

void UsersRooms::roomList_DragReorder(const ThemedList::Rows& rows, int64_t index) {
  // The target row's id has to be read before the rows are moved, since index points to another
  // row afterwards. With ids 10, 20, 30, index 1 gives 20, while index 3 is past the end and keeps
  // -1, the bottom.
  int64_t beforeId = -1;
  if (index >= 0 && index < mRoomList->RowCount())
    if (auto at = mRoomList->RowAt(index)) beforeId = at->Tag.IntegerValue();
  // Tested before the rows move, so a refused drag leaves the list as it was.
  if (UsersPanel::QueueBusy()) {
    BusyLine();
    return;
  }
  mRoomList->MoveRowsTo(rows, index);
  MoveRooms(rows, beforeId);
  // No run started: the rows go back to the order the server has.
  if (!UsersPanel::QueueBusy() && mRoomsData) ListRooms(*mRoomsData);
}

void UsersRooms::roomList_DragRefused(bool sorted) {
  TheRoom* room = UsersPanel::CurrentRoom();
  if (!room) return;
  room->logmsg(sorted ? Strings::roomsMoveSorted() : Strings::roomsMoveFiltered(), kBlue);
}

// ------------------------------------------------------------------ operator room commands

void UsersRooms::MoveRooms(const ThemedList::Rows& rows, int64_t beforeId) {
  auto room = UsersPanel::CurrentRoomShared();
  if (rows.empty() || !room) return;
  if (UsersPanel::QueueBusy()) {
    BusyLine();
    return;
  }
  std::vector<int64_t> ids, planned;
  std::vector<std::string> lines, names;
  for (const auto& r : rows) ids.push_back(r->Tag.IntegerValue());
  // The plan is made from the complete id order and not from the visible rows. It fills planned
  // and lines together; if it returns false nothing is queued, and a drag then puts its rows back.
  if (!UsersPanel::PlanBlockMove(mAllRoomIds, ids, beforeId, planned, lines)) return;
  // Names are looked up for the planned ids, not taken from the dragged rows, so that the vectors
  // match entry by entry.
  for (int64_t id : planned) names.push_back(RoomName(id));
  UsersPanel::RunQueue(room, planned, lines, names, true, Strings::roomsMoving());
}

void UsersRooms::RoomMenu(int64_t row) {
  // A shared pointer, so the room stays alive while the menu is open and can still take the log
  // line afterwards.
  auto room = UsersPanel::CurrentRoomShared();
  if (row < 0 || !IsOp() || !room) return;
  auto clicked = mRoomList->RowAt(row);
  const ThemedList::Rows selection = mRoomList->SelectedRows();
  if (!clicked || selection.empty()) return;
  const size_t n = selection.size();
  // The count is added to the captions from two rooms up: three selected rooms give " (3)", one
  // gives nothing. The id entry has no suffix because it concerns only the clicked row.
  const std::string suffix = n >= 2 ? " (" + std::to_string(n) + ")" : "";
  const bool busy = UsersPanel::QueueBusy();
  const int64_t clickedId = clicked->Tag.IntegerValue();
  Globals::DebugLogCat(7, "[ROOMMENU] new list row=" + std::to_string(row) + " roomid=" + std::to_string(clickedId) +
                              " selcount=" + std::to_string(n), kGreen);
  auto menu = fw::MenuItem::Create("RoomMenu");
  auto add = [&](const std::string& tag, const std::string& caption, bool enabled) {
    auto item = fw::PopUpItem::Create(tag, caption, enabled);
    item->SetTag(tag);
    menu->Append(item);
  };
  add("id", Strings::roomid() + ": " + std::to_string(clickedId), true);
  add("sep1", "-", true);
  add("top", Strings::sendToTop() + suffix, !busy);
  add("bottom", Strings::sendToBottom() + suffix, !busy);
  add("sep2", "-", true);
  add("dup", "`duplicate" + suffix, !busy);
  add("sep3", "-", true);
  add("del", "`delete" + suffix, !busy);
  auto chosen = menu->PopUp();
  if (!chosen) return;
  // The pointer form of any_cast gives null for a tag of another type instead of throwing.
  const std::string* tag = std::any_cast<std::string>(&chosen->Tag());
  if (!tag) return;
  if (*tag == "id") {
    fw::Clipboard::SetText(std::to_string(clickedId));
    room->logmsg(fw::String::ReplaceAll(fw::String::ReplaceAll(Strings::roomid_copied(), "%1", std::to_string(clickedId)),
                                        "%2", clicked->Cell(1)),
                 fw::Color::RGB(0x2E, 0x7D, 0x32));
  } else if (*tag == "top") {
    MoveRooms(selection, -2);
  } else if (*tag == "bottom") {
    MoveRooms(selection, -1);
  } else if (*tag == "dup") {
    // The queue is asked again because the busy value that enabled the entry was read before the
    // menu opened, and a run may have started since. MoveRooms and ConfirmDelete make the same
    // test themselves.
    if (UsersPanel::QueueBusy()) return;
    std::vector<int64_t> ids;
    std::vector<std::string> lines, names;
    for (const auto& r : selection) {
      ids.push_back(r->Tag.IntegerValue());
      // This command carries no id, unlike the delete command; the room it belongs to is given by
      // the entry at the same position in ids.
      lines.push_back("`duplicate");
      names.push_back(r->Cell(1));
    }
    UsersPanel::RunQueue(room, ids, lines, names, true, Strings::roomsDuplicating());
  } else if (*tag == "del") {
    ConfirmDelete(selection);
  }
}

void UsersRooms::ConfirmDelete(const ThemedList::Rows& rows) {
  auto room = UsersPanel::CurrentRoomShared();
  if (rows.empty() || !room) return;
  // Tested before the question is put, so nobody confirms a deletion that would be turned down at
  // once.
  if (UsersPanel::QueueBusy()) {
    BusyLine();
    return;
  }
  std::vector<std::string> asked;
  for (const auto& r : rows) asked.push_back(r->Cell(1));
  if (!UsersPanel::ConfirmRoomDelete(this, asked)) return;
  room = UsersPanel::CurrentRoomShared();  // the dialog waited: the tab may be gone
  if (!room || UsersPanel::QueueBusy()) return;
  std::vector<int64_t> ids;
  std::vector<std::string> lines, names;
  for (const auto& r : rows) {
    const int64_t id = r->Tag.IntegerValue();
    ids.push_back(id);
    // Each command names its own room: id 42 gives "`delete 42". Ids, lines and names are filled
    // in the same pass so their positions agree.
    lines.push_back("`delete " + std::to_string(id));
    names.push_back(r->Cell(1));
  }
  UsersPanel::RunQueue(room, ids, lines, names, false, Strings::roomsDeleting());
}
