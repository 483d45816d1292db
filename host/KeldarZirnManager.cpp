#include "host/KeldarZirnManager.h"

#include "core/Globals.h"
#include "core/Strings.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnExecutionContext.h"
#include "room/TheRoom.h"

KeldarZirnManager::KeldarZirnManager(KeldarController* controller) : kc(controller) {
  executionContextClass = ZirnConstants::KeldarContext;
}

void KeldarZirnManager::Event_Abort() {
  if (kc && kc->parentroom) kc->parentroom->logmsg(Strings::scripthaulted(), fw::Color::RGB(255, 0, 0));
}

void KeldarZirnManager::Event_Finish() {
  if (!kc || !kc->parentroom) return;
  TheRoom& r = *kc->parentroom;
  if (!r.updateLater) return;
  r.updateLater = false;
  // Many runs may end in one pass of the loop (one per spot that hears an event).
  r.PAINTnowAtMostOncePerPeriod();
}

void KeldarZirnManager::Event_Trace(const std::string& message) {
  if (kc) {
    kc->logError(message);
    return;
  }
  // A torn-down tab still says what went wrong, in the debug log only.
  LogErrorLine(message);
}

void KeldarZirnManager::LogErrorLine(const std::string& message) {
  Globals::DebugLogCat(Globals::ZIRN, "Zirnscript error: " + message, fw::Color::RGB(0, 255, 0));
}

bool KeldarZirnManager::isRoomScript() const { return kc && kc->isRoomScript(); }

void KeldarZirnManager::boundMet(const std::string& bound, bool roomScripts) {
  if (roomScripts && kc && kc->parentroom) kc->parentroom->RefuseOnce(bound);
}

bool KeldarZirnManager::IsEventImplemented(const std::string& name) const {
  std::string n = name;
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return n == "ABORT" || n == "FINISH" || n == "TRACE" || ZirnManager::IsEventImplemented(name);
}

ZirnRef<ZirnExecutionContext> KeldarZirnManager::newExecutionContext(int64_t spotId) {
  auto ctx = zirnMake<KeldarZirnExecutionContext>(this);
  ctx->hotspotId = spotId;
  return ctx;
}

bool KeldarZirnManager::abortKeyHonoured() {
  if (!kc || !kc->parentroom || kc->cantEscape) return false;
  return kc->parentroom->isOperator();
}

bool KeldarZirnManager::prepareAlarmRun(const ZirnAlarm& alarm) {
  if (!kc || !kc->parentroom) return false;
  // The user's own alarms keep quiet while the tab does not allow the user's script.
  if (alarm.spotid == 0 && !kc->parentroom->cyborgsAREon()) return false;
  // The alarm runs as its own kind; what ran before it is its kind again afterwards, or a
  // room alarm would leave every later run, and the user's clicks, judged as a room script.
  kindsBeforeAlarms_.push_back({kc->misRoomScript, kc->lastParsedSpotid});
  kc->lastParsedSpotid = alarm.spotid;
  kc->misRoomScript = alarm.spotid != 0;
  return true;
}

void KeldarZirnManager::alarmRunDone() {
  if (kindsBeforeAlarms_.empty()) return;
  const Kind before = kindsBeforeAlarms_.back();
  kindsBeforeAlarms_.pop_back();
  if (!kc) return;
  kc->misRoomScript = before.room;
  kc->lastParsedSpotid = before.spot;
}

void KeldarZirnManager::addAlarm(const ZirnRef<ZirnAlarm>& alarm) {
  if (kc && kc->staleRun) {
    // An answer for a room already left arms nothing in the room now shown.
    ++kc->staleSkips;
    return;
  }
  ZirnManager::addAlarm(alarm);
}

ZirnReportScope KeldarZirnManager::reportScope() const {
  ZirnReportScope s;
  if (!kc) return s;
  s.staleRun = kc->staleRun;
  // Only a room script has a spot to name; the cached one is tested first, as it has none.
  if (kc->lastParsedSpotid == KeldarController::kCachedSpot) {
    s.scope = "cached script";
  } else if (kc->misRoomScript) {
    s.scope = "room script";
    s.suffix = " (spot id=" + std::to_string(kc->lastParsedSpotid) + ")";
  }
  return s;
}
