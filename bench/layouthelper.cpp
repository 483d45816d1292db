// The layout helper's hot paths: an idle poll tick of the open helper over the shown room
// of 200 spots of 12 corners, with numbers and names on and a spot selected (target: under
// 100 us), and the pin outline of 64 pins around a circle with the crossing test over every
// pair of edges (target: under 50 us). The poll needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/Application.h"
#include "platform/gui/ListBox.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "windows/layouthelper/LayoutPins.h"

namespace {

void BM_IdlePollOf200Spots(benchmark::State& state) {
  fw::Application::StartForTests();
  Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
  MainMenuBar::Menu() = MainMenuBar::Build();
  InstallMainWindowHooks();
  auto w = Main();
  fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000);
  auto room = w->currentroom;
  room->ROOMINFOid = 5;
  room->error = false;  // as once logged on
  for (int i = 0; i < 200; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = i + 1;
    d->name = "Spot number " + std::to_string(i + 1);
    d->parentroom = room.get();
    d->x = 20 + (i % 20) * 30;
    d->y = 20 + (i / 20) * 35;
    d->Points = {0};
    for (int k = 0; k < 12; ++k) {
      const double a = 6.283185307179586 * k / 12;
      d->Points.push_back(int64_t(12 * std::cos(a)));
      d->Points.push_back(int64_t(12 * std::sin(a)));
    }
    room->door.push_back(d);
  }
  auto& view = RoomViewState::Shared();
  view.authoring = true;
  view.authoringSpot = 7;
  Globals::LayoutMouseX = 330, Globals::LayoutMouseY = 90;
  auto helper = std::make_shared<LayoutHelper>();
  helper->Show();
  fw::RunLoopUntil([&] { return helper->OnScreen(); }, 10000);
  helper->tmrPoll.SetRunMode(fw::Timer::Mode::Off);  // the loop's ticks would interleave
  helper->UpdateInfo();
  for (auto _ : state) helper->UpdateInfo();
  state.counters["rows"] = double(helper->lstDoors()->RowCount());
  helper->Close();
  view = RoomViewState {};
  w.reset();
  ForgetMainWindow();
  UninstallMainWindowHooks();
  fw::DoEvents(0);
}
BENCHMARK(BM_IdlePollOf200Spots)->Unit(benchmark::kMicrosecond);

void BM_PinsOutline64(benchmark::State& state) {
  std::vector<int64_t> xs, ys;
  for (int i = 0; i < 64; ++i) {
    const double a = 6.283185307179586 * i / 64;
    xs.push_back(int64_t(1000 + 900 * std::cos(a)));
    ys.push_back(int64_t(1000 + 900 * std::sin(a)));
  }
  for (auto _ : state) benchmark::DoNotOptimize(LayoutPins::PinsOutline(xs, ys));
}
BENCHMARK(BM_PinsOutline64)->Unit(benchmark::kMicrosecond);

}  // namespace
