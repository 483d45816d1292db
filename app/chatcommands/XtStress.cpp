// "~xt" stress tests and crash simulations. Nothing here runs the event loop inside the
// command: the repaint burst and the delayed failure come from the loop's own timers, so a
// tab closed meanwhile is simply not painted any more.
#include <memory>

#include "app/App.h"
#include "app/chatcommands/Xt.h"
#include "mainwindow/Main.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"
#include "platform/loop/Loop.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/webPROP.h"
#include "room/TheRoom.h"
#include "wire/KeldarSocket.h"

namespace ChatCommands {
namespace {

constexpr int kPropTestPaints = 200;

// One paint of the burst, then the next 5 ms later, while the room lives.
void PaintStep(std::weak_ptr<const void> alive, TheRoom* room, int left) {
  if (alive.expired() || room->mDestroyed) return;
  if (left == 0) {
    room->PAINTnow();
    room->logmsg("~xt proptest: SURVIVED 200 repaints x 150 props. Re-enter the room to clear them.", kDarkGreen);
    return;
  }
  room->PAINTrects.assign(1, 0);
  room->PAINTROOM();
  fw::CallLater(5, [alive, room, left] { PaintStep(alive, room, left - 1); });
}

}  // namespace

End XtPropDepth(Command& c, const std::string&) {
  c.log("~xt propdepth: forcing 10 nested web-prop entries (cap is 6)...", kBlue);
  webPROP::ForceDepthTest(10);
  std::make_shared<webPROP>()->DecodeProp("");
  c.log("~xt propdepth: done. PASS = ~cvdb (Web) shows [PROP] NEW MAX web-prop re-entry depth climbing 3,4,5,6 and then "
        "[PROP] web prop past depth 6, dropping THIS prop. Each forced level is a DIFFERENT webPROP object, exactly as in "
        "production, so this also proves the counter is Shared -- a per-instance one would sit at depth 1 forever and "
        "never fire, which is the bug HTTP11Socket shipped for three weeks.",
        kOrange);
  return End::Common;
}

End XtPropTest(Command& c, const std::string&) {
  auto main = MainIfOpen();
  if (!main) {
    c.log("~xt proptest: no main.", kRed);
    return End::Common;
  }
  if (main->currentroom.get() != &c.room) {
    c.log("~xt proptest: stand in the room you want to test.", kRed);
    return End::Common;
  }
  std::vector<int64_t> ids;
  std::vector<uint32_t> crcs;
  for (const auto& p : PropM::prop)
    if (p && !p->webpFrames.empty() && p->PROP) {
      ids.push_back(p->ID);
      crcs.push_back(p->CRC);
    }
  if (ids.empty()) {
    c.log("~xt proptest: no animated props in cache. Wear/refresh an ANIMATED prop first, then re-run.", kOrange);
    return End::Common;
  }
  TheRoom& r = c.room;
  for (int64_t i = 1, k = 0; i <= 150; ++i, k = (k + 1) % int64_t(ids.size())) {
    r.loosepropsid.push_back(ids[size_t(k)]);
    r.loosepropscrc.push_back(crcs[size_t(k)]);
    r.loosepropsx.push_back((37 * i) % 452);
    r.loosepropsy.push_back((53 * i) % 324);
  }
  c.log("~xt proptest: dropped 150 animated loose props; spamming 200 repaints...", kOrange);
  PaintStep(r.LifeToken(), &r, kPropTestPaints);
  return End::Common;
}

End XtPacketOOB(Command& c, const std::string&) {
  c.log("~xt packetoob: injecting truncated MSG_ZIRNSIGNAL (12 bytes). App should NOT crash; expect [PacketReceived] "
        "caught line in Debug Console.",
        kOrange);
  fw::MemoryBlock block(12);
  block.SetLittleEndian(c.room.servertype);
  c.room.PacketReceivedImpl(KeldarSocket::Type("zrns"), block);
  c.log("~xt packetoob: survived. Open Debug Console (~cvdb on <code>) and look for the [PacketReceived] entry to confirm.",
        kDarkGreen);
  return End::Common;
}

End XtHard(Command& c, const std::string&) {
  c.log("~xt hard: forcing NullTargetException in 1 sec...", kRed);
  // Raised from the loop's timer, so it reaches the application's handler as any failure
  // nothing caught, without the command pumping the loop for a second.
  fw::CallLater(1000, [] { throw fw::NilObjectException("~xt hard: simulated NullTargetException", 0); });
  return End::Stop;
}

End XtReentry(Command& c, const std::string&) {
  c.log("~xt reentry: raising IO 112 now; a 2nd IO 112 fires in ~700ms WHILE the crash dialog is open (mimics a "
        "download socket failing mid-dialog with a full disk). With the re-entrancy guard you should see ONE crash "
        "dialog + a 'Re-entrant exception swallowed' line in the log. Without it, a 2nd dialog stacks on top. Tessaly "
        "2026-06-03.",
        kRed);
  App().SimulateReentrantCrash();
  return End::Stop;
}

}  // namespace ChatCommands
