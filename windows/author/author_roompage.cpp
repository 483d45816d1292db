// The room page: filled from the room, its two layouts (with and without the loose-prop
// ranks) and their heights, its buttons, and the room apply with the rank commands.
#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "host/KeldarController.h"
#include "mainwindow/Main.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "room/authoring/AuthoringSupport.h"
#include "room/TheRoom.h"
#include "room/model/RoomInfoPage.h"
#include "room/session/SessionHooks.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/author/AuthorEdit.h"
#include "windows/author/author.h"

namespace AuthorEdit {

// Shows a room's settings for editing and sends the edited values to the server. FillRoomInfo
// copies a prepared page into the controls and keeps the room in parentroom; LayoutRoomInfo then
// places the movable controls and records in RoomInfoRanks which page height applies. The
// AuthorEdit functions work on plain values, and the handlers pass them what the controls show.
// PushButton6_Action checks the input, stores it in the room, saves it and then sends the rank
// commands as talk lines. Handlers that act on a dialog's answer test StillOn first, because the
// window may have closed or changed its target meanwhile.
int64_t RoomPageHeight(bool ranks) { return ranks ? 413 : 311; }

// The flags are rebuilt from the lock and the boxes, except bit 8, which is carried over from
// oldFlags. The order of kBits is the box order, so box 3 gives 64 and box 4 gives 16. With the
// lock set, the first box ticked and oldFlags 264, the result is 1 + 2 + 8 = 11; the old 256 goes
// because its box is off.
int64_t RoomFlags(bool lock, const std::array<bool, 8>& boxes, int64_t oldFlags) {
  static constexpr int64_t kBits[8] = {2, 4, 64, 16, 32, 128, 256, 512};
  int64_t flags = (lock ? 1 : 0) | (oldFlags & 8);
  for (size_t i = 0; i < 8; ++i)
    if (boxes[i]) flags |= kBits[i];
  return flags;
}

// Rank 0 means not frozen, and rows 0 to 3 stand for ranks 1 to 4. With no row selected (-1) the
// sum is 0, which falls back to 4 so that a ticked box never sends "not frozen".
int64_t FreezeRank(bool frozen, int64_t row) {
  if (!frozen) return 0;
  const int64_t rank = row + 1;
  return rank < 1 || rank > 4 ? 4 : rank;
}

// A rank is sent only when it differs from the room's, but 'propranks ends the list even when
// neither changed.
std::vector<std::string> RankCommands(int64_t drop, int64_t freeze, int64_t roomDrop, int64_t roomFreeze) {
  std::vector<std::string> lines;
  if (drop != roomDrop) lines.push_back("'propdrop " + std::to_string(drop));
  if (freeze != roomFreeze) lines.push_back("'propfreeze " + std::to_string(freeze));
  lines.push_back("'propranks");
  return lines;
}

// A control that still shows the previous rank is taken as untouched and follows the room; one
// that shows something else keeps the user's choice. A ticked box on row 1 shows rank 2: if the
// previous rank was 2 and the room now has 0, the box is cleared and the row goes to 3.
RankControls RanksArrived(RankControls shown, int64_t previousDrop, int64_t previousFreeze, int64_t roomDrop,
                          int64_t roomFreeze) {
  if (shown.dropRow == previousDrop) shown.dropRow = roomDrop >= 0 && roomDrop <= 3 ? roomDrop : 0;
  const int64_t showing = shown.frozen ? shown.freezeRow + 1 : 0;
  if (showing != previousFreeze) return shown;
  shown.frozen = roomFreeze >= 1 && roomFreeze <= 4;
  shown.freezeRow = shown.frozen ? roomFreeze - 1 : 3;
  return shown;
}

}  // namespace AuthorEdit

void author::FillRoomInfo(TheRoom& room, const RoomInfoPage& page) {
  // parentroom shares ownership of the room. A room that no shared_ptr owns leaves it null, which
  // the handlers test for.
  auto held = room.weak_from_this().lock();
  parentroom = held ? std::static_pointer_cast<TheRoom>(held) : nullptr;
  roomid()->SetText(page.roomid);
  roomname()->SetText(page.roomname);
  roompict()->SetText(page.roompict);
  roomartist()->SetText(page.roomartist);
  entrypassBtn()->SetVisible(page.entrypassVisible);
  for (int64_t i = 0; i < 8; ++i) CheckBox(i + 1)->SetValue(page.checks[size_t(i)]);
  popDropRank()->DeleteAllRows();
  popDropRank()->AddRows(page.dropRankRows);
  popDropRank()->SetListIndex(page.dropRankRow);
  popFreezeRank()->DeleteAllRows();
  popFreezeRank()->AddRows(page.freezeRankRows);
  popFreezeRank()->SetListIndex(page.freezeRankRow);
  chkFrozen()->SetValue(page.frozen);
  popDropRank()->SetEnabled(page.dropRankEnabled);
  Theme::SetLabelEnabledLook(lblDropRank().get(), page.dropRankEnabled);
  popFreezeRank()->SetEnabled(page.freezeRankEnabled);
  Theme::SetLabelEnabledLook(lblFreezeRank().get(), page.freezeRankEnabled);
  for (const char* name : {"lblDropRank", "popDropRank", "lblFreezeRank", "popFreezeRank", "chkFrozen"})
    ControlByName(name)->SetVisible(page.rankRowVisible);
  LayoutRoomInfo(page.rankRowVisible);
  lock = page.lock;
  Canvas1()->Refresh(false);
}

void author::ShowRoomPage() {
  // With page 1 already showing there is no switch to make, so the change handler is called
  // directly.
  if (PagePanel1()->Value() != 1) PagePanel1()->SetValue(1);
  else PagePanel1_Change();
  roomid()->SetFocus();
  Show();
}

int64_t author::RoomPageHeight() const { return AuthorEdit::RoomPageHeight(RoomInfoRanks); }

void author::LayoutRoomInfo(bool showRanks) {
  // Must be set before LinuxApplyPageHeight runs below, which reads it through RoomPageHeight.
  RoomInfoRanks = showRanks;
  lblLooseHdr()->SetVisible(showRanks);
  auto box2 = CheckBox(2), box8 = CheckBox(8);
  if (showRanks) {
    box2->SetBounds(165, 214, 150, box2->Height());
    box8->SetBounds(19, 288, 290, box8->Height());
  } else {
    box2->SetBounds(19, 254, 140, box2->Height());
    box8->SetBounds(165, 214, 150, box8->Height());
  }
  // The buttons move by 102, the same as the difference between the page heights 413 and 311, so
  // their tops stay 29 above the page's bottom edge.
  for (auto b : {PushButton4(), PushButton5(), PushButton6()}) b->SetTop(showRanks ? 384 : 282);
  // While another page is showing the window keeps its size.
  if (PagePanel1()->Value() == 1) LinuxApplyPageHeight();
}

void author::LinuxApplyPageHeight() {
  const int64_t page = PagePanel1()->Value();
  if (page != 0 && page != 1) return;
  const int64_t h = page == 0 ? 413 : RoomPageHeight();
  SetMinimumSize(MinimumWidth(), h);
  // ShowSpotInfo pins the maximum to the spot page's size, so it is raised here to let the window
  // take a greater height.
  SetMaximumSize(MaximumWidth(), 32000);
  ResizeTo(W(), h);
}

void author::LinuxEnsureMinHeight() {
  // A maximum of 0 counts as no limit. A maximum of 311 under a minimum of 413 would contradict
  // it, so it is lifted before the resize.
  if (MaximumHeight() != 0 && MaximumHeight() < MinimumHeight()) SetMaximumSize(MaximumWidth(), 32000);
  if (H() < MinimumHeight()) ResizeTo(W(), MinimumHeight());
}

void author::CheckBox8_Action() {
  const bool on = CheckBox(8)->Value();
  popDropRank()->SetEnabled(on);
  Theme::SetLabelEnabledLook(lblDropRank().get(), on);
}

void author::chkFrozen_Action() {
  const bool on = chkFrozen()->Value();
  popFreezeRank()->SetEnabled(on);
  Theme::SetLabelEnabledLook(lblFreezeRank().get(), on);
}

// The arguments are the ranks from before the change; the room's own fields must already hold the
// new ones, since both are compared with what the controls show.
void author::PropRanksArrived(int64_t dropRank, int64_t freezeRank) {
  if (!parentroom || !parentroom->serverHasPropRanks) return;
  AuthorEdit::RankControls shown {popDropRank()->ListIndex(), chkFrozen()->Value(), popFreezeRank()->ListIndex()};
  const auto now = AuthorEdit::RanksArrived(shown, dropRank, freezeRank, parentroom->roomPropDropRank,
                                            parentroom->roomPropFreezeRank);
  popDropRank()->SetListIndex(now.dropRow);
  chkFrozen()->SetValue(now.frozen);
  popFreezeRank()->SetListIndex(now.freezeRow);
  // Brings the freeze popup's enabled state in line with the box just set.
  chkFrozen_Action();
}

void author::say(const std::string& line) {
  if (parentroom) parentroom->sendTalk(parentroom->currentUserId, line);
}

void author::BevelButton3_Action() {
  if (!parentroom) return;
  const TheRoom* room = parentroom.get();
  const std::string name = Globals::GetPictureName(parentroom->serverMedia);
  if (!name.empty() && StillOn(room, doorspot.lock().get())) roompict()->SetText(name);
}

void author::entrypassBtn_Action() {
  if (!parentroom) return;
  const TheRoom* room = parentroom.get();
  // Kept as a bare address for the comparison after the prompt and never dereferenced.
  const DoorInfo* spot = doorspot.lock().get();
  auto typed = SessionHooks::Get<SessionHooks::Dialogs>().Prompt(Strings::entrypassword(), Strings::entrypasswordask(),
                                                                  true);
  if (typed && !typed->empty() && StillOn(room, spot)) say("'roompassword " + *typed);
}

void author::PushButton4_Action() { Close(); }

void author::PushButton5_Action() {
  const TheRoom* room = parentroom.get();
  const DoorInfo* spot = doorspot.lock().get();
  const int64_t answer = Globals::ShowStandardAlert(this, 1, Strings::areyousuredeleteroom(), "", Strings::yes(),
                                                    Strings::no(), "");
  if (answer != 1 || !StillOn(room, spot)) return;
  if (auto w = MainIfOpen(); w && w->currentroom && w->currentroom->KeldarControl) {
    KeldarController& host = *w->CurrentController().KeldarControl;
    // The user's own click: never held back as a room script's server command.
    KeldarController::KindScope user(host, false, 0);
    host.SAY("`delete");
  }
  Close();
}

void author::PushButton6_Action() {
  if (!parentroom) return;
  TheRoom& room = *parentroom;
  // A locked room is refused only while the page's lock is on too. Clearing the page's lock lets
  // the save through, and RoomFlags then drops bit 1.
  if (lock && (room.ROOMINFOflags & 1)) {
    fw::Beep();
    fw::MessageBox(Strings::youmustunlockroomfirst());
    return;
  }
  // The id goes out in 16 bits: 1 to 32767.
  const auto id = AuthorEdit::FieldNumber(roomid()->Text(), 1, AuthorEdit::kWireMax);
  // An empty or non-numeric field reads as 0 and is refused here, before anything in the room has
  // changed.
  if (!id) {
    fw::Beep();
    return;
  }
  room.ROOMINFOid = *id;
  room.ROOMINFOname = roomname()->Text();
  room.ROOMINFObgfullname = roompict()->Text();
  room.ROOMINFObgname = StringUtils::urlfilename(room.ROOMINFObgfullname);
  room.ROOMINFOartist = roomartist()->Text();
  std::array<bool, 8> boxes {};
  for (int64_t i = 0; i < 8; ++i) boxes[size_t(i)] = CheckBox(i + 1)->Value();
  // The room's current flags go in as oldFlags, so bit 8 survives the save.
  room.ROOMINFOflags = AuthorEdit::RoomFlags(lock, boxes, room.ROOMINFOflags);
  const std::string save = room.roomdataSEND(false, true);
  if (!save.empty()) Authoring::WriteSave(room, save);  // says so when it cannot go out
  if (room.serverHasPropRanks) {
    const int64_t freeze = AuthorEdit::FreezeRank(chkFrozen()->Value(), popFreezeRank()->ListIndex());
    // The ranks are not among the fields stored above; they travel as separate talk lines after
    // the save.
    for (const auto& line :
         AuthorEdit::RankCommands(popDropRank()->ListIndex(), freeze, room.roomPropDropRank, room.roomPropFreezeRank))
      say(line);
  }
  Close();
}
