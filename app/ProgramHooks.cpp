#include "app/ProgramHooks.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "app/AppDialogs.h"
#include "app/ForwardingAppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MessageDialog.h"
#include "room/session/SessionHooks.h"

namespace {
// The menus' questions as the standard alert, for every item that asks before it acts;
// the prop purge as the start-up's own purge runs it.
class ProgramMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  bool Confirm(const std::string& message, const std::string& explanation) override {
    return Globals::ShowStandardAlert(nullptr, fw::MessageDialog::Caution, message, explanation, Strings::okay(),
                                      Strings::cancel(), "") == 1;
  }
  void PurgeProps() override { StartupServices::Get<StartupServices::PropBag>().PurgeProps(); }
};

// The sessions' attestation key is a setting; one that is not 40 hexadecimal digits would
// sign every answer wrong, so the default stands for it.
class ProgramSessionPrefs : public SessionHooks::Prefs {
public:
  SessionSettings Read() override {
    SessionSettings s;
    const std::string& key = Pref::attestKeyHex;
    if (key.size() == 40 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
      s.attestKeyHex = key;
    return s;
  }
};
}  // namespace

void InstallProgramHooks() {
  SessionHooks::Install(std::shared_ptr<SessionHooks::Prefs>(std::make_shared<ProgramSessionPrefs>()));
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
  // The keyboard as it is held at the moment of asking, for the steps that read a key
  // mid-operation (Ctrl during the purge keeps the smiley faces out, a macro's modifiers).
  Globals::AsyncKeyDown = [](int64_t code) { return fw::Keyboard::AsyncKeyDown(code); };
  Globals::AsyncControlKey = [] { return fw::Keyboard::AsyncControlKey(); };
  Globals::AsyncCommandKey = [] { return fw::Keyboard::AsyncCommandKey(); };
  AppMenuServices::Install(std::make_shared<ProgramMenus>(AppMenuServices::Slot()));
}
