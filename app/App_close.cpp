// The shutdown: goodbyes to the servers the main window did not close, the prop bag, the
// preferences and the clean line of the session log. It runs once, and not at all when
// the start-up did not reach its end, so that such a run counts as a crash.
#include "app/App.h"
#include "platform/files/AtomicSave.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "net/VersionCheckTimer.h"
#include "services/translation/TranslatorCache.h"
#include "wire/KeldarCrypt.h"

void App::CloseWork() {
  if (mCloseWorkDone) return;
  mCloseWorkDone = true;
  if (!AppOpenComplete) return;

  // No tab may reconnect from here on, also not during the pause below.
  Globals::appIsQuitting = true;
  bool byeSent = false;
  // Asking for the main window after it closed would build a new one.
  if (!Globals::MainClosed) {
    for (const auto& connection : StartupServices::Get<StartupServices::MainWindow>().Connections()) {
      if (!connection) continue;
      if (connection->IsConnected() && connection->FullyLoggedIn()) {
        connection->SendByeAndFlush();
        byeSent = true;
      }
    }
  }
  if (byeSent) fw::DoEvents(50);  // lets the goodbyes leave before the process ends

  if (KeldarCrypt::InitializeEncryption()) {
    StartupServices::Get<StartupServices::PropBag>().PropBagClose();
    Globals::CrashRingFlush();
    if (QuitMaximizedKnown) Pref::Maximized = QuitMaximized;
    Pref::LoadSavePrefs(false);
  }
  // The hits of the last two seconds still wait for their batch.
  TranslatorCache::FlushAccessTimes();
  Globals::SessionLogCloseClean();
  if (Globals::MainClosed) Globals::DebugLogCat(Globals::BOO, "[QUIT] App.Close done", fw::Color::RGB(0, 255, 0));
  Globals::CrashRingFlush();
  // Whatever was still being written off the loop is on the disk before the process ends.
  fw::FinishBackgroundSaves();
}

void App::Defer(int64_t ms, std::function<void()> fn) {
  // Finished calls need no cancelling; drop them so the list stays short.
  std::erase_if(mDeferred, [](const fw::CallLaterHandle& h) { return !h.Pending(); });
  mDeferred.push_back(fw::CallLater(ms, std::move(fn)));
}

void App::CancelPendingWork() {
  for (auto& handle : mDeferred) handle.Cancel();
  mDeferred.clear();
  for (auto& weak : mVersionTimers) {
    if (auto timer = weak.lock()) {
      timer->SetRunMode(fw::Timer::Mode::Off);
      timer->holdme.reset();
    }
  }
  mVersionTimers.clear();
  mPurgeTimer.reset();
}

void App::LogShownRoom(const std::string& text, fw::Color colour) {
  StartupServices::Get<StartupServices::MainWindow>().LogToShownRoom(text, colour);
}
