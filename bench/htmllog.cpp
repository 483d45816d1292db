// The host side of the HTML chat log: one room member's chat line into the log window's
// page call and room buffer, with the page not loaded (so nothing waits on the web view).
// Target: at or under 10 µs a line over 10,000 lines.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gui/Application.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/htmllog/HtmlLogInstall.h"

namespace {

void BM_HtmlLogChatLine(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  InstallHtmlChatLog();
  {
    TheRoom room;
    room.AppendRoomuser("Alice", 7, 100, 100, 4, 0, fw::MemoryBlock(), false);
    auto alice = room.getUser(7);
    const std::string line = "hello there, it's a fine day: see https://example.com/page?x=1 \xF0\x9F\x98\x80";
    auto log = ChatLogPrototypeInstance();
    for (auto _ : state) log->AppendRealChat(room, "Alice", line, false, fw::Color::RGB(10, 20, 30));
    room.Destroy();
  }
  ChatLogPrototypeReset();
  ChatHooks::Install(nullptr);
}
BENCHMARK(BM_HtmlLogChatLine)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
