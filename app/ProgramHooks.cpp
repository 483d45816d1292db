#include "app/ProgramHooks.h"

#include <memory>
#include <string>

#include "app/AppDialogs.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "room/model/RoomModelHooks.h"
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
  Globals::UserAgentText = [] { return Globals::UserAgent(); };
  RoomModelHooks::Current().Settings = RoomModelSettingsFromPrefs;
}

RoomModelSettings RoomModelSettingsFromPrefs() {
  RoomModelSettings s;
  // A store that never chose a name-tag font keeps the model's own.
  if (!Pref::nametagfontmenu.empty()) s.nametagfontmenu = Pref::nametagfontmenu;
  if (Pref::nametagfontsize > 0) s.nametagfontsize = Pref::nametagfontsize;
  s.nametagboldbevel = Pref::nametagboldbevel;
  s.nametagbg = Pref::nametagbg;
  s.nametagbgcolor = Pref::nametagbgcolor;
  s.nametagcustomcolor = Pref::nametagcustomcolor;
  s.nametagtextcolor = Pref::nametagtextcolor;
  s.bubblecolors = Globals::bubblecolors;
  s.animation = Pref::animation;
  s.enterleave = Pref::enterleave;
  s.currentDecorationID = Pref::currentDecorationID;
  s.proprequestdelay = Pref::proprequestdelay;
  s.glideNetMoves = Globals::glideNetMoves;
  s.discordActivityEnabled = Pref::discordActivityEnabled;
  s.discordShowKeldar = Pref::discordShowKeldar;
  s.discordShowRoomUsers = Pref::discordShowRoomUsers;
  s.discordShowServerUsers = Pref::discordShowServerUsers;
  return s;
}
