// The composition root: makes the application object, installs every layer's hook
// implementations that exist, and runs the loop until the application quits.
#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/AppDialogs.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "net/TransferHooks.h"
#include "room/session/SessionHooks.h"

namespace {

void installHooks() {
  // Prompts and message boxes of the sessions and the start-up lock, until the program's
  // own prompt window exists.
  SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(std::make_shared<AppDialogs>()));
  // Lines of the version check go to the room the main window shows.
  TransferHooks::RoomLogMsg = [](const std::string& text, fw::Color colour) {
    StartupServices::Get<StartupServices::MainWindow>().LogToShownRoom(text, colour);
  };
  TransferHooks::RoomLocalChat = [](const std::string& text) {
    StartupServices::Get<StartupServices::MainWindow>().LocalChatInShownRoom(text);
  };
  Globals::UserAgentText = [] { return Globals::UserAgent(); };
}

}  // namespace

int main(int argc, char** argv) {
  const auto& data = Globals::App;
  std::printf("%s %lld.%lld.%lld (%s)\n", data.PackageName.c_str(), (long long)data.MajorVersion,
              (long long)data.MinorVersion, (long long)data.BugVersion, Globals::UserAgent().c_str());
  std::fflush(stdout);

  installHooks();
  auto app = std::make_unique<AppClass>();
  // Asked by the system to end (a logout, Ctrl+C in a terminal): quit as the menu's Quit
  // does, so that the shutdown runs and the next start sees a clean end.
  fw::OnTerminateRequest([&app] { app->RequestQuit(); });
  const int rc = app->Run(argc, argv);
  fw::OnTerminateRequest(nullptr);
  return rc;
}
