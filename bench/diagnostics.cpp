// DebugLogCat with the console off: the cost every hot path pays for its debug lines. And
// what a write of the full crash ring holds the loop for: the whole write with its flush to
// the disk, beside handing it to the background writer (the periodic and the stall watch's
// writes); the disk is this machine's, so the ratio grows with how busy it is.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/Globals.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"

namespace {

constexpr fw::Color kGreen = fw::Color::RGB(0, 255, 0);

// The same line again and again: it folds into its slot.
void BM_DebugLogCat_Repeated(benchmark::State& state) {
  const std::string text = "[TABS] switched to tab 3 (room 86, 12 users)";
  for (auto _ : state) Globals::DebugLogCat(Globals::UI, text, kGreen);
}
BENCHMARK(BM_DebugLogCat_Repeated);

// Always a new line: each takes a slot and drops the oldest one.
void BM_DebugLogCat_Distinct(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < 4096; ++i) texts.push_back("[PRELOAD] fetched picture " + std::to_string(i) + ".png from the media server");
  size_t i = 0;
  for (auto _ : state) Globals::DebugLogCat(Globals::GFX, texts[i++ & 4095], kGreen);
}
BENCHMARK(BM_DebugLogCat_Distinct);

// A line with a value that must be masked before it is stored.
void BM_DebugLogCat_Password(benchmark::State& state) {
  const std::string text = "[NET] auth reply user=bo password=hunter2 realm=chat";
  for (auto _ : state) Globals::DebugLogCat(Globals::NET, text, kGreen);
}
BENCHMARK(BM_DebugLogCat_Password);

void BM_StallMark(benchmark::State& state) {
  const std::string place = "PAINTROOM in";
  for (auto _ : state) Globals::StallMark(place);
}
BENCHMARK(BM_StallMark);

// A data folder of its own, removed again when the program ends.
struct RingFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("kc-bench-ring-" + std::to_string(::getpid()));
  RingFolder() { std::filesystem::create_directories(path); }
  ~RingFolder() {
    fw::FinishBackgroundSaves();
    Globals::SetDataFolder(fw::FolderItem());
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// A full ring of distinct lines.
void FillRing() {
  static const RingFolder folder;
  Globals::SetDataFolder(fw::FolderItem(folder.path.string()));
  for (int i = 0; i < Globals::kCrashRingSize; ++i)
    Globals::AppendCrashLog("GFX", "[PRELOAD] fetched picture " + std::to_string(i) + ".png from the media server");
}

void BM_CrashRingFlush_OnTheLoop(benchmark::State& state) {
  FillRing();
  for (auto _ : state) Globals::CrashRingFlush();
}
BENCHMARK(BM_CrashRingFlush_OnTheLoop)->Unit(benchmark::kMicrosecond);

// The loop's part alone; the writer's queue keeps only the newest ring, so the disk is not
// asked for more than it can take.
void BM_CrashRingFlush_InBackground(benchmark::State& state) {
  FillRing();
  for (auto _ : state) Globals::CrashRingFlushInBackground();
  fw::FinishBackgroundSaves();
}
BENCHMARK(BM_CrashRingFlush_InBackground)->Unit(benchmark::kMicrosecond);

}  // namespace
