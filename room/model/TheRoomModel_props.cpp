/*
 * Dresses occupants in their props and fetches the props that are not at hand. Setprops sends the
 * own user's new list and hands it to dressprops, which swaps the list and marks the areas to
 * paint. RequestProp tries PROPfind, then the bag, and asks for the rest in two ways: a delayed
 * web request and the Rpropids queue. PropRequestTick takes one id off that queue per timer tick
 * and asks the server for it.
 */
#include <algorithm>
#include <unordered_set>

#include "props/PropCache.h"
#include "room/model/RoomWire.h"
#include "room/model/TheRoomModel.h"

// A null ids undresses the user: the list is cleared and nothing is put in its place. A list equal
// to the worn one changes nothing, though a wanted flush is still started.
void TheRoomModel::dressprops(const std::shared_ptr<UserInfo>& u, bool repaint, const std::vector<int64_t>* ids,
                              bool repaintFace, bool flushNow) {
  if (!u) return;
  if (ids && !u->CheckProps(*ids)) {
    if (flushNow) StartPaintFlushTimer();
    return;
  }
  bool own = u == currentUser;
  bool faceDirty = repaintFace;
  u->headprop = false;
  // Runs once on the old list and once on the new, so that both the uncovered and the newly
  // covered areas are marked. Only the second run sets headprop. A head prop in either list also
  // marks the face, as the face may appear or vanish with it.
  auto markProps = [&](bool settingHead) {
    for (auto& p : u->props) {
      if (!p->PROP) continue;
      if (settingHead && !u->headprop) u->headprop = p->Has(PropInfo::kHead);
      if (!repaint || u->propmuted) continue;
      if (!faceDirty) faceDirty = p->Has(PropInfo::kHead);
      paintrect(u->x + p->OffX, u->y + p->OffY, p->PROP->Width(), p->PROP->Height(), false);
    }
  };
  markProps(false);
  u->props.clear();
  if (own) OwnPropIDs.clear();
  if (ids) {
    std::vector<int64_t> uploads;
    RequestProp(ids);
    for (int64_t id : *ids) {
      auto p = PropM::PROPfind(id, 0);
      if (p && p->ExtendedFormat()) uploads.push_back(p->ID);
      // An unknown prop still gets an entry, so the list keeps the length and order of ids, which
      // CheckProps compares place by place.
      if (!p) p = std::make_shared<PropInfo>(id);
      u->props.push_back(p);
      if (own) OwnPropIDs.push_back(p->ID);
    }
    PropM::CacheRemovePropThrottled();
    if (own) SuggestPropUploads(uploads);
  }
  u->InitAnimate();
  markProps(true);
  if (faceDirty) {
    int64_t ox = u->Smiley ? u->Smiley->OffX : 0, oy = u->Smiley ? u->Smiley->OffY : 0;
    paintrect(u->x + ox, u->y + oy, 44, 44, false);
  }
  if (flushNow) StartPaintFlushTimer();
}

void TheRoomModel::Setprops(const std::vector<int64_t>& ids, bool honourLock) {
  // The lock binds only callers that pass honourLock; RemoveProp passes false and gets through.
  if (honourLock && lockUserProps) return;
  netSendPropDress(ids);
  dressprops(currentUser, true, &ids, false, true);
}

void TheRoomModel::RequestProp(const std::vector<int64_t>* ids) {
  if (ids && !ids->empty()) {
    // New ids gather apart and go in front of the queue at the end, in one move: looking
    // each up in the queue and inserting it there cost the queue's length an id.
    std::unordered_set<int64_t> queued(Rpropids.begin(), Rpropids.end());
    std::vector<int64_t> added;
    for (int64_t id : *ids) {
      if (PropM::PROPfind(id, 0)) continue;
      int64_t index = PropM::FindBagProp(int32_t(id), 0);
      if (index >= 0) {
        PropM::RetrieveBagProp(index);
        continue;
      }
      // The set holds the queue and the ids added here, so a repeat within ids is dropped too.
      // When it is full, a new id gets neither a place in the queue nor a web request.
      if (queued.size() >= kMaxRequestedProps || !queued.insert(id).second) continue;
      added.push_back(id);
      requestPWSprop(id, 50);
    }
    // The tick takes from the back, hence the reversed order: 5, 6, 7 go in front as 7, 6, 5, and
    // are sent as 5, 6, 7 after the older ids.
    Rpropids.insert(Rpropids.begin(), added.rbegin(), added.rend());
  }
  if (!Rpropids.empty() && !PropRequester.Enabled()) {
    // The period is read only when the timer starts, and is held to at least 1.
    PropRequester.SetPeriod(std::max<int64_t>(1, Settings().proprequestdelay));
    PropRequester.SetRunMode(fw::Timer::Mode::Multiple);
  }
}

void TheRoomModel::PropReloadAll() {
  // The counts and queues go first; otherwise an id still queued or already asked for ten times
  // would be passed over below.
  already.clear();
  alreadyDL.clear();
  Rpropids.clear();
  quepids.clear();
  for (auto& u : user) {
    if (!u) continue;
    u->CacheSmiley();
    const auto ids = u->toPropIds();
    RequestProp(&ids);
  }
  // Index 0 holds no prop.
  const std::vector<int64_t> loose(loosepropsid.begin() + (loosepropsid.empty() ? 0 : 1), loosepropsid.end());
  RequestProp(&loose);
}

void TheRoomModel::PropRequestTick() {
  // The timer turns itself off on the first tick that finds the queue empty; RequestProp starts it
  // again.
  if (Rpropids.empty()) {
    PropRequester.SetRunMode(fw::Timer::Mode::Off);
    return;
  }
  int64_t id = Rpropids.back();
  Rpropids.pop_back();
  netSendPropRequest(id);
}

void TheRoomModel::requestPWSprop(int64_t propId, int64_t delayUnit) {
  // Other users wear new ids without end: past these the counts start afresh, which lets
  // each id be asked for its few times again.
  if (alreadyDL.size() >= kMaxCountedProps && !alreadyDL.count(propId)) alreadyDL.clear();
  int64_t& n = alreadyDL[propId];
  if (n >= 10) return;
  ++n;
  // Each try waits longer: with a unit of 50 the first gets 50, the second 100 and the tenth 500.
  webAddToRequest(propId, n * delayUnit);
}

bool TheRoomModel::propIsBeingWorn(int64_t propId) const {
  for (auto& u : user)
    if (u->HasProp(propId)) return true;
  return false;
}

