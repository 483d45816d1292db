/*
 * Stands between the main window's current room and whichever users window is open. Requests leave
 * through RequestLists, by hand or from the clock, and replies return through UsersArrived and
 * RoomsArrived, which drop them unless they belong to the current room and the open mark is set.
 * Replies go to the new window, or to the classic one's callbacks when there is no new one. The
 * stamps mLastRequestUS and mPendingSinceUS, both in microseconds, pace the clock's requests.
 * PlanBlockMove produces ids and command lines in the form RunQueue takes.
 */
#include "windows/users/UsersPanel.h"

#include <algorithm>
#include <any>
#include <exception>
#include <set>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Mouse.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "windows/users/RoomCommandQueue.h"
#include "windows/users/UsersRooms.h"

namespace UsersPanel {

std::function<double()> Clock;
std::function<bool()> MouseHeld;
double mLastRequestUS = 0;
double mPendingSinceUS = 0;
int64_t mLastTab = 0;

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);
std::unique_ptr<fw::Timer>& clock() {
  static std::unique_ptr<fw::Timer> t;
  return t;
}
std::shared_ptr<fw::Picture> gPunishPic;
// Set at the first attempt, so a missing or unreadable sheet is not looked for again at every row
// painted.
bool gPunishPicTried = false;
std::unique_ptr<RoomCommandQueue>& queue() {
  static std::unique_ptr<RoomCommandQueue> q;
  return q;
}
// The position in this array is the cell number in the badge sheet, so the order must match the
// picture.
const char* const kKinds[6] = {"zirngag", "paintgag", "namegag", "pagegag", "listgag", "rejectprivate"};

// Splits at commas and trims each part. An empty text gives one empty part, and "a,,b" gives
// three; PunishIndex answers -1 for the empty ones, so they draw nothing.
std::vector<std::string> kindParts(const std::string& kinds) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = kinds.find(',', start);
    out.push_back(fw::String::Trim(kinds.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}
}  // namespace

double Now() { return Clock ? Clock() : double(fw::Microseconds()); }

ClassicWindow& Classic() {
  static ClassicWindow c;
  return c;
}
bool ClassicOpen() { return Classic().IsOpen && Classic().IsOpen(); }

bool IsNew() { return !Pref::classicUsersRooms; }

namespace {
// The one window while it lives; the window list owns it once shown.
std::weak_ptr<UsersRooms> gWindow;
}  // namespace

// The weak pointer does not keep the window alive. A window that is closed but still held
// somewhere counts as none, so ShowOn then makes a new one.
std::shared_ptr<UsersRooms> NewWindow() {
  auto w = gWindow.lock();
  return w && !w->IsClosed() ? w : nullptr;
}

std::shared_ptr<TheRoom> CurrentRoomShared() {
  if (Globals::MainClosed) return nullptr;
  auto m = MainIfOpen();
  return m ? m->currentroom : nullptr;
}
// The shared pointer is gone when this returns, so the raw pointer is good only while something
// else holds the room. Use it within the call and do not store it.
TheRoom* CurrentRoom() { return CurrentRoomShared().get(); }

bool OpenMark() {
  auto item = MenuState::Item("OptionsFindUsers");
  if (!item) return false;
  // The pointer form of any_cast gives null for an empty tag or one of another type instead of
  // throwing, so such a tag reads as not open.
  const bool* b = std::any_cast<bool>(&item->Tag());
  return b && *b;
}
void SetOpenMark(bool open) {
  if (auto item = MenuState::Item("OptionsFindUsers")) item->SetTag(open);
}

void ShowOn(int64_t tab) {
  auto w = NewWindow();
  if (!w) {
    w = std::make_shared<UsersRooms>();
    gWindow = w;
    // Opening selects tab 0 itself, so it must run before the wanted tab is selected below. It
    // also needs the window to be held by a shared pointer already.
    w->Opening();
  }
  w->SelectTab(tab);
  mLastTab = tab;
  // A window still waiting for an answer does not cause a second request when it is shown again.
  if (!w->Waiting()) RequestLists(false);
  w->Show();
  w->FocusList();
}

// Asking for the tab already showing closes the window; asking for the other one switches to it.
// The result is true even when there is no room and nothing happens.
bool ToggleTab(int64_t tab) {
  if (!CurrentRoom()) return true;
  auto w = NewWindow();
  if (w && w->CurrentTab() == tab)
    w->Close();
  else
    ShowOn(tab);
  return true;
}

void ToggleWindow() {
  if (auto w = NewWindow())
    w->Close();
  else
    ShowOn(mLastTab);
}

// The timer is made once and reused by later windows; a call while it runs switches it off and
// sets it going again.
void StartClock() {
  auto& t = clock();
  if (!t) {
    t = std::make_unique<fw::Timer>();
    t->Action = [](fw::Timer&) { ClockTick(); };
  }
  t->SetRunMode(fw::Timer::Mode::Off);
  t->SetPeriod(1000);
  t->SetRunMode(fw::Timer::Mode::Multiple);
}

// Switches the timer off but keeps the object, because ClockTick calls this from inside the
// timer's own action. The pending change is dropped so that it does not carry over to the next
// window.
void StopClock() {
  if (auto& t = clock()) t->SetRunMode(fw::Timer::Mode::Off);
  mPendingSinceUS = 0;
}

bool ClockRunning() { return clock() && clock()->Enabled(); }

void ClockTick() {
  try {
    auto w = NewWindow();
    if (!w) {
      StopClock();
      return;
    }
    // Comes before the list-gag test, so the refresh button is released after its wait even while
    // the lists are gagged.
    w->CheckWaiting();
    TheRoom* room = CurrentRoom();
    if (room && room->IsListGagged()) {
      if (w->HasData()) w->ClearLists();
      return;
    }
    const double now = Now();
    // A noted change is served once it is 5 seconds old; without one the lists are renewed 60
    // seconds after the last request. If RequestLists declines, the stamps stay as they are and
    // the next tick tries again.
    if ((mPendingSinceUS > 0 && now - mPendingSinceUS >= 5'000'000) || now - mLastRequestUS >= 60'000'000)
      RequestLists(true);
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(7, "[USERSPANEL] clock failed: " + e.Message(), kGreen);
  } catch (const std::exception& e) {
    Globals::DebugLogCat(7, std::string("[USERSPANEL] clock failed: ") + e.what(), kGreen);
  }
}

// Coming back to a window whose lists are over 15 seconds old asks for new ones soon. The pending
// stamp is set 4.7 seconds into the past, so the 5-second test in ClockTick is met 0.3 seconds
// from now, at the first tick after that. A change already pending keeps its own stamp.
void WindowActivated() {
  const double now = Now();
  if (now - mLastRequestUS > 15'000'000 && mPendingSinceUS == 0) mPendingSinceUS = now - 5'000'000 + 300'000;
}

void WindowClosed(int64_t tab) {
  mLastTab = tab;
  StopClock();
}

// A request by hand needs only a room that is not list-gagged, and works without the new window.
// An automatic one has to pass the further tests below.
void RequestLists(bool automatic) {
  auto room = CurrentRoomShared();
  if (!room) return;
  auto w = NewWindow();
  const double now = Now();
  if (room->IsListGagged()) {
    // A gagged request counts as made: both stamps are settled although nothing is sent, and lists
    // still on show are emptied.
    mPendingSinceUS = 0;
    mLastRequestUS = now;
    if (w && w->HasData()) w->ClearLists();
    if (ClassicOpen() && Classic().ClearLists) Classic().ClearLists();
    return;
  }
  if (automatic) {
    if (!w) return;
    // The automatic tests return before the stamps are touched, so a request held back by a
    // running queue, a pressed mouse button or an unfinished login is only put off. The mouse test
    // keeps rows from being replaced in the middle of a drag or click.
    if (QueueBusy()) return;
    if (MouseHeld ? MouseHeld() : fw::Mouse::Down()) return;
    if (w->Waiting() && now - mLastRequestUS < 10'000'000) return;
    if (!room->fullyloggedin) return;
  }
  mPendingSinceUS = 0;
  mLastRequestUS = now;
  room->sendRoomListRequest();
  room->sendUserListRequest();
  if (w) w->SetWaiting(true);
}

void NoteChange(TheRoom& room) {
  // Only the first change sets the stamp. Changes at 0, 2 and 4 seconds therefore lead to one
  // request at about 5 seconds, and a steady stream of changes cannot push it back for ever.
  if (CurrentRoom() != &room || !OpenMark() || mPendingSinceUS != 0) return;
  mPendingSinceUS = Now();
}

void UsersArrived(TheRoom& room, const fw::MemoryBlock& users, const std::optional<fw::MemoryBlock>& rooms) {
  if (CurrentRoom() != &room || !OpenMark()) return;
  if (auto w = NewWindow())
    w->ListUsers(users, rooms);
  else if (ClassicOpen() && Classic().listusers)
    Classic().listusers(users, rooms);
}

void RoomsArrived(TheRoom& room, const fw::MemoryBlock& rooms, const std::optional<fw::MemoryBlock>& users) {
  if (CurrentRoom() != &room || !OpenMark()) return;
  if (auto w = NewWindow()) {
    w->ListRooms(rooms);
    if (users) w->ListUsers(*users, rooms);
  } else if (ClassicOpen()) {
    if (Classic().listrooms) Classic().listrooms(rooms);
    if (users && Classic().listusers) Classic().listusers(*users, rooms);
  }
}

void SyncOperator() {
  if (auto w = NewWindow()) {
    w->SyncOperator();
  } else if (ClassicOpen()) {
    TheRoom* room = CurrentRoom();
    // One test of operator rights serves every users window: the own status's bit 0.
    if (room && Classic().SetShowHiddenVisible) Classic().SetShowHiddenVisible((room->currentUserStatus & 1) != 0);
  }
}

void SyncAuthoring() {
  // The new window has one method for both cases: its SyncOperator also sets whether rooms can be
  // dragged.
  if (auto w = NewWindow())
    w->SyncOperator();
  else if (ClassicOpen() && Classic().setDraggableRooms)
    Classic().setDraggableRooms();
}

int64_t ListFontSize() { return Pref::usersListFontSize > 0 ? Pref::usersListFontSize : 12; }

void ApplyListFontSize() {
  if (auto w = NewWindow()) w->ApplyFontSize();
  if (ClassicOpen() && Classic().ApplyFontSize) Classic().ApplyFontSize();
}

// ------------------------------------------------------------------ badges

int64_t PunishIndex(const std::string& kind) {
  for (int64_t i = 0; i < 6; ++i)
    if (kind == kKinds[i]) return i;
  return -1;
}

std::shared_ptr<fw::Picture> PunishPic() {
  if (gPunishPic || gPunishPicTried) return gPunishPic;
  gPunishPicTried = true;
  try {
    const fw::FolderItem f = Globals::App.ResourceFiles.Child("punish-badges.png");
    if (f.Exists()) gPunishPic = fw::Picture::Open(f.NativePath());
  } catch (const fw::RuntimeException&) {
    gPunishPic = nullptr;
  }
  return gPunishPic;
}

// Both values have to be cleared: the picture alone would leave the tried flag blocking another
// load.
void ForgetPunishPic() {
  gPunishPic = nullptr;
  gPunishPicTried = false;
}

void DrawPunishBadges(fw::Graphics& g, const std::string& kinds, int64_t x) {
  auto sheet = PunishPic();
  if (!sheet || kinds.empty()) return;
  // Centres the 14-pixel badge in the cell: a height of 24 gives y = 5.
  const int64_t y = int64_t(g.Height() - 14) / 2;
  int64_t at = x + 2;
  for (const std::string& part : kindParts(kinds)) {
    const int64_t i = PunishIndex(part);
    // An unknown kind is skipped without leaving a gap. PunishBadgesWidth counts by the same test,
    // so the width matches what is drawn: two known kinds take 2 + 2 * 16 = 34 pixels.
    if (i < 0) continue;
    g.DrawPicture(*sheet, double(at), double(y), 14, 14, double(14 * i), 0, 14, 14);
    at += 16;
  }
}

int64_t PunishBadgesWidth(const std::string& kinds) {
  if (kinds.empty()) return 0;
  int64_t n = 0;
  for (const std::string& part : kindParts(kinds))
    if (PunishIndex(part) >= 0) ++n;
  return n > 0 ? 16 * n + 2 : 0;
}

std::string PunishTip(const std::string& kinds) {
  std::string out;
  // Puts a spaced middle dot, written as its two UTF-8 bytes, in place of each comma:
  // "namegag,listgag" becomes "namegag · listgag".
  for (char c : kinds)
    if (c == ',')
      out += " \xC2\xB7 ";
    else
      out += c;
  return out;
}

void PunishChanged(TheRoom& room) {
  if (CurrentRoom() != &room) return;
  if (auto w = NewWindow()) w->userList()->Invalidate(false);
  if (ClassicOpen() && Classic().RepaintUsers) Classic().RepaintUsers();
}

void ListGagChanged(TheRoom& room) {
  if (CurrentRoom() != &room) return;
  // A new gag empties the lists at once. When it is lifted, new lists are requested only if a
  // window is open to show them.
  if (room.IsListGagged()) {
    if (auto w = NewWindow()) w->ClearLists();
    if (ClassicOpen() && Classic().ClearLists) Classic().ClearLists();
  } else if (NewWindow() || ClassicOpen()) {
    RequestLists(false);
  }
}

// ------------------------------------------------------------------ moves and queue

bool PlanBlockMove(const std::vector<int64_t>& order, const std::vector<int64_t>& moving, int64_t target,
                   std::vector<int64_t>& ids, std::vector<std::string>& lines) {
  // Works out the wanted order first, then finds the single-room moves that lead to it by
  // replaying them on a copy. ids[i] is the room that lines[i] moves. Target -2 means the top, -1
  // the end, and any other value the room the block goes in front of.
  ids.clear();
  lines.clear();
  const std::set<int64_t> present(order.begin(), order.end());
  // Ids that are not in the list are dropped and repeated ones merged. The block keeps the order
  // the rooms have in the list, not the order in `moving`.
  std::set<int64_t> set;
  for (int64_t id : moving)
    if (present.count(id)) set.insert(id);
  if (set.empty()) return false;
  std::vector<int64_t> block, stay;
  for (int64_t id : order) (set.count(id) ? block : stay).push_back(id);
  size_t insert = stay.size();
  if (target == -2) {
    insert = 0;
  } else if (target != -1) {
    // If the target is itself being moved, the next room that stays takes its place. With no such
    // room, or an unknown target, the block goes to the end.
    auto at = std::find(order.begin(), order.end(), target);
    for (; at != order.end(); ++at)
      if (!set.count(*at)) {
        insert = size_t(std::find(stay.begin(), stay.end(), *at) - stay.begin());
        break;
      }
  }
  std::vector<int64_t> want(stay.begin(), stay.begin() + int64_t(insert));
  want.insert(want.end(), block.begin(), block.end());
  want.insert(want.end(), stay.begin() + int64_t(insert), stay.end());
  std::vector<int64_t> sim = order;
  auto move = [&](size_t from, size_t to) {
    const int64_t id = sim[from];
    sim.erase(sim.begin() + int64_t(from));
    sim.insert(sim.begin() + int64_t(to), id);
  };
  // Downward moves are made from the last place backwards, so a room already placed is not shifted
  // by the next one. Moving 1 and 2 to the end of 1,2,3,4 first sends 2 down by 2, giving 1,3,4,2,
  // then 1 down by 2, giving 3,4,1,2.
  for (size_t k = want.size(); k-- > 0;) {
    if (!set.count(want[k])) continue;
    const size_t q = size_t(std::find(sim.begin(), sim.end(), want[k]) - sim.begin());
    if (q < k) {
      move(q, k);
      ids.push_back(want[k]);
      lines.push_back("`downlist " + std::to_string(k - q));
    }
  }
  // Upward moves run from the front for the same reason. Moving 2 and 4 before 1 in 1,2,3,4,5
  // sends 2 up by 1, giving 2,1,3,4,5, then 4 up by 2, giving 2,4,1,3,5.
  for (size_t j = 0; j < want.size(); ++j) {
    if (!set.count(want[j])) continue;
    const size_t q = size_t(std::find(sim.begin(), sim.end(), want[j]) - sim.begin());
    if (q > j) {
      move(q, j);
      ids.push_back(want[j]);
      lines.push_back("`uplist " + std::to_string(q - j));
    }
  }
  // The commands are relative steps, so one wrong step would misplace the rest. Unless the
  // replayed copy equals the wanted order, the whole plan is thrown away.
  for (size_t i = 0; i < want.size(); ++i)
    if (i >= sim.size() || sim[i] != want[i]) {
      Globals::DebugLogCat(7, "[ROOMQUEUE] plan does not add up at " + std::to_string(i) + "; nothing sent", kGreen);
      ids.clear();
      lines.clear();
      return false;
    }
  // False also when the block already stands where it should, since there is nothing to send.
  return !lines.empty();
}

void RunQueue(const std::shared_ptr<TheRoom>& room, const std::vector<int64_t>& ids,
              const std::vector<std::string>& cmds, const std::vector<std::string>& names, bool enter,
              const std::string& progressText) {
  auto& q = queue();
  if (!q) {
    q = std::make_unique<RoomCommandQueue>();
    q->SetRunMode(fw::Timer::Mode::Off);
  }
  // One run at a time: a call during a run is ignored and the run goes on with its own commands.
  if (q->Busy()) return;
  q->Start(room, ids, cmds, names, enter, progressText);
}

bool QueueBusy() { return queue() && queue()->Busy(); }

// Escape is left to the caller's other key handling when no run is busy.
bool QueueStopKey(const std::string& key) {
  if (key != "\x1B" || !QueueBusy()) return false;
  queue()->StopNow();
  return true;
}

bool ConfirmRoomDelete(fw::Window* owner, const std::vector<std::string>& names) {
  if (names.empty()) return false;
  fw::MessageDialog d;
  // A single room is asked about by name, several by their number.
  d.Message = names.size() == 1 ? fw::String::ReplaceAll(Strings::deleteRoomAsk(), "%1", names[0])
                                : fw::String::ReplaceAll(Strings::deleteRoomsAsk(), "%1", std::to_string(names.size()));
  d.Explanation = Strings::deleteRoomsExplain();
  d.ActionButton.Caption = Strings::delete_();
  d.ActionButton.Visible = true;
  d.ActionButton.Default = true;
  d.CancelButton.Caption = Strings::cancel();
  d.CancelButton.Visible = true;
  d.CancelButton.Cancel = true;
  d.Owner = owner;
  return d.ShowModal() == &d.ActionButton;
}
RoomCommandQueue* Queue() { return queue().get(); }

// The text is a pattern: with 3 of 10 done, "%1/%2" becomes "3/10" in the window's title.
void QueueProgress(int64_t done, int64_t total, const std::string& text) {
  auto w = NewWindow();
  if (!w) return;
  w->SetProgress(fw::String::ReplaceAll(fw::String::ReplaceAll(text, "%1", std::to_string(done)), "%2",
                                        std::to_string(total)));
}

void QueueDone() {
  // An empty progress text puts the plain title back.
  if (auto w = NewWindow()) w->SetProgress("");
}

}  // namespace UsersPanel
