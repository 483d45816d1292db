// "~xt" self-checks, test windows and update checks.
#include "app/App.h"
#include "app/chatcommands/Xt.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "net/VersionCheckTimer.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "props/PropBagStore.h"
#include "room/TheRoom.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/themedlist/ThemedListTest.h"
#include "windows/bag/BagTest.h"

namespace ChatCommands {
namespace {
// Carries out the ~xt subcommands that look at or poke one part of the running app and report into
// the room through c.log. Some judge the result themselves, by catching a thrown error or by
// reading a verdict the paint code leaves on the room; others print state, open a test window,
// start an update check or tell the tester what to watch. The two update checks share
// Globals::updateTestOnce, which each sets before it starts. Every handler ends with End::Common,
// also when the window or view it needs is absent.
const char* YesNo(bool v) { return v ? "yes" : "no"; }
}  // namespace

// Applies the same long name twice, once as it is and once through the length test, and compares
// which attempt raised. PASS needs both halves: the plain name must fail and the tested one must
// not, since a runtime that accepts long names proves nothing about the guard.
End XtFont(Command& c, const std::string&) {
  const std::string longName = "AReallyLongDecorativeFontNameWayOver32Characters";
  auto log = LogWindow::IfOpen();
  auto view = log ? log->ViewOf(c.room, false) : nullptr;
  if (!view) {
    c.log("~xt font: no chat-log control in this room.", kOrange);
    return End::Common;
  }
  // Name and size are read before the first attempt, because each attempt overwrites the font and
  // has to put this one back.
  const std::string saved = view->TextFont();
  const double size = view->TextSize();
  // One attempt with the name and its way back, each failure caught.
  auto attempt = [&](const std::string& name) {
    bool raised = false;
    try {
      view->SetTextFont(name, size);
    } catch (...) {
      raised = true;
    }
    // The way back has its own try, so it still runs after a failed first call, and a failure here
    // neither counts as raised nor leaves the command.
    try {
      view->SetTextFont(saved, size);
    } catch (...) {
    }
    return raised;
  };
  const bool unguarded = attempt(longName);
  // The name has 48 characters, more than 32, so this attempt passes Arial; a name of 32 or fewer
  // would go through unchanged.
  const bool guarded = attempt(longName.size() > 32 ? "Arial" : longName);
  auto truth = [](bool v) { return v ? "True" : "False"; };
  c.log("~xt font (len " + std::to_string(longName.size()) + "): unguarded raised=" + truth(unguarded) +
            ", guarded raised=" + truth(guarded),
        kBlue);
  if (unguarded && !guarded) c.log("~xt font: PASS -- the clamp prevents the crash on this build.", fw::Color::RGB(0, 0x80, 0));
  else if (unguarded) c.log("~xt font: FAIL -- guarded apply still raised. Investigate.", fw::Color::RGB(0xFF, 0, 0));
  else c.log("~xt font: this runtime did not raise on a long font (cannot crash here).", kOrange);
  return End::Common;
}

End XtPaintNest(Command& c, const std::string&) {
  // The flag is armed before the paint is asked for and the old verdict is cleared, so text found
  // below comes from this run.
  c.room.simulateNestedPaintOnce = true;
  c.room.paintNestVerdict.clear();
  c.log("~xt paintnest: forcing one nested bg.Paint...", kBlue);
  auto main = MainIfOpen();
  auto view = main ? main->ChatEnvironment1() : nullptr;
  // The toolkit queues a refresh; the paint is delivered now so the verdict is read in this call.
  if (view && view->bg) {
    view->bg->Refresh(true);
    view->bg->UpdateNow();
  }
  const std::string verdict = c.room.paintNestVerdict;
  // An empty verdict means no paint reached the check. The flag has to come down here, or a later
  // ordinary paint would run the nested test.
  if (verdict.empty()) {
    c.room.simulateNestedPaintOnce = false;
    c.log("~xt paintnest: NO PAINT -- bg.Refresh did not run the paint synchronously, so the test never started. The "
          "one-shot was disarmed.",
          kOrange);
  } else {
    // rfind with position 0 matches at the start of the text only. NONEST gives orange, PASS
    // green, and other wording counts as a failure and gives red.
    const fw::Color colour = verdict.rfind("NONEST", 0) == 0 ? kOrange
                             : verdict.rfind("PASS", 0) == 0 ? fw::Color::RGB(0, 0x80, 0)
                                                             : fw::Color::RGB(0xFF, 0, 0);
    c.log("~xt paintnest: " + verdict, colour);
  }
  return End::Common;
}

// Compares the title kept in TitleWanted with the one the window reports now. Without a main
// window both are empty strings, and author reads no.
End XtTitle(Command& c, const std::string&) {
  auto main = MainIfOpen();
  const std::string wanted = main ? main->TitleWanted : "", actual = main ? main->Title() : "";
  std::string report = "updatetitle wrote [" + wanted + "], the window has [" + actual + "]" +
                       (wanted == actual ? " -- the same" : " -- DIFFERENT: something else set the title after updatetitle");
  report += std::string("; compact=") + YesNo(Pref::chatBarCompact) + " logged in=" + YesNo(c.room.fullyloggedin) +
            " author=" + YesNo(main && main->isAuthoring());
  c.log("~xt title: " + report, kBlue);
  Globals::DebugLogCat(Globals::UI, "[TITLE] " + report, fw::Color::RGB(0, 0xFF, 0));
  return End::Common;
}

End XtLogSkin(Command& c, const std::string&) {
  // Windows of another type give a null cast and are passed over. The first log window found is
  // reported and ends the command.
  for (int64_t i = 0; i < fw::App().WindowCount(); ++i)
    if (auto log = std::dynamic_pointer_cast<LogWindow>(fw::App().WindowAt(i))) {
      const std::string report = log->LogSkinReport();
      c.log("~xt logskin: " + report, kBlue);
      Globals::DebugLogCat(Globals::UI, "[LOGSKIN] " + report, fw::Color::RGB(0, 0xFF, 0));
      return End::Common;
    }
  c.log("~xt logskin: the log window is not open.", kBlue);
  return End::Common;
}

End XtLogHide(Command& c, const std::string&) {
  auto main = MainIfOpen();
  if (ChatLogPrototypeExists()) {
    auto log = ChatLogPrototypeInstance();
    // The log is hidden before the switch, because the switch has to meet a hidden log for the
    // recovery to have something to do.
    if (log->Visible()) log->Hide();
    if (main && main->currentroom) log->SwitchToRoom(*main->currentroom);
  }
  c.log("~xt loghide: hid the log and ran a switch -- watch ~cvdb for [HTMLLOG] SwitchToRoom AUTO-RECOVER (the log "
        "reappears). The flicker on a plain hide is the watchdog self-heal, a separate net.",
        kOrange);
  return End::Common;
}

End XtPropOpen(Command& c, const std::string&) {
  // Read before the call below, so the logged state is the one from before updatepropwindow could
  // change it.
  const std::string state = Pref::MenuChecked("OptionsPropWindow") ? "OPEN" : "CLOSED";
  c.log("~xt propopen: calling PropM.updatepropwindow with PropWindow currently " + state +
            ". Validates commit bc0c355 (Visible=False fix). If PropWindow is closed, it must STAY closed after this call.",
        kOrange);
  c.log("If you see PropWindow pop up unexpectedly, the fix regressed. Expected: nothing visible, just the implicit "
        "instance gets touched silently.",
        kBlue);
  PropM::updatepropwindow();
  return End::Common;
}

End XtListTest(Command& c, const std::string&) {
  ThemedListTest::OpenNew();
  c.log("~xt listtest: opened the ThemedList test window (600 made-up rows).", kBlue);
  return End::Common;
}

End XtBagTest(Command& c, const std::string&) {
  BagTest::OpenNew();
  c.log("~xt bagtest: opened the PropGrid test window (the bag, read only).", kBlue);
  return End::Common;
}

End XtUpdateTest(Command& c, const std::string&) {
  // Set before the check starts, so the check can already see it.
  Globals::updateTestOnce = true;
  c.log("~xt updatetest: checking now. The server's version is offered whatever its number; updating installs THAT version.",
        kBlue);
  // The cast gives null when the running application is not an AppClass, and the call is then
  // skipped.
  if (auto* app = dynamic_cast<AppClass*>(fw::Application::Current())) app->checkversion(0, true);
  return End::Common;
}

End XtUpdateTestBeta(Command& c, const std::string&) {
  Globals::updateTestOnce = true;
  c.log("~xt updatetest beta: checking the beta now. The server's beta is offered whatever its number; updating installs "
        "THAT version.",
        kBlue);
  // Handed to the timer with a delay argument, where the plain test calls checkversion directly.
  VersionCheckTimer::Schedule(10, true, true);
  return End::Common;
}

// Does nothing but print instructions: the tester quits by hand and watches the Dock.
End XtQuitRebuild(Command& c, const std::string&) {
  c.log("~xt quitrebuild: quit now (Cmd+Q). Main will be read after it closes; KeldarChat must still be gone from the "
        "Dock within ~8 s.",
        kBlue);
  return End::Common;
}

}  // namespace ChatCommands
