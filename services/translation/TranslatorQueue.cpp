/*
 * Moves requests from waiting to sent to ended while keeping count of the slots in use. TrySend
 * launches or queues a request, LaunchSend takes the slot and hands the request to the cluster,
 * and ReleaseRequest gives the slot back and pumps the queue, which launches the next one. The
 * Slotted mark on each request ties it to mActiveSends, so every path that ends a request can
 * return the slot without counting it twice. The reaper ends requests whose answer never came and
 * goes through the same release.
 */
#include "services/translation/TranslatorQueue.h"

#include <cmath>
#include <vector>

#include "core/Strings.h"
#include "platform/loop/Loop.h"
#include "services/translation/TranslatorCluster.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorEngine.h"
#include "services/translation/TranslatorLog.h"
#include "services/translation/TranslatorState.h"

namespace TranslatorModule {

using PendingPtr = std::shared_ptr<PendingTranslation>;

namespace {

void GiveSlotBack(PendingTranslation& request) {
  // The mark makes a second call harmless and lets interactive requests, which never took a slot,
  // pass through without lowering the count.
  if (!request.Slotted) return;
  request.Slotted = false;
  mActiveSends = std::max<int64_t>(mActiveSends - 1, 0);
}

std::string MessageOf(const std::exception* e) { return e ? e->what() : "unknown"; }

int64_t NowSeconds() { return int64_t(std::floor(ClockSeconds())); }

// Swallows whatever closing throws, so that a bad socket cannot keep the reaper from ending its
// request.
void CloseQuietly(URLRequestSocket* socket) {
  if (!socket) return;
  try {
    socket->Close();
  } catch (...) {
  }
}

}  // namespace

bool IsInteractivePurpose(const std::string& purpose) {
  return fw::String::Equals(purpose, "outgoing") || fw::String::Equals(purpose, "tilde");
}

void TrySend(const PendingPtr& request) {
  if (!request) return;
  try {
    // Someone is waiting for these, so they pass by both the queue and the cap; they do not add to
    // mActiveSends either.
    if (IsInteractivePurpose(request->Purpose)) LaunchSend(request, false);
    else if (mActiveSends >= mMaxConcurrentTranslate) mSendQueue.push_back(request);
    else LaunchSend(request, true);
  } catch (const std::exception& e) {
    GiveSlotBack(*request);
    Log(std::string("TrySend recovered: ") + e.what(), kLogFailure);
  }
}

void LaunchSend(const PendingPtr& request, bool takeSlot) {
  if (!request) return;
  if (takeSlot) {
    // The slot is counted before the send because the send may end the request inside this call,
    // and the release must find the mark to give the slot back.
    ++mActiveSends;
    request->Slotted = true;
  }
  try {
    SendTranslateRequest(request);
  } catch (const std::exception& e) {
    FailSend(request, "LaunchSend", &e);
  } catch (...) {
    FailSend(request, "LaunchSend", nullptr);
  }
}

void FailSend(const PendingPtr& request, const std::string& where, const std::exception* error) {
  if (!request) return;
  Log("send threw in " + where + " id=" + std::to_string(request->Id) + ": " + MessageOf(error) + " -- freeing slot",
      kLogFailure);
  if (request->BatchId > 0) {
    CollectBatchSegment(request, request->Text);
    return;
  }
  // The typed line of an "outgoing" request still goes out as typed, with the notice, as
  // it would after any other failure; the report reads the registry, so it comes first.
  DispatchError(request->Id, request->Purpose, Strings::translate_allengines_failed());
  request->Completed = true;
  ReleaseRequest(request);
}

void PumpSendQueue() {
  // A release inside LaunchSend calls this function again. The nested call leaves the work to the
  // loop already running, which reads mActiveSends afresh on each turn, so calls do not pile up on
  // the stack.
  if (mPumping) return;
  mPumping = true;
  PendingPtr current;
  try {
    while (mActiveSends < mMaxConcurrentTranslate && !mSendQueue.empty()) {
      current = mSendQueue.front();
      mSendQueue.pop_front();
      // A request released while it waited is no longer in mPending and is dropped here without
      // taking a slot.
      if (current && !current->Completed && mPending && mPending->count(current->Id)) LaunchSend(current, true);
    }
    mPumping = false;
  } catch (const std::exception& e) {
    mPumping = false;
    if (current) GiveSlotBack(*current);
    Log(std::string("PumpSendQueue recovered: ") + e.what(), kLogFailure);
  }
}

void ReleaseRequest(const PendingPtr& request) {
  if (!request) return;
  // Socket and request refer to each other; clearing the socket's side lets go of the request and
  // keeps a late answer from finding it.
  if (request->Socket) request->Socket->PendingReq.reset();
  if (auto* socket = dynamic_cast<TranslateRequestSocket*>(request->FallbackSocket.get())) socket->PendingReq.reset();
  else if (auto* engine = EngineSocketOf(*request)) engine->PendingReq.reset();
  if (mPending) mPending->erase(request->Id);
  // Only a request that held a slot makes room for another, so only then is the queue pumped. The
  // slot goes back first, or the pump would still see the cap reached.
  if (request->Slotted) {
    GiveSlotBack(*request);
    PumpSendQueue();
  }
}

void ReapStaleRequests(fw::Timer&) {
  if (!mPending || mPending->empty()) return;
  const int64_t now = NowSeconds();
  // Gathered first and ended afterwards, because ending a request erases it from mPending, which
  // would upset the loop over it.
  std::vector<PendingPtr> stale;
  for (const auto& [id, request] : *mPending)
    if (request && now - int64_t(std::floor(request->StartTime)) >= mTranslateTimeoutSecs) stale.push_back(request);
  for (const auto& request : stale) ReapOne(request);
}

void ReapOne(const PendingPtr& request) {
  if (!request) return;
  Log("reaped stale id=" + std::to_string(request->Id) + " purpose=" + request->Purpose +
      " age>=" + std::to_string(mTranslateTimeoutSecs) + "s " + FlightState(), kLogWarning);
  // Set before the sockets are closed, so that if closing leads back into TryFallbackEngine, it
  // returns and starts no further engine.
  request->Completed = true;
  CloseQuietly(request->Socket.get());
  try {
    CloseFallbackSocket(request);
    if (request->BatchId > 0 && mBatches && mBatches->count(request->BatchId)) {
      CollectBatchSegment(request, request->Text);
    } else {
      DispatchError(request->Id, request->Purpose, Strings::translate_allengines_failed());
      ReleaseRequest(request);
    }
  } catch (const std::exception& e) {
    Log("reap terminal threw for id=" + std::to_string(request->Id) + ": " + e.what() + " -- forcing release",
        kLogFailure);
    // Whatever went wrong in the report, the slot must come back, or the cap would stay one lower
    // for good.
    try {
      ReleaseRequest(request);
    } catch (...) {
    }
  }
}

void CloseFallbackSocket(const PendingPtr& request) {
  if (!request || !request->FallbackSocket) return;
  if (auto* socket = dynamic_cast<TranslateRequestSocket*>(request->FallbackSocket.get())) CloseQuietly(socket);
  else CloseQuietly(EngineSocketOf(*request));
}

std::string FlightState() {
  const std::string tail = " queued=" + std::to_string(mSendQueue.size()) + " cap=" +
                           std::to_string(mMaxConcurrentTranslate);
  if (!mPending) return "inflight=0 pending=0 parked=0" + tail;
  int64_t inflight = 0, parked = 0;
  for (const auto& [id, request] : *mPending) {
    if (!request) continue;
    // A request counts as in flight once it has a socket of either kind; those still waiting in
    // the queue are therefore among the parked.
    if (!request->Completed && (request->Socket || request->FallbackSocket)) ++inflight;
    else ++parked;
  }
  return "inflight=" + std::to_string(inflight) + " pending=" + std::to_string(mPending->size()) +
         " parked=" + std::to_string(parked) + tail;
}

void DebugInjectStaleRequest() {
  if (!mPending) mPending.emplace();
  auto request = std::make_shared<PendingTranslation>(++mNextReqId, "xt stale test", "en", "fr", "xtflood");
  // Dated ten seconds past the limit, so the next sweep is certain to take it. It has no socket
  // and no slot, which exercises the reaper without touching the network.
  request->StartTime = double(NowSeconds() - (mTranslateTimeoutSecs + 10));
  (*mPending)[request->Id] = request;
  const int64_t sweep = mSweepTimer ? mSweepTimer->Period() / 1000 : 15;
  Log("injected stale test id=" + std::to_string(request->Id) + " (age " + std::to_string(mTranslateTimeoutSecs + 10) +
      "s) -- reaper sweeps within " + std::to_string(sweep) + "s " + FlightState());
}

}  // namespace TranslatorModule
