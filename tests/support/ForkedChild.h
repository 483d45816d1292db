#pragma once
// A forked copy of the test program that runs one piece of a test, for tests that kill a
// writer mid-way. The copy always ends with _exit, whatever happens in it: left to return,
// it would go on running the rest of the suite and its clean-up would delete the shared
// test folder under the parent. A failed check or an exception in the copy is sent back
// and fails the parent's running test; so does an end the copy did not mean.
//
// The copy leaves the display to the parent: it has no default display, and its copy of
// the display connection reads from a socket no one writes to, so that a loop turn or a
// key-state query in the copy never takes the parent's replies off the shared socket.
#include <sys/types.h>

#include <functional>
#include <string>

namespace kc_test {

class ForkedChild {
public:
  explicit ForkedChild(const std::function<void()>& body);
  ~ForkedChild();  // kills and waits for a copy not yet waited for
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  pid_t Pid() const { return pid_; }
  // Ends the copy at once, as a crash or a power cut would; the kill is not a failure.
  void Kill();
  // Waits for the copy's end and adds a failure to the running test for each failed check
  // or exception it reported, and for an exit status other than 0 or a signal other than
  // Kill's. True when none.
  bool Wait();

private:
  pid_t pid_ = -1;
  int failures_ = -1;  // read end of the copy's failure reports
  bool killed_ = false;
};

}  // namespace kc_test
