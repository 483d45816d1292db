#include "host/interface/ScriptModal.h"

#include <algorithm>

#include "core/Globals.h"
#include "host/HostCommandFrame.h"
#include "host/KeldarController.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"

namespace {

void Debug(const std::string& text) { Globals::DebugLogCat(Globals::ZIRN, text, fw::Color::RGB(0, 255, 0)); }

// Whether the room's scripts may open another box now; counts the one they open. Only the
// boxes of this visit count: a room entered afresh is not muted for what earlier rooms asked.
bool RoomMayAsk(KeldarController& kc, TheRoom& room) {
  if (kc.boxesMutedVisit == room.roomVisit) return false;
  const int64_t now = int64_t(fw::Microseconds());
  auto& times = kc.roomBoxTimesUs;
  if (kc.roomBoxTimesVisit != room.roomVisit) {
    times.clear();
    kc.roomBoxTimesVisit = room.roomVisit;
  }
  std::erase_if(times, [&](int64_t t) { return now - t >= ScriptModal::kBurstWindowUs; });
  if (int64_t(times.size()) >= ScriptModal::kBurstBoxes) {
    kc.boxesMutedVisit = room.roomVisit;
    times.clear();
    room.logmsg("This room's scripts keep opening message boxes: they are answered as cancelled until you leave "
                "the room.",
                fw::Color::RGB(204, 0, 0));
    return false;
  }
  times.push_back(now);
  return true;
}

}  // namespace

ScriptModal::ScriptModal(ZirnExecutionContext& ctx) {
  KeldarController* kc = HostFrame::Controller(ctx);
  if (!kc || !kc->parentroom || !kc->scriptManager) return;
  TheRoom& room = *kc->parentroom;
  roomScript_ = kc->isRoomScript();
  title_ = roomScript_ ? "The " + room.servername + " server says:" : "Your Cyborg says:";
  if (kc->modalBoxes >= kMaxNested) {
    Debug("script box refused: too many are open in this tab");
    return;
  }
  if (roomScript_ && !RoomMayAsk(*kc, room)) return;
  kc_ = room.KeldarControl;
  roomHold_ = room.weak_from_this().lock();
  room_ = &room;
  manager_ = kc->scriptManager.get();
  spot_ = kc->lastParsedSpotid;
  visit_ = room.roomVisit;
  event_ = {room.tempInt, room.iswhisper, room.chatstr};
  // Set aside as they are: the items go on running once they are back.
  saved_.swap(manager_->callStack);
  manager_->parkRun(true);  // what runs while the box is open is none of this run's
  ++kc->modalBoxes;
  open_ = true;
  reading_.emplace();
}

bool ScriptModal::Resume() {
  if (!open_ || resumed_) return false;
  resumed_ = true;
  reading_.reset();  // nothing is read inside the handler once its script is back
  manager_->parkRun(false);  // the waiting run is still up the stack, on this manager
  KeldarController& kc = *kc_;
  kc.modalBoxes = std::max<int64_t>(0, kc.modalBoxes - 1);
  const bool torn = !kc.parentroom || kc.scriptManager.get() != manager_;
  const bool moved = !torn && !kc.inVisit(visit_);
  if (torn || moved) {
    Debug(std::string("script box closed after the ") + (torn ? "tab closed" : "room changed") +
          ": the script that opened it ends");
    for (auto& item : saved_)
      if (item.running()) item.runnable->_end();
    saved_.clear();
    return false;
  }
  manager_->callStack.swap(saved_);
  kc.misRoomScript = roomScript_;
  kc.lastParsedSpotid = spot_;
  // Events handled meanwhile left their own subject in the room: the script, and the rest of
  // its event's handlers, go on with the one they were given.
  TheRoom& r = *kc.parentroom;
  r.tempInt = event_.subject;
  r.iswhisper = event_.whisper;
  r.chatstr = std::move(event_.text);
  return true;
}

ScriptModal::~ScriptModal() {
  if (open_ && !resumed_) Resume();
  if (!kc_) return;
  // Let go a turn later: the waiting run is still up the stack, on this manager.
  std::shared_ptr<KeldarZirnManager> retired = kc_->modalBoxes == 0 ? std::move(kc_->retiredManager) : nullptr;
  fw::CallLater(0, [kc = std::move(kc_), room = std::move(roomHold_), retired = std::move(retired)] {});
}
