#pragma once
// Chat-server messages as a test server sends them: type, body length, reference, body, in
// the byte order the test chooses.
#include <cstdint>
#include <string>

#include "platform/base/MemoryBlock.h"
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

// The server's opening message, which tells its byte order.
inline std::string Opening(bool little) { return Message(T("tiyr"), "", 0, little); }

}  // namespace kc_test
