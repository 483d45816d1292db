// The host side of the HTML chat log: one room member's chat line into the log window's
// page call and room buffer, with the page not loaded (so nothing waits on the web view).
// Target: at or under 10 µs a line over 10,000 lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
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

// The window with its real page loaded in the real web view (needs an X display).
struct LoadedLog {
  TheRoom room;
  std::shared_ptr<ChatLogPrototype> log;
  bool ok = false;
  LoadedLog() {
    fw::Application::StartForTests();
    ChatHooks::Install(nullptr);
    InstallHtmlChatLog();
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("kc-bench-htmllog-" + std::to_string(::getpid()))).string();
    ChatLogPrototypeServices().PrivateFolder = [folder] { return folder; };
    log = ChatLogPrototypeInstance();
    log->ShowAndReplay(&room);
    for (int i = 0; i < 1000 && !log->DocumentLoaded(); ++i) fw::DoEvents(10);
    ok = log->DocumentLoaded();
  }
  ~LoadedLog() {
    room.Destroy();
    log.reset();
    ChatLogPrototypeReset();
    ChatLogPrototypeServices() = ChatLogPrototype::Services();
    ChatHooks::Install(nullptr);
  }
  std::string Eval(const std::string& script) {
    bool done = false;
    std::string out;
    log->viewer()->EvaluateJavaScript(script, [&](const std::string& json, const std::string&) {
      out = json;
      done = true;
    });
    for (int i = 0; i < 3000 && !done; ++i) fw::DoEvents(5);
    return out;
  }
};

// In the page: 10,000 room lines; the mean insertion, and the last 1,000 against the first
// 1,000 (the 600-line cap keeps the cost flat). Targets: mean <= 300 us, ratio <= 1.5.
void BM_HtmlLogPageInsertion(benchmark::State& state) {
  LoadedLog l;
  if (!l.ok) {
    state.SkipWithError("the page did not load");
    return;
  }
  for (auto _ : state) {
    const std::string json = l.Eval(
        "(function(){var t=[];for(var i=0;i<10000;i++){var a=performance.now();"
        "appendMsg('r1','chat','12:00:00','Alice','line '+i+' see https://example.com/','', '#102030');"
        "t.push(performance.now()-a);}var s=function(f,n){var x=0;for(var k=f;k<f+n;k++)x+=t[k];return x/n;};"
        "return [s(0,10000),s(0,1000),s(9000,1000)];})()");
    double mean = 0, first = 0, last = 0;
    if (std::sscanf(json.c_str(), "[%lf,%lf,%lf]", &mean, &first, &last) != 3) {
      state.SkipWithError("no timing came back");
      return;
    }
    state.counters["mean_us"] = mean * 1000;
    state.counters["last_vs_first"] = first > 0 ? last / first : 0;
  }
}
BENCHMARK(BM_HtmlLogPageInsertion)->Iterations(1)->Unit(benchmark::kMillisecond);

// A reload with 600 buffered lines: from the new page's completion to all 600 lines in
// the document. Target: <= 200 ms.
void BM_HtmlLogReplayAfterReload(benchmark::State& state) {
  LoadedLog l;
  if (!l.ok) {
    state.SkipWithError("the page did not load");
    return;
  }
  for (int i = 0; i < 600; ++i) l.log->AppendRealMessage(l.room, "line " + std::to_string(i), fw::Color::RGB(0, 0, 0));
  for (auto _ : state) {
    l.log->loadExamples();
    for (int i = 0; i < 1000 && !l.log->DocumentLoaded(); ++i) fw::DoEvents(1);
    const auto start = std::chrono::steady_clock::now();
    while (l.Eval("document.querySelectorAll('[data-rid=\\\"r1\\\"] .msg').length") != "600" &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_HtmlLogReplayAfterReload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
