#pragma once
// A step the loop runs every millisecond ahead of its ordinary sources, at the priority of
// the program's own short waits (a nested turn of the loop for a few milliseconds): a test
// acts inside such a wait, however loaded the machine, the turn that ends the wait running
// the step too. The step returns true once it has done its part; the watch then stops.
#include <functional>

namespace kc_test {

class UrgentWatch {
public:
  explicit UrgentWatch(std::function<bool()> step);
  ~UrgentWatch();
  UrgentWatch(const UrgentWatch&) = delete;
  UrgentWatch& operator=(const UrgentWatch&) = delete;
  bool Done() const { return done_; }

private:
  static int Tick(void* self);
  std::function<bool()> step_;
  unsigned source_ { 0 };
  bool done_ { false };
};

}  // namespace kc_test
