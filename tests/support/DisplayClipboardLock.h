#pragma once
// Test programs run side by side on one display share its clipboard: a test that uses
// the clipboard holds this lock (a file lock per display) while it runs.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kc_test {

class DisplayClipboardLock {
public:
  DisplayClipboardLock() {
    const char* display = getenv("DISPLAY");
    std::string path = std::string("/tmp/kc-test-clipboard") + (display ? display : "") + ".lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DisplayClipboardLock() {
    if (fd_ >= 0) close(fd_);  // closing drops the lock
  }
  DisplayClipboardLock(const DisplayClipboardLock&) = delete;
  DisplayClipboardLock& operator=(const DisplayClipboardLock&) = delete;

private:
  int fd_ { -1 };
};

}  // namespace kc_test
