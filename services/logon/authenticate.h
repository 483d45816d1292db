#pragma once
// The log-on dialog a server's request for a user name and password opens: the answer
// goes to the connection that asked, as "user:password" enciphered in one 'autr', and with
// the box ticked it is remembered under the server's address and port. The dialog is
// titled with the server it answers; a request from another connection while it is open
// waits its turn, so that credentials never go to a server they were not typed for. Closed
// without an answer, it tells its connection, which then asks no more until it reconnects.
#include <deque>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Label;
class TextField;
}  // namespace fw
class TheRoom;
class ThemedButton;
class ThemedCheckBox;

class authenticate : public fw::Window {
public:
  // A connection's request: shown at once, or when the dialog before it is done.
  static void Ask(TheRoom& room, bool withError);
  // The connection's log-on ended (refused or dropped): its dialog or its waiting request goes.
  static void Forget();
  static std::shared_ptr<authenticate> IfOpen();
  static size_t Waiting();

  explicit authenticate(std::weak_ptr<TheRoom> room);

  std::shared_ptr<fw::TextField> username() const;
  std::shared_ptr<fw::TextField> password() const;
  std::shared_ptr<ThemedButton> PushButton1() const;
  std::shared_ptr<ThemedButton> PushButton2() const;
  std::shared_ptr<ThemedCheckBox> rememberCheck() const;
  std::shared_ptr<fw::Label> errorLabel() const;

  void showWithError();
  // Sends the answer and, with the box ticked, remembers it; false when nothing went out.
  bool auth();
  TheRoom* Answering() const;

  // The credentials remembered for a server ("host:port", letter case ignored): the first
  // entry of that key takes the new value, else one is added.
  static void Remember(const std::string& key, const std::string& enciphered);

protected:
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

private:
  std::weak_ptr<TheRoom> mRoom;
  bool mAnswered { false };  // closed by OK with an answer sent
};
