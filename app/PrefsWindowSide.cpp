#include "app/PrefsWindowSide.h"

#include <memory>

#include "app/ForwardingAppMenuServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "windows/prefs/PrefsAccessor.h"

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
