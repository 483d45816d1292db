/*
 * Holds one process-wide busy flag for the life of the Run object that claimed it, and keeps
 * callbacks given to WhenIdle queued until that object is destroyed.
 */
#include "core/ProgressGuard.h"

#include <utility>
#include <vector>

#include "platform/loop/Loop.h"

namespace ProgressGuard {

namespace {
bool busy = false;
std::vector<std::function<void()>>& waiting() {
  static std::vector<std::function<void()>> w;
  return w;
}
}  // namespace

bool Busy() { return busy; }

Run::Run() {
  if (busy) return;
  busy = granted = true;
}

Run::~Run() {
  // A refused Run must leave the flag to its holder.
  if (!granted) return;
  busy = false;
  // From the loop, after the work's own caller has unwound.
  auto pending = std::move(waiting());
  waiting().clear();
  for (auto& fn : pending) fw::CallLater(0, fn);
}

void WhenIdle(std::function<void()> fn) {
  if (!fn) return;
  if (!busy) fn();
  else waiting().push_back(std::move(fn));
}

}  // namespace ProgressGuard
