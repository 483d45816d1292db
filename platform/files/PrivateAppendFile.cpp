#include "platform/files/PrivateAppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/Exceptions.h"
#include "platform/files/FileError.h"
#include "platform/files/FolderItem.h"

namespace fw {

std::unique_ptr<PrivateAppendFile> PrivateAppendFile::Open(const FolderItem& file) {
  if (file.IsNil()) throw NilObjectException("cannot append to: the file is nil");
  const std::string path = file.NativePath();
  // O_NONBLOCK: a pipe put at the path must not hold the open; it is refused below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) FileError::Throw(errno, "cannot append to", path);
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EINVAL;
  else if ((st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) err = errno;
  else if (::fcntl(fd, F_SETFL, O_APPEND) != 0) err = errno;  // blocking writes from here on
  if (err) {
    ::close(fd);
    FileError::Throw(err, "cannot append to", path);
  }
  return std::make_unique<PrivateAppendFile>(Opened {}, fd, path);
}

PrivateAppendFile::~PrivateAppendFile() {
  try {
    Close();
  } catch (...) {
    // Nothing to tell from a destructor; writers that care close the file themselves.
  }
}

void PrivateAppendFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw IOException("the file \"" + path_ + "\" is closed", FileError::kOther);
  pending_.append(bytes);
  if (pending_.size() >= kPending) Flush();
}

void PrivateAppendFile::Flush() {
  if (fd_ < 0) return;
  size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // What could not be written is dropped: on a full disk it would otherwise pile up.
      const int err = errno;
      pending_.clear();
      FileError::Throw(err, "cannot write", path_);
    }
    done += size_t(n);
  }
  pending_.clear();
}

void PrivateAppendFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  try {
    Flush();
  } catch (const IOException&) {
    fd_ = -1;
    ::close(fd);
    throw;
  }
  fd_ = -1;
  if (::close(fd) != 0) FileError::Throw(errno, "cannot write", path_);
}

int64_t PrivateAppendFile::Length() const {
  struct stat st {};
  const int64_t onDisk = fd_ >= 0 && ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : 0;
  return onDisk + int64_t(pending_.size());
}

}  // namespace fw
