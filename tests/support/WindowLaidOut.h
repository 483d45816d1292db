#pragma once
// Whether the toolkit has laid a window's content out at the size the window reads. A size
// asked of a shown window is read back at once; its controls are drawn, and take clicks,
// where it puts them once the display has answered and the toolkit has laid them out.
#include "platform/gui/Window.h"

namespace kc_test {

bool LaidOutAtItsSize(const fw::Window& w);
// The window's content laid out at a size of the toolkit's own, as a layout made before
// the display answered a size asked of the window reports it (the answer to an earlier
// ask, or a control that changed its height meanwhile).
void LayOutContentAt(const fw::Window& w, int width, int height);

}  // namespace kc_test
