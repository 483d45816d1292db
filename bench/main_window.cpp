// The main window's live-resize step and its construction with opening. Needs a display
// (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"

namespace {

// One step of a live resize: the relayout, the scroll bars and the chat row for a
// 512 x 384 room (the room's painting is not installed, so it is left out).
void BM_LiveResizeStep(benchmark::State& state) {
  fw::Application::StartForTests();
  Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
  auto w = std::make_shared<class Main>();
  w->Show();
  fw::DoEvents(50);
  w->currentroom->CurrentBGWidth = 512;
  w->currentroom->CurrentBGHeight = 384;
  for (auto _ : state) w->Event_Resizing();
  w->mEndLiveResize.Cancel();
  w->forgetting = true;
  w->Close();
  fw::DoEvents(0);
}
BENCHMARK(BM_LiveResizeStep)->Unit(benchmark::kMicrosecond);

// Building the window with its seventeen controls and running its opening.
void BM_BuildAndOpen(benchmark::State& state) {
  fw::Application::StartForTests();
  for (auto _ : state) {
    auto w = std::make_shared<class Main>();
    w->Show();
    state.PauseTiming();
    w->forgetting = true;
    w->Close();
    fw::DoEvents(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndOpen)->Unit(benchmark::kMillisecond);

}  // namespace
