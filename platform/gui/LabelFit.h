#pragma once
// Labels and check-box captions of a window's control tables get the room their text needs
// in the font in use, which a table's fixed widths cannot know.
namespace fw {

class Window;

// Widens each single-line label that cannot hold its text, into the free room beside it;
// where that is short, the controls to its right move over and the window grows. A
// wrapping label that cannot hold its lines grows downwards: the controls below it move
// down, within a container as far as it holds them (a page laid out taller than its panel,
// which its window is sized to later, is not held by the panel), and the window grows for
// them. A control that draws a caption (CaptionNeededWidth) is fitted as a single-line label.
void FitLabelsToText(Window& w);

}  // namespace fw
