#pragma once
// Labels and check-box captions of a window's control tables get the room their text needs
// in the font in use, which a table's fixed widths cannot know.
#include <cstdint>

namespace fw {

class Window;

// Widens each single-line label that cannot hold its text, into the free room beside it;
// where that is short, the controls to its right move over and the window grows. A
// wrapping label that cannot hold its lines grows downwards: the controls below it move
// down, within a container as far as it holds them (a page laid out taller than its panel,
// which its window is sized to later, is not held by the panel), and the window grows for
// them. A control that draws a caption (CaptionNeededWidth) is fitted as a single-line label.
// The gap the table left between a label and the window's bottom edge is measured at
// designHeight, the content height the table was laid out for (0: the window's height now):
// a window that opened at a larger stored size keeps the same gap, and does not grow again.
void FitLabelsToText(Window& w, int64_t designHeight = 0);

}  // namespace fw
