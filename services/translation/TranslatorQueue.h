#pragma once
// The send queue and the stale-request reaper. At most mMaxConcurrentTranslate requests
// hold a slot at once; "outgoing" and "tilde" go out at once without one; waiting requests
// launch strictly in arrival order as slots free up. The 15-second sweep ends every request
// still pending 45 seconds after it was made, whatever engine it waits on.
//
// Edges:
// - Launching can end the request before LaunchSend returns (a send that throws), which
//   gives the slot back and pumps from inside the call; a nested pump returns at once and
//   the running one sees the freed slot.
// - ReleaseRequest is the one way a request ends; releasing twice is harmless. It leaves a
//   queued request in the queue, where the pump drops it.
#include <exception>
#include <memory>
#include <string>

class PendingTranslation;
namespace fw { class Timer; }

namespace TranslatorModule {

void TrySend(const std::shared_ptr<PendingTranslation>& request);
bool IsInteractivePurpose(const std::string& purpose);
void LaunchSend(const std::shared_ptr<PendingTranslation>& request, bool takeSlot);
// error may be null (reported as "unknown").
void FailSend(const std::shared_ptr<PendingTranslation>& request, const std::string& where,
              const std::exception* error);
void PumpSendQueue();
void ReleaseRequest(const std::shared_ptr<PendingTranslation>& request);
void ReapStaleRequests(fw::Timer& timer);
void ReapOne(const std::shared_ptr<PendingTranslation>& request);
void CloseFallbackSocket(const std::shared_ptr<PendingTranslation>& request);
// "inflight=N pending=N parked=N queued=N cap=N"
std::string FlightState();
void DebugInjectStaleRequest();

}  // namespace TranslatorModule
