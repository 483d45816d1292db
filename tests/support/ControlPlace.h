#pragma once
// Where a control stands in its window: its own place, within each container it sits in.
#include <cstdint>
#include <utility>

#include "platform/gui/Control.h"

namespace kc_test {

inline std::pair<int64_t, int64_t> PlaceInWindow(const fw::Control& control) {
  int64_t left = 0, top = 0;
  for (const fw::Control* c = &control; c; c = c->Parent()) {
    left += c->Left();
    top += c->Top();
  }
  return {left, top};
}

}  // namespace kc_test
