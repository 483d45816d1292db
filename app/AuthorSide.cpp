/*
 * Connects the author window to the room model, the chat bar and the main window by filling their
 * callback slots. News of ranks, room lists and room entries goes to a window that is already open
 * and is dropped without one, while the two slots that show room information go through
 * author::Instance(). Uninstalling empties the same slots first and closes the window last.
 */
#include "app/AuthorSide.h"

#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "windows/author/author.h"

namespace {
void closeAuthor() {
  if (auto w = author::IfOpen()) w->Close();
}
// The open window when it edits this room.
std::shared_ptr<author> editing(const TheRoomModel& room) {
  auto w = author::IfOpen();
  // Rooms are compared by address, so a window on another room, or one without a parentroom,
  // counts as none.
  return w && w->parentroom && static_cast<const TheRoomModel*>(w->parentroom.get()) == &room ? w : nullptr;
}
}  // namespace

void InstallAuthorSide() {
  auto& m = RoomModelHooks::Current();
  m.ShowRoomInfo = [](TheRoomModel& model, const RoomInfoPage& page) {
    if (auto* room = dynamic_cast<TheRoom*>(&model)) author::Instance()->FillRoomInfo(*room, page);
  };
  m.AuthorPropRanksArrived = [](TheRoomModel& room, int64_t oldDrop, int64_t oldFreeze) {
    if (auto w = editing(room)) w->PropRanksArrived(oldDrop, oldFreeze);
  };
  m.AuthorRoomListArrived = [](TheRoomModel&) {
    if (auto w = author::IfOpen()) w->loadroomlist();
  };
  // Entering a room ends a spot's editing; the room page follows the room, except on the
  // first room after log-on. Another tab's room leaves the window alone.
  m.AuthorRoomArrived = [](TheRoomModel& room, bool first) {
    auto w = editing(room);
    if (!w) return;
    const auto& v = RoomViewState::Shared();
    // With first and roomInfoOpen both true the window closes; with first false and only
    // roomInfoOpen true it stays and DisplayRoomInfo runs below. An open spot page closes it
    // either way.
    if ((first && v.roomInfoOpen) || v.spotInfoOpen) {
      w->Close();
      return;
    }
    if (v.roomInfoOpen) room.DisplayRoomInfo();
  };
  auto& bar = ChatBarServices::Current();
  bar.ShowRoomInfoPage = [](TheRoom&) { author::Instance()->ShowRoomPage(); };
  bar.CloseAuthorWindow = closeAuthor;
  MainWindowServices::Current().CloseAuthorWindow = closeAuthor;
}

void UninstallAuthorSide() {
  auto& m = RoomModelHooks::Current();
  m.ShowRoomInfo = nullptr;
  m.AuthorPropRanksArrived = nullptr;
  m.AuthorRoomListArrived = nullptr;
  m.AuthorRoomArrived = nullptr;
  ChatBarServices::Current().ShowRoomInfoPage = nullptr;
  ChatBarServices::Current().CloseAuthorWindow = nullptr;
  MainWindowServices::Current().CloseAuthorWindow = nullptr;
  closeAuthor();
}
