#pragma once
// Test programs run side by side on one display share its clipboard and its pointer: a
// test that uses one of them holds its lock (a file lock per display) while it runs.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kc_test {

class DisplayLock {
public:
  explicit DisplayLock(const char* what) {
    const char* display = getenv("DISPLAY");
    std::string path = std::string("/tmp/kc-test-") + what + (display ? display : "") + ".lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DisplayLock() {
    if (fd_ >= 0) close(fd_);  // closing drops the lock
  }
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;

private:
  int fd_ { -1 };
};

// For a test that sets the clipboard and reads it back.
struct DisplayClipboardLock : DisplayLock {
  DisplayClipboardLock() : DisplayLock("clipboard") {}
};
// For a test that moves the pointer or clicks through the display, and reads where it went.
struct DisplayPointerLock : DisplayLock {
  DisplayPointerLock() : DisplayLock("pointer") {}
};

}  // namespace kc_test
