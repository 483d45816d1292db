// The resident memory of the real program at rest: logged on by a loopback server of its
// own into one small room, the HTML chat log open as a first start shows it, with the
// program and every process it started (the web engine's) read from /proc once the sum has
// settled. Goal: 250 MB or less for the whole (the resident sizes summed; the proportional
// sum, which counts a shared library once, is reported beside it). Run under Xvfb.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRoomMessages.h"
#include "tests/support/ProfileEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace kc_app_test;
using kc_test::Message;

// A kB field of one process's /proc file ("VmRSS:" of status, "Pss:" of smaps_rollup).
int64_t procKb(int pid, const char* file, const std::string& field) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(f, line);)
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(field.size()));
  return 0;
}
int64_t residentKb(int pid) { return procKb(pid, "status", "VmRSS:"); }
// The process's share of what it holds: a library that several processes map counts once
// over them all, where the resident sizes count it in each.
int64_t proportionalKb(int pid) { return procKb(pid, "smaps_rollup", "Pss:"); }

// The processes whose parent it is.
std::vector<int> childrenOf(int pid) {
  std::vector<int> out;
  DIR* d = opendir("/proc");
  while (dirent* e = d ? readdir(d) : nullptr) {
    const int c = std::atoi(e->d_name);
    if (c <= 0) continue;
    std::ifstream f("/proc/" + std::to_string(c) + "/stat");
    std::string stat;
    std::getline(f, stat);
    const size_t close = stat.rfind(')');
    int parent = 0;
    char state = 0;
    if (close != std::string::npos && std::sscanf(stat.c_str() + close + 2, "%c %d", &state, &parent) == 2 &&
        parent == pid)
      out.push_back(c);
  }
  if (d) closedir(d);
  return out;
}
// The resident sum of the process and all below it; its own part, the proportional sum
// and the count of processes on the side.
int64_t treeKb(int pid, int64_t& own, int64_t& proportional, size_t& processes) {
  own = residentKb(pid);
  proportional = proportionalKb(pid);
  int64_t total = own;
  std::vector<int> todo = childrenOf(pid);
  processes = 1;
  while (!todo.empty()) {
    const int c = todo.back();
    todo.pop_back();
    total += residentKb(c);
    proportional += proportionalKb(c);
    ++processes;
    for (int g : childrenOf(c)) todo.push_back(g);
  }
  return total;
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
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
      state.SkipWithError("the program did not start");
    } else {
      // At rest: the web engine's processes are up and the sum has grown less than 1 % over
      // the last 3 s (at most 60 s in all).
      int64_t total = 0, own = 0, proportional = 0, steadySince = 0, last = 0;
      size_t processes = 0;
      for (int tick = 0; tick < 240; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        total = treeKb(pid, own, proportional, processes);
        if (processes < 3 || total > last + last / 100) {
          last = total;
          steadySince = tick;
        } else if (tick - steadySince >= 12) {
          break;
        }
      }
      state.counters["main_MB"] = double(own) / 1024;
      state.counters["children_MB"] = double(total - own) / 1024;
      state.counters["total_MB"] = double(total) / 1024;
      state.counters["total_PSS_MB"] = double(proportional) / 1024;
      state.counters["processes"] = double(processes);
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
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
