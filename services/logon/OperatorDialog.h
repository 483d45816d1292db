#pragma once
// The operator password dialog: one masked field, OK and Cancel. From Window > Operator it
// sends the password, enciphered, as the operator request of the shown tab's connection;
// from the authoring window's lock it sets a new room key (locking the room) or takes the
// key to unlock it. A wrong key only beeps. One at a time.
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class TextField;
}
class ThemedButton;

class OperatorDialog : public fw::Window {
public:
  static std::shared_ptr<OperatorDialog> Instance();
  static std::shared_ptr<OperatorDialog> IfOpen();

  OperatorDialog();

  // Room-key mode, and whether the room was locked as the dialog opened (OK unlocks).
  bool authorlock { false };
  bool ISlocked { false };
  // Room-key mode: the authoring window's lock takes the new state and repaints its icon.
  std::function<void(bool locked)> SetAuthorLock;

  std::shared_ptr<fw::TextField> EditField1() const;
  std::shared_ptr<ThemedButton> PushButton1() const;  // OK
  std::shared_ptr<ThemedButton> PushButton2() const;  // Cancel

  void PushButton1_Action();

protected:
  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;
};
