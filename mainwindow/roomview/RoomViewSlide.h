#pragma once
// The arrow-key slide step as a pure function: from the key that came, the modifiers,
// whether a spot is being edited and which keys are held, to the step in room pixels.
// Held arrow keys combine into diagonals; the Home, Page Up, End and Page Down keys step
// diagonally when no arrow gives a step.
#include <cstdint>
#include <functional>

namespace RoomViewSlide {

struct Keys {
  int64_t code { 0 };  // the key's character code; 28 to 31 are the arrows
  bool alt { false }, shift { false }, editing { false };
  std::function<bool(int64_t rawCode)> held;  // empty: nothing held
  int64_t rawLeft { 0 }, rawRight { 0 }, rawUp { 0 }, rawDown { 0 };  // from the key map
};

struct Step {
  int64_t dx { 0 }, dy { 0 };
  bool diagonalKey { false };  // the step came from Home, Page Up, End or Page Down
};

constexpr int64_t kHome = 115, kPageUp = 116, kEnd = 119, kPageDown = 121;

Step Compute(const Keys& k);

}  // namespace RoomViewSlide
