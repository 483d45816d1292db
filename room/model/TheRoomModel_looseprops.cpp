/*
 * Keeps the loose props of a room in four parallel lists, where one index means the same prop in
 * each and index 0 is a placeholder. Every insertion or removal must therefore touch all four
 * lists. Changes to a single prop mark its area, set tempInt and raise an event, while filling at
 * the end and clearing the whole room raise none.
 */
#include "props/PropCache.h"
#include "room/model/TheRoomModel.h"

namespace {
template <class T>
void insertAt(std::vector<T>& v, size_t at, T value) { v.insert(v.begin() + int64_t(at), value); }
template <class T>
void eraseAt(std::vector<T>& v, size_t at) { v.erase(v.begin() + int64_t(at)); }
}  // namespace

// A prop whose picture is not in the cache has no known size, so nothing is marked for it.
void TheRoomModel::looseRect(int64_t k, bool flush) {
  auto p = PropM::PROPfind(loosepropsid[size_t(k)], 0);
  if (p && p->PROP)
    paintrect(loosepropsx[size_t(k)], loosepropsy[size_t(k)], p->PROP->Width(), p->PROP->Height(), flush);
}

void TheRoomModel::LOOSEpropADD(int64_t py, int64_t px, int64_t propId, int64_t checksum, bool atEnd) {
  int64_t count = int64_t(loosepropsid.size()) - 1;
  // Filling at the end is silent: no request, repaint or event, and a prop past the cap is
  // refused.
  if (atEnd) {
    if (count >= kMaxLooseProps) return;  // a room holds no more
    loosepropsid.push_back(propId);
    loosepropscrc.push_back(uint32_t(checksum));
    loosepropsx.push_back(px);
    loosepropsy.push_back(py);
    return;
  }
  std::vector<int64_t> one { propId };
  RequestProp(&one);
  // The newest prop takes index 1, which moves the index of each prop already held up by one.
  insertAt(loosepropsid, 1, propId);
  insertAt(loosepropscrc, 1, uint32_t(checksum));
  insertAt(loosepropsx, 1, px);
  insertAt(loosepropsy, 1, py);
  // At the cap the oldest prop drops off the end, so a flood cannot grow the lists.
  if (count + 1 > kMaxLooseProps) {
    loosepropsid.pop_back();
    loosepropscrc.pop_back();
    loosepropsx.pop_back();
    loosepropsy.pop_back();
  }
  looseRect(1, true);
  tempInt = propId;
  triggerEvents("LOOSEPROPADDED");
}

// The index counts from 0, unlike the lists: 0 removes entry 1, and -1 removes all of them.
// LOOSEpropMOVE takes the list index itself.
void TheRoomModel::LOOSEpropDELETE(int64_t index) {
  int64_t last = int64_t(loosepropsid.size()) - 1;
  if (index == -1) {
    if (last < 1) return;
    for (int64_t k = 1; k <= last; ++k) looseRect(k, false);
    loosepropsid.resize(1);
    loosepropscrc.resize(1);
    loosepropsx.resize(1);
    loosepropsy.resize(1);
    PAINTROOMAtMostOncePerPeriod();
    return;
  }
  if (index < 0 || index + 1 > last) return;
  size_t k = size_t(index + 1);
  // Read before the erasing, after which k names the next prop or nothing.
  int64_t ox = loosepropsx[k], oy = loosepropsy[k], id = loosepropsid[k];
  tempInt = id;
  auto p = PropM::PROPfind(id, 0);
  eraseAt(loosepropsid, k);
  eraseAt(loosepropscrc, k);
  eraseAt(loosepropsx, k);
  eraseAt(loosepropsy, k);
  if (p && p->PROP) paintrect(ox, oy, p->PROP->Width(), p->PROP->Height(), true);
  triggerEvents("LOOSEPROPDELETED");
}

void TheRoomModel::LOOSEpropMOVE(int64_t py, int64_t px, int64_t k) {
  int64_t last = int64_t(loosepropsid.size()) - 1;
  if (k < 1 || k > last) return;
  size_t i = size_t(k);
  int64_t ox = loosepropsx[i], oy = loosepropsy[i];
  loosepropsx[i] = px;
  loosepropsy[i] = py;
  tempInt = loosepropsid[i];
  auto p = PropM::PROPfind(loosepropsid[i], 0);
  if (p && p->PROP) {
    // Both the new and the old area are marked, and only the second call passes true, when both
    // are known.
    paintrect(px, py, p->PROP->Width(), p->PROP->Height(), false);
    paintrect(ox, oy, p->PROP->Width(), p->PROP->Height(), true);
  }
  triggerEvents("LOOSEPROPMOVED");
}

// The lists stay as they are here; the drop is only announced to scripts and then sent. A prop
// found in the bag is first offered for upload.
void TheRoomModel::PropDrop(int64_t px, int64_t py, int64_t propId, uint32_t checksum) {
  if (PropM::FindBagProp(int32_t(propId), checksum) >= 0) SuggestPropUpload(propId);
  tempInt = propId;
  triggerEvents("PROPDROPPED");
  netSendPropDrop(px, py, propId, checksum);
}
