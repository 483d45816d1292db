/*
 * Works through a list of commands as a state machine driven by a repeating timer. Start copies
 * the lists, and each tick does one small piece of work: phase 0 asks for the step's room, phase 1
 * waits for the arrival, phase 2 waits out the pause and sends. mStep indexes the ids, commands
 * and names alike and moves on once a command was handled or its room skipped. Complete and
 * aborted runs both end in Finish, which reports to UsersPanel.
 */
#include "windows/users/RoomCommandQueue.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "windows/users/UsersPanel.h"

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);
void log(const std::string& text) { Globals::DebugLogCat(7, text, kGreen); }
const char* flag(bool b) { return b ? "True" : "False"; }
}  // namespace

RoomCommandQueue::RoomCommandQueue() = default;

void RoomCommandQueue::Start(const std::shared_ptr<TheRoom>& room, const std::vector<int64_t>& ids,
                             const std::vector<std::string>& cmds, const std::vector<std::string>& names, bool enter,
                             const std::string& progressText) {
  // Leaves a run under way untouched. The check for an empty list also makes mIds[0] and mCmds[0]
  // valid in the log line below.
  if (!room || ids.empty()) return;
  mIds.clear();
  mCmds.clear();
  mNames.clear();
  mSkipped.clear();
  // The ids decide the number of steps. A missing command becomes empty text, which Tick passes
  // over, and a missing name becomes the id in digits.
  for (size_t i = 0; i < ids.size(); ++i) {
    mIds.push_back(ids[i]);
    mCmds.push_back(i < cmds.size() ? cmds[i] : std::string());
    mNames.push_back(i < names.size() ? names[i] : std::to_string(ids[i]));
  }
  mRoom = room;
  mBusy = true;
  mEnter = enter;
  mBackTo = room->ROOMINFOid;
  mProgressText = progressText;
  mStep = 0;
  mPhase = 0;
  mReentries = 0;
  mNavUS = 0;
  // Dated 1.5 s back, so the first command does not wait for a send that never happened.
  mLastSendUS = UsersPanel::Now() - 1'500'000;
  log("[ROOMQUEUE] start " + std::to_string(Count()) + " commands, enter=" + flag(enter) + ", first: room " +
      std::to_string(mIds[0]) + " -> " + mCmds[0]);
  UsersPanel::QueueProgress(0, Count(), mProgressText);
  SetRunMode(Mode::Off);
  SetPeriod(100);
  SetRunMode(Mode::Multiple);
}

void RoomCommandQueue::StopNow() {
  if (mBusy) Finish(true);
}

void RoomCommandQueue::Event_Action() {
  try {
    Tick();
  } catch (const fw::RuntimeException& e) {
    log(std::string("[ROOMQUEUE] tick failed: ") + typeid(e).name() + " " + e.Message());
    Finish(true);
  } catch (const std::exception& e) {
    log(std::string("[ROOMQUEUE] tick failed: ") + typeid(e).name() + " " + e.what());
    Finish(true);
  }
}

void RoomCommandQueue::Tick() {
  if (!mBusy) {
    SetRunMode(Mode::Off);
    return;
  }
  auto room = mRoom.lock();
  if (!room || !room->IsConnected()) {  // a closed tab or a lost connection
    Finish(true);
    return;
  }
  const double now = UsersPanel::Now();
  // Valid as an index in phases 1 and 2, since both are reached only through phase 0, which checks
  // mStep against Count first.
  const size_t i = size_t(mStep);
  switch (mPhase) {
    case 0:
      if (mStep >= Count()) {
        Finish(false);
        return;
      }
      if (mEnter && room->ROOMINFOid != mIds[i]) {
        room->gotoroom(mIds[i], true);
        mNavUS = now;
        mPhase = 1;
      } else {
        mPhase = 2;
      }
      return;
    case 1:
      // mNavUS keeps the time of the request, so the pause in phase 2 runs from there and not from
      // the arrival.
      if (room->ROOMINFOid == mIds[i]) {
        mPhase = 2;
      } else if (now - mNavUS > 6'000'000) {
        skip();
      }
      return;
    case 2:
      // Times are in microseconds and the later event counts: with a send at 9.2 s and a
      // navigation at 10.0 s, the command goes out at 11.5 s at the earliest.
      if (now - std::max(mNavUS, mLastSendUS) < 1'500'000) return;
      // The user may have moved by hand meanwhile: a room command said elsewhere would
      // change that other room, so the step enters its own room again.
      if (mEnter && room->ROOMINFOid != mIds[i]) {
        // With a limit of 3, the first three departures lead back to phase 0 and the fourth skips
        // the room.
        if (++mReentries > kMaxReentries) skip();
        else mPhase = 0;
        return;
      }
      if (mCmds[i].empty()) {  // nothing to say: not sent as empty talk
        log("[ROOMQUEUE] " + std::to_string(mStep + 1) + "/" + std::to_string(Count()) + " room " +
            std::to_string(mIds[i]) + " has no command, skipped");
      } else {
        room->sendXtlk(mCmds[i], room->currentUserId);
        mLastSendUS = now;
        log("[ROOMQUEUE] " + std::to_string(mStep + 1) + "/" + std::to_string(Count()) + " room " +
            std::to_string(mIds[i]) + " -> " + mCmds[i]);
      }
      ++mStep;
      mPhase = 0;
      mReentries = 0;
      UsersPanel::QueueProgress(mStep, Count(), mProgressText);
      return;
    default:
      return;
  }
}

void RoomCommandQueue::skip() {
  const size_t i = size_t(mStep);
  log("[ROOMQUEUE] could not enter room " + std::to_string(mIds[i]) + ", skipped: " + mCmds[i]);
  mSkipped.push_back(mNames[i]);
  ++mStep;
  mPhase = 0;
  mReentries = 0;
  UsersPanel::QueueProgress(mStep, Count(), mProgressText);
}

void RoomCommandQueue::Finish(bool aborted) {
  SetRunMode(Mode::Off);
  auto room = mRoom.lock();
  mRoom.reset();
  // Cleared before the way back, so an exception there cannot leave the queue busy.
  mBusy = false;
  log("[ROOMQUEUE] done " + std::to_string(mStep) + "/" + std::to_string(Count()) + " aborted=" + flag(aborted) +
      " skipped=" + std::to_string(mSkipped.size()));
  if (room) {
    try {
      if (room->IsConnected()) {
        if (mEnter && room->ROOMINFOid != mBackTo) room->gotoroom(mBackTo, true);
        room->sendRoomListRequest();
        room->sendUserListRequest();
      }
      if (!mSkipped.empty())
        room->logmsg(fw::String::ReplaceAll(Strings::roomsNotEntered(), "%1", fw::String::Join(mSkipped, ", ")),
                     fw::Color::RGB(0, 0, 0xFF));
    } catch (const fw::RuntimeException&) {
      // The run is over whatever happens on the way back.
    }
  }
  UsersPanel::QueueDone();
}
