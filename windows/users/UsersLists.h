#pragma once
// The server's room-list and user-list messages ('rLst', 'uLst') as both users windows read
// them, and the sort keys of their rows. Headless: no window, no connection.
//
// A message is whole, its 12-byte header included; the count sits in the header's
// reference field (offset 8) and the records follow from offset 12, each a 32-bit id, a
// 16-bit flag word, a second 16-bit number (users in the room, or the user's room), a
// length byte and the name, padded to a multiple of 4. Numbers are read in the block's
// byte order. The count alone is not trusted: a record that would pass the end of the
// message ends the walk, so a lying count never reads outside the message.
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/MemoryBlock.h"

namespace UsersLists {

struct Record {
  int64_t id = 0;
  int64_t flags = 0;   // signed 16-bit, widened
  int64_t number = 0;  // signed 16-bit, widened
  std::string_view name;  // raw bytes in the server's encoding, inside the message
};

// Bytes a record with a name of `length` bytes takes: 12 + L - (L mod 4).
constexpr int64_t Stride(int64_t length) { return 12 + length - length % 4; }

// The declared count N (offset 8), 0 for a message too short to hold it.
int64_t DeclaredCount(const fw::MemoryBlock& message);

// Calls each(record) for the records that lie whole inside the message, at most N of
// them; returns how many were read.
template <class F>
int64_t ForEach(const fw::MemoryBlock& message, F&& each) {
  const int64_t n = DeclaredCount(message), size = message.IsNil() ? 0 : message.Size();
  const auto* bytes = reinterpret_cast<const char*>(size > 0 ? message.Data() : nullptr);
  int64_t off = 12, read = 0;
  for (; read < n && off + 9 <= size; ++read) {
    const int64_t len = message.UInt8Value(off + 8);
    if (off + 9 + len > size) break;
    Record r;
    r.id = message.Int32Value(off);
    r.flags = message.Int16Value(off + 4);
    r.number = message.Int16Value(off + 6);
    r.name = std::string_view(bytes + off + 9, size_t(len));
    each(r);
    off += Stride(len);
  }
  return read;
}

// A name in UTF-8 from the server's encoding (Windows Latin-1 when it names none).
std::string DecodeName(std::string_view bytes, const std::string& encoding);

// Rank of user flags: god 5, wizard 4, pinned 3, gagged 2, prop-gagged 1, else 0; the
// first bit in that order decides.
int64_t RankKey(int64_t flags);
// State of room flags: locked 3, lockable 2, hidden 1, else 0.
int64_t RoomKey(int64_t flags);

// Builds a list message (tests, benchmarks): type, count (by default the number of
// entries) and records in the given order.
constexpr int64_t kEntriesCount = INT64_MIN;
struct Entry {
  int64_t id = 0, flags = 0, number = 0;
  std::string name;
};
fw::MemoryBlock Build(const std::string& type, const std::vector<Entry>& entries, bool littleEndian,
                      int64_t count = kEntriesCount);

}  // namespace UsersLists
