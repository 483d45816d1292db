#pragma once
// What the scripts of a tab may send to its chat server over time, and how often the
// server may have a prop of the bag uploaded. A script whose alarm re-arms itself runs
// again at every turn of the loop, each run sending tens of thousands of messages: the
// connection holds them to a rate with a small burst, far above what an ordinary room sends
// (a few spots animated several times a second, an entry handler setting every spot, a chat
// script answering each line of a busy room), and never counts the user's own actions or
// the program's own protocol.
//
// Past the budget, events (talk, messages, signals, strokes, loose props) are dropped with
// one log line while the budget stays short; states (spot places, spot states, locks, the
// own avatar's place, face, colour, props, name and decoration) are merged: the newest value
// of each kind and target waits, and goes out as soon as the budget allows, so the room
// ends as the script left it for everyone. States never take the last share of the burst:
// an entry handler setting every spot still has its greeting said at once. Only values for spots the room has wait; they
// are forgotten when the room changes or the connection ends. (What the tab writes to its
// log and disks and asks of the web is kept beside, in TheRoomStateOutputs.)
#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/OutputBudget.h"
#include "platform/loop/Loop.h"

struct TheRoomStateServerOutput {
  // Messages a second: twice what a handful of spots animated ten times a second and a busy
  // room's chat script send together.
  static constexpr double kScriptMessagesPerSecond = 100;
  // An entry handler setting the state and place of a room's spots at once.
  static constexpr double kScriptMessageBurst = 300;
  // Bytes a second, and at once: a chat line is at most 267 bytes, so only a signal of
  // hundreds of kilobytes meets it. One larger signal after a quiet while still goes out.
  static constexpr double kScriptBytesPerSecond = 256 * 1024;
  static constexpr double kScriptByteBurst = 1024 * 1024;
  // The last tenth of each burst is for events only: past the rest, states wait.
  static constexpr double kEventMessageShare = kScriptMessageBurst / 10;
  static constexpr double kEventByteShare = kScriptByteBurst / 10;
  // A server asks for a prop again only when it lost it: a second answer this soon would
  // upload the same megabytes it has just received.
  static constexpr double kPropAnswerSeconds = 30;

  OutputBudget mScriptMessages { kScriptMessagesPerSecond, kScriptMessageBurst };
  OutputBudget mScriptBytes { kScriptBytesPerSecond, kScriptByteBurst };
  // Whether a script's message of this kind and size goes out now; microseconds until it may.
  bool ScriptOutputFits(bool state, double bytes) {
    return mScriptMessages.CanCharge(1, state ? kEventMessageShare : 0) &&
           mScriptBytes.CanCharge(bytes, state ? kEventByteShare : 0);
  }
  double ScriptOutputWait(bool state, double bytes) {
    return std::max(mScriptMessages.MicrosUntil(1, state ? kEventMessageShare : 0),
                    mScriptBytes.MicrosUntil(bytes, state ? kEventByteShare : 0));
  }
  void ChargeScriptOutput(double bytes) {
    mScriptMessages.TryCharge(1);
    mScriptBytes.TryCharge(bytes);
  }
  // The newest held value of each kind and target, oldest change first: sent in this order,
  // a later change overlapping an earlier one (a face in an outfit) still lands last.
  struct HeldState {
    uint64_t key;
    int64_t spotId;  // -1: the own avatar's
    std::string message;
    bool afterLogon;
  };
  std::list<HeldState> mHeldStates;
  std::map<uint64_t, std::list<HeldState>::iterator> mHeldByKey;
  int64_t mHeldVisit { 0 };  // the room visit the held values belong to
  std::unique_ptr<fw::Timer> mHeldTimer;
  // The budget fell short since it was last full: its log line is written.
  bool mScriptOutputShort { false };
  // Every script message dropped or held back so far: a sender learns whether its went out.
  int64_t mScriptHeldBack { 0 };

  struct PropAnswer {
    OutputBudget budget { 1 / kPropAnswerSeconds, 1 };
    bool refusing { false };
  };
  std::map<int64_t, PropAnswer> mPropAnswers;
};
