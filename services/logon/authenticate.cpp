#include "services/logon/authenticate.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "services/logon/LogonShared.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"
#include "wire/KeldarCrypt.h"

namespace {

std::weak_ptr<authenticate> gOpen;

struct Request {
  std::weak_ptr<TheRoom> room;
  bool withError;
};
std::deque<Request>& waiting() {
  static std::deque<Request> q;
  return q;
}

std::weak_ptr<TheRoom> held(TheRoom& room) {
  return std::static_pointer_cast<TheRoom>(room.weak_from_this().lock());
}

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> r = {
        {"username", "TextField", 137, 14, 123, 22},
        {"password", "TextField", 137, 45, 123, 22},
        // Below the error line's two lines: "Access credentials incorrect. Please try
        // again." takes two in the desktop's font at this width.
        {"PushButton1", "ThemedButton", 67, 147, 70, 22},
        {"PushButton2", "ThemedButton", 156, 147, 70, 22},
        {"StaticText1", "Label", 20, 15, 105, 20},
        {"StaticText2", "Label", 20, 45, 105, 20},
        {"rememberCheck", "ThemedCheckBox", 20, 75, 240, 20},
        {"errorLabel", "Label", 20, 103, 240, 38},
    };
    r[0].tabIndex = 0;
    r[1].tabIndex = 1;
    return r;
  }();
  return rows;
}

// The next waiting request whose connection is still there opens the dialog.
void openNext() {
  auto& q = waiting();
  while (!q.empty() && !authenticate::IfOpen()) {
    const Request next = q.front();
    q.pop_front();
    auto room = next.room.lock();
    if (!room || !room->IsConnected()) continue;
    auto w = std::make_shared<authenticate>(next.room);
    gOpen = w;
    if (next.withError) w->showWithError();
    else w->Show();
  }
}

}  // namespace

void authenticate::Ask(TheRoom& room, bool withError) {
  if (auto open = IfOpen()) {
    if (open->Answering() == &room) {
      // The same server asks again before the answer: the typed text stays.
      if (withError) open->showWithError();
      else open->Show();
      return;
    }
    for (auto& r : waiting())
      if (r.room.lock().get() == &room) {
        r.withError = r.withError || withError;
        return;
      }
    waiting().push_back({held(room), withError});
    return;
  }
  waiting().push_back({held(room), withError});
  openNext();
}

void authenticate::Forget() {
  auto& q = waiting();
  for (auto it = q.begin(); it != q.end();) {
    auto room = it->room.lock();
    it = !room || !room->IsConnected() ? q.erase(it) : it + 1;
  }
  if (auto open = IfOpen()) {
    TheRoom* room = open->Answering();
    if (!room || !room->IsConnected()) open->Close();
  }
}

std::shared_ptr<authenticate> authenticate::IfOpen() {
  auto w = gOpen.lock();
  return w && !w->IsClosed() ? w : nullptr;
}

size_t authenticate::Waiting() { return waiting().size(); }

authenticate::authenticate(std::weak_ptr<TheRoom> room) : fw::Window(Kind::Modal, Placement::ParentScreen, 280, 183), mRoom(std::move(room)) {
  // Titled with the server it answers, so that the user sees where the password goes.
  if (auto r = mRoom.lock()) SetTitle(r->Kaddy + ":" + std::to_string(r->Kport));
  SetResizeable(false);
  // A modal window starts without a frame; this one has its title bar and its boxes.
  SetHasTitleBar(true);
  SetTitleBarBoxes(true, true, false);
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  password()->SetMasked(true);
  PushButton1()->SetCaption(Strings::okay());
  PushButton1()->SetDefault(true);
  PushButton2()->SetCaption(Strings::cancel());
  PushButton2()->SetCancel(true);
  auto user = ControlAs<fw::Label>("StaticText1");
  user->SetText(Strings::username());
  user->SetAlignment(fw::Label::Align::Right);
  auto pass = ControlAs<fw::Label>("StaticText2");
  pass->SetText(Strings::password());
  pass->SetAlignment(fw::Label::Align::Right);
  rememberCheck()->SetCaption(Strings::rememberaccess());
  errorLabel()->SetAlignment(fw::Label::Align::Center);
  errorLabel()->SetMultiline(true);
  errorLabel()->SetTextColor(fw::Color::RGB(0xFF, 0, 0));
  errorLabel()->SetVisible(false);
  PushButton1()->OnAction = [this](ThemedButton&) {
    if (auth()) {
      mAnswered = true;
      Close();
    }
  };
  PushButton2()->OnAction = [this](ThemedButton&) { Close(); };
  Logon::GiveDialogKeys(*this, *username());
  Logon::GiveDialogKeys(*this, *password());
}

std::shared_ptr<fw::TextField> authenticate::username() const { return ControlAs<fw::TextField>("username"); }
std::shared_ptr<fw::TextField> authenticate::password() const { return ControlAs<fw::TextField>("password"); }
std::shared_ptr<ThemedButton> authenticate::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }
std::shared_ptr<ThemedButton> authenticate::PushButton2() const { return ControlAs<ThemedButton>("PushButton2"); }
std::shared_ptr<ThemedCheckBox> authenticate::rememberCheck() const {
  return ControlAs<ThemedCheckBox>("rememberCheck");
}
std::shared_ptr<fw::Label> authenticate::errorLabel() const { return ControlAs<fw::Label>("errorLabel"); }

TheRoom* authenticate::Answering() const { return mRoom.lock().get(); }

void authenticate::showWithError() {
  errorLabel()->SetText(Strings::accessincorrect());
  errorLabel()->SetVisible(true);
  Show();
}

bool authenticate::auth() {
  const std::string credentials = username()->Text() + ":" + password()->Text();
  if (!Logon::FitsTheWire(credentials)) return false;
  auto room = mRoom.lock();
  // The connection that asked has gone: there is nobody to answer.
  if (!room || !room->IsConnected()) return true;
  room->sendAutr(credentials);
  if (rememberCheck()->Value())
    Remember(room->Kaddy + ":" + std::to_string(room->Kport),
             KeldarCrypt::EncryptString(StringUtils::str2block(credentials, true)));
  return true;
}

void authenticate::Remember(const std::string& key, const std::string& enciphered) {
  for (size_t i = 0; i < Pref::autoauthlist.size(); ++i)
    if (fw::String::Equals(Pref::autoauthlist[i], key)) {
      if (i < Pref::autoauthlistPass.size()) Pref::autoauthlistPass[i] = enciphered;
      return;
    }
  Pref::autoauthlist.push_back(key);
  Pref::autoauthlistPass.resize(Pref::autoauthlist.size() - 1);
  Pref::autoauthlistPass.push_back(enciphered);
}

void authenticate::Event_Open() {
  try {
    Theme::Apply(this);
    const fw::Color text = Theme::GetColor("text_primary");
    ControlAs<fw::Label>("StaticText1")->SetTextColor(text);
    ControlAs<fw::Label>("StaticText2")->SetTextColor(text);
  } catch (...) {
    // Opens unthemed; the error line keeps its red.
  }
  username()->SetFocus();
  fw::Window::Event_Open();
}

void authenticate::Event_Close() {
  fw::Window::Event_Close();
  // Cancel, Escape or the close box: the user has said no to this connection's log-on.
  if (auto room = mRoom.lock(); room && !mAnswered && room->IsConnected()) room->LogonDeclined();
  // The next server waiting is asked once this dialog is gone.
  fw::CallLater(0, [] { openNext(); });
}

bool authenticate::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
