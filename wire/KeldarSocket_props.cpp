// Loose props and prop data.
#include "wire/KeldarSocket.h"
#include "wire/KeldarSocketHooks.h"

namespace {

constexpr uint32_t kPropTag = 0x50726F70;  // "Prop"


}  // namespace

void KeldarSocket::sendPropDrop(int64_t x, int64_t y, int64_t propId, uint32_t checksum) {
  fw::MemoryBlock m = NewMessage(Type("nPrp"), 12);
  m.SetInt32Value(12, Low32(propId));
  m.SetUInt32Value(16, checksum);
  m.SetInt16Value(20, Low16(y));
  m.SetInt16Value(22, Low16(x));
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendPropMove(int64_t x, int64_t y, int64_t index) {
  fw::MemoryBlock m = NewMessage(Type("mPrp"), 8);
  m.SetInt32Value(12, Low32(index));
  m.SetInt16Value(16, Low16(y));
  m.SetInt16Value(18, Low16(x));
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendPropDelete(int64_t index) {
  fw::MemoryBlock m = NewMessage(Type("dPrp"), 4);
  m.SetInt32Value(12, Low32(index));
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendPropRequest(int64_t propId) {
  if (propId == 0) return;
  fw::MemoryBlock m = NewMessage(Type("qAst"), 12);
  m.SetUInt32Value(12, kPropTag);
  m.SetInt32Value(16, Low32(propId));
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendBagProp(int64_t propId, uint32_t checksum) {
  if (!KeldarSocketHooks::ServeBagProp) return;
  const auto prop = KeldarSocketHooks::ServeBagProp(Low32(propId), checksum);
  // A record too short for its name and header has nothing we could describe.
  if (!prop || prop->recordHead.size() < 44) return;
  const auto p = static_cast<int64_t>(prop->payload.size());
  fw::MemoryBlock m = NewMessage(Type("rAst"), p + 76);
  m.SetUInt32Value(12, kPropTag);
  m.SetInt32Value(16, prop->propId);
  m.SetUInt32Value(20, prop->checksum);
  m.SetInt32Value(24, static_cast<int32_t>(p + 12));
  m.SetInt16Value(34, 1);
  m.SetInt32Value(40, static_cast<int32_t>(p + 12));
  const auto* head = reinterpret_cast<const uint8_t*>(prop->recordHead.data());
  // The name field as the bag holds it: a length byte and at most 31 bytes.
  m.SetPString(44, prop->recordHead.substr(1, std::min<size_t>(head[0], 31)));
  for (int i = 0; i < 6; ++i)  // big-endian in the record, the server's order on the wire
    m.SetUInt16Value(76 + 2 * i, static_cast<uint16_t>(head[32 + 2 * i] << 8 | head[33 + 2 * i]));
  m.SetStringValue(88, prop->payload);
  SENDTOSERVER(m.ToString());
}
