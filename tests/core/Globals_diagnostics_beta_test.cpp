/*
 * Checks where beta log lines go and that the beta watchdog ticks and stops. One line at a time is
 * sent through BetaLog under different switch settings, then the crash ring, both consoles and the
 * log file on the desktop are compared. The watchdog test has to run the event loop, since its
 * ticks come from a timer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/files/SpecialFolder.h"
#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;
namespace fs = std::filesystem;
constexpr fw::Color kWhite = fw::Color::RGB(255, 255, 255);

TEST_F(DiagnosticsTest, BetaLinesReachEachOutletOnlyWhileItsSwitchIsOn) {
  const fs::path desktop = fs::path(fw::SpecialFolder::Home().NativePath()) / "Desktop";
  fs::create_directories(desktop);
  const fs::path file = desktop / "KeldarChat5_beta_debug.log";
  // The hooks capture these by reference, so flipping one takes effect on the next BetaLog call.
  bool debug = false, beta = false;
  std::vector<std::string> console, betaConsole;
  Globals::MainDebugEnabled = [&] { return debug; };
  Globals::MainBetaDebugEnabled = [&] { return beta; };
  Globals::DebugConsoleLogCat = [&](int64_t category, const std::string& text, fw::Color) {
    EXPECT_EQ(category, 1);
    console.push_back(text);
  };
  Globals::BetaDebugConsoleLog = [&](const std::string& text, fw::Color) { betaConsole.push_back(text); };

  Globals::BetaLog("both off", kWhite);
  debug = true;
  Globals::BetaLog("debug on", kWhite);
  beta = true;
  Globals::BetaLog("both on password=abc", kWhite);
  Globals::MainClosed = true;
  Globals::BetaLog("closed", kWhite);

  // The ring takes all four lines whatever the switches say, even after the main window closed.
  // The debug console gets two of them, and the beta console and the file just the one sent with
  // both switches on.
  EXPECT_EQ(Globals::mCrashRingCount, 4);
  EXPECT_NE(LastLine().find("] [BETA] closed"), std::string::npos);
  EXPECT_EQ(console, (std::vector<std::string> {"debug on", "both on password=abc"}));
  EXPECT_EQ(betaConsole, (std::vector<std::string> {"both on password=abc"}));
  const std::string written = kc_test::ReadWhole(file);
  EXPECT_NE(written.find("both on password=***"), std::string::npos) << written;
  EXPECT_EQ(written.find("debug on"), std::string::npos);
  EXPECT_EQ(written.find("closed"), std::string::npos);
  // The hook refers to the local betaConsole, so it must not outlive this test.
  Globals::BetaDebugConsoleLog = nullptr;
}

TEST_F(DiagnosticsTest, WatchdogWritesAliveTicksUntilStopped) {
  Globals::BetaWatchdogStart();
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return Globals::mBetaTickCounter >= 1; }, 20000));
  EXPECT_NE(LastLine().find("] [BETA] [ALIVE] tick=1"), std::string::npos) << LastLine();
  Globals::BetaWatchdogStop();
  EXPECT_FALSE(Globals::mBetaWatchdogTimer->Enabled());
  EXPECT_FALSE(Globals::mBetaWatchdogTimer->Action);
}

}  // namespace
