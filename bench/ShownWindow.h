#pragma once
// Timing a window's opening: each round builds a window of the given size, fills it,
// shows it and waits until it is on screen and its events are handled; closing it is not
// timed. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"

namespace kc_bench {

template <class Fill>
void TimeShowingWindow(benchmark::State& state, int64_t width, int64_t height, Fill fill) {
  fw::Application::StartForTests();
  for (auto _ : state) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, width, height);
    fill(*w);
    w->Show();
    fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000);
    fw::DoEvents();
    state.PauseTiming();
    w->Close();
    w.reset();
    fw::DoEvents();
    state.ResumeTiming();
  }
}

}  // namespace kc_bench
