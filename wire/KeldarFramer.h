#pragma once
// Cuts the chat server's byte stream into whole messages. Every message is a 12-byte header
// (type, body length, reference; 32-bit each in the server's byte order) and its body. The
// first message of a connection names the byte order: its type reads "tiyr" (big-endian) or
// "ryit" (little-endian), in any letter case.
//
// The framer keeps the bytes taken from the socket and hands out one message per Next();
// it holds no connection state of its own beyond the bytes, so the socket's handshake flag
// and byte order stay where the session sees them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/MemoryBlock.h"

class KeldarFramer {
public:
  static constexpr int64_t kHeaderSize = 12;
  // No message the servers send comes near this; a bigger length means a broken stream,
  // and waiting for it would stall the connection.
  static constexpr int64_t kMaxMessageSize = 8 * 1024 * 1024;
  // An opening this long that is not the handshake never becomes one: a peer that keeps
  // sending something else must not fill the buffer until the connection closes.
  static constexpr int64_t kMaxOpening = 64;

  enum class Result {
    NeedMore,   // no whole message buffered (or the first bytes are not a handshake yet)
    Handshake,  // the first message was taken; littleEndian now holds the server's order
    Message,    // message holds one whole message, header included, in the server's order
    BadLength,  // the header at the front has a negative or oversized length; nothing taken
    BadOpening, // kMaxOpening bytes or more arrived first, and they are not the handshake
  };

  void Append(std::string_view bytes);
  // Append for bytes the caller gives up (a read from the socket): with nothing buffered
  // they are taken over whole rather than copied.
  void Take(std::string&& bytes);
  void Clear();
  int64_t Buffered() const { return static_cast<int64_t>(buffer_.size() - start_); }

  Result Next(bool handshakeDone, bool& littleEndian, fw::MemoryBlock& message);
  // The body length of the header that gave BadLength.
  int64_t BadLengthValue() const { return badLength_; }

private:
  // Length of the whole message at the front, or -1 when the header is not in yet.
  int64_t frontLength(bool littleEndian);

  std::string buffer_;
  size_t start_ { 0 };  // bytes before this were handed out already
  int64_t badLength_ { 0 };
};
