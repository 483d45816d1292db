#include "app/PrefsWindowSide.h"

#include <memory>

#include "app/App.h"
#include "app/ForwardingAppMenuServices.h"
#include "app/SettingsResetApply.h"
#include "core/Pref.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/PrefsServices.h"

namespace {

// The menu services installed before, with the preferences answered here.
class PrefsMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  // -1: the window with its user name selected; else the pane of that page index.
  void ShowPreferences(int64_t page) override {
    auto w = prefs();
    if (page >= 0) w->ShowPage(page);
    w->Show();
    if (page < 0) w->selectnametext();
  }
};

}  // namespace

void InstallPrefsWindowSide() {
  AppMenuServices::Install(std::make_shared<PrefsMenus>(AppMenuServices::Slot()));
  // The start-up lock's dialogs and wait table belong to the application object.
  auto& s = PrefsServices::Current();
  s.AppLockChoosePassword = [](bool newCode) { return App().AppLockChoosePassword(newCode); };
  s.AppLockShowCode = [](const std::string& code) { App().AppLockShowCode(code); };
  s.AppLockWaitChoices = [] { return App().AppLockWaitChoices(); };
  s.AppLockWaitIndex = [](int64_t hours) { return App().AppLockWaitIndex(hours); };
  s.AppLockWaitText = [](int64_t hours) { return App().AppLockWaitText(hours); };
  s.AppLockDelayMs = [](int64_t wrong) { return AppClass::AppLockDelayMs(wrong); };
  s.AppLockWait = [](int64_t ms) { App().LockWait(ms); };
  s.ApplySettingsReset = ApplySettingsReset;
  // The stored browser identity at start-up and each one picked in the advanced settings.
  Pref::SetBrowserProfile = [](int64_t, const std::string& agent) {
    if (auto* app = dynamic_cast<AppClass*>(fw::Application::Current())) app->SetBrowserUA(agent);
  };
  auto& bar = ChatBarServices::Current();
  bar.ShowThemesPage = [] {
    auto w = prefs();
    w->Show();
    w->ShowThemesPage();
  };
  bar.SelectUserNameText = [] {
    auto w = prefs();
    w->Show();
    w->selectnametext();
  };
}
