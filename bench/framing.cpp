// Cutting a recorded server stream into messages, from a buffer already in memory: the
// work a data event does, without the socket's reads.
#include <benchmark/benchmark.h>

#include <string>

#include "wire/KeldarSocket.h"

namespace {

struct Counter : KeldarSocket {
  int64_t messages = 0;
  int64_t bytes = 0;
  void Event_PacketReceived(int64_t, fw::MemoryBlock data) override {
    ++messages;
    bytes += data.Size();
  }
};

std::string message(uint32_t type, int64_t bodySize, bool little) {
  fw::MemoryBlock m(12 + bodySize);
  m.SetLittleEndian(little);
  m.SetUInt32Value(0, type);
  m.SetInt32Value(4, static_cast<int32_t>(bodySize));
  m.SetInt32Value(8, 1234);
  for (int64_t i = 0; i < bodySize; ++i) m.SetUInt8Value(12 + i, static_cast<uint8_t>(i * 31));
  return m.ToString();
}

// A busy room: chat, movement, pings, paint, prop traffic and now and then a room description.
std::string recordedStream(bool little, int64_t& count) {
  std::string s = message(KeldarSocket::Type("tiyr"), 0, little);
  count = 0;
  for (int i = 0; i < 20000; ++i) {
    switch (i % 10) {
      case 0: case 1: case 2: s += message(KeldarSocket::Type("xtlk"), 20 + (i % 90), little); break;
      case 3: case 4: s += message(KeldarSocket::Type("uLoc"), 4, little); break;
      case 5: s += message(KeldarSocket::Type("ping"), 0, little); break;
      case 6: s += message(KeldarSocket::Type("draw"), 60, little); break;
      case 7: s += message(KeldarSocket::Type("usrP"), 36, little); break;
      case 8: s += message(KeldarSocket::Type("nprs"), 140, little); break;
      default: s += message(KeldarSocket::Type(i % 100 == 9 ? "sRom" : "talk"), i % 100 == 9 ? 3000 : 40, little);
    }
    ++count;
  }
  return s;
}

void BM_FrameRecordedStream(benchmark::State& state) {
  const bool little = state.range(0) != 0;
  int64_t count = 0;
  const std::string stream = recordedStream(little, count);
  Counter socket;
  for (auto _ : state) {
    socket.ryit = false;
    socket.messages = 0;
    socket.ReceiveBytes(stream);
    if (socket.messages != count + 1) state.SkipWithError("lost messages");
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_FrameRecordedStream)->Arg(0)->Arg(1)->ArgName("littleEndian");

// The same stream arriving in reads of 1500 bytes, as a network hands it over.
void BM_FrameInReads(benchmark::State& state) {
  int64_t count = 0;
  const std::string stream = recordedStream(true, count);
  Counter socket;
  for (auto _ : state) {
    socket.ryit = false;
    socket.messages = 0;
    for (size_t at = 0; at < stream.size(); at += 1500)
      socket.ReceiveBytes(std::string_view(stream).substr(at, 1500));
    if (socket.messages != count + 1) state.SkipWithError("lost messages");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameInReads);

}  // namespace
