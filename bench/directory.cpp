// The server directory: a classic rebuild of a 2,000-server directory (the rows of the
// real window's list), and the page's "kcDir.setKeldars([...]);" statement for the same
// servers beside nlohmann::json serialising the same objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "mainwindow/menus/WindowMenuBars.h"
#include "core/Pref.h"
#include "net/TransferHooks.h"
#include "platform/data/JSONItem.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/directory/LiveDirectory.h"
#include "ui/controls/SuperListBox.h"

namespace {

const char* const kCategories[] = {"All Ages", "Teens", "Anime", "Props", "Scripts", "Other", "Unrated", "Adults"};

std::string directoryJSON() {
  std::string json = "{\"directory\":[";
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i);
    json += std::string(i ? "," : "") + "{\"name\":\"Server \\\"" + n + "\\\" Caf\\u00e9\",\"address\":\"server" + n +
            ".example:9998\",\"category\":\"" + kCategories[i % 8] + "\",\"language\":\"English\",\"population\":" +
            std::to_string(i % 50) + ",\"picture\":\"https://pics.example/" + n +
            ".png\",\"website\":\"//server" + n + ".example\",\"description\":\"Line one.\\nA longer line two about server " +
            n + ", with\\ttabs.\"}";
  }
  return json + "]}";
}

void BM_ClassicRebuild2000Servers(benchmark::State& state) {
  fw::Application::StartForTests();
  const std::string kept = TransferHooks::webServiceBase;
  TransferHooks::webServiceBase = "http://127.0.0.1:1/";  // the window's own request goes nowhere
  Pref::classicDirectory = true;
  Pref::LiveDirectortCats = 0;
  LiveDirectory::DirectoryMenuBar = WindowMenuBars::DirectoryMenu;
  Bookmarks::liveDirectoryDic = fw::JSONItem::Parse(directoryJSON());
  auto d = LiveDirectory::Instance();
  fw::DoEvents(10);
  for (auto _ : state) d->ProccessInfo("");
  state.counters["rows"] = double(d->Listbox1->RowCount());
  d->Close();
  fw::DoEvents(1);
  Bookmarks::liveDirectoryDic.reset();
  TransferHooks::webServiceBase = kept;
}
BENCHMARK(BM_ClassicRebuild2000Servers)->Unit(benchmark::kMillisecond);

// Ours reads the held answer, applies the picture and website rules and quotes every text;
// nlohmann::json only serialises objects already made of the same values.
void BM_SetKeldarsStatement2000Servers(benchmark::State& state) {
  const fw::JSONItem held = fw::JSONItem::Parse(directoryJSON());
  const fw::JSONItem list = held.Child("directory");
  const nlohmann::json theirs = nlohmann::json::parse(directoryJSON())["directory"];
  double ours = 0, plain = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const LiveDirectory::KeldarsStatement s = LiveDirectory::KeldarsFor(list);
    const auto t1 = std::chrono::steady_clock::now();
    const std::string other = theirs.dump();
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(other.data());
    bytes = s.statement.size();
    ours += std::chrono::duration<double>(t1 - t0).count();
    plain += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["bytes"] = double(bytes);
  state.counters["ours_ms"] = state.iterations() ? ours * 1000 / double(state.iterations()) : 0;
  state.counters["ours_per_nlohmann"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_SetKeldarsStatement2000Servers)->Unit(benchmark::kMillisecond);

}  // namespace
