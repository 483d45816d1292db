// One room member's chat line through TheRoom.CHAT with archiving on and every hook above
// the room recording, against the plain write and flush of the same archive line. Target:
// a median at or under 10 µs, within three times of the plain write.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"

namespace {

struct Recorder : ChatHooks {
  fw::FolderItem folder;
  std::vector<std::string> calls;
  fw::FolderItem ChatLogsFolder() override { return folder; }
  bool HasClassicLog(TheRoom&) override { return true; }
  void ClassicLogchat(TheRoom&, const std::string& name, fw::Color, const std::string& text, bool) override {
    record(name, text);
  }
  void AppendRealChat(TheRoom&, const std::string& name, const std::string& text, bool, fw::Color) override {
    record(name, text);
  }
  void record(const std::string& a, const std::string& b) {
    if (calls.size() > 1024) calls.clear();
    calls.push_back(a + "|" + b);
  }
};

std::filesystem::path Folder() {
  auto dir = std::filesystem::temp_directory_path() / ("kc-bench-chat-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_ChatMemberLineArchived(benchmark::State& state) {
  const auto dir = Folder();
  auto hooks = std::make_shared<Recorder>();
  hooks->folder = fw::FolderItem(dir.string());
  ChatHooks::Install(hooks);
  Pref::logtofile = true;
  {
    TheRoom room;
    room.servername = room.serverMedia = "Bench";
    room.AppendRoomuser("Alice", 7, 100, 100, 4, 0, fw::MemoryBlock(), false);
    auto alice = room.getUser(7);
    const std::string line = "hello there, how is everybody doing today?";
    room.CHAT(alice, line, false, false);  // opens the day's file
    for (auto _ : state) room.CHAT(alice, line, false, false);
    room.Destroy();
  }
  ChatHooks::Install(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ChatMemberLineArchived)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainArchiveWrite(benchmark::State& state) {
  const auto dir = Folder();
  FILE* f = std::fopen((dir / "plain.html").c_str(), "ab");
  const std::string line =
      "<span class=t2>[14:05:09]  </span><h1><span class=c5>Alice: </span></h1>hello there, how is everybody "
      "doing today?<br>\n";
  for (auto _ : state) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fflush(f);
  }
  std::fclose(f);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlainArchiveWrite)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
