// The small services of the application object: the update check after a delay, the
// deferred prop bag clean-up, the chat log title bar, the re-entrant error test, the
// prior-crash report and the Operator menu's closing.
#include "app/App.h"
#include "app/StartupServices.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "net/VersionCheckTimer.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/MenuItem.h"
#include "ui/controls/ToolTip2.h"

void App::ToggleChatLogTitleBar() {
  Pref::chatLogNoTitleBar = !Pref::chatLogNoTitleBar;
  StartupServices::Get<StartupServices::ChatLogs>().ApplyTitleBarToOpenLogs();
}

void App::checkversion(int64_t delayMs, bool manual) {
  auto timer = VersionCheckTimer::Schedule(delayMs, manual);
  std::erase_if(mVersionTimers, [](const std::weak_ptr<VersionCheckTimer>& w) { return w.expired(); });
  mVersionTimers.push_back(timer);
}

void App::handlePurgeProps(fw::Timer& timer) {
  timer.Action = nullptr;
  // The timer is running this very call; let it go once the call is over.
  if (mPurgeTimer.get() == &timer) fw::CallLater(0, [held = std::shared_ptr<fw::Timer>(std::move(mPurgeTimer))] {});
  StartupServices::Get<StartupServices::PropBag>().PurgeProps();
}

void App::SimulateReentrantCrash() {
  Defer(700, [this] { RaiseReentrantTestException(); });
  throw fw::IOException("Synthetic IO 112 from ~xt reentry (1st / outer)", 112);
}

void App::RaiseReentrantTestException() {
  throw fw::IOException("Synthetic IO 112 from ~xt reentry (2nd / re-entrant)", 112);
}

void App::ShowCrashReportPrompt() {
  if (mPriorCrashLog.empty()) return;
  const std::string text = std::move(mPriorCrashLog);
  mPriorCrashLog.clear();
  if (!Pref::crashReportingEnabled) return;
  StartupServices::BugReport report;
  report.kind = "crash";
  report.summary = "Auto-detected unexpected shutdown (prior session)";
  report.log = text;
  try {
    StartupServices::Get<StartupServices::BugReports>().SendReport(report);
  } catch (...) {
    // A report that cannot go out is no reason to bother the user.
  }
}

void App::opmenuclose() {
  if (auto bar = MenuBar()) {
    if (auto oper = bar->Child("oper")) bar->Remove(oper);
  }
  // A spot tip left from authoring would name a spot of a menu that is gone.
  if (Globals::AuthorSpotTip) Globals::AuthorSpotTip->SetText("");
  auto& main = StartupServices::Get<StartupServices::MainWindow>();
  main.SetAuthoringButtonEnabled(false);
  main.CloseRoomInfoWindow();
}
