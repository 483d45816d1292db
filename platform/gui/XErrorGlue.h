#pragma once
// Internal: how the program takes the display's failures that name windows of its own.

namespace fw::xerror_glue {

// From now on a failure of the display that names a window of ours (one another client
// destroyed while the program still used it) ends nothing: it is dropped before the
// toolkit's handler, which would end the program, sees it. Once for the default display.
void TolerateDestroyedWindows();

}  // namespace fw::xerror_glue
