// STOPALARMS, STOPALARM and TIMEREXEC: the running script's kind cancels its own alarms;
// a list runs after a delay in ticks, or at once.
#include "host/HostCommandFrame.h"
#include "host/interface/InterfaceCommands.h"
#include "script/engine/ZirnAlarm.h"
#include "script/engine/ZirnTokenList.h"

using namespace HostFrame;

namespace {

void StopAlarms(ZirnExecutionContext& c) {
  if (KeldarController* kc = Controller(c); kc && kc->scriptManager)
    kc->scriptManager->ClearRelativeAlarms(kc->isRoomScript(), 0, false);
}

void StopAlarm(ZirnExecutionContext& c) {
  const int64_t spot = PopInt(c);
  if (KeldarController* kc = Controller(c); kc && kc->scriptManager)
    kc->scriptManager->ClearRelativeAlarms(kc->isRoomScript(), spot, true);
}

// list ticks TIMEREXEC. A list that is running already, given again with no delay, waits
// for the alarm timer rather than nest: a list that runs itself again would otherwise
// grow the call stack until the engine stops it.
void TimerExec(ZirnExecutionContext& c) {
  const int64_t delay = PopInt(c);
  ZirnRef<ZirnToken> t = c.stack->popType(ZirnConstants::TokenListType);
  ZirnRef<ZirnTokenList> list(static_cast<ZirnTokenList*>(t.get()));
  KeldarController* kc = Controller(c);
  if (!kc || !kc->scriptManager) return;
  ZirnManager& m = *kc->scriptManager;
  const int64_t spot = HotspotId(c);
  bool later = delay >= 1;
  if (!later)
    for (const ZirnCallItem& item : m.callStack)
      if (item.list == list.get()) {
        later = true;
        break;
      }
  if (later) {
    ZirnRef<ZirnAlarm> alarm = ZirnAlarm::Constructor(*list, m, delay, ZirnRef<ZirnExecutionContext>(&c));
    if (alarm) alarm->spotid = spot;
    return;
  }
  kc->lastParsedSpotid = spot;
  kc->misRoomScript = spot != 0;
  m.executeTokenListWithContext(*list, c);
}

const HostCommandRow kRows[] = {
    {"STOPALARMSCommand", StopAlarms},
    {"STOPALARMCommand", StopAlarm},
    {"TIMEREXECCommand", TimerExec},
};

}  // namespace

void KeldarInterfaceCommands::RegisterAlarms() { Register(kRows); }

void KeldarInterfaceCommands::Register() {
  RegisterBoxes();
  RegisterPeople();
  RegisterAlarms();
}
