#include "services/logon/HTTPAuthWindow.h"

#include "core/Strings.h"
#include "net/HTTPAuth.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "services/logon/LogonShared.h"

namespace {

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> r = {
        {"Label1", "Label", 20, 14, 304, 55},
        {"Label2", "Label", 20, 81, 98, 20},
        {"username", "TextField", 130, 80, 167, 22},
        {"Label3", "Label", 20, 113, 98, 20},
        {"password", "TextField", 130, 114, 167, 22},
        {"PushButton2", "PushButton", 152, 165, 80, 22},
        {"PushButton1", "PushButton", 244, 165, 80, 22},
    };
    r[2].tabIndex = 0;
    r[4].tabIndex = 1;
    return r;
  }();
  return rows;
}

}  // namespace

std::string HTTPAuthWindow::Message(const std::string& server, const std::string& realm) {
  return "The server " + server + " at " + realm + " requires a username and password.";
}

HTTPAuthWindow::HTTPAuthWindow(const std::string& server, HTTPAuth& a)
    : fw::Window(Kind::MovableModal, Placement::ParentScreen, 344, 205), auth(a) {
  SetTitle("Authentication Required");
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
  fw::LayoutTable::Apply(*this, controlRows());
  Label1()->SetMultiline(true);
  Label1()->SetSelectable(true);
  Label1()->SetText(fw::Label::LiteralText(Message(server, auth.realm)));
  for (const char* name : {"Label2", "Label3"}) ControlAs<fw::Label>(name)->SetAlignment(fw::Label::Align::Right);
  ControlAs<fw::Label>("Label2")->SetText(Strings::username());
  ControlAs<fw::Label>("Label3")->SetText(Strings::password());
  password()->SetMasked(true);
  PushButton2()->SetCaption(Strings::okay());
  PushButton2()->SetDefault(true);
  PushButton1()->SetCaption(Strings::cancel());
  PushButton1()->SetCancel(true);
  PushButton2()->OnAction = [this](fw::PushButton&) { PushButton2_Action(); };
  PushButton1()->OnAction = [this](fw::PushButton&) { Close(); };
}

std::shared_ptr<fw::Label> HTTPAuthWindow::Label1() const { return ControlAs<fw::Label>("Label1"); }
std::shared_ptr<fw::TextField> HTTPAuthWindow::username() const { return ControlAs<fw::TextField>("username"); }
std::shared_ptr<fw::TextField> HTTPAuthWindow::password() const { return ControlAs<fw::TextField>("password"); }
std::shared_ptr<fw::PushButton> HTTPAuthWindow::PushButton2() const { return ControlAs<fw::PushButton>("PushButton2"); }
std::shared_ptr<fw::PushButton> HTTPAuthWindow::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }

void HTTPAuthWindow::PushButton2_Action() {
  canceled = false;
  auth.username = username()->Text();
  auth.password = password()->Text();
  Close();
}

bool AskHTTPCredentials(const std::string& server, HTTPAuth& auth) {
  auto w = std::make_shared<HTTPAuthWindow>(server, auth);
  w->ShowModal();
  return !w->canceled;
}
