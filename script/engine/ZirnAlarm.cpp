#include "script/engine/ZirnAlarm.h"

#include <algorithm>

#include "script/engine/ZirnManager.h"

int64_t (*ZirnAlarmTimer::ticksNow)() = &fw::Ticks;

ZirnRef<ZirnAlarm> ZirnAlarm::Constructor(ZirnTokenList& list, ZirnManager& manager, int64_t delay,
                                          ZirnRef<ZirnExecutionContext> ctx) {
  ZirnRef<ZirnAlarm> a(new ZirnAlarm());
  a->context = ctx ? std::move(ctx) : zirnMake<ZirnExecutionContext>(&manager);
  a->tokenList = ZirnRef<ZirnTokenList>(&list);
  a->_delay = delay < 0 ? 0 : delay;
  a->time = ZirnAlarmTimer::ticksNow();
  static uint64_t made = 0;
  a->serial = ++made;
  manager.addAlarm(a);
  if (manager.alarmExecuter) manager.alarmExecuter->start(*a);
  return a;
}

void ZirnAlarm::Destructor() {
  if (context && !context->contextInUse()) context->Destructor();
  context = nullptr;
}

int64_t ZirnAlarmTimer::ticksToMS(int64_t ticks) {
  constexpr double kMax = 2147483647.0;  // the timer's range
  double ms = double(ticks) / 60.0 * 1000.0 - 8.0;
  if (!(ms < kMax)) return int64_t(kMax);
  int64_t r = ms < 1.0 ? 1 : int64_t(ms);
  return r < 1 ? 1 : r;
}

void ZirnAlarmTimer::start(const ZirnAlarm& alarm) {
  int64_t now = ticksNow();
  int64_t due = alarm.dueTick();
  if (Enabled() && due >= armedDue) return;
  armedDue = due;
  SetPeriod(ticksToMS(due - now));
  SetRunMode(Mode::Single);
}

void ZirnAlarmTimer::rearm(int64_t now) {
  if (!scriptManager || scriptManager->alarms.empty()) {
    SetRunMode(Mode::Off);
    return;
  }
  int64_t soonest = std::numeric_limits<int64_t>::max();
  for (const auto& a : scriptManager->alarms) soonest = std::min(soonest, a->dueTick());
  armedDue = soonest;
  SetPeriod(ticksToMS(soonest > now ? soonest - now : 0));
  SetRunMode(Mode::Single);
}

void ZirnAlarmTimer::Event_Action() {
  ZirnManager* m = scriptManager;
  if (!m) return;
  const int64_t now = ticksNow();
  // Same-tick alarms run in the order they were added; an earlier-due alarm found before
  // a due one runs first. The list is read afresh: running an alarm changes it. Alarms
  // made while this firing runs wait for the next one: an alarm that re-arms itself with
  // no delay would otherwise keep one firing going for ever.
  //
  // One firing takes at most about `kAlarmFiringSteps` steps in all: once they are spent,
  // the alarms still due stay listed, in their order, for a firing at the next turn of the
  // loop, so a room of many busy alarms cannot hold the loop for seconds.
  uint64_t madeBefore = 0;
  for (const auto& a : m->alarms) madeBefore = std::max(madeBefore, a->serial);
  int64_t spent = 0;
  auto fire = [&](const ZirnRef<ZirnAlarm>& x) {
    spent += m->handleAlarm(x);
    return scriptManager && spent < ZirnManager::kAlarmFiringSteps;
  };
  size_t i = 0;
  bool more = true;
  while (more && scriptManager && i < m->alarms.size()) {
    ZirnRef<ZirnAlarm> a = m->alarms[i];
    if (a->dueTick() > now || a->serial > madeBefore) {
      ++i;
      continue;
    }
    for (size_t j = 0; more && scriptManager && j < m->alarms.size(); ++j) {
      ZirnRef<ZirnAlarm> x = m->alarms[j];
      if (x->dueTick() < a->dueTick() && x->serial <= madeBefore) more = fire(x);
    }
    if (!scriptManager) return;
    // One of those that ran may have cancelled it (STOPALARMS).
    const bool listed = std::find(m->alarms.begin(), m->alarms.end(), a) != m->alarms.end();
    if (more && listed) more = fire(a);
  }
  if (scriptManager) rearm(ticksNow());
}
