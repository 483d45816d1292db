#pragma once
// The users panel: finds, opens, toggles and closes the users-and-rooms window, hands it
// the server's lists, paces the list requests on a one-second clock, draws punishment
// badges, plans block moves of rooms and runs the room command queue. Everything works
// on the main window's current room; the window is found among the open windows each time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"

class TheRoom;
class UsersRooms;
class RoomCommandQueue;
namespace fw {
class Graphics;
class Picture;
class Window;
}  // namespace fw

namespace UsersPanel {

// The microsecond clock and the mouse button state; tests put their own in.
extern std::function<double()> Clock;
extern std::function<bool()> MouseHeld;
double Now();

// State (read by tests).
extern double mLastRequestUS;
extern double mPendingSinceUS;
extern int64_t mLastTab;

// The classic users window, when it exists: what the panel asks of it. Empty: no such window.
struct ClassicWindow {
  std::function<bool()> IsOpen;
  std::function<void()> ClearLists;
  std::function<void(const fw::MemoryBlock&, const std::optional<fw::MemoryBlock>&)> listusers;
  std::function<void(const fw::MemoryBlock&)> listrooms;
  std::function<void(bool)> SetShowHiddenVisible;
  std::function<void()> setDraggableRooms;
  std::function<void()> ApplyFontSize;
  std::function<void()> RepaintUsers;
  std::function<void()> Close;
  std::function<bool()> RoomTabShowing;
};
ClassicWindow& Classic();
bool ClassicOpen();

bool IsNew();
std::shared_ptr<UsersRooms> NewWindow();
TheRoom* CurrentRoom();
std::shared_ptr<TheRoom> CurrentRoomShared();
// The find-users menu item's tag: a users window of either kind is open.
bool OpenMark();
void SetOpenMark(bool open);

void ShowOn(int64_t tab);
bool ToggleTab(int64_t tab);
void ToggleWindow();

void StartClock();
void StopClock();
bool ClockRunning();
void ClockTick();
void WindowActivated();
void WindowClosed(int64_t tab);
void RequestLists(bool automatic);
void NoteChange(TheRoom& room);
void UsersArrived(TheRoom& room, const fw::MemoryBlock& users, const std::optional<fw::MemoryBlock>& rooms);
void RoomsArrived(TheRoom& room, const fw::MemoryBlock& rooms, const std::optional<fw::MemoryBlock>& users);
void SyncOperator();
void SyncAuthoring();
int64_t ListFontSize();
void ApplyListFontSize();

// Punishment badges: six 14 x 14 cells in "punish-badges.png", in kind order.
int64_t PunishIndex(const std::string& kind);
std::shared_ptr<fw::Picture> PunishPic();
void ForgetPunishPic();  // tests: look for the sheet again
void DrawPunishBadges(fw::Graphics& g, const std::string& kinds, int64_t x);
int64_t PunishBadgesWidth(const std::string& kinds);
std::string PunishTip(const std::string& kinds);
void PunishChanged(TheRoom& room);
void ListGagChanged(TheRoom& room);

// Room moves and the command queue.
bool PlanBlockMove(const std::vector<int64_t>& order, const std::vector<int64_t>& moving, int64_t target,
                   std::vector<int64_t>& ids, std::vector<std::string>& lines);
void RunQueue(const std::shared_ptr<TheRoom>& room, const std::vector<int64_t>& ids,
              const std::vector<std::string>& cmds, const std::vector<std::string>& names, bool enter,
              const std::string& progressText);
bool QueueBusy();
// A users window's key: Escape while a run is busy stops it (true: the key was taken).
bool QueueStopKey(const std::string& key);
// Asks the operator before rooms are deleted on the server: true for Delete. The names
// are those of the rooms, in the order they would go.
bool ConfirmRoomDelete(fw::Window* owner, const std::vector<std::string>& names);
RoomCommandQueue* Queue();  // none before the first run
void QueueProgress(int64_t done, int64_t total, const std::string& text);
void QueueDone();

}  // namespace UsersPanel
