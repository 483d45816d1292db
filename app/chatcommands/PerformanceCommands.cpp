// The performance log's marks, reset and summary, and the paint benchmark switch.
#include "app/StartupServices.h"
#include "app/chatcommands/Handlers.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/PerfLog.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/data/DateTime.h"
#include "room/TheRoom.h"
#include "services/reports/DebugAuth.h"
#include "windows/debugconsole/BetaDebugConsole.h"
#include "windows/debugconsole/DebugConsole.h"

namespace ChatCommands {

namespace {
// The code after "on ", trimmed; "" when the argument is no "on" form. Blanks around the
// whole argument do not count.
std::string onCode(const std::string& rest) {
  const std::string a = fw::String::Trim(rest);
  if (a.size() < 4 || fw::String::Lowercase(a.substr(0, 3)) != "on ") return {};
  return fw::String::Trim(a.substr(3));
}
}  // namespace

// The "on" forms need an access code that the debug access codes accept; a refused one
// ends the command without a word. The "off" forms need none.
End DebugConsoleSwitch(Command& c) {
  if (fw::String::Lowercase(c.rest) == "off") {
    if (auto main = MainIfOpen()) main->DebugEnabled = false;
    Pref::debugConsoleEnabled = false;
    if (auto console = DebugConsole::IfOpen()) console->Close();
    c.log("Debug console OFF", kRed);
    return End::Common;
  }
  const std::string code = onCode(c.rest);
  if (code.empty()) return End::Stop;
  const int64_t grade = DebugAuth::CheckCode("cvdb", code);
  if (grade == 0) return End::Stop;
  if (auto main = MainIfOpen()) main->DebugEnabled = true;
  if (grade == 2) Pref::debugConsoleEnabled = true;
  if (Pref::debugCategoryFlags == 0) Pref::debugCategoryFlags = 255;
  auto console = DebugConsole::Instance();
  console->Show();
  console->ApplyCategoryFlags();
  console->Log("Debug console enabled", fw::Color::RGB(0, 0xFF, 0));
  c.log("Debug console ON", kGreen);
  return End::Common;
}

End BetaDebugSwitch(Command& c) {
  if (fw::String::Lowercase(c.rest) == "off") {
    auto main = MainIfOpen();
    // The end line goes out while the switch is still on, so it reaches the beta log.
    if (main && main->BetaDebugEnabled) {
      Globals::BetaLog("=== Beta debug session end " + fw::DateTime::Now().SQLDateTime() + " ===",
                       fw::Color::RGB(0xFF, 0xFF, 0xFF));
      Globals::BetaWatchdogStop();
    }
    if (auto console = BetaDebugConsole::IfOpen()) console->Close();
    if (main) main->BetaDebugEnabled = false;
    c.log("Beta debug OFF", kRed);
    return End::Common;
  }
  const std::string code = onCode(c.rest);
  if (code.empty() || DebugAuth::CheckCode("beta", code) == 0) return End::Stop;
  if (auto main = MainIfOpen()) main->BetaDebugEnabled = true;
  // Shown also when it is open already: the code brings it back to view.
  auto console = BetaDebugConsole::Instance();
  console->Show();
  console->Log("Beta debug ON", fw::Color::RGB(0xFF, 0xFF, 0));
  c.log("Beta debug ON", kGreen);
  Globals::BetaWatchdogStart();
  Globals::BetaLog("=== Beta debug session start " + fw::DateTime::Now().SQLDateTime() + " (" + Globals::UserAgent() +
                       ") ===",
                   fw::Color::RGB(0xFF, 0xFF, 0xFF));
  return End::Common;
}

End Perf(Command& c) {
  const std::string a = fw::String::Trim(c.rest);
  if (fw::String::Lowercase(a.substr(0, 4)) == "mark") {
    PerfLog::Mark(fw::String::Trim(a.substr(4)));
    c.log("perf.log: mark written", kGreen);
  } else if (fw::String::Lowercase(a) == "reset") {
    PerfLog::ResetSession();
    c.log("Perf counters reset; the minute starts over now.", kGreen);
  } else {
    for (const auto& line : PerfLog::SummaryLines()) c.log(line, kBlue);
  }
  return End::Common;
}

End PaintBench(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  if (a == "on") {
    Globals::mPaintBenchActive = true;
    Globals::mPaintBenchPaintRoomCount = Globals::mPaintBenchPaintRectCount = Globals::mPaintBenchRectsCumul = 0;
    Globals::mPaintBenchLastDumpMicros = 0;
    auto main = MainIfOpen();
    if (main && !main->DebugEnabled) {
      main->DebugEnabled = true;
      StartupServices::Get<StartupServices::DebugConsole>().Show();
    }
    c.log("Paint bench ON. Stats every 1 s in debug console.", kGreen);
  } else if (a == "off") {
    Globals::mPaintBenchActive = false;
    c.log("Paint bench OFF.", kRed);
  } else {
    c.log("Usage: ~paintbench on / ~paintbench off", kBlue);
  }
  return End::Common;
}

}  // namespace ChatCommands
