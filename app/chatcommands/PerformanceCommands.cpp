// The performance log's marks, reset and summary, and the paint benchmark switch.
#include "app/StartupServices.h"
#include "app/chatcommands/Handlers.h"
#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"

namespace ChatCommands {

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
