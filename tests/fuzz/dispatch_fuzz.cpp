// Any bytes as a server message, under any listed type and either byte order: the
// dispatcher must neither crash nor let a failure out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "room/dispatch/TheRoomDispatch.h"

namespace {

const char* const kTypes[] = {
  "zrns", "json", "usrF", "usrC", "usrP", "usrD", "uLoc", "eprs", "xwis", "xtlk", "talk", "whis", "usrN",
  "bye ", "sAst", "nPrp", "mPrp", "rPrk", "dPrp", "draw", "sFil", "fnfe", "HTTP", "sErr", "down", "qAst",
  "uSta", "sSta", "rprs", "log ", "sRom", "room", "endr", "rLst", "uLst", "nprs", "sinf", "auth", "coLs",
  "pLoc", "lock", "unlo", "rep2", "vers", "ping", "pong", "blow", "sInf", "ryit",
};

// Takes every path a peer in the room and a pending whisper open.
class Open : public DispatchHooks {
public:
  int64_t& mWhisperSentCount() override { return mCount; }
  double Microseconds() override { return 1; }
  bool UserInRoom(int64_t) override { return true; }
  uint8_t logpackets() override { return 1; }

private:
  int64_t mCount = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool little = (data[0] & 1) != 0;
  const char* type = kTypes[data[1] % std::size(kTypes)];
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  auto m = fw::MemoryBlock::FromString(bytes);
  m.SetLittleEndian(little);
  const int64_t value = TheRoomDispatch::Type(*reinterpret_cast<const char(*)[5]>(type));
  if (m.Size() >= 4) m.SetInt32Value(0, value);
  Open hooks;
  TheRoomDispatch dispatch(hooks);
  dispatch.PacketReceivedImpl(value, m);
  return 0;
}
