#pragma once
// Timed work: an alarm runs a token list in its context once its due tick (made + delay,
// ticks of 1/60 s) has come. One timer per manager fires them.
//
// The timer is armed for the soonest due tick, not every millisecond, and is off while
// nothing is pending.
#include <cstdint>
#include <limits>

#include "platform/loop/Loop.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnTokenList.h"

class ZirnManager;

class ZirnAlarm : public ZirnRefCounted {
public:
  // Makes the alarm (a plain context of its own when none is given; a negative delay
  // counts as 0), registers it with the manager and arms the manager's timer.
  static ZirnRef<ZirnAlarm> Constructor(ZirnTokenList& tokenList, ZirnManager& manager, int64_t delay,
                                        ZirnRef<ZirnExecutionContext> context);
  ~ZirnAlarm() override { Destructor(); }

  // Lets go of the context, finishing it when no pending alarm holds it any more.
  void Destructor();
  int64_t dueTick() const {
    // Saturates: a script may ask for any delay.
    return time > std::numeric_limits<int64_t>::max() - _delay ? std::numeric_limits<int64_t>::max() : time + _delay;
  }

  ZirnRef<ZirnExecutionContext> context;
  int64_t spotid { 0 };
  int64_t time { 0 };
  ZirnRef<ZirnTokenList> tokenList;
  int64_t _delay { 0 };
  uint64_t serial { 0 };  // order of making, program-wide

private:
  ZirnAlarm() = default;
};

class ZirnAlarmTimer : public fw::Timer {
public:
  explicit ZirnAlarmTimer(ZirnManager* manager) : scriptManager(manager) {}

  void Event_Action() override;
  void Destructor() {
    SetRunMode(Mode::Off);
    scriptManager = nullptr;
  }
  // Arms the timer for a newly listed alarm when it is due before what is armed now.
  void start(const ZirnAlarm& alarm);
  // Re-arms for the soonest pending alarm, or switches off when none is pending.
  void rearm(int64_t now);

  // ticks / 60 * 1000 - 8, cut toward zero, at least 1, at most the timer's range.
  static int64_t ticksToMS(int64_t ticks);
  // The tick clock; the framework's by default (tests put their own).
  static int64_t (*ticksNow)();

  ZirnManager* scriptManager;
  int64_t armedDue { 0 };  // the due tick the timer is armed for while it runs
};
