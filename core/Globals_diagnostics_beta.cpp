// The beta log: what testers of a pre-release send back. It always reaches the crash ring;
// the consoles and the file on the desktop only while their switches are on.
#include <exception>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"
#include "platform/files/SpecialFolder.h"

namespace Globals {

std::unique_ptr<fw::Timer> mBetaWatchdogTimer;
int64_t mBetaTickCounter = 0;

namespace {

constexpr fw::Color kAliveGreen = fw::Color::RGB(0x66, 0xBB, 0x66);

void appendToDesktopFile(const std::string& text) {
  try {
    fw::FolderItem desktop = fw::SpecialFolder::Desktop();
    if (!desktop) return;
    std::string line = "[";
    diagnostics::AppendTimeOfDayMs(line);
    line += "] ";
    diagnostics::AppendEscaped(line, diagnostics::MaskPasswords(text));
    line += '\n';
    diagnostics::AppendText(desktop.Child("KeldarChat5_beta_debug.log"), line);
  } catch (const std::exception&) {
    // No desktop folder to write to: the ring still has the line.
  }
}

}  // namespace

void BetaLog(const std::string& text, fw::Color colour) {
  AppendCrashLog("BETA", text);
  if (DebugConsoleLogCat && diagnostics::DebugConsoleOn()) DebugConsoleLogCat(USR, text, colour);
  if (diagnostics::BetaConsoleOn()) {
    if (BetaDebugConsoleLog) BetaDebugConsoleLog(text, colour);
    appendToDesktopFile(text);
  }
}

void BetaWatchdogStart() {
  mBetaTickCounter = 0;
  if (!mBetaWatchdogTimer) mBetaWatchdogTimer = std::make_unique<fw::Timer>();
  mBetaWatchdogTimer->Action = [](fw::Timer&) {
    ++mBetaTickCounter;
    BetaLog("[ALIVE] tick=" + std::to_string(mBetaTickCounter), kAliveGreen);
  };
  mBetaWatchdogTimer->SetPeriod(2000);
  mBetaWatchdogTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void BetaWatchdogStop() {
  if (!mBetaWatchdogTimer) return;
  mBetaWatchdogTimer->SetRunMode(fw::Timer::Mode::Off);
  mBetaWatchdogTimer->Action = nullptr;
}

}  // namespace Globals
