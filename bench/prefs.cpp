// Loading and saving the whole preference set in a temporary folder: the work of start-up
// and of every save, with a settings record of a well-used installation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/Pref.h"
#include "core/PrefSave.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/SpecialFolder.h"

namespace {

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  auto root = std::filesystem::temp_directory_path() / ("kc-bench-prefs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  static const std::filesystem::path kept = root;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(kept, ec);
  });
  fw::SetEnvironmentVariable("XDG_CONFIG_HOME", root.string());
  fw::SetEnvironmentVariable("HOME", root.string());
  // No desktop service here: the values stay in the user-only files.
  Pref::Secrets.Store = [](const std::string&, const std::string&) { return false; };
  Pref::Secrets.Lookup = [](const std::string&) { return std::optional<std::string>(); };
  Pref::Secrets.Clear = [](const std::string&) {};
  for (int i = 0; i < 10; ++i) Pref::nametext("user name " + std::to_string(i));
  for (int i = 0; i < 30; ++i) Pref::connecthistory.push_back("server" + std::to_string(i) + ".example:9998");
  for (int i = 0; i < 20; ++i) {
    Pref::autooplist.push_back("Server " + std::to_string(i));
    Pref::autooplistPass.push_back(std::string(16, char('a' + i)));
    Pref::autoauthlist.push_back("host" + std::to_string(i) + ":9998");
    Pref::autoauthlistPass.push_back(std::string(24, char('b' + i)));
  }
  for (int i = 0; i < 12; ++i) Pref::savedTabs.push_back("host" + std::to_string(i) + ":9998\tRoom\t12\tuser\tx\ty");
  Pref::translateLastConfigJSON = std::string(20000, 'j');
  Pref::profile = std::string(2000, 'p');
  Pref::LoadSavePrefs(false);
}

void BM_SavePrefs(benchmark::State& state) {
  prepare();
  for (auto _ : state) Pref::LoadSavePrefs(false);
}
BENCHMARK(BM_SavePrefs)->Unit(benchmark::kMillisecond);

// What closing the Options window costs the loop now: the files are put together there and
// written off it (each round waits, untimed, for the write before the next).
void BM_SavePrefsInBackground(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Pref::SavePrefsInBackground();
    state.PauseTiming();
    fw::FinishBackgroundSaves();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SavePrefsInBackground)->Unit(benchmark::kMillisecond);

void BM_LoadPrefs(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    state.PauseTiming();
    Pref::ResetToInitialValues();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Pref::LoadSavePrefs(true));
  }
}
BENCHMARK(BM_LoadPrefs)->Unit(benchmark::kMillisecond);

}  // namespace
