// The application's events: construction and accessor, activation, close, menu enabling
// and the handler of everything an event handler lets out.
#include <cstdio>
#include <ctime>

#include "app/BookmarksSide.h"
#include "app/App.h"
#include "app/StartupServices.h"
#include "core/ProgressGuard.h"
#include "core/Globals.h"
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
  BookmarksSide::BookmarksMenuWillShow();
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

bool App::Event_UnhandledException(std::exception_ptr e) {
  std::string kind = "exception", message;
  int64_t number = 0;
  try {
    std::rethrow_exception(e);
  } catch (const fw::RuntimeException& ex) {
    kind = ex.TypeName();
    message = ex.what();
    number = ex.ErrorNumber();
  } catch (const std::exception& ex) {
    message = ex.what();
  } catch (...) {
    message = "(unknown)";
  }
  if (mInUnhandledException) {
    const std::string line = "Re-entrant unhandled exception swallowed: " + kind + " " + message;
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
  Globals::AppendCrashLog("CRASH", text);
  Globals::CrashRingFlush();
  Globals::pendingCrashSummary = text;
  Globals::pendingCrashStack.clear();
  Globals::pendingCrashException = kind;
  if (Pref::crashReportingEnabled) {
    if (auto goOn = StartupServices::Get<StartupServices::BugReports>().ShowReportBugDialog()) {
      if (!*goOn && RequestQuit) RequestQuit();
      return *goOn;
    }
  }
  fw::MessageDialog alert;
  alert.Title = Globals::PackageName();
  alert.IconKind = fw::MessageDialog::Stop;
  alert.Message = "An unexpected error occurred: " + text;
  alert.ActionButton.Caption = "Continue";
  alert.AlternateActionButton.Caption = "Exit";
  alert.AlternateActionButton.Visible = true;
  // Only Exit ends the program; closing the alert goes on.
  const bool goOn = alert.ShowModal() != &alert.AlternateActionButton;
  if (!goOn && RequestQuit) RequestQuit();
  return goOn;
}
