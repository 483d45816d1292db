// Memory figures from the kernel's view of this process, and a census of live objects for
// the classes that count themselves.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"
#include "platform/base/Census.h"
#include "platform/base/ProcessMemory.h"

namespace Globals {

namespace diagnostics {
// Resident and virtual size in MiB; false when they cannot be read.
bool ProcessMemoryMiB(double& rssMiB, double& vmMiB) {
  size_t resident = 0, size = 0;
  if (!fw::ProcessMemoryBytes(resident, size)) return false;
  rssMiB = double(resident) / 1048576;
  vmMiB = double(size) / 1048576;
  return true;
}

}  // namespace diagnostics

namespace {

std::string oneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

std::string MemorySnapshot(const std::string& label) {
  std::string text = label + ": ";
  double rss = 0, vm = 0;
  if (diagnostics::ProcessMemoryMiB(rss, vm)) text += "rss=" + oneDecimal(rss) + " MB vm=" + oneDecimal(vm) + " MB";
  else text += "rss=? vm=?";
  SocketCounts sockets;
  if (LiveSocketCounts) sockets = LiveSocketCounts();
  text += " | http=" + std::to_string(sockets.http) + " posix=" + std::to_string(sockets.posix) +
          " held=" + std::to_string(sockets.held);
  text += " | stalls=" + std::to_string(mStallCount) + " worst=" + std::to_string(mStallWorstMs) + " ms";
  mStallCount = 0;
  mStallWorstMs = 0;
  return text;
}

void LogMemory(const std::string& label) {
  const std::string snapshot = MemorySnapshot(label);
  AppendCrashLog("MEM", snapshot);
  if (DebugConsoleLog && diagnostics::DebugConsoleOn()) DebugConsoleLog("[MEM] " + snapshot, diagnostics::kConsoleBlue);
}

void CensusCreated(const char* className) { fw::CensusCreated(className); }

void CensusDestroyed(const char* className) { fw::CensusDestroyed(className); }

std::string ObjectCensus(int64_t limit) {
  try {
    std::vector<std::pair<std::string, int64_t>> live;
    for (const auto& [name, count] : fw::CensusCounts()) {
      if (count < 0) return "census failed";
      if (count > 0) live.emplace_back(name, count);
    }
    // Most first; equal counts by name, so that two censuses of the same state read the same.
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (size_t i = 0; i < live.size() && int64_t(i) < limit; ++i) {
      if (!text.empty()) text += ' ';
      text += live[i].first + "=" + std::to_string(live[i].second);
    }
    return text;
  } catch (const std::exception&) {
    return "census failed";
  }
}

}  // namespace Globals
