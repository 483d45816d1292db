// Dispatching a recorded room entry: the description with spots, 50 loose props and 200
// paint strokes, the 50 users of the room and the end of the room. Target: under 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "room/dispatch/TheRoomDispatch.h"

namespace {

// Builds three big-endian messages once, then hands them in order to one TheRoomDispatch on each
// timed pass. The room message comes from RoomDescription, while the user list and the closing
// message are put together byte by byte from the helpers here.
std::string Int(int64_t v, int width) {  // big-endian
  std::string s;
  // Keeps the low width bytes, highest first: Int(258, 2) gives 01 02.
  for (int i = width - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

fw::MemoryBlock Block(const std::string& bytes) {
  auto m = fw::MemoryBlock::FromString(bytes);
  m.SetLittleEndian(false);
  return m;
}

fw::MemoryBlock Header(const char* type, int64_t reference, const std::string& body) {
  // The length counts the body alone, not these 12 header bytes.
  return Block(std::string(type, 4) + Int(static_cast<int64_t>(body.size()), 4) + Int(reference, 4) + body);
}

std::vector<fw::MemoryBlock> RecordedEntry() {
  RoomDescription d;
  d.id = 86;
  d.name = "Main Street";
  d.background = "http://media.example/street.jpg";
  for (int i = 0; i < 20; ++i) {
    RoomDescription::Spot s;
    s.id = i + 1;
    s.Points = { 0, 10, 10, 90, 10, 90, 90, 10, 90 };
    s.stateInfos = { { i, 0, 0 }, { i + 100, 2, 2 } };
    s.name = "Spot " + std::to_string(i);
    s.script = "ON SELECT { \"You found spot " + std::to_string(i) + "\" LOCALMSG }\r\n";
    d.spots.push_back(s);
    d.pictures.push_back({ i, "pic" + std::to_string(i) + ".png", 0 });
  }
  for (int i = 0; i < 50; ++i) d.looseProps.push_back({ 1000 + i, static_cast<uint32_t>(i * 7919), i * 10, i * 5 });
  for (int i = 0; i < 200; ++i) d.strokes.push_back({ 0x0101, std::string(24, static_cast<char>(i)) });
  auto room = Block(d.Write(false));
  // Stored through the block's big-endian setting, which the Int32Value(0) read in the timed loop
  // relies on.
  room.SetInt32Value(0, TheRoomDispatch::Type("room"));

  std::string users;
  for (int i = 0; i < 50; ++i) {
    std::string rec = Int(i + 1, 4) + Int(100 + i, 2) + Int(200 + i, 2);
    // Nine pairs of 8 bytes; only the first three have a nonzero first number, 5000 to 5002.
    for (int k = 0; k < 9; ++k) rec += Int(k < 3 ? 5000 + k : 0, 4) + Int(0, 4);
    rec += Int(0, 2) + Int(i % 16, 2) + Int(i % 12, 2) + Int(0, 4) + Int(3, 2);
    const std::string name = "User" + std::to_string(i);
    // A length byte and 31 padded bytes keep each record at 8 + 72 + 12 + 32 = 124 bytes; a name
    // over 31 would wrap the padding count.
    rec += std::string(1, static_cast<char>(name.size())) + name + std::string(31 - name.size(), '\0');
    users += rec;
  }
  // The 50 must match the number of records built above.
  return { room, Header("rprs", 50, users), Header("endr", 0, "") };
}

void BM_DispatchRoomEntry(benchmark::State& state) {
  // Built before the loop, so its cost stays out of the timing.
  const auto messages = RecordedEntry();
  DispatchHooks hooks;
  TheRoomDispatch dispatch(hooks);
  for (auto _ : state) {
    for (const auto& m : messages) dispatch.PacketReceivedImpl(m.Int32Value(0), m);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DispatchRoomEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
