#pragma once
// What the spell checker has marked in a one-line field, and where the field draws its
// text, for tests that cannot see the toolkit's headers.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gui/TextField.h"
#include "platform/gui/Window.h"

namespace kc_test {

// The words the checker has given its coloured underline (a red line), in the attributes
// the entry draws its text with. No other code of the program underlines an entry's text.
std::vector<std::string> MarkedWords(const fw::TextField& field);

struct Span {
  int left { 0 }, right { 0 };
};
struct Box {
  int x { 0 }, y { 0 }, width { 0 }, height { 0 };
};
// The field's rectangle, and where the bytes [from, to) of its text are drawn, left to right,
// in the pixels of its top-level window.
Box FieldInWindow(const fw::TextField& field);
Span DrawnSpan(const fw::TextField& field, size_t from, size_t to);

// Types the letters and spaces into the window's focused control at once, as the toolkit
// hands key presses over, without letting the loop run in between.
void TypeNow(fw::Window& window, const std::string& text);

}  // namespace kc_test
