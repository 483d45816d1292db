// Switching the main window between two tabs whose rooms hold 50 users each (no web
// embeds): the whole switch, as its "[TABSWITCH]" total measures it. Needs a display
// (run under xvfb-run); the aim is under 20 ms a switch.
#include <benchmark/benchmark.h>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/UserInfo.h"

namespace {

void Populate(TheRoom& room, int64_t firstId) {
  room.SetBackground(fw::Picture::New(812, 600));
  for (int64_t i = 0; i < 50; ++i) {
    auto u = std::make_shared<UserInfo>();
    u->userid = firstId + i;
    u->name = "User " + std::to_string(firstId + i);
    u->x = 20 + (i % 10) * 78;
    u->y = 40 + (i / 10) * 110;
    u->parentroom = &room;
    room.user.push_back(u);
    room.userLayered.push_back(u);
  }
}

void BM_TabSwitchTwoTabsOf50Users(benchmark::State& state) {
  fw::Application::StartForTests();
  Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
  auto w = std::make_shared<class Main>();
  w->Show();
  fw::DoEvents(50);
  Populate(*w->currentroom, 100);
  w->ROOMappend(false);
  Populate(*w->currentroom, 200);
  int64_t next = 0;
  for (auto _ : state) {
    w->ROOMchange(next);
    next = 1 - next;
  }
  w->forgetting = true;
  w->Close();
  fw::DoEvents(0);
}
BENCHMARK(BM_TabSwitchTwoTabsOf50Users)->Unit(benchmark::kMillisecond);

}  // namespace
