// The room canvas's paint of a fresh composed picture at zoom 2 (512 x 384 stretched over
// 1024 x 768), beside one scaled cairo paint of the same picture, the floor it is held
// against. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"

namespace {

// Both benchmarks scale a picture built here, so their times differ by the paint path and not by
// the source; sixteen bars of 32 pixels fill the width of 512.
std::shared_ptr<fw::Picture> roomPicture() {
  auto pic = std::make_shared<fw::Picture>(512, 384, 32);
  auto& g = *pic->Graphics();
  for (int i = 0; i < 16; ++i) {
    // The last bar, i = 15, gets 225, 30, 128, so no channel leaves 0 to 255.
    g.SetForeColor(fw::Color::RGB(i * 15, 255 - i * 15, 128));
    g.FillRect(i * 32, 0, 32, 384);
  }
  return pic;
}

void BM_FreshPictureStretchedAtZoom2(benchmark::State& state) {
  fw::Application::StartForTests();
  Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
  auto w = std::make_shared<class Main>();
  w->Show();
  fw::DoEvents(50);
  auto composed = roomPicture();
  // The lambda shares ownership of the finished picture and only returns it, so drawing the bars
  // stays out of the timed loop.
  RoomViewHooks::Current().ComposedPicture = [composed](TheRoom&) { return composed; };
  auto view = w->ChatEnvironment1();
  // Twice the picture each way: 1024 / 512 = 768 / 384 = 2.
  view->bg->SetBounds(0, 0, 1024, 768);
  auto target = std::make_shared<fw::Picture>(1024, 768, 32);
  auto g = target->Graphics();
  for (auto _ : state) {
    // Set again before each paint, so that no pass depends on what the last one left.
    w->currentroom->bufferFreshForPaint = true;
    w->currentroom->lastFullRebuildUs = fw::Microseconds();
    view->bg_Paint(*g);
  }
  // Drops the hook's hold on the picture and keeps it from later benchmarks.
  RoomViewHooks::Current() = RoomViewHooks {};
  w->forgetting = true;
  w->Close();
  fw::DoEvents(0);
}
BENCHMARK(BM_FreshPictureStretchedAtZoom2)->Unit(benchmark::kMicrosecond);

void BM_OneScaledCairoPaint(benchmark::State& state) {
  auto composed = roomPicture();
  auto target = std::make_shared<fw::Picture>(1024, 768, 32);
  auto g = target->Graphics();
  for (auto _ : state) g->DrawPicture(*composed, 0, 0, 1024, 768, 0, 0, 512, 384);
}
BENCHMARK(BM_OneScaledCairoPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
