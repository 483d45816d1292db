#pragma once
// Desktop tweaks: the timer that keeps child windows above the window, the one-shot
// re-snap, and the maximised state the quit found.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/loop/Loop.h"

struct MainStateDesktop {
  std::shared_ptr<fw::Timer> mLinuxZOrderTimer;
  std::shared_ptr<fw::Timer> mLinuxSplashResizeTimer;
  bool QuitMaximized { false };
  bool QuitMaximizedKnown { false };
  // Where each window the minimise hid stood (left, top), by its handle.
  std::map<int64_t, std::pair<int64_t, int64_t>> mMinimizePlaces;
};
