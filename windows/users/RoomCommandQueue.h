#pragma once
// Sends a list of operator command lines room by room without blocking the loop: enter
// the step's room (when asked), wait until the server put the user there (6 s at most,
// else the room is skipped and named at the end), keep 1.5 s between commands and after
// each navigation, and at the end go back to the start room and ask for fresh lists.
//
// The room is held weakly: a tab closed during a run ends it as aborted at the next tick.
// Before each command of an entering run the room is checked again, so a hand move while
// the command waits sends it nowhere else: the step enters its room again, at most
// kMaxReentries times (a room whose entry sends the user away would bounce the run for as
// long as the connection lasts); then the room is skipped like one not entered in time.
// StopNow ends a run at once: Escape in a users window asks for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Loop.h"

class TheRoom;

class RoomCommandQueue : public fw::Timer {
public:
  RoomCommandQueue();

  void Start(const std::shared_ptr<TheRoom>& room, const std::vector<int64_t>& ids,
             const std::vector<std::string>& cmds, const std::vector<std::string>& names, bool enter,
             const std::string& progressText);
  bool Busy() const { return mBusy; }
  void StopNow();
  void Event_Action() override;

  // One step of the state machine; the timer runs it every 100 ms.
  void Tick();

  static constexpr int64_t kMaxReentries = 3;

  // Read by tests.
  int64_t Step() const { return mStep; }
  int64_t Phase() const { return mPhase; }
  const std::vector<std::string>& Skipped() const { return mSkipped; }

private:
  void Finish(bool aborted);
  void skip();  // the present step's room was not entered, or not kept
  int64_t Count() const { return int64_t(mIds.size()); }

  std::weak_ptr<TheRoom> mRoom;
  bool mBusy { false };
  std::vector<int64_t> mIds;
  std::vector<std::string> mCmds, mNames, mSkipped;
  bool mEnter { false };
  int64_t mBackTo { 0 };
  int64_t mStep { 0 };
  int64_t mPhase { 0 };
  int64_t mReentries { 0 };  // of the present step
  double mNavUS { 0 };
  double mLastSendUS { 0 };
  std::string mProgressText;
};
