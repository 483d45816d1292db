// A room's script tracing lines of a megabyte into the Script Errors window, with the script
// host and the window side installed as the program installs them: a real room logged on to
// the scripted server on 127.0.0.1, whose spot's handler _TRACEs one line of 1 MiB of
// letters a run. Reported: the time a line costs, the script's own joining of the line
// included. Range 0: every line new (its number first), each framed and shown cut; range 1:
// the same line again and again, folded as a repeat. Run under Xvfb.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/ScriptHostWindow.h"
#include "bench/ScriptRoom.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/chat/ChatHooks.h"
#include "windows/ScriptErrors.h"

namespace {

void BM_TraceMegabyteLines(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  InstallScriptHost();
  InstallScriptHostWindow();
  KeldarController::ResetErrorFold();
  const bool same = state.range(0) == 1;
  kc_bench::ScriptRoom s;
  if (!s.enter("ON ENTER { }", 0)) {
    state.SkipWithError("no log-on");
    return;
  }
  KeldarController& kc = KeldarController::Of(s.room);
  kc.setIsRoomScript(true);
  kc.executeScript("P GLOBAL \"r\" P = 0 I = { P P & P = I ++ } { I 20 < } WHILE 0 N GLOBAL", false);
  const std::string line = same ? "P GLOBAL P _TRACE" : "P GLOBAL N GLOBAL N ITOA \" \" & P & _TRACE N ++";
  kc.executeScript(line, false);  // the window opened, and the first report made
  fw::DoEvents(0);
  for (auto _ : state) kc.executeScript(line, false);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * (int64_t(1) << 20));
  if (auto e = ScriptErrors::IfOpen()) e->Close();
  fw::DoEvents(0);
  KeldarController::ResetErrorFold();
}
BENCHMARK(BM_TraceMegabyteLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
