#include "services/logon/OperatorDialog.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "services/logon/LogonShared.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedKinds.h"

namespace {

std::weak_ptr<OperatorDialog> gOpen;

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> r = {
        {"GroupBox1", "GroupBox", 10, 16, 173, 59},
        {"lblPassword", "Label", 19, 15, 80, 16},
        {"EditField1", "TextField", 27, 41, 141, 22},
        {"PushButton1", "ThemedButton", 103, 90, 80, 22},
        {"PushButton2", "ThemedButton", 10, 90, 80, 22},
    };
    r[2].tabIndex = 0;
    return r;
  }();
  return rows;
}

}  // namespace

std::shared_ptr<OperatorDialog> OperatorDialog::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<OperatorDialog>();
  gOpen = made;
  return made;
}

std::shared_ptr<OperatorDialog> OperatorDialog::IfOpen() {
  auto w = gOpen.lock();
  return w && !w->IsClosed() ? w : nullptr;
}

OperatorDialog::OperatorDialog() : fw::Window(Kind::MovableModal, Placement::MainScreen, 195, 126) {
  SetTitle(Strings::operator_());
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  ControlAs<fw::Label>("lblPassword")->SetText(Strings::password());
  EditField1()->SetMasked(true);
  PushButton1()->SetCaption(Strings::okay());
  PushButton1()->SetDefault(true);
  PushButton2()->SetCaption(Strings::cancel());
  PushButton2()->SetCancel(true);
  PushButton1()->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  PushButton2()->OnAction = [this](ThemedButton&) { Close(); };
  Logon::GiveDialogKeys(*this, *EditField1());
}

std::shared_ptr<fw::TextField> OperatorDialog::EditField1() const { return ControlAs<fw::TextField>("EditField1"); }
std::shared_ptr<ThemedButton> OperatorDialog::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }
std::shared_ptr<ThemedButton> OperatorDialog::PushButton2() const { return ControlAs<ThemedButton>("PushButton2"); }

void OperatorDialog::PushButton1_Action() {
  const std::string text = EditField1()->Text();
  TheRoom* conn = Logon::ShownRoom();  // the tab shown when OK is pressed
  if (!authorlock) {
    if (!Logon::FitsTheWire(text)) return;
    if (conn) conn->RequestOperator(text);
  } else if (!ISlocked) {
    if (!text.empty() && conn) {
      conn->ROOMINFOpassword = text;
      if (SetAuthorLock) SetAuthorLock(true);
    }
  } else if (conn && conn->ROOMINFOpassword == text) {
    conn->ROOMINFOpassword.clear();
    if (SetAuthorLock) SetAuthorLock(false);
  } else {
    fw::Beep();
  }
  Close();
}

void OperatorDialog::Event_Open() {
  Globals::flipcancelbuttonwithokbutton(*PushButton1(), *PushButton2());
  try {
    Theme::Apply(this);
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::UI, std::string("[THEME] operator: Theme.Apply raised ") + e.what(),
                         fw::Color::RGB(0xAA, 0, 0));
  }
  EditField1()->SetFocus();
  fw::Window::Event_Open();
}

bool OperatorDialog::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
