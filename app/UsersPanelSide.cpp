/*
 * Routes the list menu items and the rooms' list events to the users window in use, new or
 * classic. UsersPanelMenus answers the menus; UsersPanelChat calls the chat hooks installed before
 * it and then tells UsersPanel. Both wrap what their slot holds at that moment, so
 * InstallUsersPanel is to run once: a second call would report each event twice.
 */
#include "app/UsersPanelSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "mainwindow/Main.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedTabHeader.h"
#include "windows/users/Users.h"
#include "windows/users/UsersPanel.h"
#include "windows/users/UsersRooms.h"

namespace {

class UsersPanelMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  bool UserListsOpen() override { return UsersPanel::NewWindow() || UsersPanel::ClassicOpen(); }
  bool RoomListPageShowing() override {
    // Tab 1 is the room list. While the new window exists it alone decides, and the classic one is
    // not asked.
    if (auto w = UsersPanel::NewWindow()) return w->CurrentTab() == 1;
    auto& c = UsersPanel::Classic();
    return UsersPanel::ClassicOpen() && c.RoomTabShowing && c.RoomTabShowing();
  }
  void CloseUserLists() override {
    if (auto w = UsersPanel::NewWindow()) w->Close();
    if (UsersPanel::ClassicOpen() && UsersPanel::Classic().Close) UsersPanel::Classic().Close();
  }
  bool ToggleListPage(int64_t page) override {
    if (UsersPanel::IsNew()) return UsersPanel::ToggleTab(page);
    auto open = Users::IfOpen();
    // Asking for the page already selected closes the classic window: with page 1 showing, page 1
    // closes it and page 0 goes on to switch.
    if (open && UsersPanel::OpenMark() && open->TabHeader()->SelectedTabIndex() == page) {
      open->Close();
      return true;
    }
    // A window already waiting for its lists asks for nothing more.
    if (!(open && !open->refreshButton()->Enabled()))
      if (TheRoom* room = UsersPanel::CurrentRoom()) {
        room->sendRoomListRequest();
        room->sendUserListRequest();
      }
    if (auto m = MainIfOpen()) m->Show();
    auto w = Users::Instance();
    // The disabled button marks the lists as awaited; the test above reads it, so another toggle
    // sends no second pair of requests.
    w->refreshButton()->SetEnabled(false);
    w->ShowTab(page);
    w->Show();
    return true;
  }
};

struct UsersPanelChat : ForwardingChatHooks {
  using ForwardingChatHooks::ForwardingChatHooks;
  void PunishChanged(TheRoom& r) override {
    next->PunishChanged(r);
    UsersPanel::PunishChanged(r);
  }
  void ListGagChanged(TheRoom& r) override {
    next->ListGagChanged(r);
    UsersPanel::ListGagChanged(r);
  }
  void RoomsArrived(TheRoom& r) override {
    next->RoomsArrived(r);
    // The room list must be there, but the user list is handed on as it is and may be null.
    // UsersArrived does the reverse.
    if (r.RoomlistDATA) UsersPanel::RoomsArrived(r, *r.RoomlistDATA, r.UserlistDATA);
  }
  void UsersArrived(TheRoom& r) override {
    next->UsersArrived(r);
    if (r.UserlistDATA) UsersPanel::UsersArrived(r, *r.UserlistDATA, r.RoomlistDATA);
  }
  void NoteChange(TheRoom& r) override {
    next->NoteChange(r);
    UsersPanel::NoteChange(r);
  }
  void SyncOperator(TheRoom& r) override {
    next->SyncOperator(r);
    // A change in a room other than the panel's current one still reaches the inner hooks, but
    // leaves the panel alone.
    if (UsersPanel::CurrentRoom() == &r && UsersPanel::OpenMark()) UsersPanel::SyncOperator();
  }
};

}  // namespace

void InstallUsersPanel() {
  InstallClassicUsers();
  AppMenuServices::Install(std::make_shared<UsersPanelMenus>(AppMenuServices::Slot()));
  ChatHooks::Install(std::make_shared<UsersPanelChat>(ChatHooks::Slot()));
}
