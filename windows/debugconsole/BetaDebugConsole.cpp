/*
 * Builds a floating log window and keeps it reachable through one weak reference, so callers share
 * the open console instead of stacking up new ones. The constructor lays the controls out from a
 * table and wires the buttons; Event_Open then puts in the localised captions and the theme. Log
 * stamps and appends through ConsoleText and trims the top, and the Save button hands the text
 * area to the same helpers. Closing clears the main window's beta flag.
 */
#include "windows/debugconsole/BetaDebugConsole.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/TextArea.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedKinds.h"
#include "windows/debugconsole/ConsoleText.h"

namespace {

constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;
const fw::Color kConsoleBack = fw::Color::RGB(0x1E, 0x1E, 0x1E);

// Weak, so this reference does not keep the window alive; once the last owner lets go, lock()
// gives null.
std::weak_ptr<BetaDebugConsole> gConsole;

// Positions are for the 560 by 360 starting size. The text area is locked to all four edges and
// grows with the window, while Clear follows the right edge: 470 + 80 leaves 10 pixels there.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"txtLog", "TextArea", 0, 0, 560, 318, L | T | R | B},
      {"btnPause", "ThemedButton", 10, 328, 80, 22, L | B},
      {"btnSave", "ThemedButton", 100, 328, 80, 22, L | B},
      {"btnClear", "ThemedButton", 470, 328, 80, 22, R | B},
  };
  return rows;
}

}  // namespace

std::shared_ptr<BetaDebugConsole> BetaDebugConsole::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<BetaDebugConsole>();
  // Recorded before Show, so a lookup made during the opening already has the reference.
  gConsole = made;
  made->Show();
  return made;
}

// A closed window that something still holds counts as gone, so Instance makes a new one.
std::shared_ptr<BetaDebugConsole> BetaDebugConsole::IfOpen() {
  auto c = gConsole.lock();
  return c && !c->IsClosed() ? c : nullptr;
}

BetaDebugConsole::BetaDebugConsole() : fw::Window(Kind::Floating, Placement::ParentScreen, 560, 360) {
  SetTitle("KeldarChat Beta Debug");
  SetMinimumSize(560, 180);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  SetBackColor(kConsoleBack);
  // The rows name ThemedButton as a kind, so the kinds are installed before the layout is applied.
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  ConsoleText::SetUpLogArea(*txtLog(), fw::Color::RGB(0xFF, 0xFF, 0));
  btnPause()->SetCaption("Pause");
  btnSave()->SetCaption("Save Log");
  btnClear()->SetCaption("Clear");
  btnPause()->OnAction = [this](ThemedButton& b) { btnPause_Action(b); };
  btnSave()->OnAction = [this](ThemedButton&) { btnSave_Action(); };
  btnClear()->OnAction = [this](ThemedButton&) { btnClear_Action(); };
}

std::shared_ptr<fw::TextArea> BetaDebugConsole::txtLog() const { return ControlAs<fw::TextArea>("txtLog"); }
std::shared_ptr<ThemedButton> BetaDebugConsole::btnPause() const { return ControlAs<ThemedButton>("btnPause"); }
std::shared_ptr<ThemedButton> BetaDebugConsole::btnSave() const { return ControlAs<ThemedButton>("btnSave"); }
std::shared_ptr<ThemedButton> BetaDebugConsole::btnClear() const { return ControlAs<ThemedButton>("btnClear"); }

void BetaDebugConsole::Log(const std::string& text, fw::Color colour) {
  if (Paused) return;
  auto view = txtLog();
  ConsoleText::AppendLine(*view, ConsoleText::Stamped(text), colour);
  view->ScrollToEnd();
  const std::string all = view->Text();
  // Feeds stand between lines, so there is one more line than feeds: 1,000 feeds mean 1,001 lines,
  // and the oldest goes.
  if (std::count(all.begin(), all.end(), '\n') + 1 > kMaxLines) {
    const size_t lf = all.find('\n');  // one line at most per call
    // find counts bytes but the deletion counts characters, hence Len; the 1 takes the line feed
    // too. A first line "[12:00:00] é" is 13 bytes in UTF-8 but 12 characters, so 13 characters
    // go.
    if (lf != std::string::npos) view->DeleteText(0, fw::String::Len(all.substr(0, lf)) + 1);
  }
}

void BetaDebugConsole::btnPause_Action(ThemedButton& button) {
  Paused = !Paused;
  button.SetCaption(ConsoleText::PauseCaption(Paused));
}

void BetaDebugConsole::btnSave_Action() {
  const std::string failed = ConsoleText::SaveShownText(*txtLog(), "KeldarChat_betadebug_");
  // Shown also while paused: the user is waiting for the outcome.
  if (!failed.empty()) ConsoleText::AppendLine(*txtLog(), ConsoleText::Stamped(failed), fw::Color::RGB(0xCC, 0, 0));
}

void BetaDebugConsole::btnClear_Action() { txtLog()->SetText(""); }

void BetaDebugConsole::Event_Open() {
  SetTitle("KeldarChat " + Strings::betaDebug());
  btnPause()->SetCaption(Strings::pause());
  btnSave()->SetCaption(Strings::saveLog());
  btnClear()->SetCaption(Strings::clearBtn());
  // An exception from theming is swallowed so that the console still opens.
  try {
    Theme::Apply(this);
  } catch (...) {
  }
  Theme::AttachScrollSkin(txtLog().get(), true, false);
  fw::Window::Event_Open();
}

void BetaDebugConsole::Event_Close() {
  // Once the main window is marked closed, its flag is left alone.
  if (!Globals::MainClosed)
    if (auto main = MainIfOpen()) main->BetaDebugEnabled = false;
  fw::Window::Event_Close();
}
