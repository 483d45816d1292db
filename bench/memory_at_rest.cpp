// The resident memory of the real program at rest: logged on by a loopback server of its
// own into one small room, the HTML chat log open as a first start shows it, with the
// program and every process it started (the web engine's) read from /proc once the sum has
// settled, after the chat log's quiet time has put its page to rest: each kind of process
// and the sums, resident, proportional (a shared library
// counted once) and anonymous, and on standard error each process's largest mappings.
// Beside it the web engine alone, a plain window with one web view, and the ratio. Goal:
// 250 MB or less for the whole (the resident sizes summed). Run under Xvfb.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRoomMessages.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/ProfileEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace kc_app_test;
using kc_test::Message;

// One process's memory as its smaps tell it, in kB: resident, proportional (a library that
// several processes map counts once over them all), anonymous, and the resident and
// anonymous sizes of each mapped file (by its base name) so that a report can say where the
// memory goes.
struct ProcessMemory {
  int pid = 0;
  std::string name;
  int64_t rss = 0, pss = 0, anon = 0;
  std::map<std::string, std::pair<int64_t, int64_t>> byMapping;  // name -> rss, anonymous
};

ProcessMemory readProcess(int pid) {
  ProcessMemory m;
  m.pid = pid;
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::getline(comm, m.name);
  std::ifstream f("/proc/" + std::to_string(pid) + "/smaps");
  std::string mapping = "[anon]";
  for (std::string line; std::getline(f, line);) {
    const size_t colon = line.find(':');
    const bool field = colon != std::string::npos && line.find(' ') > colon;
    if (!field) {  // a mapping's header: range, rights, offset, device, inode, path
      std::istringstream h(line);
      std::string range, rights, offset, device, inode, path;
      h >> range >> rights >> offset >> device >> inode;
      std::getline(h, path);
      path.erase(0, path.find_first_not_of(' '));
      mapping = path.empty() ? "[anon]" : path.substr(path.rfind('/') + 1);
      continue;
    }
    const std::string key = line.substr(0, colon);
    const int64_t kb = std::atoll(line.c_str() + colon + 1);
    if (key == "Rss") {
      m.rss += kb;
      m.byMapping[mapping].first += kb;
    } else if (key == "Pss") {
      m.pss += kb;
    } else if (key == "Anonymous") {
      m.anon += kb;
      m.byMapping[mapping].second += kb;
    }
  }
  return m;
}

// The process and all below it, the process first.
std::vector<ProcessMemory> readTree(int pid) {
  std::vector<ProcessMemory> out { readProcess(pid) };
  for (const kc_test::ChildProcess& c : kc_test::DescendantsOf(pid)) out.push_back(readProcess(c.pid));
  return out;
}

int64_t residentSum(const std::vector<ProcessMemory>& tree) {
  int64_t sum = 0;
  for (const auto& p : tree) sum += p.rss;
  return sum;
}

// Each process's largest mappings, on standard error, for finding where the memory goes.
void reportWhere(const std::vector<ProcessMemory>& tree) {
  for (const auto& p : tree) {
    std::fprintf(stderr, "%s (%d): resident %.1f MB, proportional %.1f MB, anonymous %.1f MB\n", p.name.c_str(), p.pid,
                 double(p.rss) / 1024, double(p.pss) / 1024, double(p.anon) / 1024);
    std::vector<std::pair<std::string, std::pair<int64_t, int64_t>>> rows(p.byMapping.begin(), p.byMapping.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    for (size_t i = 0; i < rows.size() && i < 12; ++i)
      std::fprintf(stderr, "  %7.1f MB (%5.1f anonymous)  %s\n", double(rows[i].second.first) / 1024,
                   double(rows[i].second.second) / 1024, rows[i].first.c_str());
  }
}

bool isWebProcess(const ProcessMemory& p) { return p.name.find("WebProces") != std::string::npos; }

// The tree of the process once at rest: up for at least minSeconds (the program gives freed
// memory back at rest every few seconds, and its chat log rests after a quiet time), the
// web engine's processes as wanted (up, or the page's gone: the log at rest), and the sum
// grown less than 1 % over the last 3 s; at most 60 s past minSeconds.
std::vector<ProcessMemory> treeAtRest(int pid, int minSeconds, bool pageGone) {
  std::vector<ProcessMemory> tree;
  int64_t steadySince = 0, last = 0;
  const int minTicks = minSeconds * 4;
  for (int tick = 0; tick < minTicks + 240; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    tree = readTree(pid);
    const int64_t total = residentSum(tree);
    const bool web = std::any_of(tree.begin(), tree.end(), isWebProcess);
    if ((pageGone ? web : tree.size() < 3) || total > last + last / 100) {
      last = total;
      steadySince = tick;
    } else if (tick >= minTicks && tick - steadySince >= 12) {
      break;
    }
  }
  return tree;
}

// The pointer to the screen's bottom right corner, off every window, as a user's pointer
// rests elsewhere: a pointer over the chat log keeps its page awake.
void parkPointer() {
  const pid_t pid = fork();
  if (pid == 0) {
    if (gtk_init_check(nullptr, nullptr)) {
      GdkDisplay* display = gdk_display_get_default();
      GdkScreen* screen = gdk_display_get_default_screen(display);
      GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
      GdkRectangle area {};
      gdk_monitor_get_geometry(gdk_display_get_primary_monitor(display) ? gdk_display_get_primary_monitor(display)
                                                                        : gdk_display_get_monitor(display, 0),
                               &area);
      gdk_device_warp(pointer, screen, area.x + area.width - 1, area.y + area.height - 1);
      gdk_display_flush(display);
    }
    _exit(0);
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
}

// The counters of one tree, named from prefix: per kind of process (the web engine's by
// the name it gives itself) resident, proportional and anonymous, then the sums.
int64_t count(benchmark::State& state, const std::string& prefix, const std::vector<ProcessMemory>& tree) {
  struct Sums {
    int64_t rss = 0, pss = 0, anon = 0;
  };
  std::map<std::string, Sums> byKind;
  Sums all;
  for (size_t i = 0; i < tree.size(); ++i) {
    const std::string& n = tree[i].name;
    const std::string kind = i == 0                          ? "main"
                             : n.find("WebProces") != n.npos ? "web"
                             : n.find("NetworkPr") != n.npos ? "network"
                                                             : "other";
    for (Sums* s : { &byKind[kind], &all }) {
      s->rss += tree[i].rss;
      s->pss += tree[i].pss;
      s->anon += tree[i].anon;
    }
  }
  byKind["total"] = all;
  for (const auto& [kind, kb] : byKind) {
    state.counters[prefix + kind + "_MB"] = double(kb.rss) / 1024;
    state.counters[prefix + kind + "_PSS_MB"] = double(kb.pss) / 1024;
    state.counters[prefix + kind + "_anon_MB"] = double(kb.anon) / 1024;
  }
  state.counters[prefix + "processes"] = double(tree.size());
  return all.rss;
}

// The engine alone, beside the program: a plain GTK window holding one web view that shows
// a few chat lines, drawn in software as the chat log is, in a child of its own with a
// fresh profile. What the program holds past this is its own.
pid_t startBareWebView(const fs::path& profile) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const char* sub : { "home", "data", "config", "cache" }) fs::create_directories(profile / sub);
  setenv("HOME", (profile / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (profile / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (profile / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (profile / "cache").c_str(), 1);
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 600);
  GtkWidget* view = webkit_web_view_new();
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<html><body><p><b>Visitor:</b> hello</p><p><b>Me:</b> "
                            "<a href='http://127.0.0.1/'>a link</a></p></body></html>",
                            "file:///");
  gtk_widget_show_all(window);
  gtk_main();
  _exit(0);
}

// The log-on a test server gives: the program's own id 12, the room, one other user.
void serve(int listener, std::atomic<bool>& stop) {
  const int conn = accept(listener, nullptr, nullptr);
  if (conn < 0) return;
  const std::string opening = kc_test::Opening(false);
  (void)!write(conn, opening.data(), opening.size());
  std::string got;
  char buf[4096];
  while (got.size() < 140) {
    const ssize_t n = read(conn, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  const std::string room = Message(T("uSta"), std::string(2, '\0'), 12, false) +
                           Message(T("sinf"), Big32(0) + char(7) + "Testbed", 0, false) + LobbyMessage() +
                           Message(T("nprs"), Occupant(31, 300, 330, "Visitor"), 31, false) +
                           Message(T("nprs"), Occupant(12, 650, 420, "Me"), 12, false) +
                           Message(T("endr"), "", 0, false);
  (void)!write(conn, room.data(), room.size());
  // Whatever else it sends is read and left unanswered until the program ends.
  while (!stop && read(conn, buf, sizeof buf) > 0) {
  }
  close(conn);
}

void BM_ResidentMemoryInARoomWithTheChatLog(benchmark::State& state) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const fs::path program = fs::path(std::string(self, size_t(std::max<ssize_t>(n, 0)))).parent_path() / "keldarchat";
  for (auto _ : state) {
    // The engine alone first, while this process has no other thread.
    int64_t bareTotal = 0;
    const fs::path bareProfile = fs::temp_directory_path() / ("kc-bench-rest-bare-" + std::to_string(getpid()));
    if (const pid_t bare = startBareWebView(bareProfile); bare > 0) {
      const std::vector<ProcessMemory> bareTree = treeAtRest(bare, 10, false);
      bareTotal = count(state, "bare_", bareTree);
      reportWhere(bareTree);
      kill(bare, SIGTERM);
      waitpid(bare, nullptr, 0);
    }
    fs::remove_all(bareProfile);

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      state.SkipWithError("no loopback socket");
      return;
    }
    const std::string port = std::to_string(ntohs(a.sin_port));
    const fs::path profile = fs::temp_directory_path() / ("kc-bench-rest-" + std::to_string(getpid()));
    fs::remove_all(profile);
    for (const char* sub : { "home", "data", "config", "cache" }) fs::create_directories(profile / sub);
    WriteText(profile / "config" / "KeldarChat 5" / "kdns",
              "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
    WriteLobbyPicture(profile / "data");
    std::atomic<bool> stop { false };
    std::thread server(serve, listener, std::ref(stop));

    std::vector<std::string> env = kc_test::ProfileEnvironment(profile);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program.string(), address = "keldar://testbed.invalid:" + port + "/1";
    char* argv[] = { arg0.data(), address.data(), nullptr };
    parkPointer();
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
      state.SkipWithError("the program did not start");
    } else {
      // The chat log's quiet time (30 s) and its settling after it.
      const std::vector<ProcessMemory> tree = treeAtRest(pid, 40, true);
      const int64_t total = count(state, "", tree);
      reportWhere(tree);
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      if (bareTotal > 0) {
        state.counters["over_bare_MB"] = double(total - bareTotal) / 1024;
        state.counters["ratio_to_bare"] = double(total) / double(bareTotal);
      }
    }
    stop = true;
    shutdown(listener, SHUT_RDWR);
    close(listener);
    server.join();
    fs::remove_all(profile);
  }
}
BENCHMARK(BM_ResidentMemoryInARoomWithTheChatLog)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
