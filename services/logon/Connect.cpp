#include "services/logon/Connect.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"
#include "services/logon/LogonShared.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"

namespace {

std::weak_ptr<Connect> gOpen;

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> r = {
        {"StaticText3", "Label", 20, 38, 111, 26},
        {"name", "TextField", 143, 38, 237, 26},
        {"nameArrow", "ThemedBevelButton", 380, 38, 20, 26},
        {"StaticText1", "Label", 20, 76, 76, 26},
        {"address1", "TextField", 143, 76, 237, 26},
        {"address1Arrow", "ThemedBevelButton", 380, 76, 20, 26},
        {"StaticText2", "Label", 20, 114, 76, 26},
        {"roomid", "TextField", 143, 114, 74, 26},
        {"CheckBox1", "ThemedCheckBox", 290, 114, 110, 26},
        {"PushButton1", "ThemedButton", 312, 160, 88, 22},
        {"PushButton2", "ThemedButton", 204, 160, 88, 22},
    };
    r[4].tabIndex = 0;  // address, room, name
    r[7].tabIndex = 1;
    r[1].tabIndex = 2;
    return r;
  }();
  return rows;
}

}  // namespace

std::shared_ptr<Connect> Connect::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<Connect>();
  gOpen = made;
  return made;
}

std::shared_ptr<Connect> Connect::IfOpen() {
  auto w = gOpen.lock();
  return w && !w->IsClosed() ? w : nullptr;
}

std::string Connect::ShownTabAddress() {
  TheRoom* shown = Logon::ShownRoom();
  if (!shown || shown->Kaddy.empty()) return {};
  if (shown->Kport > 0 && shown->Kport != 9998) return shown->Kaddy + ":" + std::to_string(shown->Kport);
  return shown->Kaddy;
}

Connect::Connect() : fw::Window(Kind::Floating, Placement::ParentScreen, 420, 202) {
  SetTitle(Strings::newconnection());
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  ControlAs<fw::Label>("StaticText3")->SetText(Strings::username());
  ControlAs<fw::Label>("StaticText1")->SetText(Strings::address());
  ControlAs<fw::Label>("StaticText2")->SetText(Strings::roomid());
  CheckBox1()->SetCaption(Strings::newtab());
  CheckBox1()->SetCaptionFont("SmallSystem");
  PushButton1()->SetCaption(Strings::connect());
  PushButton1()->SetDefault(true);
  PushButton2()->SetCaption(Strings::cancel());
  PushButton2()->SetCancel(true);
  for (auto arrow : {address1Arrow(), nameArrow()}) arrow->SetHasMenu(true);

  // The address: the shown tab's server, else the most recent one; all of it selected.
  std::string address = ShownTabAddress();
  if (address.empty() && !Pref::connecthistory.empty()) address = Pref::connecthistory.front();
  address1()->SetText(address);
  address1()->SetSelection(0, fw::String::Len(address));
  TheRoom* shown = Logon::ShownRoom();
  name()->SetText(shown && !shown->sessionNick.empty() ? shown->sessionNick : Pref::nametext());

  address1Arrow()->OnBuildMenu = [](ThemedBevelButton& b) {
    for (const auto& entry : Pref::connecthistory) b.AddRow(entry);
  };
  nameArrow()->OnBuildMenu = [](ThemedBevelButton& b) {
    for (const auto& entry : Pref::nametextAry) b.AddRow(entry);
  };
  const auto pick = [](const std::shared_ptr<fw::TextField>& field) {
    return [field](ThemedBevelButton& b) {
      field->SetText(b.List(b.MenuValue()));
      field->SetFocus();
    };
  };
  address1Arrow()->OnAction = pick(address1());
  nameArrow()->OnAction = pick(name());
  PushButton1()->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  PushButton2()->OnAction = [this](ThemedButton&) { Close(); };
  for (auto field : {address1(), roomid(), name()}) Logon::GiveDialogKeys(*this, *field);
}

std::shared_ptr<ThemedButton> Connect::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }
std::shared_ptr<ThemedButton> Connect::PushButton2() const { return ControlAs<ThemedButton>("PushButton2"); }
std::shared_ptr<ThemedCheckBox> Connect::CheckBox1() const { return ControlAs<ThemedCheckBox>("CheckBox1"); }
std::shared_ptr<fw::TextField> Connect::address1() const { return ControlAs<fw::TextField>("address1"); }
std::shared_ptr<ThemedBevelButton> Connect::address1Arrow() const {
  return ControlAs<ThemedBevelButton>("address1Arrow");
}
std::shared_ptr<fw::TextField> Connect::roomid() const { return ControlAs<fw::TextField>("roomid"); }
std::shared_ptr<fw::TextField> Connect::name() const { return ControlAs<fw::TextField>("name"); }
std::shared_ptr<ThemedBevelButton> Connect::nameArrow() const { return ControlAs<ThemedBevelButton>("nameArrow"); }

void Connect::PushButton1_Action() {
  Pref::nametext(name()->Text());
  const bool newTab = CheckBox1()->Value();
  const std::string address = address1()->Text() + "/" + roomid()->Text();
  auto keep = std::static_pointer_cast<Connect>(shared_from_this());
  Globals::newconnection(newTab, true, address, "");
  Close();
}

void Connect::Event_Open() {
  Globals::flipcancelbuttonwithokbutton(*PushButton1(), *PushButton2());
  try {
    Theme::Apply(this);
    const fw::Color text = Theme::GetColor("text_primary");
    for (const char* label : {"StaticText1", "StaticText2", "StaticText3"}) ControlAs<fw::Label>(label)->SetTextColor(text);
  } catch (...) {
    // Opens with what theming was done.
  }
  address1()->SetFocus();
  fw::Window::Event_Open();
}

bool Connect::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
