#pragma once
// Asks for a user name and password when a web server answers a request with a Basic or
// Digest challenge. A new window for each challenge, shown modally; once it has closed,
// canceled tells whether the user confirmed.
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Label;
class PushButton;
class TextField;
}  // namespace fw
class HTTPAuth;

class HTTPAuthWindow : public fw::Window {
public:
  HTTPAuthWindow(const std::string& server, HTTPAuth& auth);

  HTTPAuth& auth;
  bool canceled { true };

  static std::string Message(const std::string& server, const std::string& realm);

  std::shared_ptr<fw::Label> Label1() const;
  std::shared_ptr<fw::TextField> username() const;
  std::shared_ptr<fw::TextField> password() const;
  std::shared_ptr<fw::PushButton> PushButton2() const;  // OK
  std::shared_ptr<fw::PushButton> PushButton1() const;  // Cancel

  void PushButton2_Action();
};

// The HTTP client's prompt: one window per challenge; true when the user confirmed.
bool AskHTTPCredentials(const std::string& server, HTTPAuth& auth);
