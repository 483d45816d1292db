// The close question and the close: the tab machinery stopped, the tabs, place and
// preferences saved (not while the start-up lock holds), goodbyes said, connections
// closed, a trail of "[QUIT]" lines, and the quit.
#include <exception>
#include <functional>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/ProgressGuard.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "net/HTTPFileManager.h"
#include "platform/gui/Application.h"
#include "room/TheRoom.h"
#include "wire/KeldarCrypt.h"

namespace {
constexpr fw::Color kQuitGreen = fw::Color::RGB(0x00, 0xFF, 0x00);

void quitLog(const std::string& text) {
  Globals::DebugLogCat(Globals::BOO, text, kQuitGreen);
  Globals::CrashRingFlush();
}

// One step of the close. A failure is logged and the close goes on, so that the quit,
// its last step, always comes.
void step(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::BOO, std::string("[QUIT] ") + what + " failed: " + e.what(),
                         fw::Color::RGB(0xCC, 0, 0));
  } catch (...) {
    Globals::DebugLogCat(Globals::BOO, std::string("[QUIT] ") + what + " failed", fw::Color::RGB(0xCC, 0, 0));
  }
}
}  // namespace

bool Main::Event_CancelClose(bool appQuitting) {
  // Unsaved edits of the user's script are never dropped without the editor's leave.
  auto& mayDrop = MainWindowServices::Current().ScriptEditsMayBeDropped;
  if (mayDrop && !mayDrop()) return true;
  // Work that lets events in through the progress window must not lose its window under
  // it: the close comes once it is over.
  if (ProgressGuard::Busy()) {
    std::weak_ptr<fw::Window> self = shared_from_this();
    ProgressGuard::WhenIdle([self, appQuitting] {
      if (appQuitting) fw::App().Quit();
      else if (auto w = self.lock()) w->Close();
    });
    return true;
  }
  if (appQuitting) {
    Globals::appIsQuitting = true;
    QuitMaximized = LooksMaximized() && Pref::Maximized;
    QuitMaximizedKnown = true;
    if (auto& tell = MainWindowServices::Current().QuitMaximized) tell(QuitMaximized);
  }
  return false;
}

void Main::Event_Close() {
  if (forgetting) return;
  if (Globals::MainClosed) {
    Globals::DebugLogCat(Globals::BOO, "[QUIT] a second Main closed during the quit -- nothing saved", kQuitGreen);
    return;
  }
  Globals::appIsQuitting = true;
  auto& services = MainWindowServices::Current();
  const bool locked = Globals::App.AppLocked;
  step("maximised state", [&] {
    QuitMaximized = LooksMaximized() && Pref::Maximized;
    QuitMaximizedKnown = true;
    if (services.QuitMaximized) services.QuitMaximized(QuitMaximized);
  });
  step("badge timer", [&] {
    if (mTabBadgeTimer) mTabBadgeTimer->SetRunMode(fw::Timer::Mode::Off);
  });
  step("tab auto-connect", [&] { StopTabAutoConnect(); });
  if (!locked) {
    step("tab session", [&] { SaveTabSession(); });
    step("window position", [&] {
      Pref::FrameworkWindow placed(shared_from_this());
      Pref::savewindowposition(placed, Pref::KelwinXY);
    });
  }
  step("preferences", [&] {
    if (KeldarCrypt::InitializeEncryption() && !locked) {
      if (QuitMaximizedKnown) Pref::Maximized = QuitMaximized;
      Pref::LoadSavePrefs(false);
    }
  });
  quitLog("[QUIT] tabs and preferences saved; closing " + std::to_string(roomarray.size()) + " room(s)");
  step("transfers", [&] {
    if (auto q = FileDownloader()) q->Shutdown();
  });
  bool saidBye = false;
  for (const auto& room : roomarray)
    step("goodbye", [&] {
      if (!room || !room->IsConnected() || !room->fullyloggedin) return;
      room->sendBye();
      room->Poll();  // pushes the goodbye out
      saidBye = true;
    });
  if (saidBye) fw::DoEvents(50);
  int64_t k = 0;
  for (const auto& room : roomarray) {
    ++k;
    if (!room) continue;
    step("closing a room", [&] {
      quitLog("[QUIT] closing room " + std::to_string(k) + ": " + room->servername);
      room->Close();
    });
  }
  quitLog("[QUIT] all rooms closed");
  Globals::MainClosed = true;
  fw::App().Quit();
}
