// The Bookmarks menu: loading 500 bookmarks whose favicons are cached, and applying a
// 2,000-server directory to 500 entries, beside a plain hash map built and looked up with
// the same keys (the directory's JSON walk included on our side).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "app/BookmarksSide.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MenuItem.h"
#include "services/bookmarks/BookmarkStatus.h"

namespace {

namespace fs = std::filesystem;

// Shared by both sides of each comparison, so bookmarks, icon names, directory entries and lookup
// keys agree: 7 gives "server7.example".
std::string host(int i) { return "server" + std::to_string(i) + ".example"; }

void BM_LoadBookmarksWithFavicons(benchmark::State& state) {
  const fs::path data = fs::temp_directory_path() / ("kc-bench-bookmarks-" + std::to_string(::getpid()));
  fs::create_directories(data / "BookmarkIcons");
  auto icon = fw::Picture::New(32, 32, 32);
  // Encoded once before timing; the same bytes go into all 500 icon files.
  const std::string png = icon->ToData(fw::Picture::FormatPNG).ToString();
  std::ofstream file(data / "Keldar Bookmarks", std::ios::binary);
  for (int i = 0; i < 500; ++i) {
    file << "Server " << i << "\tkeldar://" << host(i) << ":9998\n";
    // The icon's name joins host and port with an underscore where the bookmark has a colon, as in
    // "server7.example_9998.ico". The temporary stream closes at the end of the statement, so one
    // icon file is open at a time.
    std::ofstream(data / "BookmarkIcons" / (host(i) + "_9998.ico"), std::ios::binary) << png;
  }
  // Flushes the buffered tail to disk; otherwise the load could read a truncated list.
  file.close();
  // The support folder is global to the process, so the old value is kept and put back before the
  // temporary folder is deleted.
  const fw::FolderItem kept = Globals::App.UserSupport;
  Globals::App.UserSupport = fw::FolderItem(data.string());
  MainMenuBar::Menu() = MainMenuBar::Build();
  for (auto _ : state) BookmarksSide::Bookmarksload();
  // Leaves five entries out of the count: a menu of 505 reports 500.
  state.counters["entries"] = double(MenuState::Item("UntitledMenu9")->Count() - 5);
  Globals::App.UserSupport = kept;
  fs::remove_all(data);
}
BENCHMARK(BM_LoadBookmarksWithFavicons)->Unit(benchmark::kMillisecond);

std::string directoryJSON() {
  std::string json = "{\"directory\":[";
  for (int i = 0; i < 2000; ++i)
    json += std::string(i ? "," : "") + "{\"address\":\"keldar://" + host(i) + ":9998\",\"name\":\"Server " +
            std::to_string(i) + "\",\"population\":" + std::to_string(i % 50) + ",\"categories\":[1,2]}";
  return json + "]}";
}

std::shared_ptr<fw::MenuItem> menuOf500() {
  auto menu = fw::MenuItem::Create("UntitledMenu9");
  for (int i = 0; i < 5; ++i) menu->Append(fw::MenuItem::Create("fixed"));
  for (int i = 0; i < 500; ++i) {
    // Steps of four spread the entries over servers 0 to 1996, so each one has a counterpart in
    // the directory of 2,000.
    auto item = fw::MenuItem::Create("MenuBookMark", "Server " + std::to_string(i * 4));
    // The tag has a path and no scheme, while the directory's address has a scheme and no path, so
    // the two texts never compare equal as they stand.
    item->SetTag(host(i * 4) + ":9998/lobby");
    menu->Append(item);
  }
  return menu;
}

void BM_UpdateStatus2000Servers500Bookmarks(benchmark::State& state) {
  // Parsed before the loop, so the time measured excludes the JSON parse.
  Bookmarks::liveDirectoryDic = fw::JSONItem::Parse(directoryJSON());
  auto menu = menuOf500();
  int64_t hits = 0;
  // Assigned, not summed, so the counter shows one pass whatever the iteration count.
  for (auto _ : state) hits = Bookmarks::updateStatus(*menu).hits;
  state.counters["hits"] = double(hits);
  Bookmarks::liveDirectoryDic.reset();
}
BENCHMARK(BM_UpdateStatus2000Servers500Bookmarks)->Unit(benchmark::kMillisecond);

// The same keys into a plain map and the same 500 lookups, from texts already at hand.
void BM_PlainMapBuildAndLookup(benchmark::State& state) {
  std::vector<std::string> addresses, names, tags;
  for (int i = 0; i < 2000; ++i) addresses.push_back(host(i) + ":9998"), names.push_back("Server " + std::to_string(i));
  for (int i = 0; i < 500; ++i) tags.push_back(host(i * 4) + ":9998");
  for (auto _ : state) {
    // Declared inside the loop, so each iteration pays for building and freeing the table.
    std::unordered_map<std::string, std::pair<std::string, std::string>> table;
    for (size_t i = 0; i < addresses.size(); ++i) {
      table[addresses[i]] = {names[i], std::to_string(i % 50)};
      // A second key without the port, "server7.example" beside "server7.example:9998", makes
      // 4,000 entries in all.
      table.emplace(addresses[i].substr(0, addresses[i].find(':')), std::make_pair(names[i], std::to_string(i % 50)));
    }
    size_t found = 0;
    // Each tag equals a full key, so found ends at 500.
    for (const auto& t : tags) found += table.count(t);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_PlainMapBuildAndLookup)->Unit(benchmark::kMillisecond);

}  // namespace
