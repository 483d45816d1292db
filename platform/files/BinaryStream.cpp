/*
 * Serves one byte stream from two kinds of storage: a file descriptor behind a window of memory,
 * or a MemoryBlock. Typed values are put in byte order by readUnsigned and writeUnsigned, which
 * end in Read and Write; those two choose the storage and move position_. The position lives in
 * the stream and not in the descriptor, because the file side works with pread and pwrite at
 * absolute offsets. File helpers answer 0 or an errno, and raise() turns that into lastError_ and
 * an exception. Written bytes may sit in the window until a flush, so a writer has to reach Flush,
 * Sync or Close before others can count on them.
 */
#include "platform/files/BinaryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/files/FileError.h"
#include "platform/files/FolderItem.h"

namespace fw {

// One window of the file held in memory: reads are served from it, and writes that land
// inside or right after it collect there until the next flush, so that a record written
// field by field costs one system call rather than one per field.
struct BinaryStream::FileBackend {
  static constexpr size_t kWindow = 64 * 1024;

  int fd { -1 };
  bool writable { false };
  std::string path;
  int64_t fileSize { 0 };  // on disk, not counting the dirty bytes
  int64_t bufStart { 0 };
  std::vector<uint8_t> buf;
  // Offsets into buf, not file positions: add bufStart to get the place in the file.
  size_t dirtyLo { 0 }, dirtyHi { 0 };  // dirty part of buf; empty when equal

  // Counts bytes not yet on disk: with fileSize 100, bufStart 90 and dirtyHi 30 the stream is 120
  // long.
  int64_t length() const { return std::max(fileSize, bufStart + static_cast<int64_t>(dirtyHi)); }

  // 0 or an errno.
  int flush() {
    // pwrite may take only part of the bytes, so dirtyLo moves up by what was written. After an
    // error the rest stays marked dirty, and the next flush resumes at the first unwritten byte.
    while (dirtyLo < dirtyHi) {
      ssize_t n = ::pwrite(fd, buf.data() + dirtyLo, dirtyHi - dirtyLo, bufStart + static_cast<int64_t>(dirtyLo));
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      dirtyLo += static_cast<size_t>(n);
    }
    // Must come before the reset below, which loses dirtyHi.
    fileSize = std::max(fileSize, bufStart + static_cast<int64_t>(dirtyHi));
    dirtyLo = dirtyHi = 0;
    return 0;
  }

  int refill(int64_t pos) {
    // The window is about to be overwritten, so pending bytes go out first; this also lets the
    // pread below see them.
    if (int err = flush()) return err;
    buf.resize(kWindow);
    bufStart = pos;
    size_t got = 0;
    while (got < kWindow) {
      ssize_t n = ::pread(fd, buf.data() + got, kWindow - got, pos + static_cast<int64_t>(got));
      if (n < 0) {
        if (errno == EINTR) continue;
        // resize() filled the window with zeros; emptied, it cannot pass them off as file
        // contents.
        buf.clear();
        return errno;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    // Cut to what was really read, so that near the end of the file the window is short, and empty
    // when nothing is there.
    buf.resize(got);
    return 0;
  }

  // Reads up to count bytes at pos into out; 0 or an errno.
  int read(int64_t pos, size_t count, std::string& out) {
    // A read may span several windows. With a window over 0..65535 of a longer file, 100 bytes at
    // 65500 take 36 from it, then a refill at 65536 gives the other 64.
    while (count > 0 && pos < length()) {
      int64_t end = bufStart + static_cast<int64_t>(buf.size());
      if (pos < bufStart || pos >= end) {
        if (int err = refill(pos)) return err;
        // fileSize was noted earlier and the file may have shrunk since; without this stop the
        // loop would refill at the same place for ever.
        if (buf.empty()) break;
        continue;
      }
      size_t off = static_cast<size_t>(pos - bufStart);
      size_t n = std::min(count, buf.size() - off);
      out.append(reinterpret_cast<const char*>(buf.data() + off), n);
      pos += static_cast<int64_t>(n);
      count -= n;
    }
    return 0;
  }

  int write(int64_t pos, std::string_view bytes) {
    int64_t end = bufStart + static_cast<int64_t>(buf.size());
    // The window must stay free of holes, so a write may begin at its end but not beyond: a window
    // at 1000 holding 50 bytes takes a write at 1050, not at 1051. It may grow to 262144 bytes
    // this way; a single larger write still goes in whole, as a window of its own.
    bool fits = pos >= bufStart && pos <= end && static_cast<size_t>(pos - bufStart) + bytes.size() <= 4 * kWindow;
    if (!fits) {
      // The dirty offsets count from bufStart, so they have to be written out before it moves.
      if (int err = flush()) return err;
      buf.clear();
      bufStart = pos;
      // A gap past the end of the file reads back as zeros, as the system fills it.
    }
    size_t off = static_cast<size_t>(pos - bufStart);
    if (off + bytes.size() > buf.size()) buf.resize(off + bytes.size());
    std::memcpy(buf.data() + off, bytes.data(), bytes.size());
    if (dirtyLo == dirtyHi) {
      dirtyLo = off;
      dirtyHi = off + bytes.size();
    } else {
      // One range covers both writes: 10..20 joined with 40..50 becomes 10..50. What lies between
      // is written again from the window, which holds those bytes too.
      dirtyLo = std::min(dirtyLo, off);
      dirtyHi = std::max(dirtyHi, off + bytes.size());
    }
    return 0;
  }
};

// ---- construction ----

BinaryStream::BinaryStream() : block_(0) {}

// Refusing nil here lets the memory paths below use block_ without asking again.
BinaryStream::BinaryStream(MemoryBlock block) : block_(std::move(block)) {
  if (block_.IsNil()) throw NilObjectException("BinaryStream over a nil MemoryBlock");
}

// An exception leaving a destructor would end the program, so it is swallowed here.
BinaryStream::~BinaryStream() {
  try {
    Close();
  } catch (...) {
    // Nothing to tell from a destructor; writers that care close the stream themselves.
  }
}

// Type and size are asked of the open descriptor, so they belong to the very file opened, even if
// the path is renamed meanwhile. A folder can be opened read-only without an error, so it is
// refused afterwards with EISDIR.
std::shared_ptr<BinaryStream> BinaryStream::openFile(const FolderItem& file, int flags, bool writable,
                                                     const char* what) {
  if (file.IsNil()) throw NilObjectException(std::string(what) + ": the file is nil");
  std::string path = file.NativePath();
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) FileError::Throw(errno, what, path);
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    FileError::Throw(err, what, path);
  }
  auto stream = std::make_shared<BinaryStream>();
  stream->block_ = MemoryBlock();
  stream->file_ = std::make_unique<FileBackend>();
  stream->file_->fd = fd;
  stream->file_->writable = writable;
  stream->file_->path = path;
  stream->file_->fileSize = static_cast<int64_t>(st.st_size);
  return stream;
}

std::shared_ptr<BinaryStream> BinaryStream::Open(const FolderItem& file, bool readWrite) {
  return openFile(file, readWrite ? O_RDWR : O_RDONLY, readWrite, "cannot open");
}

std::shared_ptr<BinaryStream> BinaryStream::Create(const FolderItem& file, bool overwrite) {
  // O_EXCL makes the check for an existing file and its creation one step. O_TRUNC empties the old
  // file at once, before anything new is written.
  return openFile(file, O_RDWR | O_CREAT | (overwrite ? O_TRUNC : O_EXCL), true, "cannot create");
}

std::shared_ptr<BinaryStream> BinaryStream::Append(const FolderItem& file) {
  auto stream = openFile(file, O_RDWR | O_CREAT, true, "cannot append to");
  // The position is set once, and the file is not opened with O_APPEND: a later SetPosition moves
  // the writes as well.
  stream->position_ = stream->Length();
  return stream;
}

// ---- state ----

void BinaryStream::checkOpen() const {
  if (closed_) throw IOException("the stream is closed", FileError::kOther);
}

// The code is stored before the throw, so that LastErrorCode answers it once the exception is
// caught.
void BinaryStream::raise(int err, const char* what) {
  lastError_ = FileError::FromErrno(err);
  FileError::Throw(err, what, file_ ? file_->path : std::string("memory block"));
}

void BinaryStream::Close() {
  if (closed_) return;
  // Set before anything can fail, so that the destructor after a failed Close does not close the
  // descriptor again. The descriptor is closed even when the flush failed, and the flush's error
  // is the one reported.
  closed_ = true;
  if (!file_) return;
  int err = file_->writable ? file_->flush() : 0;
  if (::close(file_->fd) != 0 && err == 0) err = errno;
  file_->fd = -1;
  if (err) raise(err, "cannot write");
}

bool BinaryStream::IsClosed() const { return closed_; }

void BinaryStream::Flush() {
  checkOpen();
  if (file_ && file_->writable) {
    if (int err = file_->flush()) raise(err, "cannot write");
  }
}

void BinaryStream::Sync() {
  // fsync covers only what the system already has, so the window is handed over first.
  Flush();
  if (file_ && file_->writable && ::fsync(file_->fd) != 0) raise(errno, "cannot write");
}

void BinaryStream::SetPosition(int64_t position) {
  checkOpen();
  if (position < 0) throw OutOfBoundsException("stream position is negative");
  position_ = position;
}

int64_t BinaryStream::Length() const {
  checkOpen();
  return file_ ? file_->length() : block_.Size();
}

void BinaryStream::SetLength(int64_t length) {
  checkOpen();
  if (length < 0) throw OutOfBoundsException("stream length is negative");
  if (!file_) {
    block_.SetSize(length);
    return;
  }
  if (!file_->writable) raise(EACCES, "cannot change the length of");
  if (int err = file_->flush()) raise(err, "cannot write");
  file_->buf.clear();
  if (::ftruncate(file_->fd, length) != 0) raise(errno, "cannot change the length of");
  file_->fileSize = length;
}

// ---- bytes ----

std::string BinaryStream::Read(int64_t count) {
  checkOpen();
  std::string out;
  if (count <= 0) return out;
  int64_t length = Length();
  if (position_ >= length) return out;
  // Subtracting keeps a huge count from overflowing, as position_ + count could. At position 7 of
  // 10, a count of 100 becomes 3.
  size_t n = static_cast<size_t>(std::min(count, length - position_));
  if (file_) {
    out.reserve(n);
    if (int err = file_->read(position_, n, out)) raise(err, "cannot read");
  } else {
    out.assign(reinterpret_cast<const char*>(block_.Data()) + position_, n);
  }
  // Advances by what arrived, which can be less than n if the file shrank.
  position_ += static_cast<int64_t>(out.size());
  lastError_ = 0;
  return out;
}

void BinaryStream::Write(std::string_view bytes) {
  checkOpen();
  // An empty write ends here, even on a read-only stream, and does not extend the data.
  if (bytes.empty()) return;
  if (file_) {
    if (!file_->writable) raise(EACCES, "opened read-only, cannot write");
    if (int err = file_->write(position_, bytes)) raise(err, "cannot write");
  } else {
    int64_t end = position_ + static_cast<int64_t>(bytes.size());
    if (end > block_.Size()) block_.SetSize(end);
    std::memcpy(block_.Data() + position_, bytes.data(), bytes.size());
  }
  position_ += static_cast<int64_t>(bytes.size());
  lastError_ = 0;
}

void BinaryStream::Write(const MemoryBlock& block) {
  if (block.IsNil()) throw NilObjectException("writing a nil MemoryBlock");
  Write(std::string_view(reinterpret_cast<const char*>(block.Data()), static_cast<size_t>(block.Size())));
}

// ---- typed values ----

uint64_t BinaryStream::readUnsigned(int width) {
  std::string bytes = Read(width);
  // The position has already moved past the leftover bytes, and a 0 given here looks like a stored
  // 0.
  if (static_cast<int>(bytes.size()) < width) return 0;
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) {
    // The most significant byte is taken first: bytes 01 02 give 258 in big-endian order and 513
    // in little-endian.
    auto b = static_cast<uint8_t>(bytes[static_cast<size_t>(littleEndian_ ? width - 1 - i : i)]);
    v = (v << 8) | b;
  }
  return v;
}

void BinaryStream::writeUnsigned(int width, uint64_t v) {
  // Eight bytes are room for the widest value; width must not exceed that.
  char bytes[8];
  for (int i = 0; i < width; ++i) {
    int shift = 8 * (littleEndian_ ? i : width - 1 - i);
    bytes[i] = static_cast<char>((v >> shift) & 0xFF);
  }
  Write(std::string_view(bytes, static_cast<size_t>(width)));
}

// Floating-point values travel as their bit patterns, so they follow the stream's byte order like
// integers.
float BinaryStream::ReadSingle() { return std::bit_cast<float>(ReadUInt32()); }
double BinaryStream::ReadDouble() { return std::bit_cast<double>(ReadUInt64()); }
void BinaryStream::WriteSingle(float v) { WriteUInt32(std::bit_cast<uint32_t>(v)); }
void BinaryStream::WriteDouble(double v) { WriteUInt64(std::bit_cast<uint64_t>(v)); }

std::string BinaryStream::ReadPString() {
  if (EndOfFile()) return {};
  return Read(ReadUInt8());
}

void BinaryStream::WritePString(std::string_view bytes) {
  // Cut before the length is stored: 300 would be kept in one byte as 44, and a reader would take
  // the remaining bytes for the next value.
  bytes = bytes.substr(0, 255);
  WriteUInt8(static_cast<uint8_t>(bytes.size()));
  Write(bytes);
}

}  // namespace fw
