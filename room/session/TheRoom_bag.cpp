// The bag's props as the server may see them: a server that asks for a prop gets it only
// when this session has worn it or put it down in a room, so the server cannot harvest
// the rest of the bag.
#include <algorithm>
#include <utility>

#include "core/Globals.h"
#include "room/TheRoom.h"

void TheRoom::sendPropDress(const std::vector<int64_t>& propIds) {
  mShownPropIds.insert(propIds.begin(), propIds.end());
  KeldarSocket::sendPropDress(propIds);
}

void TheRoom::sendPropDrop(int64_t x, int64_t y, int64_t propId, uint32_t checksum) {
  mShownPropIds.insert(propId);
  KeldarSocket::sendPropDrop(x, y, propId, checksum);
}

void TheRoom::sendBagProp(int64_t propId, uint32_t checksum) {
  const bool worn = std::find(OwnPropIDs.begin(), OwnPropIDs.end(), propId) != OwnPropIDs.end();
  if (!worn && mShownPropIds.count(propId) == 0) {
    Globals::DebugLogCat(Globals::NET,
                         "[BAG] the server asked for prop " + std::to_string(propId) +
                             ", which this session has not shown: refused",
                         fw::Color::RGB(200, 0, 0));
    return;
  }
  // Each answer uploads the whole prop, up to megabytes: a server asking for the same one
  // again and again gets it once in a while.
  PropAnswer& answer = mPropAnswers[propId];
  if (!answer.budget.TryCharge()) {
    if (!std::exchange(answer.refusing, true))
      Globals::DebugLogCat(Globals::NET,
                           "[BAG] the server asked again for prop " + std::to_string(propId) + " within " +
                               std::to_string(int64_t(kPropAnswerSeconds)) + " s: not sent again",
                           fw::Color::RGB(200, 0, 0));
    return;
  }
  answer.refusing = false;
  KeldarSocket::sendBagProp(propId, checksum);
}
