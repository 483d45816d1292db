#pragma once
// The one entry point for every message a chat server sends on one connection: it writes
// the optional packet trace, refuses a block too short for a header, picks the handler by
// the four-character type and runs it. A failure inside a handler is logged as one
// "[PacketReceived] caught" line and the next message is handled as usual; whatever the
// handler finished before the failure stays done.
//
// Every field is read through the block's bounds checks, so a short or malformed message
// ends its own handler and nothing else. Room descriptions are read whole before the room
// is touched. What a handler changes beyond the message goes through DispatchHooks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "room/dispatch/DispatchHooks.h"

class TheRoomDispatch {
public:
  explicit TheRoomDispatch(DispatchHooks& hooks) : mHooks(hooks) {}

  void PacketReceivedImpl(int64_t type, const fw::MemoryBlock& message);

  // A type's value: its four characters as a big-endian signed 32-bit number.
  static constexpr int64_t Type(const char (&four)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(four[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(four[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(four[2])) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(four[3])));
  }
  // The type's four bytes in the order they arrived on a connection of that byte order.
  static std::string Long2Ascii(int64_t value, bool littleEndian);
  // A file name from the server as one component that is safe to join to a folder:
  // the last path component, without NUL or control bytes; "" when nothing usable is left.
  static std::string SafeFileName(const std::string& name);
  static constexpr int64_t kRoomHistoryLength = 200;  // rooms kept for back and forward
  // The back and forward history on entering the room of `key` ("host:port/room"): the
  // forward entries go, and the key is added unless it is the current entry already.
  // Entry 0 is a placeholder. Returns true when the key was added.
  static bool SaveRoomHistory(std::vector<std::string>& history, int64_t& index, const std::string& key);

private:
  using Handler = void (TheRoomDispatch::*)(const fw::MemoryBlock&);
  struct Route {
    int64_t type;
    Handler handler;
  };
  static const Route kRoutes[];

  void trace(const fw::MemoryBlock& m);
  void logCaught(const char* typeName, int64_t errorNumber, const std::string& what, int64_t type,
                 const fw::MemoryBlock& m);

  // connection and server
  void ryit(const fw::MemoryBlock& m);
  void auth(const fw::MemoryBlock& m);
  void ping(const fw::MemoryBlock& m);
  void accepted(const fw::MemoryBlock& m);
  void sinf(const fw::MemoryBlock& m);
  void sInf(const fw::MemoryBlock& m);
  void http(const fw::MemoryBlock& m);
  void sErr(const fw::MemoryBlock& m);
  void down(const fw::MemoryBlock& m);
  // room entry and reload
  void room(const fw::MemoryBlock& m);
  void endr(const fw::MemoryBlock& m);
  void sRom(const fw::MemoryBlock& m);
  // user state
  void usrF(const fw::MemoryBlock& m);
  void usrC(const fw::MemoryBlock& m);
  void usrP(const fw::MemoryBlock& m);
  void usrD(const fw::MemoryBlock& m);
  void uLoc(const fw::MemoryBlock& m);
  void eprs(const fw::MemoryBlock& m);
  void usrN(const fw::MemoryBlock& m);
  void uSta(const fw::MemoryBlock& m);
  // arrivals, sign-on and lists
  void nprs(const fw::MemoryBlock& m);
  void rprs(const fw::MemoryBlock& m);
  void bye(const fw::MemoryBlock& m);
  void log(const fw::MemoryBlock& m);
  void uLst(const fw::MemoryBlock& m);
  // chat and signals
  void talk(const fw::MemoryBlock& m);
  void xtlk(const fw::MemoryBlock& m);
  void whis(const fw::MemoryBlock& m);
  void xwis(const fw::MemoryBlock& m);
  void zrns(const fw::MemoryBlock& m);
  bool whisperRefused(const fw::MemoryBlock& m, const std::string& text);
  // spots, paint, files, room list
  void sSta(const fw::MemoryBlock& m);
  void coLs(const fw::MemoryBlock& m);
  void pLoc(const fw::MemoryBlock& m);
  void lock(const fw::MemoryBlock& m);
  void unlo(const fw::MemoryBlock& m);
  void draw(const fw::MemoryBlock& m);
  void sFil(const fw::MemoryBlock& m);
  void fnfe(const fw::MemoryBlock& m);
  void rLst(const fw::MemoryBlock& m);
  // props
  void sAst(const fw::MemoryBlock& m);
  void nPrp(const fw::MemoryBlock& m);
  void mPrp(const fw::MemoryBlock& m);
  void dPrp(const fw::MemoryBlock& m);
  void rPrk(const fw::MemoryBlock& m);
  void qAst(const fw::MemoryBlock& m);
  // server control and client extensions
  void json(const fw::MemoryBlock& m);
  void blow(const fw::MemoryBlock& m);

  DispatchHooks& mHooks;
};
