// Chat lines into a classic-window chat log view (trimming on) on the display, in blocks
// of 1,000: a line should take 150 µs or less at the median, and the last block no more
// than 1.5 times the first. Also the find bar's match rebuild over 80,000 characters
// (5 ms or less). Run under Xvfb.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/TextField.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"
#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"

namespace {

std::shared_ptr<ChatLog> ShownClassicView(std::shared_ptr<fw::Window>& window) {
  fw::Application::StartForTests();
  Globals::MyLineEnd = "\n";
  window = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 600);
  auto view = std::make_shared<ChatLog>(true);
  view->SetBounds(0, 0, 400, 600);
  window->AddControl(view, "log");
  window->Show();
  fw::DoEvents(200);
  ChatLog::mLogEverOpened() = true;
  return view;
}

// state.range(0): the block of 1,000 lines measured, after the blocks before it were logged;
// state.range(1): 1 lets the loop lay out and paint every 50 lines, as between socket reads,
// the blocks before included (else the first turn measured lays out a thousand lines at once).
void BM_LogchatLineInBlock(benchmark::State& state) {
  std::shared_ptr<fw::Window> window;
  auto view = ShownClassicView(window);
  const int64_t block = state.range(0);
  int64_t i = 0;
  auto line = [&] {
    view->logchat("ann" + std::to_string(i % 7), fw::Color::RGB(int(i % 16 * 16), 0x40, 0x80),
                  ":             line " + std::to_string(i) + " with http://example.com/" + std::to_string(i),
                  i % 5 == 0);
    ++i;
  };
  for (; i < block * 1000;) {
    line();
    if (state.range(1) && i % 50 == 0) fw::DoEvents(0);
  }
  for (auto _ : state) {
    line();
    if (state.range(1) && i % 50 == 0) fw::DoEvents(0);
  }
  window->Close();
}
BENCHMARK(BM_LogchatLineInBlock)->Args({0, 0})->Args({9, 0})->Args({0, 1})->Args({9, 1})->Iterations(1000)->Unit(benchmark::kMicrosecond)->Repetitions(3);

struct OneTab : SessionHooks::Tabs {
  TheRoom* room = nullptr;
  std::vector<TheRoom*> Rooms() override { return {room}; }
  bool IsCurrentRoom(const TheRoom& r) override { return &r == room; }
};

void BM_RebuildMatches80000(benchmark::State& state) {
  fw::Application::StartForTests();
  auto tabs = std::make_shared<OneTab>();
  {
    TheRoom room;
    tabs->room = &room;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(tabs));
    auto w = LogWindow::Instance();
    w->CurrentLogAppend(room);
    std::string text;
    while (text.size() < 80000) text += "\nann: a line of chat about nothing in particular, abc";
    text.resize(80000);
    w->ActiveChatLog()->SetText(text);
    auto change = std::move(w->findField->OnTextChange);
    w->findField->SetText("abc");
    for (auto _ : state) w->RebuildMatches();
    state.counters["matches"] = double(w->findMatchPositions.size());
    w->findField->OnTextChange = std::move(change);
    LogWindow::Discard();
    room.Destroy();
  }
  SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
}
BENCHMARK(BM_RebuildMatches80000)->Unit(benchmark::kMillisecond);

}  // namespace
