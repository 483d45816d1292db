/*
 * Moves avatars. The own one goes through setpos, which bounds it, checks the spots and sends the
 * position; moves from the network enter at ReceiveNetMove, which either applies them at once or
 * glides there over several timer ticks. Both ways lead to ROOMUserMove, which changes the
 * position, repaints and runs the USERMOVE scripts. A drag of another occupant is remembered until
 * a move for that occupant arrives or two seconds pass.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Globals.h"
#include "room/model/TheRoomModel.h"

namespace {
const fw::Color kGreen = fw::Color::RGB(0, 255, 0);
}  // namespace

void TheRoomModel::setpos(int64_t nx, int64_t ny, bool send, bool overrideNoMove, bool sendAlways) {
  // Without a background yet there is nothing to keep the avatar inside.
  if (CurrentBGHeight > 0) {
    // Keeps the position 22 pixels from the edges before the spots are tested: at width 512, an nx
    // of 600 becomes 490 and 5 becomes 22.
    if (ny > CurrentBGHeight - 22)
      ny = CurrentBGHeight - 22;
    else if (ny < 22)
      ny = 22;
  }
  if (CurrentBGWidth > 0) {
    if (nx > CurrentBGWidth - 22)
      nx = CurrentBGWidth - 22;
    else if (nx < 22)
      nx = 22;
  }
  if (!currentUser) return;
  if (!overrideNoMove) {
    for (auto& d : door)
      if ((d->flags & DoorInfo::kDontMoveHere) > 0 && d->IsWithin(nx, ny)) return;
  }
  bool inNav = false;
  for (auto& d : door) {
    if (d->type == DoorInfo::kNavArea && d->IsWithin(nx, ny)) {
      inNav = true;
      withinNav = true;
      break;
    }
  }
  // Entering a navigation area sets withinNav, and nothing here clears it, so from then on a move
  // to a point outside such areas is refused. While it is false and the target lies in none, both
  // are false and the move goes on.
  if (withinNav != inNav) return;
  // Must come before ROOMUserMove, which overwrites the position compared here. With sendAlways an
  // unchanged position is sent too, though ROOMUserMove then raises no event.
  if (send && (nx != currentUser->x || ny != currentUser->y || sendAlways)) netSendUserLocation(nx, ny);
  ROOMUserMove(currentUser, nx, ny);
}

void TheRoomModel::runscriptUSERMOVE(UserInfo& who) {
  tempInt = who.userid;
  auto& h = RoomModelHooks::Current();
  if (h.triggerHotspotEvents) h.triggerHotspotEvents(*this, "USERMOVE");
  // A room handler may raise another event that changes it; the user's script sees the mover.
  tempInt = who.userid;
  if (h.triggerCyborgEvent) h.triggerCyborgEvent(*this, "USERMOVE");
}

void TheRoomModel::ROOMUserMove(const std::shared_ptr<UserInfo>& who, int64_t nx, int64_t ny) {
  if (!who) return;
  Globals::DebugLogCat(Globals::USR,
                       "user moved: " + who->name + " -> (" + std::to_string(nx) + "," + std::to_string(ny) + ")",
                       kGreen);
  BUBBLEpopUserBubbles(*who);
  // The move is judged from where the drag began. If the drag already shows the avatar at 200 and
  // the move confirms 200, the test below would otherwise see no change and skip the scripts.
  // Clearing the id also leaves the pending put-back nothing to do.
  if (mUserDragAwaitId != 0 && who->userid == mUserDragAwaitId) {
    mUserDragAwaitId = 0;
    who->x = mUserDragAwaitFromX;
    who->y = mUserDragAwaitFromY;
  }
  if (nx == who->x && ny == who->y) return;
  // Called on both sides of the change, so that the old place and the new one are each prepared
  // for drawing.
  who->PrepDrawEntity();
  who->x = nx;
  who->y = ny;
  who->usersCollided();
  autoLayerUser();
  who->PrepDrawEntity();
  if (slideBatchPaint) {
    StartSlidePaintTimer();
  } else {
    StartPaintFlushTimer();
  }
  runscriptUSERMOVE(*who);
}

void TheRoomModel::ReceiveNetMove(const std::shared_ptr<UserInfo>& who, int64_t nx, int64_t ny) {
  if (!who) return;
  double now = Now();
  double elapsed = now - who->lastNetMoveUs;
  who->lastNetMoveUs = now;
  // Only another occupant's short, quick steps glide: less than 0.3 s after that occupant's
  // previous network move and at most 300 pixels along each axis. The first move after a pause
  // therefore jumps.
  bool glide = Settings().glideNetMoves && who != currentUser && elapsed < 300000 &&
               std::llabs(nx - who->x) <= 300 && std::llabs(ny - who->y) <= 300 && (nx != who->x || ny != who->y);
  if (!glide) {
    // Stops a glide under way, whose next tick would pull the avatar off the new position.
    who->glideActive = false;
    ROOMUserMove(who, nx, ny);
    return;
  }
  // A glide may be replaced halfway; the new one starts from the position reached so far.
  who->glideFromX = who->x;
  who->glideFromY = who->y;
  who->glideToX = nx;
  who->glideToY = ny;
  who->glideStartUs = now;
  // The glide lasts as long as the gap between moves, within 40 to 120 ms: a gap of 90 ms gives
  // 90, 10 gives 40 and 250 gives 120.
  who->glideDurUs = std::clamp(elapsed, 40000.0, 120000.0);
  who->glideActive = true;
  StartGlideTimer();
}

void TheRoomModel::StartGlideTimer() {
  if (!mGlideTimer) {
    mGlideTimer = std::make_unique<fw::Timer>();
    mGlideTimer->Action = [this](fw::Timer&) { GlideTick(); };
  }
  // A running timer serves all glides and keeps its rhythm when another one joins.
  if (mGlideTimer->Enabled()) return;
  mGlideTimer->SetPeriod(33);
  mGlideTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void TheRoomModel::GlideTick() {
  double now = Now();
  bool active = false;
  // A copy: finishing a glide runs script events, which may change the list.
  auto occupants = user;
  for (auto& u : occupants) {
    if (!u->glideActive) continue;
    double t = (now - u->glideStartUs) / u->glideDurUs;
    if (t >= 1) {
      FinishGlide(u);
      continue;
    }
    active = true;
    // From 100 to 160, 30 ms into a 90 ms glide, gives 120. These steps run no scripts and no
    // layering; FinishGlide brings both.
    int64_t nx = u->glideFromX + int64_t(std::llround(double(u->glideToX - u->glideFromX) * t));
    int64_t ny = u->glideFromY + int64_t(std::llround(double(u->glideToY - u->glideFromY) * t));
    if (nx == u->x && ny == u->y) continue;
    u->PrepDrawEntity();
    u->x = nx;
    u->y = ny;
    u->PrepDrawEntity();
    StartPaintFlushTimer();
  }
  if (!active && mGlideTimer) mGlideTimer->SetRunMode(fw::Timer::Mode::Off);
}

void TheRoomModel::FinishGlide(const std::shared_ptr<UserInfo>& who) {
  if (!who) return;
  who->glideActive = false;
  if (who->x != who->glideToX || who->y != who->glideToY) {
    ROOMUserMove(who, who->glideToX, who->glideToY);
    return;
  }
  // Rounding can reach the target before the time is up, as from 100 to 101 at half time.
  // ROOMUserMove would then return early, so the closing steps are done here.
  BUBBLEpopUserBubbles(*who);
  autoLayerUser();
  StartPaintFlushTimer();
  runscriptUSERMOVE(*who);
}

// Call this while x and y still hold the place to return to. One drag is remembered at a time; a
// new one replaces the last and restarts the wait.
void TheRoomModel::AwaitUserDrag(const std::shared_ptr<UserInfo>& who) {
  if (!who) return;
  mUserDragAwaitId = who->userid;
  mUserDragAwaitFromX = who->x;
  mUserDragAwaitFromY = who->y;
  // Expires with the room, so a late call does not touch a destroyed one.
  std::weak_ptr<bool> alive = mAlive;
  mDragFallbackCall.Cancel();
  mDragFallbackCall = fw::CallLater(2000, [this, alive] {
    if (alive.lock()) UserDragFallback();
  });
}

void TheRoomModel::UserDragFallback() {
  if (netDestroyed() || mUserDragAwaitId == 0) return;
  // The occupant may have left during the wait, so it is looked up again by id.
  auto who = getUser(mUserDragAwaitId);
  mUserDragAwaitId = 0;
  if (!who) return;
  who->PrepDrawEntity();
  who->x = mUserDragAwaitFromX;
  who->y = mUserDragAwaitFromY;
  who->PrepDrawEntity();
  StartPaintFlushTimer();
  Globals::DebugLogCat(Globals::UI, "[DRAGUSER] no move came back for " + who->name + ": put back", kGreen);
}
