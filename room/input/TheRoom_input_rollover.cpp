// What lies under the pointer: the topmost spot with the roll-over of spots (events, the
// deferred roll-out, the tip watch), the own worn props, loose props and users with the
// users' roll-over and its status hints.
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Mouse.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "graphics/MyPicture.h"
#include "room/paint/Bubbles.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"

using namespace RoomInput;

namespace {
// Takes picture-local coordinates: a point outside the picture, or a picture without pixels,
// counts as clear. Any alpha above 0 counts as opaque, so a faint edge pixel still hits.
bool opaqueAt(fw::Picture& p, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= p.Width() || y >= p.Height()) return false;
  const uint32_t* px = p.Pixels();
  // Pixels are read row by row, with alpha in the top byte: in a picture 10 wide, x=3, y=2 reads
  // index 23.
  return px && (px[y * p.Width() + x] >> 24) != 0;
}

// The callers pass a local copy of the spot's pointer, so the spot stays alive even if a handler
// resets the room's members. The log line is written even when no hook is set.
void raise(TheRoom& room, const std::shared_ptr<DoorInfo>& spot, const char* event, const std::string& why) {
  if (!spot) return;
  Globals::DebugLogCat(2, std::string(event) + " door id=" + std::to_string(spot->id) + " name=" + spot->name + why,
                       fw::Color::RGB(0, 255, 0));
  if (auto& run = RoomModelHooks::Current().triggerHotspotEvent) run(room, *spot, event);
}

int64_t idOf(const std::shared_ptr<DoorInfo>& d) { return d ? d->id : -1; }

bool authoring() { return View().authoring; }

std::string spotInfo(const DoorInfo& d) {
  std::string t = Strings::nameabreviated() + ": \t" + d.name + "\n" + Strings::type() + ": \t" + d.DoorTypeText() +
                  "\n" + Strings::id() + ": \t" + std::to_string(d.id) + "\n" + Strings::state() + ":\t" +
                  std::to_string(d.state) + "\n" + Strings::dest() + ": \t" + std::to_string(d.dest) + "\n" +
                  Strings::pics() + ": \t" + std::to_string(d.NbrPics());
  // Cut at a character: a cut at a byte count could split one.
  if (AltHeld()) t += "\n" + Strings::script() + ": \n" + fw::String::Left(d.script, 500);
  return t;
}
}  // namespace

// Walks from the end of the list and replaces the best only for a strictly higher layer, so among
// equal layers the later spot wins. With layers 1, 2, 2 at indexes 0 to 2, index 2 is returned.
std::shared_ptr<DoorInfo> TheRoom::MouseOverDoorLayer(int64_t x, int64_t y) const {
  std::shared_ptr<DoorInfo> best;
  for (int64_t i = int64_t(door.size()) - 1; i >= 0; --i) {
    const auto& d = door[size_t(i)];
    if (!d || !d->IsWithin(x, y)) continue;
    if (!best || uint8_t(best->drawlayer) < uint8_t(d->drawlayer)) best = d;
  }
  return best;
}

// Compares the spot now hit with the one remembered from the last call and raises the events
// between them. A roll-out comes before the next roll-over; leaving for empty room only parks it
// in mPendingRolloutDoor for RolloutHysteresisTick.
std::shared_ptr<DoorInfo> TheRoom::MouseOverDoor(int64_t x, int64_t y) {
  auto hit = MouseOverDoorLayer(x, y);
  const int64_t hitId = idOf(hit);
  int64_t oldId = idOf(olddoorMouseOver);
  const double now = NowUs();

  // Back on the parked spot before its roll-out was raised: it becomes the old spot again without
  // events. oldId must follow, or the block below would raise a second ROLLOVER.
  if (mPendingRolloutDoor && hitId == mPendingRolloutDoor->id) {
    olddoorMouseOver = mPendingRolloutDoor;
    if (mRolloutHysteresisTimer) mRolloutHysteresisTimer->SetRunMode(fw::Timer::Mode::Off);
    mPendingRolloutDoor.reset();
    oldId = hitId;
  } else if (mPendingRolloutDoor && hitId != -1) {
    // Another spot was reached first, so the parked roll-out is raised now, ahead of the new
    // spot's ROLLOVER.
    auto pending = mPendingRolloutDoor;
    mPendingRolloutDoor.reset();
    if (mRolloutHysteresisTimer) mRolloutHysteresisTimer->SetRunMode(fw::Timer::Mode::Off);
    raise(*this, pending, "ROLLOUT", "");
  }

  if (olddoorMouseOver && hitId != oldId) {
    auto left = olddoorMouseOver;
    olddoorMouseOver.reset();
    if (hitId == -1) {
      mPendingRolloutDoor = left;
      // Microseconds, matching the timer's 400 ms period: a spot left at 1,000,000 is due at
      // 1,400,000.
      mRolloutDueUs = now + 400000;
      if (!mRolloutHysteresisTimer) {
        mRolloutHysteresisTimer = std::make_unique<fw::Timer>();
        mRolloutHysteresisTimer->SetPeriod(400);
        mRolloutHysteresisTimer->Action = [this](fw::Timer&) { RolloutHysteresisTick(); };
      }
      mRolloutHysteresisTimer->SetRunMode(fw::Timer::Mode::Off);
      mRolloutHysteresisTimer->SetRunMode(fw::Timer::Mode::Single);
    } else {
      raise(*this, left, "ROLLOUT", " (transition)");
    }
    if (authoring()) HideCanvasTip();
  }

  if (hit && hitId != oldId) {
    raise(*this, hit, "ROLLOVER", "");
    olddoorMouseOver = hit;
    mTipDoor = hit;
    // The same moment is kept in room and in screen coordinates; TipWatchTick works out the room
    // position from the pair when the window gives no reading of its own.
    mTipAnchorLX = x;
    mTipAnchorLY = y;
    mTipAnchorGX = fw::Mouse::X();
    mTipAnchorGY = fw::Mouse::Y();
    if (!mTipPollTimer) {
      mTipPollTimer = std::make_unique<fw::Timer>();
      mTipPollTimer->SetPeriod(80);
      mTipPollTimer->Action = [this](fw::Timer&) { TipWatchTick(); };
    }
    mTipPollTimer->SetRunMode(fw::Timer::Mode::Multiple);
    if (authoring()) ShowCanvasTip(spotInfo(*hit));
  }

  if (hit) {
    // MOUSEMOVE needs a new position or spot and more than 100 ms since the last one sent. After
    // one at 5.00 s, a move at 5.05 s is dropped, not queued, and one at 5.11 s is raised. The
    // record is in Globals, so it is shared between rooms.
    if ((x != Globals::lastSpotMoveX || y != Globals::lastSpotMoveY || hitId != Globals::lastSpotMoveDoorID) &&
        NowUs() > Globals::lastSpotMoveTime + 100000) {
      Globals::lastSpotMoveX = x;
      Globals::lastSpotMoveY = y;
      Globals::lastSpotMoveDoorID = hitId;
      Globals::lastSpotMoveTime = NowUs();
      if (auto& run = RoomModelHooks::Current().triggerHotspotEvent) run(*this, *hit, "MOUSEMOVE");
    }
  } else {
    EraseDoorHighlite();
  }
  return hit;
}

void TheRoom::RolloutHysteresisTick() {
  if (!mPendingRolloutDoor) return;
  // The timer is only the wake-up; the clock decides, so a fake clock drives it in tests.
  if (NowUs() < mRolloutDueUs) {
    if (mRolloutHysteresisTimer) mRolloutHysteresisTimer->SetRunMode(fw::Timer::Mode::Single);
    return;
  }
  // Emptied before the event is raised, so a handler that leads back here or into MouseOverDoor
  // finds nothing parked and cannot raise it twice.
  auto pending = mPendingRolloutDoor;
  mPendingRolloutDoor.reset();
  if (mRolloutHysteresisTimer) mRolloutHysteresisTimer->SetRunMode(fw::Timer::Mode::Off);
  raise(*this, pending, "ROLLOUT", " (deferred)");
}

// Forgets the spots without raising any ROLLOUT.
void TheRoom::InputRoomCleared() {
  olddoorMouseOver.reset();
  mouseoverDoor.reset();
  currentSpot.reset();
  // A roll-out still waiting belongs to the room that was left: it goes with it.
  mPendingRolloutDoor.reset();
  mTipDoor.reset();
  StopInputTimers();
  // So does the tip of its spot: with the watch stopped nothing else would take it off the
  // next room's canvas.
  HideCanvasTip();
}

// The timers are created on first use, hence the null checks. They are stopped but kept, and the
// parked spot and tip spot are left to the caller.
void TheRoom::StopInputTimers() {
  if (mRolloutHysteresisTimer) mRolloutHysteresisTimer->SetRunMode(fw::Timer::Mode::Off);
  if (mTipPollTimer) mTipPollTimer->SetRunMode(fw::Timer::Mode::Off);
}

// Searches the user's own props from the last to the first, placed relative to the user's
// position. A hit also sets the open hand cursor and takes off the spot highlight.
std::shared_ptr<PropInfo> TheRoom::MouseOverProp(int64_t x, int64_t y) {
  if (Pref::lockavatar || lockUserProps || !currentUser) return nullptr;
  const auto& props = currentUser->props;
  for (int64_t i = int64_t(props.size()) - 1; i >= 0; --i) {
    const auto& p = props[size_t(i)];
    if (!p || !p->PROP) continue;
    const int64_t left = currentUser->x + p->OffX, top = currentUser->y + p->OffY;
    if (!(left <= x && x < left + p->PROP->Width() && top <= y && y < top + p->PROP->Height())) continue;
    // A prop with this flag counts only while Currentindex is -1 or its own index: with
    // Currentindex 2, a flagged prop at index 1 is passed over.
    if (PropInfo::GetFlag(p->FLAG, 16) && currentUser->Currentindex != -1 && currentUser->Currentindex != i) continue;
    // A clear pixel lets the pointer through to the prop beneath.
    if (!opaqueAt(*p->PROP, x - left, y - top)) continue;
    Hooks().SetCursor(RoomInputHooks::Cursor::OpenHand);
    EraseDoorHighlite();
    return p;
  }
  return nullptr;
}

// Returns an index into the loose prop lists, with 0 for no hit; the loop therefore stops at 1.
// With boxOnly, clear pixels hit too.
int64_t TheRoom::MouseOverLooseProp(int64_t x, int64_t y, bool boxOnly) const {
  for (int64_t n = int64_t(loosepropsid.size()) - 1; n >= 1; --n) {
    auto p = PropM::PROPfind(loosepropsid[size_t(n)], 0);
    // The id and position lists run in parallel; an entry without a position in both is skipped.
    if (!p || !p->PROP || size_t(n) >= loosepropsx.size() || size_t(n) >= loosepropsy.size()) continue;
    const int64_t X = loosepropsx[size_t(n)], Y = loosepropsy[size_t(n)];
    if (!(X <= x && x < X + p->PROP->Width() && Y <= y && y < Y + p->PROP->Height())) continue;
    if (boxOnly || opaqueAt(*p->PROP, x - X, y - Y)) return n;
  }
  return 0;
}

std::shared_ptr<UserInfo> TheRoom::MouseOverUserINDEX(int64_t px, int64_t py) const {
  if (hideUsers) return nullptr;
  const bool names = View().showNames;
  for (int64_t i = int64_t(user.size()) - 1; i >= 0; --i) {
    const auto& u = user[size_t(i)];
    if (!u) continue;
    // Strict bounds: a user at x=100 is hit from 79 to 121.
    if (u->x - 22 < px && px < u->x + 22 && u->y - 22 < py && py < u->y + 22) return u;
    if (names && u->tag && u->tag->Width() > 10) {
      const int64_t left = u->NameXbounds(u->x), top = u->NameYbounds(u->y);
      // A decoration extends the name's hit area upwards by one tag height.
      const int64_t extra = u->currentDecorationID > 0 ? u->tag->Height() : 0;
      if (left <= px && px <= left + u->tag->Width() && top - extra <= py && py <= top + u->tag->Height()) return u;
    }
  }
  return nullptr;
}

// Returns true only for another user; over the own user the roll-over work is done but the result
// is false.
bool TheRoom::MouseOverUser(int64_t x, int64_t y) {
  auto& h = Hooks();
  auto u = MouseOverUserINDEX(x, y);
  const int64_t old = mouseoveruserid, self = currentUserId;
  if (u) {
    const bool changed = old != u->userid;
    // mouseoveruserid still holds the previous user during both events. ROLLOVERUSER is raised on
    // each call over a user, ROLLOUTUSER only on a change.
    if (changed && old >= 1) triggerEvents("ROLLOUTUSER");
    triggerEvents("ROLLOVERUSER");
    // The hovered user's fading bubble is held at full strength while the pointer stays.
    for (const auto& b : bubble) {
      if (!b || b->owner != u || !PropInfo::GetFlag(b->type, 1) || !b->image) continue;
      b->SetRunMode(fw::Timer::Mode::Off);
      b->image->SetOpacity(1.0f);
      b->BUBBLEdrawPrep();
      break;
    }
    if (changed && old != self)
      if (auto prev = getUser(old)) prev->PrepDrawEntity();
    mouseoveruserid = u->userid;
    // Group wording needs both the multi-whisper setting and at least one target already chosen.
    const bool group = multiWhisperOn && HasWhisperTargets();
    if (u->userid != self && changed) {
      u->PrepDrawEntity();
      const bool target = IsWhisperTarget(u->userid);
      if (target && group) h.SetStatus(Strings::clickremovefromgrouppm() + " " + u->name, true);
      else if (target) h.SetStatus(Strings::clickstopwhispering(), false);
      else if (group) h.SetStatus(Strings::clickaddtomultiwhisper() + " " + u->name, true);
      else h.SetStatus(Strings::clicktowhisperto() + " " + u->name, false);
    } else if (u->userid == self && IsWhisperTarget(self)) {
      if (group) h.SetStatus(Strings::clickremovefromgrouppm() + " " + u->name, true);
      else h.SetStatus(Strings::clickstopwhispering(), false);
    }
    PAINTnow();
  } else if (old >= 1) {
    triggerEvents("ROLLOUTUSER");
    // Every held bubble gets one more life period, then fades.
    for (const auto& b : bubble)
      if (b && PropInfo::GetFlag(b->type, 1) && b->image && b->image->Opacity() == 1.0f)
        b->SetRunMode(fw::Timer::Mode::Multiple);
    // Null when that user can no longer be found; the id is still cleared, and the redraw is
    // skipped.
    auto prev = getUser(old);
    mouseoveruserid = 0;
    if (!highlitedoor) setWhisperStatus();
    if (prev) {
      prev->PrepDrawEntity();
      PAINTROOM();
    }
  }
  // Tests the id as updated above, so a user just left no longer counts.
  if (mouseoveruserid >= 1 && mouseoveruserid != self) {
    EraseDoorHighlite();
    return true;
  }
  return false;
}
