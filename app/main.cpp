// The composition root: makes the application object, installs every layer's hook
// implementations that exist, and runs the loop until the application quits.
#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/MainWindowSide.h"
#include "app/ProgramHooks.h"
#include "app/PropBagSide.h"
#include "app/ScriptHostWindow.h"
#include "app/WebViewsInstall.h"
#include "core/Globals.h"
#include "graphics/MyPictureFunctions.h"
#include "host/ScriptHostInstall.h"
#include "mainwindow/MainWindowInstall.h"
#include "room/PropCacheInstall.h"
#include "ui/controls/CustomControlsInstall.h"

int main(int argc, char** argv) {
  const auto& data = Globals::App;
  std::printf("%s %lld.%lld.%lld (%s)\n", data.PackageName.c_str(), (long long)data.MajorVersion,
              (long long)data.MinorVersion, (long long)data.BugVersion, Globals::UserAgent().c_str());
  std::fflush(stdout);

  InstallProgramHooks();
  MyPictureFunctions::InstallGlobalsHooks();
  // Before the preferences load, so that stored menu checks land in the menu bar.
  InstallMainWindowHooks();
  InstallCustomControls();
  PropCacheInstall();
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<MainWindowSide>()));
  StartupServices::Install(std::shared_ptr<StartupServices::Theme>(std::make_shared<ThemeSide>()));
  StartupServices::Install(std::shared_ptr<StartupServices::ScriptEngine>(std::make_shared<ScriptEngineSide>()));
  StartupServices::Install(std::shared_ptr<StartupServices::PropBag>(std::make_shared<PropBagSide>()));
  InstallUserScriptParser();
  // The web view slot pool over the room view, the engine's cache folder and its cleaning.
  InstallWebViews();
  // The script host's status line, shown tab and room mouse in the main window.
  InstallScriptHostWindow();
  // Last of the hooks: it wraps the room hooks installed before it.
  InstallScriptHost();
  auto app = std::make_unique<AppClass>();
  RegisterAppMenuHandlers(*app);
  // Asked by the system to end (a logout, Ctrl+C in a terminal): quit as the menu's Quit
  // does, so that the shutdown runs and the next start sees a clean end.
  fw::OnTerminateRequest([&app] { app->RequestQuit(); });
  const int rc = app->Run(argc, argv);
  fw::OnTerminateRequest(nullptr);
  return rc;
}
