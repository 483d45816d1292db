/*
 * Connects the log-on dialogs to the program's service slots. InstallLogon wraps the menu services
 * already in the slot so that only the connect item is answered here, and sets callbacks that open
 * the operator dialog, the two password lists and the HTTP credential prompt. The authoring
 * window's lock goes through RoomKey, which fills in the operator dialog and gets the new state
 * back through a callback.
 */
#include "app/LogonSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "net/HTTP11Socket.h"
#include "platform/gui/Canvas.h"
#include "services/logon/Connect.h"
#include "services/logon/HTTPAuthWindow.h"
#include "services/logon/OperatorDialog.h"
#include "services/logon/PasswordLists.h"
#include "windows/author/author.h"
#include "windows/prefs/PrefsServices.h"

namespace {

struct LogonMenus : ForwardingAppMenuServices {
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void ShowConnectDialog() override { Connect::Instance()->Show(); }
};

// The lock canvas of the authoring window: the room-key mode of the operator dialog, which
// gives the lock its new state.
struct RoomKey : RoomKeyHooks {
  void Show(author& window, bool ISlocked, bool authorlock) override {
    auto dialog = OperatorDialog::Instance();
    dialog->SetTitle(Strings::roomkey());
    dialog->ISlocked = ISlocked;
    dialog->authorlock = authorlock;
    std::weak_ptr<fw::Window> held = window.weak_from_this();
    author* w = &window;
    // The weak reference is tested before the raw pointer is used, so an answer that comes after
    // the authoring window is gone changes nothing.
    dialog->SetAuthorLock = [held, w](bool locked) {
      if (held.expired()) return;
      w->lock = locked;
      if (auto icon = w->Canvas1()) icon->Invalidate(false);
    };
    dialog->Show();
  }
};

}  // namespace

void InstallLogon() {
  AppMenuServices::Install(std::make_shared<LogonMenus>(AppMenuServices::Slot()));
  ChatBarServices::Current().ShowOperatorDialog = [] { OperatorDialog::Instance()->Show(); };
  RoomKeyHooks::Install(std::make_shared<RoomKey>());
  HTTP11Socket::PromptCredentials = AskHTTPCredentials;
  auto& prefs = PrefsServices::Current();
  prefs.ShowOperatorPasswords = [] { OperatorPasswords::Instance()->Show(); };
  prefs.ShowAuthPasswords = [] { AuthPasswords::Instance()->Show(); };
  prefs.ForgetAuthPasswordRows = [] {
    // Uses IfOpen rather than Instance, so forgetting the rows does not open a list just to empty
    // it.
    if (auto w = AuthPasswords::IfOpen()) w->ForgetRows();
  };
}
