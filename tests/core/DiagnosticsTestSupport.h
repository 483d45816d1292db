#pragma once
// A clean slate for each diagnostics test: an empty ring, no consoles, a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Globals.h"
#include "platform/files/AtomicSave.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class DiagnosticsTest : public testing::Test {
protected:
  void SetUp() override {
    ClearCrashRing();
    Globals::MainClosed = false;
    Globals::AppActive = true;
    Globals::MainDebugEnabled = nullptr;
    Globals::MainBetaDebugEnabled = nullptr;
    Globals::DebugConsoleLogCat = nullptr;
    Globals::DebugConsoleLog = nullptr;
    data_ = FreshFolder("data");
    Globals::SetDataFolder(fw::FolderItem(data_.string()));
    ClearStallWatch();
  }
  void TearDown() override {
    // No write of this test's ring may land in a later test's time.
    fw::FinishBackgroundSaves();
    Globals::SetDataFolder(fw::FolderItem());
    // Later suites log to the console again, and no hook holds a finished test's locals.
    Globals::MainClosed = false;
    Globals::MainDebugEnabled = nullptr;
    Globals::MainBetaDebugEnabled = nullptr;
    Globals::DebugConsoleLogCat = nullptr;
    Globals::DebugConsoleLog = nullptr;
    // A watch left ticking would count the time between later tests as stalls.
    Globals::mStallTimer.reset();
    ClearStallWatch();
  }

  // No tick, mark or stall seen yet: an old tick time would make the next tick look late.
  static void ClearStallWatch() {
    Globals::mStallLastTickUs = 0;
    Globals::mStallMark.clear();
    Globals::mStallMarkUs = 0;
    Globals::mStallRing.fill(std::string());
    Globals::mStallRingUs.fill(0);
    Globals::mStallRingPos = 0;
    Globals::mStallMarkSeq = 0;
    Globals::mStallSeqAtTick = 0;
    Globals::mStallGapMaxUs = 0;
    Globals::mStallGapFrom.clear();
    Globals::mStallGapTo.clear();
    Globals::mStallCount = 0;
    Globals::mStallWorstMs = 0;
  }

  std::filesystem::path Logs() const { return data_ / "logs"; }
  // The newest line of the ring.
  static std::string LastLine() {
    return Globals::mCrashRing[size_t((Globals::mCrashRingHead + Globals::kCrashRingSize - 1) % Globals::kCrashRingSize)];
  }

  std::filesystem::path data_;
};

}  // namespace kc_test
