// Opening and activation of the window, and the accessors of its single instance.
#include <execinfo.h>

#include <cstdlib>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/menus/SoundMenu.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/base/TextEncoding.h"
#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/model/KeyHolder.h"

namespace {
constexpr fw::Color kQuitGreen = fw::Color::RGB(0x00, 0xFF, 0x00);

// The current call chain as text, innermost first.
std::string callChain() {
  void* frames[64];
  const int n = backtrace(frames, 64);
  char** names = backtrace_symbols(frames, n);
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i) text += " < ";
    text += names ? names[i] : "?";
  }
  std::free(names);
  return text;
}

std::shared_ptr<class Main>& instance() {
  static std::shared_ptr<class Main> w;
  return w;
}

// The theme's colour, or the one the layout gives when no theme answers.
fw::Color themeColor(const std::string& role, fw::Color fallback) {
  auto& theme = MainWindowServices::Current().ThemeColor;
  if (!theme) return fallback;
  auto c = theme(role);
  return c ? *c : fallback;
}
}  // namespace

void Main::Event_Open() {
  // 1. A window built after the close: hidden, with a trace of who built it.
  if (Globals::MainClosed) {
    std::string chain;
    try {
      throw fw::RuntimeException("Main built again");
    } catch (const fw::RuntimeException&) {
      chain = callChain();
    }
    chain = fw::CutUTF8(chain, 2000);
    Globals::DebugLogCat(Globals::BOO, "[QUIT] Main built AGAIN after it closed -- hidden | from: " + chain, kQuitGreen);
    Globals::CrashRingFlush();
    Hide();
  }
  // 2-5. The key-hold toggles, the environment colour, the first tab.
  if (auto keys = keyholding()) keys->resetvalues();
  Pref::SetEnvoColor(Pref::backgroundColor);
  ROOMappend(true);
  if (auto keys = keyholding()) keys->resetvalues();
  // 6. The z-order timer, once.
  if (!mLinuxZOrderTimer) {
    mLinuxZOrderTimer = std::make_shared<fw::Timer>();
    mLinuxZOrderTimer->SetPeriod(1000);
    mLinuxZOrderTimer->Action = [this](fw::Timer& t) { LinuxZOrderTick(t); };
    mLinuxZOrderTimer->SetRunMode(fw::Timer::Mode::Multiple);
  }
  // 7-8.
  SoundMenu::Bind(*this);
  ApplyTabBadgePref();
  // The field's growth goes on the window as laid out, before the saved size: a size saved
  // at the last close already holds it.
  ApplyChatInputSize();
  ApplySavedWindowPosition();
  // 9. The prop editor's menu belongs to its own window: the last one of that name goes.
  if (auto bar = MenuBar()) {
    for (int64_t i = bar->Count() - 1; i >= 0; --i) {
      auto m = bar->ItemAt(i);
      if (m && m->Name() == "PropEditorMacMenu") {
        bar->Remove(i);
        break;
      }
    }
  }
  // 10. The HTML chat log, when it was open and is the chosen log.
  auto& services = MainWindowServices::Current();
  if (Pref::chatLogPrototypeVisible && Pref::useNewChatLog && services.ChatLogShowAndReplay)
    services.ChatLogShowAndReplay(currentroom.get());
  // 11-14: theming; a failure in any of them leaves the window as it is.
  try {
    if (auto field = TextField2()) {
      field->SetBackColor(themeColor("bg_panel", fw::Color::RGB(255, 255, 255)));
      field->SetTextColor(themeColor("text_primary", fw::Color::RGB(0, 0, 0)));
    }
    // The user count of the classic chat bar in the theme's text colour from the start, as
    // a theme switch gives it: the theme chosen at start-up came before this window.
    if (auto people = population()) people->SetTextColor(themeColor("text_primary", fw::Color::RGB(0, 0, 0)));
  } catch (...) {
  }
  try {
    if (auto bar = MainToolbar1()) bar->ApplyTheme();
  } catch (...) {
  }
  try {
    SetBackColor(std::nullopt);
  } catch (...) {
  }
  try {
    if (services.InjectMenubarCSS) services.InjectMenubarCSS(*this);
    if (services.InjectTooltipCSS) services.InjectTooltipCSS(*this);
    if (services.ApplyScrollbarCSS) services.ApplyScrollbarCSS(*this);
  } catch (...) {
  }
}

void Main::Event_Activate() {
  active = true;
  auto view = ChatEnvironment1();
  if (view && view->bg && !Globals::WebFocusHeld()) view->bg->SetFocus();
  RepairChatBarIfLost();
  RestoreMinimizeHidden();
  fuckerSnatch = false;
  if (view && view->bg) view->SetEnvoLocation(view->bg->Left(), view->bg->Top(), false);
}

void Main::Event_Deactivate() { active = false; }

// ---- the single instance ----

std::shared_ptr<class Main> Main() {
  auto& w = instance();
  if (!w || w->IsClosed()) {
    w = std::make_shared<class Main>();
    w->Show();
  }
  return w;
}

std::shared_ptr<class Main> MainIfOpen() {
  auto& w = instance();
  return w && !w->IsClosed() ? w : nullptr;
}

void ForgetMainWindow() {
  auto& w = instance();
  if (w && !w->IsClosed()) {
    w->forgetting = true;  // closed without the close's work
    w->Close();
  }
  w.reset();
}
