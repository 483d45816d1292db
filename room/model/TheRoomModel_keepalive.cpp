#include "props/PropCache.h"
#include <algorithm>

#include "core/Globals.h"
#include "room/model/TheRoomModel.h"

void TheRoomModel::ResetPropBookkeeping() {
  already.clear();
  alreadyDL.clear();
  alreadyAt.clear();
  StartPropKeepAlive();
  quepids.clear();
}

bool TheRoomModel::PropRegisterDue(int64_t propId) {
  if (std::find(quepids.begin(), quepids.end(), propId) != quepids.end()) return false;
  auto it = already.find(propId);
  if (it == already.end() || !it->second) return true;
  // An offer no longer queued may be made again after six hours.
  auto at = alreadyAt.find(propId);
  return at != alreadyAt.end() && Now() - at->second >= 2.16e10;
}

void TheRoomModel::SuggestPropUpload(int64_t propId) { SuggestPropUploads({ propId }); }

void TheRoomModel::SuggestPropUploads(const std::vector<int64_t>& ids) {
  // One registration conversation per call: the first id goes at once, the rest wait in
  // its list and go together once the service has answered.
  std::vector<int64_t> waiting;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    int64_t id = *it;
    if (!PropRegisterDue(id)) continue;
    already[id] = true;
    alreadyAt[id] = Now();
    waiting.insert(waiting.begin(), id);
    quepids.push_back(id);
  }
  if (waiting.empty()) return;
  webRegister(waiting);
}

void TheRoomModel::StartPropKeepAlive() {
  if (!mPropKeepAlive) {
    mPropKeepAlive = std::make_unique<fw::Timer>();
    mPropKeepAlive->Action = [this](fw::Timer&) { PropKeepAliveTick(); };
  }
  mPropKeepAlive->SetPeriod(1800000);
  mPropKeepAlive->SetRunMode(fw::Timer::Mode::Multiple);
  // The timer keeps a running rhythm set again; each connection counts its half hour from
  // its own start.
  mPropKeepAlive->Reset();
}

void TheRoomModel::PropKeepAliveTick() {
  if (netDestroyed() || !netConnected() || !netFullyLoggedIn()) return;
  std::vector<int64_t> due;
  for (int64_t id : OwnPropIDs) {
    auto p = PropM::PROPfind(id, 0);
    if (p && p->ExtendedFormat() && PropRegisterDue(id)) due.push_back(id);
  }
  if (due.empty()) return;
  Globals::DebugLogCat(Globals::WEB,
                       "[PROP] keep-alive: registering " + std::to_string(due.size()) +
                           " worn prop(s) again with the prop server",
                       fw::Color::RGB(0, 255, 0));
  SuggestPropUploads(due);
}
