#pragma once
// The processes a process started, read from /proc: for the tests and benchmarks that watch
// the program's helper processes (the web engine's) come and go.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace kc_test {

struct ChildProcess {
  int pid = 0;
  std::string name;  // as the kernel keeps it, at most 15 characters
};

// The live (not yet reaped) children of pid.
inline std::vector<ChildProcess> ChildrenOf(int pid) {
  std::vector<ChildProcess> out;
  DIR* d = opendir("/proc");
  while (dirent* e = d ? readdir(d) : nullptr) {
    const int c = std::atoi(e->d_name);
    if (c <= 0) continue;
    std::ifstream f("/proc/" + std::to_string(c) + "/stat");
    std::string stat;
    std::getline(f, stat);
    const size_t open = stat.find('('), close = stat.rfind(')');
    int parent = 0;
    char state = 0;
    if (open == std::string::npos || close == std::string::npos ||
        std::sscanf(stat.c_str() + close + 2, "%c %d", &state, &parent) != 2 || parent != pid || state == 'Z')
      continue;
    out.push_back({c, stat.substr(open + 1, close - open - 1)});
  }
  if (d) closedir(d);
  return out;
}

// Every live process below pid: its children, theirs, and so on.
inline std::vector<ChildProcess> DescendantsOf(int pid) {
  std::vector<ChildProcess> out, todo = ChildrenOf(pid);
  while (!todo.empty()) {
    const ChildProcess c = todo.back();
    todo.pop_back();
    out.push_back(c);
    for (const ChildProcess& g : ChildrenOf(c.pid)) todo.push_back(g);
  }
  return out;
}

}  // namespace kc_test
