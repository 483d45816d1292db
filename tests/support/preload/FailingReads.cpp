// Preloaded into a program under test: a stretch of one file that cannot be read, as a
// worn disk's bad block. KC_FAILING_READS="<file>:<offset>:<switch file>" makes every pread
// of that file whose range covers the byte at offset fail with EIO while the switch file
// exists; everything else reads as it would. The calls go to the system directly, so the
// shim needs nothing of the C library's own pread and works under the sanitizers' too.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Rule {
  std::string file, switchFile;
  long long offset = -1;
};

const Rule& rule() {
  static const Rule r = [] {
    Rule out;
    const char* setting = std::getenv("KC_FAILING_READS");
    if (!setting) return out;
    const std::string s = setting;
    const size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
    if (b == std::string::npos) return out;
    out.file = s.substr(0, a);
    out.offset = std::atoll(s.substr(a + 1, b - a - 1).c_str());
    out.switchFile = s.substr(b + 1);
    return out;
  }();
  return r;
}

bool fails(int fd, size_t count, off_t at) {
  const Rule& r = rule();
  if (r.offset < 0 || count == 0 || at > r.offset || at + static_cast<off_t>(count) <= r.offset) return false;
  if (::access(r.switchFile.c_str(), F_OK) != 0) return false;
  char link[4096];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
  return n > 0 && r.file == std::string(link, static_cast<size_t>(n));
}

ssize_t readAt(int fd, void* buf, size_t count, off_t at) {
  if (fails(fd, count, at)) {
    errno = EIO;
    return -1;
  }
  return ::syscall(SYS_pread64, fd, buf, count, at);
}

}  // namespace

extern "C" {
ssize_t pread(int fd, void* buf, size_t count, off_t at) { return readAt(fd, buf, count, at); }
ssize_t pread64(int fd, void* buf, size_t count, off_t at) { return readAt(fd, buf, count, at); }
}
