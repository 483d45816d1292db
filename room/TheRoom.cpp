// Construction and the small services every concern of the session uses.
#include "room/TheRoom.h"
#include "room/paint/Bubbles.h"

#include "core/Pref.h"
#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocketHooks.h"
#include "room/session/SessionHooks.h"

TheRoom::TheRoom() {
  const SessionSettings s = settings();
  IdlePinger = std::make_shared<IdlePingTimer>(this, s.keepAliveMs);
  chatLogCompactMode = Pref::chatLogCompactMode;
  // The preferences cannot reach the session's cipher themselves; the stored log-on
  // answers are deciphered with it.
  if (!Pref::DecipherText)
    Pref::DecipherText = [](const std::string& enciphered) {
      return KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(enciphered));
    };
  // The socket asks for the other tabs' sessions when it looks for another log-on to the
  // same server; they are the tabs' sessions.
  if (!KeldarSocketHooks::OpenSessions)
    KeldarSocketHooks::OpenSessions = [] {
      std::vector<KeldarSocket*> sessions;
      for (TheRoom* room : SessionHooks::Get<SessionHooks::Tabs>().Rooms()) sessions.push_back(room);
      return sessions;
    };
}

TheRoom::~TheRoom() {
  // Nothing of ours may run once we are gone.
  for (auto& call : mPendingCalls) call.Cancel();
  StopPainting();
  StopWebProps();
  if (IdlePinger) {
    IdlePinger->parentroom = nullptr;
    IdlePinger->SetRunMode(fw::Timer::Mode::Off);
  }
}

SessionSettings TheRoom::settings() const { return SessionHooks::Get<SessionHooks::Prefs>().Read(); }

void TheRoom::later(int64_t ms, std::function<void()> fn) {
  std::erase_if(mPendingCalls, [](const fw::CallLaterHandle& h) { return !h.Pending(); });
  std::weak_ptr<bool> life = mLife;
  mPendingCalls.push_back(fw::CallLater(ms, [life, this, fn = std::move(fn)] {
    if (life.expired() || mDestroyed) return;
    fn();
  }));
}
