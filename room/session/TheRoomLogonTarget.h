#pragma once
// A session as the stored operator passwords and log-on answers of the preferences drive it.
// The session's own fields carry the names the preferences ask for as operations, so it is
// handed over through this view rather than implementing the interface itself.
#include "core/Pref.h"
#include "room/TheRoom.h"

class TheRoomLogonTarget : public Pref::AutoLogonTarget {
public:
  explicit TheRoomLogonTarget(TheRoom& room) : mRoom(room) {}
  std::string servername() override { return mRoom.servername; }
  std::string Kaddy() override { return mRoom.Kaddy; }
  int64_t Kport() override { return mRoom.Kport; }
  void SetPassword(const std::string& enciphered) override { mRoom.password = enciphered; }
  void sendOperatorRequest(const std::string& enciphered) override { mRoom.sendOperatorRequest(enciphered); }
  std::string sessionNick() override { return mRoom.sessionNick; }
  void sendUserName(const std::string& name, bool keep) override { mRoom.sendUserName(name, keep); }
  void sendAutr(const std::string& answer) override { mRoom.sendAutr(answer); }

private:
  TheRoom& mRoom;
};
