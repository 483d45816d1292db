/*
 * Steps a user's animated props through their frames and picks the prop for the user's smiley.
 * InitAnimate starts the timer when at least two props are frames; its ticks go through
 * AnimateThrottled to Animate, which marks the old frame's area, moves Currentindex with
 * GetNextIndex and marks the new area. CacheSmiley stands apart and fills Smiley from the first
 * source that yields an acceptable prop.
 */
#include "props/PropCache.h"
#include "graphics/MyPicture.h"
#include "room/model/TheRoomModel.h"
#include "room/model/UserInfo.h"

namespace {
bool isFrame(const std::shared_ptr<PropInfo>& p) { return p->PROP && p->Has(PropInfo::kAnimated); }
}  // namespace

void UserInfo::InitAnimate() {
  // A true animation setting switches the animation off.
  bool disabled = parentroom ? parentroom->Settings().animation : false;
  if (disabled || props.size() < 2) {
    SetRunMode(Mode::Off);
    Currentindex = -1;
    return;
  }
  int64_t frames = 0;
  bounce = false;
  for (auto& p : props) {
    if (!isFrame(p)) continue;
    ++frames;
    if (p->Has(PropInfo::kBounce)) bounce = true;
  }
  direction = false;
  if (frames < 2) {
    SetRunMode(Mode::Off);
    Currentindex = -1;
    return;
  }
  // A running timer keeps its current frame; bounce and direction were set afresh above.
  if (Enabled()) return;
  SetPeriod(350);
  SetRunMode(Mode::Multiple);
  Animate();
}

void UserInfo::Event_Action() { AnimateThrottled(); }

void UserInfo::AnimateThrottled() {
  if (!Enabled()) return;
  double now = parentroom ? parentroom->Now() : fw::Microseconds();
  // Drops a step that comes within 320,000 microseconds of the last, so extra events cannot speed
  // the animation up.
  if (mLastAnimMicros > 0 && now - mLastAnimMicros < 320000) return;
  mLastAnimMicros = now;
  Animate();
}

void UserInfo::Animate() {
  if (!Enabled()) return;
  Prepdraw(false);
  // True means no frame is left in this direction. Frames 0, 1, 2 run 0 1 2 1 0 1 with bounce and
  // 0 1 2 0 without.
  if (GetNextIndex()) {
    if (bounce)
      direction = !direction;
    else
      Currentindex = -1;
    GetNextIndex();
  }
  Prepdraw(true);
}

bool UserInfo::GetNextIndex() {
  int64_t n = int64_t(props.size()) - 1;
  if (!direction) {
    for (int64_t i = 0; i <= n; ++i)
      if (isFrame(props[size_t(i)]) && i > Currentindex) return Currentindex = i, false;
  } else {
    for (int64_t i = n; i >= 0; --i)
      if (isFrame(props[size_t(i)]) && i < Currentindex) return Currentindex = i, false;
  }
  return true;
}

bool UserInfo::IsValidSmileyShape(const std::shared_ptr<PropInfo>& prop) {
  if (!prop) return false;
  // With no picture to measure, the flags go unchecked too.
  if (!prop->PROP) return true;
  if (prop->PROP->Width() > 44 || prop->PROP->Height() > 44) return false;
  return !(prop->Has(PropInfo::kHead) || prop->ExtendedFormat());
}

namespace {
// Every occupant without a face shows the same placeholder, which nothing draws on: one
// picture, made once (kept to the end, never torn down after the window system).
std::shared_ptr<fw::Picture> FacePlaceholder() {
  static const auto* placeholder = new std::shared_ptr<fw::Picture>(PropInfo::FailedProp()->RBPicture(true));
  return *placeholder;
}
}  // namespace

void UserInfo::CacheSmiley() {
  int64_t f = face, c = facecolor;
  // Face 3 in colour 2 gives 29, so id -2147483619 and crc 30.
  int64_t id = f + 13 * c - 2147483648LL;
  uint32_t crc = uint32_t(f + 13 * c + 1);
  auto& h = RoomModelHooks::Current();
  auto cached = PropM::PROPfind(id, crc);
  if (cached && IsValidSmileyShape(cached)) {
    Smiley = cached;  // the picture's drawing copy is the picture layer's to refresh
    return;
  }
  // A cached prop of the wrong shape skips the bag and goes on to the set.
  if (!cached) {
    int64_t index = PropM::FindBagProp(int32_t(id), crc);
    auto fromBag = index >= 0 ? PropM::RetrieveBagProp(index) : nullptr;
    if (fromBag && IsValidSmileyShape(fromBag)) {
      Smiley = fromBag;
      PropM::CacheRemovePropThrottled();
      return;
    }
  }
  auto pic = h.BuildSmileyFromSet ? h.BuildSmileyFromSet(f, c) : nullptr;
  if (pic) {
    Smiley = std::make_shared<PropInfo>(id, crc, 0, 0, PropInfo::kSmileySet, pic);
  } else {
    Smiley = std::make_shared<PropInfo>(0, 0, -1, -1, 0, FacePlaceholder());
  }
}
