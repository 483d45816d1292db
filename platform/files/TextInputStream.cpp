/*
 * Splits a byte stream into lines and converts each to UTF-8. fill appends chunks to pending_,
 * offset_ marks the first unread byte, and the readers cut from there and move it on. Decoding
 * happens after the cut, so a multibyte character split between two chunks is whole again by then.
 */
#include "platform/files/TextInputStream.h"

#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/files/StreamEncoding.h"

namespace fw {

namespace {
constexpr int64_t kChunk = 64 * 1024;
}

std::shared_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file) {
  return std::make_shared<TextInputStream>(BinaryStream::Open(file));
}

TextInputStream::TextInputStream(std::shared_ptr<BinaryStream> source) : source_(std::move(source)) {
  if (!source_) throw NilObjectException("TextInputStream over a nil stream");
}

TextInputStream::~TextInputStream() = default;

void TextInputStream::SetEncoding(const std::string& name) {
  // Checked before the assignment, so an unknown name leaves the old encoding in force.
  StreamEncoding::Check(name);
  encoding_ = name;
}

std::string TextInputStream::decode(std::string bytes) const { return StreamEncoding::ToUTF8(bytes, encoding_); }

bool TextInputStream::fill() {
  if (source_->IsClosed()) throw IOException("the stream is closed", FileError::kOther);
  std::string more = source_->Read(kChunk);
  if (more.empty()) return false;
  // Read bytes are dropped only once new ones have arrived; at the end of the data pending_ and
  // offset_ stay as they were.
  pending_.erase(0, offset_);
  offset_ = 0;
  pending_ += more;
  return true;
}

// May read a chunk to find out; what it reads stays in pending_ for the next reader.
bool TextInputStream::EndOfFile() { return offset_ >= pending_.size() && !fill(); }

std::string TextInputStream::ReadLine() {
  // Positions are kept relative to offset_, because fill() moves the unread bytes to the front.
  size_t searched = 0;
  for (;;) {
    size_t end = pending_.find_first_of("\r\n", offset_ + searched);
    if (end == std::string::npos) {
      // The unread bytes hold no line end, so after a refill the search starts behind them instead
      // of scanning a long line again.
      searched = pending_.size() - offset_;
      if (fill()) continue;
      std::string rest = pending_.substr(offset_);
      offset_ = pending_.size();
      return decode(std::move(rest));
    }
    // A CR at the very end of what was read so far may be the first half of a CR LF.
    if (pending_[end] == '\r' && end + 1 == pending_.size()) {
      size_t relative = end - offset_;
      // With "ab\r" pending and "\ncd" arriving, end stays 2 and next moves from 3 to 4, so no
      // empty line appears before "cd". Without more data the CR ends the line alone.
      if (fill()) end = offset_ + relative;
    }
    std::string line = pending_.substr(offset_, end - offset_);
    size_t next = end + 1;
    if (pending_[end] == '\r' && next < pending_.size() && pending_[next] == '\n') ++next;
    offset_ = next;
    return decode(std::move(line));
  }
}

std::string TextInputStream::ReadAll() {
  while (fill()) {
  }
  std::string rest = pending_.substr(offset_);
  offset_ = pending_.size();
  return decode(std::move(rest));
}

void TextInputStream::Close() { source_->Close(); }

}  // namespace fw
