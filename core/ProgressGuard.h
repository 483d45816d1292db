#pragma once
// The one long operation that runs with the progress window (purging, backing up,
// importing or exporting props, cleaning the media folders). Such work runs on the loop
// and lets events in now and then through the progress window, so a menu command could
// start a second one inside the first; while one runs, others are refused. Code that must
// not run under such work (the main window's close) asks to run once it is over.
#include <functional>

namespace ProgressGuard {

bool Busy();

// Claims the guard for its life when it is free; granted tells whether it did.
class Run {
public:
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  bool granted { false };
};

// Runs fn now when nothing runs, else right after the running work has ended.
void WhenIdle(std::function<void()> fn);

}  // namespace ProgressGuard
