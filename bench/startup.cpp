// From process start to the main window mapped on the display, with an empty profile each
// time, against a bench-only program that opens one empty 900x624 window the same way (this
// program itself, started with KC_BENCH_WINDOW_ONLY=1). Run by hand under xvfb-run; reports
// the medians of 10 starts and their ratio (the aim: keldarchat under 300 ms).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/support/ProfileEnv.h"

namespace {

namespace fs = std::filesystem;

// The comparison program: one empty window, opened when the loop starts.
struct WindowOnly : fw::Application {
  std::shared_ptr<fw::Window> window;
  void Event_Open() override {
    window = std::make_shared<fw::Window>(fw::Window::Kind::Document, 900, 624);
    window->SetTitle("bench");
    window->Show();
  }
};
const bool kWindowOnly = [] {
  if (!std::getenv("KC_BENCH_WINDOW_ONLY")) return false;
  WindowOnly app;
  fw::OnTerminateRequest([&app] { app.Quit(); });
  char arg0[] = "bench_startup";
  char* argv[] = {arg0, nullptr};
  app.Run(1, argv);
  std::_Exit(0);
}();

// Xlib from the copy the toolkit already loaded, so the bench needs no link of its own.
struct X {
  decltype(&XOpenDisplay) open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
  decltype(&XSelectInput) select = reinterpret_cast<decltype(&XSelectInput)>(dlsym(RTLD_DEFAULT, "XSelectInput"));
  decltype(&XPending) pending = reinterpret_cast<decltype(&XPending)>(dlsym(RTLD_DEFAULT, "XPending"));
  decltype(&XNextEvent) next = reinterpret_cast<decltype(&XNextEvent)>(dlsym(RTLD_DEFAULT, "XNextEvent"));
  decltype(&XCloseDisplay) close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
  decltype(&XFlush) flush = reinterpret_cast<decltype(&XFlush)>(dlsym(RTLD_DEFAULT, "XFlush"));
  bool ok() const { return open && select && pending && next && close && flush; }
};

std::string selfPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Milliseconds from spawn to the first top-level window mapped; none after 3 s.
std::optional<double> timeToMapped(const std::string& program, bool windowOnly) {
  static X x;
  fw::Application::StartForTests();  // the toolkit (and with it Xlib) loaded
  if (!x.ok()) return std::nullopt;
  Display* display = x.open(nullptr);
  if (!display) return std::nullopt;
  x.select(display, DefaultRootWindow(display), SubstructureNotifyMask);
  x.flush(display);

  const fs::path profile = fs::temp_directory_path() / ("kc-bench-" + std::to_string(getpid()));
  fs::remove_all(profile);
  for (const char* sub : {"home", "data", "config", "cache"}) fs::create_directories(profile / sub);
  std::vector<std::string> env = kc_test::ProfileEnvironment(profile);
  if (windowOnly) env.push_back("KC_BENCH_WINDOW_ONLY=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  std::optional<double> ms;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned == 0) {
    const auto end = start + std::chrono::seconds(3);
    while (!ms && std::chrono::steady_clock::now() < end) {
      while (!ms && x.pending(display) > 0) {
        XEvent event;
        x.next(display, &event);
        if (event.type == MapNotify)
          ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      }
      if (!ms) usleep(1000);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  x.close(display);
  fs::remove_all(profile);
  return ms;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartToMainWindowMapped(benchmark::State& state) {
  const std::string self = selfPath();
  const std::string program = fs::path(self).parent_path() / "keldarchat";
  for (auto _ : state) {
    std::vector<double> program_ms, window_ms;
    bool programMaps = true;
    for (int i = 0; i < 10; ++i) {
      if (auto ms = timeToMapped(self, true)) window_ms.push_back(*ms);
      if (!programMaps) continue;
      if (auto ms = timeToMapped(program, false)) program_ms.push_back(*ms);
      else programMaps = false;  // no window at all: the other starts would only wait too
    }
    std::printf("window only: median %.1f ms of %zu starts\n", median(window_ms), window_ms.size());
    if (window_ms.empty()) {
      state.SkipWithError("no display, or the window of the comparison program never mapped");
      return;
    }
    state.counters["window_only_ms"] = median(window_ms);
    if (program_ms.empty()) {
      state.SkipWithError("keldarchat mapped no window within 3 s (no main window installed)");
      return;
    }
    state.counters["keldarchat_ms"] = median(program_ms);
    state.counters["ratio"] = median(program_ms) / median(window_ms);
  }
}
BENCHMARK(BM_StartToMainWindowMapped)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
