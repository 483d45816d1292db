#pragma once
// Desktop tweaks: the timer that keeps child windows above the window, the one-shot
// re-snap, and the maximised state the quit found.
#include <memory>

#include "platform/loop/Loop.h"

struct MainStateDesktop {
  std::shared_ptr<fw::Timer> mLinuxZOrderTimer;
  std::shared_ptr<fw::Timer> mLinuxSplashResizeTimer;
  bool QuitMaximized { false };
  bool QuitMaximizedKnown { false };
};
