/*
 * Connects the bug reporter, the debug console and the debug authorisation to the program. The
 * start-up services and the menu both reach the same report dialog through showDialog, and
 * finished reports are copied field by field into the reporter's own structure. The reporter can
 * ask shownAddress for the current tab, and the logging callbacks in Globals lead to the two
 * console windows.
 */
#include "app/ReportsSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"
#include "services/reports/BugReporter.h"
#include "services/reports/DebugAuth.h"
#include "services/reports/ReportBugDialog.h"
#include "windows/debugconsole/BetaDebugConsole.h"
#include "windows/debugconsole/DebugConsole.h"

namespace {

// The dialog is modal, so both callers return their true only after it has been dismissed; true
// says that the request was handled, not that a report was sent.
void showDialog() {
  auto dialog = ReportBugDialog::Instance();
  dialog->ShowModal();
}

struct Reports : StartupServices::BugReports {
  void FlushPendingOnStartup() override { BugReporter::FlushPendingOnStartup(); }
  void SendReport(const StartupServices::BugReport& r) override {
    // The two structures name some fields differently: steps becomes repro, and flag decides
    // includeLog. A field added to one must be copied here by hand or it is lost on the way.
    BugReporter::Report report;
    report.kind = r.kind;
    report.summary = r.summary;
    report.repro = r.steps;
    report.email = r.email;
    report.includeLog = r.flag;
    report.stack = r.stack;
    report.exception = r.exception;
    report.log = r.log;
    BugReporter::SendReport(report);
  }
  std::optional<bool> ShowReportBugDialog() override {
    showDialog();
    return true;
  }
};

struct Console : StartupServices::DebugConsole {
  void Show() override {
    auto c = ::DebugConsole::Instance();
    c->Show();
  }
  void EnsureDebugAuthFresh() override { DebugAuth::EnsureFresh(); }
};

struct ReportMenus : ForwardingAppMenuServices {
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  bool ShowBugReport() override {
    showDialog();
    return true;
  }
};

// "keldar://host:port/room" of the tab shown now, whether or not it is connected; "" for
// a tab that has no connection (an empty new tab).
std::string shownAddress() {
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  // The search stops at the first current room, even when that room has no address. Kaddy "host",
  // Kport 9000 and ROOMINFOid 12 give the scheme followed by host:9000/12.
  for (TheRoom* room : tabs.Rooms())
    if (room && tabs.IsCurrentRoom(*room)) {
      if (room->Kaddy.empty()) return {};
      return "keldar://" + room->Kaddy + ":" + std::to_string(room->Kport) + "/" + std::to_string(room->ROOMINFOid);
    }
  return {};
}

}  // namespace

void InstallReports() {
  // The pointer is converted to its interface type first, because that type, not Reports, is the
  // one the service is asked for by.
  StartupServices::Install(std::shared_ptr<StartupServices::BugReports>(std::make_shared<Reports>()));
  StartupServices::Install(std::shared_ptr<StartupServices::DebugConsole>(std::make_shared<Console>()));
  // The menu services now in the slot are handed to the new object, so this must run after
  // whatever it is meant to forward to has been installed.
  AppMenuServices::Install(std::make_shared<ReportMenus>(AppMenuServices::Slot()));
  BugReporter::ShownAddress = shownAddress;
  DebugAuth::Install();
  // The logging helpers test that debugging is on before they get here; the console is
  // made (hidden) on the first line when none is open.
  Globals::DebugConsoleLogCat = [](int64_t category, const std::string& text, fw::Color colour) {
    ::DebugConsole::Instance()->LogCat(category, text, colour);
  };
  Globals::DebugConsoleLog = [](const std::string& text, fw::Color colour) {
    ::DebugConsole::Instance()->Log(text, colour);
  };
  Globals::BetaDebugConsoleLog = [](const std::string& text, fw::Color colour) {
    BetaDebugConsole::Instance()->Log(text, colour);
  };
}
