#pragma once
// What the message dispatcher hands to the room, the windows and the other subsystems.
// The dispatcher reads and checks each message; everything it then changes outside
// itself goes through here, so a dispatcher runs (and is tested) without a room model or
// a window. The session installs the real implementation; every default does nothing.
//
// Texts arrive as the bytes they travelled as (the server's text encoding, or the
// deciphered bytes of an enciphered line); the receiving side converts them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/MemoryBlock.h"
#include "platform/data/JSONItem.h"
#include "room/dispatch/RoomDescription.h"

class DispatchHooks {
public:
  virtual ~DispatchHooks() = default;

  // ---- the frame ----
  virtual uint8_t logpackets() { return 0; }
  // One line of the packet trace, for the script error window's log.
  virtual void PacketTrace(const std::string& /*speaker*/, fw::Color /*colour*/, const std::string& /*text*/) {}
  virtual void logmsg(const std::string& /*text*/, fw::Color /*colour*/) {}

  // ---- connection and server ----
  virtual void sendRegistration() {}
  virtual void AuthRequested() {}
  virtual void sendPong() {}
  // The line a ping leaves in the chat log; the session writes it under a limit of its own.
  virtual void PingLine(const std::string& text, fw::Color colour) { logmsg(text, colour); }
  // 'sinf' in two steps: the flags are kept before the name is read, so a name field cut
  // short leaves them.
  virtual void ServerFlags(int64_t /*flags*/) {}
  virtual void ServerInfo(const std::string& /*name*/) {}
  virtual void AuthoringButtonByOperator() {}
  // A base address of the server's media, ending in "/"; only http and https reach here.
  virtual void MediaAddress(const std::string& /*address*/) {}
  virtual void NavigationError(int64_t /*code*/) {}
  virtual void ServerDown(int64_t /*code*/, const std::string& /*serverText*/) {}

  // ---- room entry and reload; each description is whole before anything is cleared ----
  virtual void RoomDescIn() {}
  virtual void BeginEntryHold() {}
  virtual void sendBlowInfo() {}  // the own capability byte, to the room
  virtual void clearroom(bool /*all*/) {}
  virtual void UpdateRoomHistory(int64_t /*roomId*/) {}
  virtual void roomdata(const RoomDescription& /*room*/, bool /*entering*/) {}
  virtual void EndOfRoom() {}
  virtual void RoomSet(const RoomDescription& /*room*/) {}

  // ---- users in the room ----
  virtual void UserFace(int64_t /*id*/, int64_t /*face*/) {}
  virtual void UserColor(int64_t /*id*/, int64_t /*color*/) {}
  virtual void UserProps(int64_t /*id*/, const std::vector<int64_t>& /*props*/) {}
  virtual void UserDress(int64_t /*id*/, int64_t /*face*/, int64_t /*color*/, const std::vector<int64_t>& /*props*/) {}
  virtual void UserMove(int64_t /*id*/, int64_t /*x*/, int64_t /*y*/) {}
  virtual void UserLeft(int64_t /*id*/) {}
  virtual void UserName(int64_t /*id*/, const std::string& /*name*/) {}
  // 'uSta' in two steps: the own id is taken before the status flags are read.
  virtual void OwnUserId(int64_t /*id*/) {}
  virtual void UserStatus(int64_t /*flags*/) {}

  struct Arrival {
    int64_t id = 0, x = 0, y = 0, face = 0, color = 0;
    std::vector<int64_t> props;
    std::string name;
    bool operator==(const Arrival&) const = default;
  };
  // With the whole message, for readers that take the records as they are.
  virtual void UserArrived(const Arrival& /*user*/, const fw::MemoryBlock& /*message*/) {}
  virtual void RoomUsers(const std::vector<Arrival>& /*users*/, const fw::MemoryBlock& /*message*/) {}
  // serverUsers is -1 when the message does not give it.
  virtual void SignedOff(int64_t /*id*/, int64_t /*serverUsers*/) {}
  virtual void SignedOn(int64_t /*id*/, int64_t /*serverUsers*/) {}
  virtual void ServerUserList(const fw::MemoryBlock& /*message*/) {}

  // ---- chat and signals ----
  virtual int64_t currentUserId() { return 0; }
  // How many echoes or refusals of the last group whisper are still to come, and when
  // it went out (microseconds).
  virtual int64_t& mWhisperSentCount() { return mNoCount; }
  virtual double mWhisperSentTime() { return 0; }
  virtual double Microseconds() { return 0; }
  // True (and the line is consumed) when the own user sent this room talk line lately:
  // the server's echo of it, which must not be taken for a whisper refusal.
  virtual bool TakeOwnTalkEcho(const std::string& /*text*/) { return false; }
  virtual void CHAT(int64_t /*speakerId*/, const std::string& /*text*/, bool /*whisper*/) {}
  virtual void Signal(int64_t /*senderId*/, int64_t /*targetId*/, const std::string& /*text*/) {}
  virtual bool AppActive() { return true; }
  virtual void PlayInternalSound(const std::string& /*name*/) {}

  // ---- spots ----
  virtual int64_t ROOMINFOid() { return 0; }
  virtual void setdoorstate(int64_t /*roomId*/, int64_t /*spotId*/, int64_t /*state*/, bool /*quiet*/, bool /*keepCopy*/) {}
  virtual void spotmove(int64_t /*roomId*/, int64_t /*spotId*/, int64_t /*x*/, int64_t /*y*/, bool /*keepCopy*/) {}
  virtual void setpicloc(int64_t /*roomId*/, int64_t /*spotId*/, int64_t /*stateIndex*/, int64_t /*y*/, int64_t /*x*/, bool /*keepCopy*/) {}
  virtual void EntrySpotStateEcho() {}
  // The spot copies of the spot ServerSpot(roomId, spotId) finds, when it finds one.
  virtual void NoteServerState(int64_t /*roomId*/, int64_t /*spotId*/, int64_t /*state*/) {}
  virtual void NoteServerLoc(int64_t /*roomId*/, int64_t /*spotId*/) {}
  virtual void NoteServerPicLoc(int64_t /*roomId*/, int64_t /*spotId*/) {}
  virtual void runscriptLOCK() {}
  virtual void runscriptUNLOCK() {}

  // ---- paint, files, lists ----
  virtual void drawCMD(const fw::MemoryBlock& /*message*/) {}
  virtual void FileData(const fw::MemoryBlock& /*message*/) {}
  // A single safe file-name component.
  virtual void FileNotFound(const std::string& /*fileName*/) {}
  virtual void RoomList(const fw::MemoryBlock& /*message*/) {}

  // ---- props ----
  // The id of the cached prop, or none; raises std::bad_alloc when memory runs out.
  virtual std::optional<int64_t> CacheProp(const fw::MemoryBlock& /*message*/) { return {}; }
  virtual void LOOSEpropADD(int64_t /*y*/, int64_t /*x*/, int64_t /*id*/, uint32_t /*crc*/, bool /*local*/) {}
  virtual void LOOSEpropMOVE(int64_t /*y*/, int64_t /*x*/, int64_t /*entry*/) {}
  virtual void LOOSEpropDELETE(int64_t /*index*/) {}
  virtual void PropRanks(int64_t /*dropRank*/, int64_t /*freezeRank*/) {}
  // The drop rank of a ranks message that ends before its freeze rank.
  virtual void PropDropRank(int64_t /*dropRank*/) {}
  virtual void sendBagProp(int64_t /*id*/, uint32_t /*crc*/) {}

  // ---- server control (json) ----
  virtual void SetKeldarToken(const std::string& /*t*/, const std::string& /*u*/) {}
  virtual void SetZirnGag(bool /*on*/) {}
  virtual void SetPunishGags(int64_t /*uid*/, const std::string& /*g*/) {}
  virtual void SetRejPrivReady() {}
  // The whole report body: "say", "who", "min", "on", "all", "people", "more".
  virtual void RejPrivSayLog(const fw::JSONItem& /*report*/) {}
  virtual void SetRejPriv(int64_t /*uid*/, bool /*on*/, int64_t /*left*/) {}
  virtual void SetJailed(bool /*on*/) {}
  virtual void AskNickPassword(const std::string& /*mode*/, const std::string& /*salt*/, const std::string& /*nick*/) {}
  virtual void AskPropAuth(const std::vector<int64_t>& /*ids*/, int64_t /*mins*/, bool /*open*/) {}
  virtual std::string AttestReply(int64_t /*nonce*/) { return {}; }
  virtual void sendTalk(int64_t /*id*/, const std::string& /*text*/) {}

  // ---- client extensions ('blow') ----
  virtual void SetServerTextEncoding(const std::string& /*name*/) {}
  virtual std::string VersionText() { return {}; }
  virtual std::string ProfileText() { return {}; }
  virtual uint8_t BlowInfoByte() { return 0; }
  // To one user; receiver holds the four raw bytes of the asker's id as they arrived.
  virtual void sendBlow(const std::string& /*receiver*/, int64_t /*subTag*/, const std::string& /*payload*/) {}
  virtual bool UserInRoom(int64_t /*id*/) { return false; }
  virtual void SetBlowFlags(int64_t /*id*/, uint8_t /*flags*/) {}
  virtual void ShowProfile(int64_t /*id*/, const std::string& /*profile*/) {}
  virtual void UserDecoration(int64_t /*id*/, int64_t /*decorationId*/) {}
  virtual void DecorationOffer(int64_t /*id*/, int64_t /*decorationId*/) {}

private:
  int64_t mNoCount = 0;
};
