#include "wire/KeldarFramer.h"

#include <cstring>

namespace {

int32_t readInt32(const char* p, bool littleEndian) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  const uint32_t v = littleEndian
      ? uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24
      : uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24;
  return static_cast<int32_t>(v);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether the first bytes (up to four) can still become the tag, ignoring letter case.
bool startsLike(std::string_view have, std::string_view tag) {
  for (size_t i = 0; i < have.size() && i < tag.size(); ++i)
    if (lower(have[i]) != tag[i]) return false;
  return true;
}

}  // namespace

void KeldarFramer::Append(std::string_view bytes) {
  // Drop what was handed out once it is most of the buffer, so a long stream costs
  // one move per buffer's worth of messages rather than one per message.
  if (start_ > 0 && start_ * 2 >= buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

void KeldarFramer::Take(std::string&& bytes) {
  if (Buffered() > 0) return Append(bytes);
  buffer_ = std::move(bytes);
  start_ = 0;
}

void KeldarFramer::Clear() {
  buffer_.clear();
  start_ = 0;
}

int64_t KeldarFramer::frontLength(bool littleEndian) {
  if (Buffered() < 8) return -1;
  // 64-bit arithmetic: a length near the 32-bit limit must not wrap into a small total.
  const int64_t body = readInt32(buffer_.data() + start_ + 4, littleEndian);
  if (body < 0 || body + kHeaderSize > kMaxMessageSize) {
    badLength_ = body;
    return -2;
  }
  return body + kHeaderSize;
}

KeldarFramer::Result KeldarFramer::Next(bool handshakeDone, bool& littleEndian,
                                        fw::MemoryBlock& message) {
  bool order = littleEndian;
  if (!handshakeDone) {
    const std::string_view head(buffer_.data() + start_, std::min<int64_t>(Buffered(), 4));
    const bool little = startsLike(head, "ryit");
    if (!little && !startsLike(head, "tiyr"))
      return Buffered() >= kMaxOpening ? Result::BadOpening : Result::NeedMore;
    if (head.size() < 4) return Result::NeedMore;
    order = little;
  }
  const int64_t total = frontLength(order);
  if (total == -2) return Result::BadLength;
  if (total < 0 || Buffered() < total) return Result::NeedMore;

  if (!handshakeDone) {
    // Only the opening message is the handshake; whatever follows it is framed as usual.
    start_ += static_cast<size_t>(total);
    littleEndian = order;
    return Result::Handshake;
  }
  message = fw::MemoryBlock(total);
  message.SetLittleEndian(order);
  std::memcpy(message.Data(), buffer_.data() + start_, static_cast<size_t>(total));
  start_ += static_cast<size_t>(total);
  if (start_ == buffer_.size()) Clear();
  return Result::Message;
}
