#pragma once
// The room chat's side of the dispatcher: the chat lines, the system lines, the room's lock
// events and the server's moderation messages, handed to the TheRoom they arrived on. The
// session's own side derives from it, so one object answers the dispatcher.
#include <string>

#include "room/dispatch/DispatchHooks.h"

class TheRoom;

class TheRoomChatDispatch : public DispatchHooks {
public:
  explicit TheRoomChatDispatch(TheRoom& room) : mRoom(room) {}

  void logmsg(const std::string& text, fw::Color colour) override;
  // speakerId 0 or one not in the room: a line without a user.
  void CHAT(int64_t speakerId, const std::string& text, bool whisper) override;
  // A signal from another client: SIGNAL for the room's scripts.
  void Signal(int64_t senderId, int64_t targetId, const std::string& text) override;
  void runscriptLOCK() override;
  void runscriptUNLOCK() override;
  void SetZirnGag(bool on) override;
  void SetPunishGags(int64_t uid, const std::string& g) override;
  void SetRejPrivReady() override;
  void RejPrivSayLog(const fw::JSONItem& report) override;
  void SetRejPriv(int64_t uid, bool on, int64_t left) override;
  void SetJailed(bool on) override;

private:
  TheRoom& mRoom;
};
