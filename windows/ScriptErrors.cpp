#include "windows/ScriptErrors.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/chatlog/ChatLog.h"

namespace {
std::shared_ptr<ScriptErrors>& slot() {
  static std::shared_ptr<ScriptErrors> instance;
  return instance;
}
}  // namespace

std::shared_ptr<ScriptErrors> ScriptErrors::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<ScriptErrors>();
    s->Show();
  }
  return s;
}

std::shared_ptr<ScriptErrors> ScriptErrors::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

ScriptErrors::ScriptErrors() : fw::Window(Kind::Floating, Placement::ParentScreen, 395, 169) {
  SetTitle(Strings::error());
  SetMinimumSize(395, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);

  edtScriptErrorssLog = std::make_shared<ChatLog>();
  edtScriptErrorssLog->SetBounds(0, 0, 395, 128);
  edtScriptErrorssLog->SetLocks(true, true, true, true);
  edtScriptErrorssLog->SetTabStop(false);
  edtScriptErrorssLog->SetHideSelection(true);
  edtScriptErrorssLog->SetLogFont("Lucida Console", 12);
  // Addresses in a script's error text are not links here.
  edtScriptErrorssLog->hyperLinks = false;
  // With packet logging on every message of the connection comes here, and a room's script
  // may report without end: the oldest half goes past a million characters, which keeps
  // the first reports of a long session and holds memory to tens of megabytes.
  edtScriptErrorssLog->SetTrimmedAbove(1000000);
  AddControl(edtScriptErrorssLog, "edtScriptErrorssLog");

  PushButton1 = std::make_shared<ThemedButton>();
  PushButton1->SetCaption(Strings::okay());
  PushButton1->SetBounds(295, 140, 80, 22);
  PushButton1->SetLocks(false, false, true, true);
  PushButton1->SetDefault(true);
  PushButton1->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  AddControl(PushButton1, "PushButton1");

  CheckBox1 = std::make_shared<ThemedCheckBox>();
  CheckBox1->SetCaption(Strings::suppresserrors());
  CheckBox1->SetBounds(12, 138, 271, 20);
  CheckBox1->SetLocks(true, false, false, true);
  CheckBox1->SetCaptionFont("SmallSystem");
  CheckBox1->OnAction = [this](ThemedCheckBox&) { CheckBox1_Action(); };
  AddControl(CheckBox1, "CheckBox1");
}

void ScriptErrors::PushButton1_Action() { Close(); }

// Only this run's switch and the stored choice change; the choice is saved with the
// preferences the next time they are saved.
void ScriptErrors::CheckBox1_Action() {
  Pref::scriptErrorsHidden = CheckBox1->Value();
  if (auto w = MainIfOpen()) w->ShowScriptErrors = !CheckBox1->Value();
  PrefWatch::Changed();  // an open Options shows the choice
}

void ScriptErrors::Event_Open() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::scripterrorXY);
  CheckBox1->SetValue(Pref::scriptErrorsHidden);
  // The advanced settings' box or a reset may change the choice while the window is open.
  watch_ = PrefWatch::Listen([this] { CheckBox1->SetValue(Pref::scriptErrorsHidden); });
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  Theme::AttachScrollSkin(edtScriptErrorssLog.get(), true, false);
  fw::Window::Event_Open();
}

void ScriptErrors::Event_Close() {
  watch_.reset();
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::scripterrorXY);
  fw::Window::Event_Close();
}

bool ScriptErrors::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
