// Ending a connection (the session stays offline in its tab) and the final tear-down of a
// closing tab. Neither runs the event loop: the goodbye is pushed out with one poll, so
// nothing else runs while the session is half cleared.
#include "core/Globals.h"
#include "room/dispatch/SpotCopies.h"
#include "props/PropCache.h"
#include "room/session/SessionHooks.h"
#include "net/HTTPFileManager.h"
#include "room/TheRoom.h"

void TheRoom::sayGoodbye() {
  sendBye();
  Poll();
}

void TheRoom::disconnect() {
  if (IsConnected() && fullyloggedin) sayGoodbye();
  Globals::CloseHelpTag();
  stopWatchdogs();
  ForgetHeldStates();
  if (mOperatorAnswerWatch) mOperatorAnswerWatch->SetRunMode(fw::Timer::Mode::Off);
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  const bool shown = tabs.IsCurrentRoom(*this);
  CancelWhisper();
  mWhisperSentCount = 0;
  mGroupWhisperSkip = 0;
  LogtoFileClose();  // the day is kept: lines before the next connect are not archived
  mOnlineUserIds.reset();
  if (shown) {
    multiWhisperOn = false;
    tabs.DisconnectedUI(*this);
  }
  // The old room goes whole: its users, spots, loose props, strokes and pictures.
  PICTURES.clear();
  PAINTrects.assign(1, 0);
  clearroomForDispatch(true);
  DetachBubbles();
  bgDownloadPercent = -1;
  OwnPropIDs.clear();
  SessionHooks::Get<SessionHooks::Room>().DisconnectReset(*this);
  DownloadsHault();
  EndTabDownloads();  // the tab's preloads and icon end with its connection
  StopAllRoomMedia();
  PropM::CacheRemoveProp(false, true);

  currentUserStatus = 0;
  ryit = false;
  error = true;
  fullyloggedin = false;
  mPunishGags.reset();
  mRejPriv.reset();
  mPunishSweepAt = mRejPrivSweepAt = 0;
  mListGagged = mJailed = mRejPrivReady = false;

  if (shown && !Globals::appIsQuitting) tabs.UpdateTitle();
  tabs.ShowOffline(*this);
  Close();
}

void TheRoom::Destroy() {
  Globals::CloseHelpTag();
  // While the program quits its shutdown says goodbye for every tab itself.
  if (!Globals::appIsQuitting && IsConnected() && fullyloggedin)
    sayGoodbye();
  mDestroyed = true;
  StopAutoReconnect();
  stopWatchdogs();
  ForgetHeldStates();
  Close();

  // Delayed calls of this session never run now.
  for (auto& call : mPendingCalls) call.Cancel();
  mPendingCalls.clear();
  StopModelTimers();
  StopPainting();
  StopInputTimers();

  SessionHooks::Get<SessionHooks::Room>().TearDown(*this);
  DownloadsHault();
  EndMediaVisit();
  EndTabDownloads();
  StopAllRoomMedia();
  if (defaultScriptLoader) defaultScriptLoader->Shutdown();
  defaultScriptLoader.reset();
  // Spots drop their editing copies unapplied, and spots and users are cut loose.
  for (const auto& d : door) {
    SpotCopies::restore(*d, true);
    if (d->ZirnEventHandlers) d->ZirnEventHandlers->clear();
    if (d->scriptHandlers) d->scriptHandlers->clear();
    d->parentroom = nullptr;
  }
  door.clear();
  mHasPinnedDoors = false;
  for (const auto& u : user) {
    u->SetRunMode(fw::Timer::Mode::Off);
    u->parentroom = nullptr;
  }
  user.clear();
  userLayered.clear();
  if (currentUser) {
    currentUser->SetRunMode(fw::Timer::Mode::Off);
    currentUser->parentroom = nullptr;
  }
  currentUser.reset();
  if (GP) {
    GP->parentroom = nullptr;  // a late failure asks nobody again
    GP->Shutdown();
  }
  StopWebProps();
  if (IdlePinger) {
    IdlePinger->parentroom = nullptr;
    IdlePinger->SetRunMode(fw::Timer::Mode::Off);
  }
  LogtoFileClose();
  logSlot = -1;
  logSlotKeldar.clear();
}
