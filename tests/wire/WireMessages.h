#pragma once
// Chat-server messages as a test server sends them: type, body length, reference, body, in
// the byte order the test chooses.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocket.h"

namespace kc_test {

constexpr uint32_t T(const char (&four)[5]) { return KeldarSocket::Type(four); }

inline std::string Message(uint32_t type, const std::string& body, int32_t reference, bool little) {
  fw::MemoryBlock m(12 + static_cast<int64_t>(body.size()));
  m.SetLittleEndian(little);
  m.SetUInt32Value(0, type);
  m.SetInt32Value(4, static_cast<int32_t>(body.size()));
  m.SetInt32Value(8, reference);
  m.SetStringValue(12, body);
  return m.ToString();
}
// Bytes as a block read in the test's byte order.
inline fw::MemoryBlock block(const std::string& bytes, bool little) {
  fw::MemoryBlock m = fw::MemoryBlock::FromString(bytes);
  m.SetLittleEndian(little);
  return m;
}

// Bytes of 16-bit fields in the connection's order, as the fixed-layout messages carry them.
inline std::string Shorts(bool little, std::initializer_list<int64_t> values) {
  fw::MemoryBlock b(int64_t(values.size()) * 2);
  b.SetLittleEndian(little);
  int64_t at = 0;
  for (int64_t v : values) b.SetInt16Value(at, int16_t(v)), at += 2;
  return b.ToString();
}

// A user record of the room's user list ('rprs', 'nprs'), big-endian unless asked: the id
// and the name.
inline std::string UserRecord(int32_t id, const std::string& name, bool little = false) {
  fw::MemoryBlock b(124);
  b.SetLittleEndian(little);
  b.SetInt32Value(0, id);
  b.SetPString(92, name);
  return b.ToString();
}

// A record of the server's user list ('uLst'), big-endian: the id, 4 bytes of flags, the
// name's length and the name, in whole 4-byte words.
inline std::string UserListRecord(int32_t id, const std::string& name) {
  fw::MemoryBlock r(12 + static_cast<int64_t>(name.size()) - static_cast<int64_t>(name.size() % 4));
  r.SetLittleEndian(false);
  r.SetInt32Value(0, id);
  r.SetUInt8Value(8, static_cast<uint8_t>(name.size()));
  r.SetStringValue(9, name);
  return r.ToString();
}

// The server's opening message, which tells its byte order.
inline std::string Opening(bool little) { return Message(T("tiyr"), "", 0, little); }

// One whole message as a client wrote it, its type spelled as in the protocol ("xtlk").
struct Framed {
  std::string type;
  int32_t reference { 0 };
  std::string body;
};
// The whole messages in bytes from offset `from` on, in the byte order given; a cut-off
// message at the end is left out.
inline std::vector<Framed> SplitMessages(const std::string& bytes, bool little, size_t from = 0) {
  std::vector<Framed> out;
  size_t at = from;
  while (at + 12 <= bytes.size()) {
    fw::MemoryBlock head = block(bytes.substr(at, 12), little);
    const int32_t length = head.Int32Value(4);
    if (length < 0 || at + 12 + size_t(length) > bytes.size()) break;
    std::string type = bytes.substr(at, 4);
    if (little) type = std::string(type.rbegin(), type.rend());
    out.push_back({type, head.Int32Value(8), bytes.substr(at + 12, size_t(length))});
    at += 12 + size_t(length);
  }
  return out;
}
// The deciphered text of an 'xtlk' or 'xwis' body: a 16-bit field length (text + 3) and
// the enciphered bytes, after the target's id in a whisper.
inline std::string ChatText(const Framed& m, bool little) {
  const size_t at = m.type == "xwis" ? 4 : 0;
  if (m.body.size() < at + 2) return {};
  const int64_t field = block(m.body.substr(at, 2), little).Int16Value(0);
  if (field < 3) return {};
  return KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(m.body.substr(at + 2, size_t(field - 3))));
}
// The target's id of an 'xwis' body.
inline int32_t WhisperTarget(const Framed& m, bool little) {
  return m.body.size() >= 4 ? block(m.body.substr(0, 4), little).Int32Value(0) : 0;
}

}  // namespace kc_test
