/*
 * Makes a folder closed to other users, replaces files by writing a sibling and renaming it, and
 * clears out files whose process has ended. Both file writers go through writeThenRename and
 * differ only in the fill callback that puts bytes into the open descriptor. The functions that
 * can fail return false and leave a sentence in error, mostly built from errno straight after the
 * failing call.
 */
#include "platform/files/PrivateFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"

namespace fw {

namespace {
// Reads errno at the moment of the call, so it has to run before a close or unlink can overwrite
// the code.
std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }
}  // namespace

bool MakePrivateFolder(const std::string& path, std::string& error) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) {
    error = reason("cannot create " + path);
    return false;
  }
  struct stat st {};
  // lstat looks at the link itself, so a link to a folder fails the S_ISDIR test below instead of
  // passing as its target.
  if (::lstat(path.c_str(), &st) != 0) {
    error = reason("cannot inspect " + path);
    return false;
  }
  // The mask 077 covers the group and other bits: mode 0750 leaves 050 and is refused, 0700 leaves
  // 0 and passes.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
    error = path + ": not a private folder of this user";
    return false;
  }
  return true;
}

namespace {

bool writeAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    // write may take fewer bytes than asked, so each round goes on from done; an interrupted call
    // is simply repeated.
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// Creates path + ".tmp" afresh (never through a link), lets fill write it, and renames it
// over the path; the temporary file is gone again on any failure.
template <typename Fill>
bool writeThenRename(const std::string& path, std::string& error, Fill fill) {
  const std::string temp = path + ".tmp";
  // Held until the function returns, so it spans the unlink, the writing and the rename.
  const ReplaceLock replacing(FolderItem(std::filesystem::path(path).parent_path().string()));
  ::unlink(temp.c_str());
  // O_EXCL makes the open fail when something has appeared at the name since the unlink.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = reason("cannot create " + temp);
    return false;
  }
  if (!fill(fd)) {
    // A text set by fill, as the copy does for a failed read, is kept; otherwise errno still tells
    // of the failed write.
    if (error.empty()) error = reason("cannot write " + temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // The close comes first because it can report a late write error; the rename is then skipped and
  // the old file stays.
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = reason("cannot write " + path);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WritePrivateFile(const std::string& path, const std::string& bytes, std::string& error) {
  return writeThenRename(path, error, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
}

bool CopyPrivateFile(const std::string& source, const std::string& path, std::string& error) {
  // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the S_ISREG test
  // can refuse it.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) {
    error = reason("cannot open " + source);
    return false;
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = source + ": not a plain file";
    ::close(in);
    return false;
  }
  const bool ok = writeThenRename(path, error, [&](int fd) {
    char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(in, buf, sizeof buf);
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR) continue;
        error = reason("cannot read " + source);
        return false;
      }
      if (!writeAll(fd, buf, size_t(n))) return false;
    }
  });
  ::close(in);
  return ok;
}

std::string RunFileName(const std::string& prefix, const std::string& suffix) {
  return prefix + std::to_string(::getpid()) + suffix;
}

void RemoveFilesOfEndedRuns(const std::string& folder, const std::string& prefix, const std::string& suffix) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The name must be longer than both ends together, which leaves room for a digit and keeps the
    // subtraction from wrapping. "chatlog-123.html" has 16 characters against 8 + 5, leaving
    // "123".
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most keep the number within a 32-bit pid_t, and stol cannot throw on it.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 delivers nothing and only asks whether the process exists. EPERM means it runs
    // under another user, so only ESRCH lets the file go.
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace fw
