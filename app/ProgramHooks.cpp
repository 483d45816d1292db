#include "app/ProgramHooks.h"

#include <memory>
#include <string>

#include "app/AppDialogs.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "net/TransferHooks.h"
#include "room/session/SessionHooks.h"

void InstallProgramHooks() {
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
}
