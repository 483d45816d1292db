#pragma once
// The "New Connection" window: a server address, a room number, a user name and "New Tab".
// It fills itself from the shown tab and the two history lists and hands the connection to
// Globals::newconnection; it checks nothing and stores only the user name. One at a time;
// floating, so the main window stays usable.
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class TextField;
}
class ThemedBevelButton;
class ThemedButton;
class ThemedCheckBox;

class Connect : public fw::Window {
public:
  // The open window, or a new one; the caller shows it.
  static std::shared_ptr<Connect> Instance();
  static std::shared_ptr<Connect> IfOpen();

  Connect();

  std::shared_ptr<ThemedButton> PushButton1() const;  // Connect
  std::shared_ptr<ThemedButton> PushButton2() const;  // Cancel
  std::shared_ptr<ThemedCheckBox> CheckBox1() const;  // New Tab
  std::shared_ptr<fw::TextField> address1() const;
  std::shared_ptr<ThemedBevelButton> address1Arrow() const;
  std::shared_ptr<fw::TextField> roomid() const;
  std::shared_ptr<fw::TextField> name() const;
  std::shared_ptr<ThemedBevelButton> nameArrow() const;

  void PushButton1_Action();
  // The address the shown tab was last connected to: the host, with ":" and the port
  // unless it is the protocol's own (9998).
  static std::string ShownTabAddress();

protected:
  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;
};
