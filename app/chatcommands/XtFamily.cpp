// "~xt": the diagnostic family. The subcommand is looked up whole in one table of rows;
// the list it prints, the platform-only answers and the session switches are data below.
#include <string_view>

#include "app/chatcommands/Handlers.h"
#include "app/chatcommands/Xt.h"
#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "services/reports/ReportBugDialog.h"
#include "ui/webviews/WebView2.h"
#include "ui/webviews/WebViewMac.h"

namespace ChatCommands {
namespace {

// Turns the text after ~xt into one handler call. Xt normalises the text, splits off the count of
// webmax and runs the first row of kRows whose name equals the rest. Most rows lead to a handler
// of their own, while Flip and PlatformAnswer each serve several names and look the name up again
// in kSwitches or kPlatformOnly. A name for one of those two therefore has to stand in both
// tables, spelled the same and in lower case. The help list is separate text and has no part in
// the lookup.
struct ListLine {
  std::string_view name, description;
};

constexpr std::string_view kListHeading = "~xt <subcmd> -- diagnostic crash simulators:";
// Printed by List and read nowhere else, so an entry here does not make a subcommand work; that
// takes a row in kRows. The two need not agree: "webmax N" shows its argument, and rows such as
// title, logskin and listtest are left out of the list.
constexpr ListLine kList[] = {
    {"oom", "Force OutOfMemoryException in next bg.Paint (validates bufferDbl recovery)"},
    {"oomroom", "Force OutOfMemoryException in next PAINTROOM MyGraphics alloc (validates the paint OOM guard; ZOOM first)"},
    {"loghide", "Hide the HTML log without unchecking View-Log (validates SwitchToRoom AUTO-RECOVER on tab switch)"},
    {"webmax N", "Mac/Linux: at most N web pages across all tabs until KeldarChat closes, to see the 'too many pages' message (and the recycling, when it is on) with two or three tabs; 0 = back to 16. Set it BEFORE opening the rooms"},
    {"transflood", "Fire 80 unique translate requests to stress the socket cap (validates the HCBFHMEI translator socket-leak fix; turn Translation ON first; watch [TRANSLATE] inflight vs cap in ~cvdb)"},
    {"transstuck", "Inject a stale translate request; the reaper must sweep it within ~15s (validates the timeout+sweep -- watch [TRANSLATE] reaped stale in ~cvdb)"},
    {"propdepth", "Force nested prop decodes to prove the 2026-09-07 stack-overflow tripwire fires (watch [PROP] NEW MAX / past depth in ~cvdb Web)"},
    {"propwrite", "Force IOException 665 in next PropBagWrite (validates rollback)"},
    {"propread", "Force IOException 131 in next PropBag READ (validates RetrieveBagProp catch)"},
    {"propoom", "Force corrupt payloadLen in next CUSTOMPNG/ADVANCED bag read (validates 2026-05-21 OOM guard + auto-heal)"},
    {"propquery", "Force IOException 131 in next queryPROPrequest (validates PWSrequestTimer catch)"},
    {"flushtimer", "Force IOException 131 in next FlushTimer.Action (validates b980731 wrap)"},
    {"smiley", "Force IOException 131 in next GetSmiley (validates b980731 wrap on face-render hot path)"},
    {"postresp", "Force IOException 131 in next processPOSTNEWresponce (validates b980731 wrap on HTTP upload response)"},
    {"propaspng", "Force IOException 131 in next getPropAsPNG (validates b980731 wrap on export/thumbnail)"},
    {"macroset", "Force IOException 131 in next MacroSet on F1-F10 (validates b980731 wrap on macro hot path)"},
    {"propdecode", "Force a NullTargetException in the next prop decode (validates the [PROP] decode failed catch: no crash, red 'failed to load' placeholder)"},
    {"videooom", "Force an out-of-memory halfway through the next video frame extraction (validates the [video] out of memory catch: no crash, a message instead)"},
    {"tabpaint", "Force a GDI+ out-of-memory in the next tab strip paint (validates the [TABPAINT] catch: no crash, one frame skipped, one log line)"},
    {"macros", "Force IOException 131 in next macros window CellTextPaint (validates 9821cb7 wrap on cell paint hot path; open Tools > Macros after)"},
    {"propopen", "Call PropM.updatepropwindow with PropWindow closed (validates bc0c355 Visible=False fix; window must NOT auto-open)"},
    {"packetoob", "Inject a truncated MSG_ZIRNSIGNAL packet (12 bytes) to trigger ByteSlab.CString OOB. Validates PacketReceived master safety net (Tessaly 2026-05-25). App must NOT crash; expect [PacketReceived] caught in Debug Console."},
    {"dialog", "Open ReportBugDialog with synthetic data (no actual crash, UI preview)"},
    {"hard", "Force NullTargetException in 1s (validates UnhandledException -> BugReporter pipeline; will close app on Exit)"},
    {"reentry", "Raise IO 112, then a 2nd IO 112 fires DURING the crash dialog (validates re-entrancy guard: must show ONE dialog, not two)"},
    {"font", "Validate the >32-char font-name crash guard on the chat-log TextArea (inline PASS/FAIL; Tessaly 2026-06-05)"},
    {"proptest", "Stress the loose-prop GDI+ draw: drop 150 animated loose props + spam repaints (validates the Windows crash guards; revert them to see it close)"},
    {"glide", "Turn off/on (on by default) other people's superslide steps gliding instead of jumping"},
    {"pump", "Mac only: the main loop's sleep, each time the next of auto (default: 20, and 1 after activity) -> 20 ms -> 10 -> 5 -> 1"},
    {"keepbg", "Mac only, test: on a tab switch, do not set an embed's background again when it did not change (does the embed still go black?)"},
    {"hideload", "Mac only: turn off/on (on by default) an embed's page loading invisible (the room shows) and appearing when it is done, like Windows"},
    {"gifstream", "Linux only: turn off/on (on by default) big GIFs building each frame as it is shown, instead of decoding them all when they load (GIFs loaded after it; compare gif load, gif built and rss in perf.log)"},
    {"gifpng", "Linux only: turn on/off (off by default) GIF frames going through a PNG as before, instead of straight into the picture (compare the load times)"},
    {"directblit", "Windows only: turn on/off putting the room straight onto its canvas window instead of through bg.Refresh (on by default with the sharp room, Options > Performance; turned on here it may also stretch, the 10-28 experiment)"},
    {"crisproom", "Windows only: turn on/off drawing the room at the window's resolution at zoom 1, the sharp room (on by default, Options > Performance; for this session only)"},
    {"sharpfail", "Windows only: a sharp-room failure on purpose -- it must turn off for the session and the room go on drawn the old way"},
    {"fitlean", "Turn off/on (on by default) a tab switch's window resizes skipping the extra redraw and rebuild (compare [TABSWITCH] fit= rsz=)"},
    {"compkeep", "Turn off/on (on by default) parked embeds keeping their composition on a tab switch (compare [TABSWITCH] show=)"},
    {"paintnest", "Force ONE nested bg.Paint and self-check the re-entrancy guard: the inner paint must GIVE BACK inPaintEvent, not clear it (validates the StackOverflow fix of 2026-08-12; inline PASS/FAIL)"},
};

// A fixed answer for a subcommand that has no effect on this platform.
struct PlatformOnly {
  std::string_view name, line;
};
// Each name here also has a row in kRows that runs PlatformAnswer. Without that row Xt would call
// the subcommand unknown and never reach this text.
constexpr PlatformOnly kPlatformOnly[] = {
    {"pump", "~xt pump: Mac only -- this platform has no pump loop."},
    {"peek", "~xt peek: Mac only -- this platform has no pump loop."},
    {"hideload", "~xt hideload: Mac only."},
    {"keepbg", "~xt keepbg: Mac only."},
    {"sharpfail", "~xt sharpfail: Windows only."},
    {"crisproom", "~xt crisproom: Windows only."},
    {"directblit", "~xt directblit: Windows only."},
    {"sharpzones", "~xt sharpzones: Windows only."},
    {"gifchanges", "~xt gifchanges: Windows only."},
};

// This switch is a member of the main window, so its address exists only while that window does
// and is asked for anew on each use. The result is null without a main window and should not be
// kept after the flip.
bool* FitLean() {
  auto main = MainIfOpen();
  return main ? &main->FitLean : nullptr;
}

// One session switch: where its bool lives, which value counts as on, and what to say after a
// flip. A new switch needs an entry in kSwitches and a row in kRows that runs Flip.
struct Switch {
  std::string_view name;
  // A function rather than a plain pointer, because the bool of fitlean can only be found at run
  // time. It may return null, which Flip checks for.
  bool* (*value)();
  bool onWhen;  // the value that reads as on
  std::string_view onLine, offLine;
  bool perfMark;  // writes "<name> on" or "<name> off" after its line
};
// Some bools are stored the other way round, and onWhen evens that out. StreamGifsOff, for
// example, has onWhen false: flipping it from false to true gives on = (true == false), so the OFF
// line is printed although the bool has just become true.
const Switch kSwitches[] = {
    {"glide", [] { return &Globals::glideNetMoves; }, true,
     "~xt glide: ON -- other people's streamed moves glide between steps.",
     "~xt glide: OFF -- every move from the server jumps, as before.", false},
    {"gifstream", [] { return &LinuxGdkPixbuf::StreamGifsOff; }, false,
     "~xt gifstream: ON -- big GIFs loaded from now on build each frame as it is shown (re-enter the room).",
     "~xt gifstream: OFF -- GIFs loaded from now on decode all their frames up front, as before (re-enter the room).",
     true},
    {"gifpng", [] { return &LinuxGdkPixbuf::ForcePNG; }, true, "~xt gifpng: ON -- GIF frames go through a PNG, as before.",
     "~xt gifpng: OFF -- GIF frames go straight into the picture (if its check passed: ~cvdb GFX says).", true},
    {"fitlean", FitLean, true,
     "~xt fitlean: ON -- a tab switch's resizes skip the extra redraw and rebuild; watch [TABSWITCH] fit= rsz=.",
     "~xt fitlean: OFF -- every resize redraws and rebuilds, as before.", false},
    {"compkeep", [] { return &WebView2::KeepParkedSurfaces; }, true,
     "~xt compkeep: ON -- parked embeds keep their composition; switch tabs and watch [TABSWITCH] show= and the embeds.",
     "~xt compkeep: OFF -- back to sending everything again on every switch.", false},
};

// Runs for a bare ~xt, whose trimmed text is empty and matches the first row of kRows.
End List(Command& c, const std::string&) {
  c.log(std::string(kListHeading), kBlue);
  for (const auto& l : kList) {
    std::string name(l.name);
    // Pads short names so that the descriptions line up: "oom" gets nine spaces. The size test
    // matters because resize would cut a name longer than 12.
    if (name.size() < 12) name.resize(12, ' ');
    c.log("  " + name + std::string(l.description), kBlue);
  }
  return End::Common;
}

// The loop does not stop at a match, so a name entered twice in the table would be answered twice.
// A name with a row in kRows but no entry in kPlatformOnly would end the command without a word.
End PlatformAnswer(Command& c, const std::string& sub) {
  for (const auto& p : kPlatformOnly)
    if (p.name == sub) c.log(std::string(p.line), kBlue);
  return End::Common;
}

// Inverts the bool itself, so running the same subcommand twice restores the earlier state. The
// new value lasts as long as the bool does; nothing here saves it.
End Flip(Command& c, const std::string& sub) {
  for (const auto& s : kSwitches) {
    if (s.name != sub) continue;
    bool* value = s.value();
    // With no target, as for fitlean without a main window, nothing is changed and nothing is
    // logged.
    if (!value) return End::Common;
    *value = !*value;
    // Worked out after the flip, so the line and the mark both describe the new state.
    const bool on = *value == s.onWhen;
    c.log(std::string(on ? s.onLine : s.offLine), kBlue);
    // The mark puts the moment of the change into the performance log, so that figures before and
    // after it can be told apart.
    if (s.perfMark) PerfLog::Mark(std::string(s.name) + (on ? " on" : " off"));
  }
  return End::Common;
}

// Receives the count text instead of the subcommand name; Xt makes that exception for this handler
// alone. A bare "webmax" arrives here with an empty count.
End WebMax(Command& c, const std::string& count) {
  // Negative counts are raised to 0, the value that the message below describes as going back to
  // the normal limit, so "-3" acts like "0".
  const int64_t n = std::max<int64_t>(0, fw::String::ToInteger(count));
  WebViewMac::TestMaxViews = n;
  // Prints MaxViews(), not n, and does so after the assignment, so the user sees the limit now in
  // force even when n is 0.
  c.log("~xt webmax: at most " + std::to_string(WebViewMac::MaxViews()) +
            " web pages across all tabs until KeldarChat closes (~xt webmax 0 = back to 16). Open the rooms now.",
        kOrange);
  return End::Common;
}

// A made-up crash handed to the report dialog, shown once the command has ended (a modal
// wait inside the command would run the loop under it).
// The report window with made-up crash data; the room's log stays as it was.
End XtDialog(Command&, const std::string&) {
  // The three texts are filled in before the dialog is scheduled, so they are in place when the
  // later callback shows it. They are globals, so this overwrites whatever crash data they held.
  Globals::pendingCrashSummary = "~xt dialog (synthetic)";
  Globals::pendingCrashStack = "TheRoom.chatComs:~xt dialog\n(simulated stack frame)";
  Globals::pendingCrashException = "Synthetic NullTargetException ERROR: 0  Test only";
  fw::CallLater(0, [] {
    // The callback runs from the loop, outside the command, so a standard exception from the
    // dialog is stopped here and does not travel on into the loop.
    try {
      ReportBugDialog::Instance()->ShowModal();
    } catch (const std::exception&) {
    }
  });
  return End::Common;
}

// Pairs a subcommand with its handler. The name is compared with text already put in lower case,
// so a capital letter in a row would keep it from ever matching.
struct XtRow {
  std::string_view name;
  XtHandler run;
};
// In the order they are compared; each is compared whole.
constexpr XtRow kRows[] = {
    {"", List},
    {"font", XtFont},
    {"oom", XtOOM},
    {"oomroom", XtOOMRoom},
    {"webmax", WebMax},
    {"loghide", XtLogHide},
    {"transflood", XtTranslateFlood},
    {"transstuck", XtTranslateStuck},
    {"propdepth", XtPropDepth},
    {"glide", Flip},
    {"pump", PlatformAnswer},
    {"peek", PlatformAnswer},
    {"hideload", PlatformAnswer},
    {"keepbg", PlatformAnswer},
    {"sharpfail", PlatformAnswer},
    {"crisproom", PlatformAnswer},
    {"directblit", PlatformAnswer},
    {"sharpzones", PlatformAnswer},
    {"title", XtTitle},
    {"logskin", XtLogSkin},
    {"bagtest", XtBagTest},
    {"listtest", XtListTest},
    {"updatetest", XtUpdateTest},
    {"quitrebuild", XtQuitRebuild},
    {"updatetest beta", XtUpdateTestBeta},
    {"gifchanges", PlatformAnswer},
    {"gifstream", Flip},
    {"gifpng", Flip},
    {"fitlean", Flip},
    {"compkeep", Flip},
    {"paintnest", XtPaintNest},
    {"propwrite", XtFault},
    {"propread", XtFault},
    {"propoom", XtFault},
    {"propquery", XtFault},
    {"flushtimer", XtFault},
    {"smiley", XtFault},
    {"postresp", XtFault},
    {"propaspng", XtFault},
    {"macroset", XtFault},
    {"propdecode", XtFault},
    {"videooom", XtFault},
    {"tabpaint", XtFault},
    {"macros", XtFault},
    {"propopen", XtPropOpen},
    {"packetoob", XtPacketOOB},
    {"dialog", XtDialog},
    {"hard", XtHard},
    {"reentry", XtReentry},
    {"proptest", XtPropTest},
};

}  // namespace

// Entry point of the family. It returns what the chosen handler returns, so a handler that ends
// with End::Stop passes that on to the caller.
End Xt(Command& c) {
  // Lower case and trimming make "~xt  OOM " the same as "~xt oom". Spaces inside the text stay,
  // so "updatetest beta" needs exactly one.
  std::string sub = fw::String::Trim(fw::String::Lowercase(c.rest));
  std::string count;
  // The prefix is seven characters long with its space, and substr(7) takes what follows: "webmax
  // 3" gives count "3" and sub "webmax". Without the split the whole-name comparison below would
  // find no row.
  if (sub.rfind("webmax ", 0) == 0) {
    count = fw::String::Trim(sub.substr(7));
    sub = "webmax";
  }
  // Comparing whole names keeps "oom" apart from "oomroom" and "updatetest" apart from "updatetest
  // beta", whatever the order of the rows. The handler pointer decides which text is passed: the
  // count for WebMax, the name for the others.
  for (const auto& row : kRows)
    if (row.name == sub) return row.run(c, row.run == WebMax ? count : sub);
  c.log("~xt: unknown subcommand. Run ~xt (no args) for the list.", kRed);
  return End::Common;
}

}  // namespace ChatCommands
