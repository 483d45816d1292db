#include "app/TabSessionSide.h"

#include "app/Splash.h"
#include "host/KeldarController.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/MainWindowServices.h"
#include "room/TheRoom.h"
#include "ui/ThemeHooks.h"

namespace {
struct AppTabsHooks : MainTabsHooks {
  std::shared_ptr<fw::Picture> Splash(bool graphicsToggle) override { return Pref::getSplash(graphicsToggle); }
  std::shared_ptr<fw::MouseCursor> ScriptCursor(TheRoom& room) override {
    return room.KeldarControl ? room.KeldarControl->customCursor : nullptr;
  }
};
}  // namespace

int64_t TabSessionSide::RestoreTabSession() { return Main()->RestoreTabSession(); }
void TabSessionSide::StartTabAutoConnect() { Main()->StartTabAutoConnect(); }

void InstallTabSession() {
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<TabSessionSide>()));
  MainTabsHooks::Install(std::make_shared<AppTabsHooks>());
  auto& services = MainWindowServices::Current();
  services.Zlarger = [] {
    if (auto w = MainIfOpen()) w->Zlarger();
  };
  services.Zsmaller = [] {
    if (auto w = MainIfOpen()) w->Zsmaller();
  };
  // A theme switch repaints the scroll skins and the chat field's frame.
  ThemeHooks::UpdateFieldFrame = [] {
    if (auto w = MainIfOpen()) w->UpdateFieldFrame(true);
  };
  ThemeHooks::SyncScrollSkins = [] {
    if (auto w = MainIfOpen()) w->SyncScrollSkins(true);
  };
  if (!services.SetAuthorMode)
    services.SetAuthorMode = [] {
      if (auto w = MainIfOpen()) w->SetAuthorMode();
    };
}
