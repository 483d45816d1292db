#pragma once
// What the two picture import dialogs share: the opening steps (OK and Cancel change
// places, the theme, the size label's colour, kept above the bag window) and the fitting
// of a picture's size into a square.
#include <cstdint>

namespace fw {
class Label;
class Window;
}  // namespace fw
class ThemedButton;

namespace ImportDialogs {
// OK stands left of Cancel afterwards, both 30 high; a theme that fails leaves the dialog
// unthemed.
void Opened(fw::Window& dialog, ThemedButton& ok, ThemedButton& cancel, fw::Label& sizeLabel);
// The size a w × h picture is shown and imported at for the size value (a bound of
// value + 44, at most `cap`): never enlarged, the aspect kept up to truncation.
void SizeFor(int64_t value, int64_t cap, int64_t& w, int64_t& h);
}  // namespace ImportDialogs
