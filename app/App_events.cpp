// The application's events: construction and accessor, activation, close, menu enabling
// and the handler of everything an event handler lets out.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/App.h"
#include "app/StartupServices.h"
#include "core/ProgressGuard.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"

App::App() {
  Now = [] { return double(std::time(nullptr)); };
  LockWait = [](int64_t ms) { fw::DoEvents(ms); };
  RequestQuit = [this] { Quit(); };
  Globals::QuitBySignal = false;
  Constructor();
}

App::~App() { CancelPendingWork(); }

class App& App() {
  auto* app = dynamic_cast<class App*>(fw::Application::Current());
  if (!app) throw fw::TypeMismatchException("the application object is not an App");
  return *app;
}

void App::Event_Activate() {
  Globals::AppActive = true;
  if (Globals::MainClosed || !AppOpenComplete) return;
  if (dockmsgcounter > 0) dockmsgReset();
}

void App::Event_Deactivate() { Globals::AppActive = false; }

void App::Event_Close() { CloseWork(); }

bool App::Event_HandleAppleEvent(const std::string& eventClass, const std::string& eventID) {
  (void)eventClass;
  (void)eventID;
  return false;
}

void App::Event_EnableMenuItems() {
  if (Globals::MainClosed) return;
  auto bar = MenuBar();
  if (!bar) return;
  auto check = [&](const char* name, bool on) {
    if (auto item = bar->Find(name)) item->SetChecked(on);
  };
  auto caption = [&](const char* name, const std::string& text) {
    if (auto item = bar->Find(name)) item->SetCaption(text);
  };
  auto enableIf = [&](const char* name, bool on) {
    // Enabling only: an item this does not enable keeps the state it has.
    if (auto item = bar->Find(name); item && on) item->SetEnabled(true);
  };
  // One long operation at a time: the others wait until it is over.
  for (const char* name : {"PropsPurge", "PurgeMedia", "FileImportKeldar", "ImportPropFileKeldarChatPropsbundle",
                           "ExportCurrentPropCategory"})
    if (auto item = bar->Find(name)) item->SetEnabled(!ProgressGuard::Busy());
  check("ViewChatBarClassic", !Pref::chatBarCompact);
  check("ViewChatBarCompact", Pref::chatBarCompact);
  check("ViewChatBarPinBottom", Pref::chatBarPinned);
  caption("CyborgParent", Strings::cyborgMenu());
  caption("CyborgSyntaxColors", Strings::cyborgSyntaxColors());
  caption("CyborgDarkMode", Strings::darkMode());
  check("OptionsTranslate", Pref::translateEnabled);
  check("OptionsClassicChatLog", !Pref::useNewChatLog);
  check("OptionsClassicDirectory", Pref::classicDirectory);
  check("OptionsClassicUsersRooms", Pref::classicUsersRooms);
  check("OptionsClassicPropBag", Pref::classicPropBag);
  check("OptionsChatLogNoTitleBar", Pref::chatLogNoTitleBar);
  std::string translate = Strings::translate_menu();
  if (Pref::translateEnabled && !Pref::translateTargetLang.empty()) {
    std::string upper = Pref::translateTargetLang;
    for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    translate += " (" + upper + ")";
  }
  caption("OptionsTranslate", translate);
  enableIf("OptionsSoundVolume", true);
  auto& main = StartupServices::Get<StartupServices::MainWindow>();
  const int64_t index = main.ShownRoomHistoryIndex();
  const int64_t last = int64_t(main.ShownRoomHistory().size()) - 1;
  enableIf("OptionsBack", index - 1 > 0);
  enableIf("OptionsForth", last >= index + 1);
  enableIf("HistoryHome", !Pref::homekeldar.empty());
  enableIf("FileCloseWindow", true);
  // The paste item follows the clipboard: a picture turns into props through its own
  // handler, text goes to the focused field through the standard paste.
  if (auto edit = bar->Find("EditMenu")) {
    if (auto paste = edit->ItemAt(4)) {
      mPastePicture = fw::Clipboard::PictureFlag();
      if (mPastePicture) {
        paste->SetCaption(Strings::pasteimage());
        paste->SetEnabled(true);
        paste->SetName("EditPasteAvatar");
      } else {
        paste->SetCaption(Strings::paste());
        paste->SetName("EditPaste");
      }
    }
  }
}

namespace {
// The stack's frames in one line, as the crash ring keeps them: " < " between, at most
// 1500 characters.
std::string stackLine(const std::string& stack) {
  std::string line;
  for (size_t at = 0; at < stack.size();) {
    const size_t end = std::min(stack.find('\n', at), stack.size());
    line += (line.empty() ? "" : " < ") + stack.substr(at, end - at);
    at = end + 1;
  }
  return line.substr(0, 1500);
}
}  // namespace

bool App::Event_UnhandledException(std::exception_ptr e) {
  std::string kind = "exception", message, stack;
  int64_t number = 0;
  try {
    std::rethrow_exception(e);
  } catch (const fw::RuntimeException& ex) {
    kind = ex.TypeName();
    message = ex.what();
    number = ex.ErrorNumber();
    stack = ex.Stack();
  } catch (const std::exception& ex) {
    message = ex.what();
  } catch (...) {
    message = "(unknown)";
  }
  if (mInUnhandledException) {
    std::string line = "Re-entrant unhandled exception swallowed: " + kind + " " + message;
    if (!stack.empty()) line += " | " + stackLine(stack);
    std::fprintf(stderr, "%s\n", line.c_str());
    Globals::AppendCrashLog("ERR", line);
    return true;
  }
  mInUnhandledException = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave { mInUnhandledException };

  const std::string text = kind + " (" + std::to_string(number) + "): " + message;
  Globals::AppendCrashLog("CRASH", stack.empty() ? text : text + " | " + stackLine(stack));
  Globals::CrashRingFlush();
  if (Globals::QuitBySignal) {
    // Nobody is there to answer at a logout: the quit goes on.
    Globals::DebugLogCat(Globals::BOO, "[QUIT] the quit asked by the system met " + text, fw::Color::RGB(255, 0, 0));
    Globals::CrashRingFlush();
    return true;
  }
  if (Pref::crashReportingEnabled) {
    fw::MessageDialog ask;
    ask.Title = ask.Message = Strings::crashdlg_title();
    ask.Explanation = Strings::crashdlg_body() + "\n\n" + Strings::reportbug_beta_hint();
    ask.IconKind = fw::MessageDialog::Stop;
    ask.ActionButton.Caption = Strings::crashdlg_send();
    ask.ActionButton.Default = true;
    ask.AlternateActionButton.Caption = Strings::crashdlg_send_with_note();
    ask.AlternateActionButton.Visible = true;
    ask.CancelButton.Caption = Strings::crashdlg_dont_send();
    ask.CancelButton.Visible = true;
    ask.CancelButton.Cancel = true;
    auto& reports = StartupServices::Get<StartupServices::BugReports>();
    const fw::MessageDialogButton* chosen = ask.ShowModal();
    if (chosen == &ask.ActionButton) {
      StartupServices::BugReport report;
      report.kind = "crash";
      report.summary = report.exception = text;
      report.stack = stack;
      report.flag = true;  // with the recent activity log
      reports.SendReport(report);
    } else if (chosen == &ask.AlternateActionButton) {
      // The report window takes these over as it opens and sends them with the user's note.
      Globals::pendingCrashSummary = Globals::pendingCrashException = text;
      Globals::pendingCrashStack = stack;
      if (auto goOn = reports.ShowReportBugDialog()) {
        if (!*goOn && RequestQuit) RequestQuit();
        return *goOn;
      }
    }
    return true;
  }
  // The standard alert, as every question of the program: only Continue goes on; Exit, or
  // the alert ended without a button, ends the program.
  const bool goOn = Globals::ShowStandardAlert(nullptr, fw::MessageDialog::Caution,
                                               "An unexpected error occurred: " + text, "", "Continue", "Exit", "") == 1;
  if (!goOn && RequestQuit) RequestQuit();
  return goOn;
}
