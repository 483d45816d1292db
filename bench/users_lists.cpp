// The users-and-rooms window's hot paths: a room list of 500 rooms and a user list of
// 2,000 users filled together (target: under 5 ms); a block of 100 rooms planned in a list
// of 2,000 (target: under 1 ms); a page of 20 user rows painted with faces, badges and
// room names (target: under 2 ms), beside the themed list's own plain-text paint of the
// same rows (the ratio is reported). The classic users window's user fill of 2,000 users
// with 500 rooms (target: under 5 ms), its room names taken from one table, beside a walk
// of the room message for every user (the ratio is reported). A server listing 50,000
// users sends 20,000 moderation notes for ids that are nowhere (target: under 100 ms; the
// list is read when a note's map sweeps, not for each note). Runs under an X display
// (xvfb-run) for the windows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "core/GlobalsHelpers.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "ui/controls/SuperListBox.h"
#include "windows/users/Users.h"
#include "windows/users/UsersLists.h"
#include "windows/users/UsersPanel.h"
#include "windows/users/UsersRooms.h"

namespace {

fw::MemoryBlock RoomList(int n) {
  std::vector<UsersLists::Entry> e;
  for (int i = 0; i < n; ++i) e.push_back({i + 1, i % 7 == 0 ? 0x20 : i % 5 == 0 ? 8 : 0, i % 13, "Room number " + std::to_string(i)});
  return UsersLists::Build("rLst", e, false);
}
fw::MemoryBlock UserList(int n, int rooms) {
  std::vector<UsersLists::Entry> e;
  for (int i = 0; i < n; ++i) e.push_back({1000 + i, i % 11 == 0 ? 0x100 : i % 17 == 0 ? 2 : 0, 1 + i % rooms, "Guest " + std::to_string(i)});
  return UsersLists::Build("uLst", e, false);
}

std::shared_ptr<UsersRooms> OpenWindow() {
  fw::Application::StartForTests();
  Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  auto m = Main();
  m->Show();
  fw::DoEvents(50);
  UsersPanel::ShowOn(0);
  fw::DoEvents(50);
  return UsersPanel::NewWindow();
}

void BM_FillRoomsAndUsers(benchmark::State& state) {
  auto w = OpenWindow();
  const auto rooms = RoomList(500), users = UserList(2000, 500);
  for (auto _ : state) {
    w->ListRooms(rooms);
    w->ListUsers(users, rooms);
    benchmark::DoNotOptimize(w->userList()->RowCount());  // the view rebuilt, as painting needs it
    benchmark::DoNotOptimize(w->roomList()->RowCount());
  }
  w->Close();
  fw::DoEvents(0);
}
BENCHMARK(BM_FillRoomsAndUsers)->Unit(benchmark::kMillisecond);

void BM_PlanBlockOf100In2000(benchmark::State& state) {
  std::vector<int64_t> order(2000);
  for (size_t i = 0; i < order.size(); ++i) order[i] = int64_t(i) + 1;
  std::mt19937 random(72);
  std::vector<int64_t> moving;
  for (int i = 0; i < 100; ++i) moving.push_back(1 + int64_t(random() % 2000));
  std::vector<int64_t> ids;
  std::vector<std::string> lines;
  for (auto _ : state) {
    UsersPanel::PlanBlockMove(order, moving, 17, ids, lines);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_PlanBlockOf100In2000)->Unit(benchmark::kMicrosecond);

// A page of 20 rows, 480 pixels high, drawn as the window paints it or as plain text.
void PaintPage(benchmark::State& state, bool plain) {
  auto w = OpenWindow();
  w->ListUsers(UserList(20, 5), RoomList(5));
  auto list = w->userList();
  if (auto room = UsersPanel::CurrentRoomShared())
    for (int i = 0; i < 20; i += 3) room->SetPunishGags(1000 + i, "paintgag,listgag");
  auto handler = list->PaintCell;
  if (plain) list->PaintCell = nullptr;
  list->SetBounds(0, 60, 340, 24 * 21);
  auto canvas = fw::Picture::New(340, 24 * 21, 32);
  auto g = canvas->Graphics();
  for (auto _ : state) {
    list->PaintAll(*g, {fw::Canvas::Area {0, 0, 340, 24 * 21}});
    benchmark::DoNotOptimize(canvas->NativeSurface());
  }
  list->PaintCell = handler;
  w->Close();
  fw::DoEvents(0);
}
void BM_UserPagePaint(benchmark::State& state) { PaintPage(state, false); }
void BM_UserPagePlainTextPaint(benchmark::State& state) { PaintPage(state, true); }
BENCHMARK(BM_UserPagePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UserPagePlainTextPaint)->Unit(benchmark::kMicrosecond);

void BM_ClassicUserFill(benchmark::State& state) {
  OpenWindow()->Close();
  fw::DoEvents(0);
  auto w = Users::Instance();
  fw::DoEvents(50);
  const auto rooms = RoomList(500), users = UserList(2000, 500);
  for (auto _ : state) {
    w->listusers(users, rooms);
    benchmark::DoNotOptimize(w->userlist()->RowCount());
  }
  // The same names found by walking the room message from its start for every user.
  const auto t0 = std::chrono::steady_clock::now();
  size_t length = 0;
  UsersLists::ForEach(users, [&](const UsersLists::Record& r) { length += w->giveroomname(r.number, rooms, "").size(); });
  const double walkMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  benchmark::DoNotOptimize(length);
  const auto t1 = std::chrono::steady_clock::now();
  w->listusers(users, rooms);
  const double fillMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
  state.counters["walk_ms"] = walkMs;
  state.counters["walk_over_fill"] = walkMs / std::max(fillMs, 1e-6);
  w->Close();
  fw::DoEvents(0);
}
BENCHMARK(BM_ClassicUserFill)->Unit(benchmark::kMillisecond);

void BM_ModerationNotesOnAServerOf50000Users(benchmark::State& state) {
  TheRoom room;
  room.UserlistDATA = UserList(50000, 500);
  int64_t next = 1000000;  // ids no list shows, fresh at each note
  for (auto _ : state)
    for (int i = 0; i < 20000; ++i) room.SetPunishGags(next++, "gag");
  room.Destroy();
}
BENCHMARK(BM_ModerationNotesOnAServerOf50000Users)->Unit(benchmark::kMillisecond);

}  // namespace
