#pragma once
// Internal: how the program takes the display's failures that name windows of its own.

namespace fw::xerror_glue {

// From now on a failure of the display that names a window of ours (one another client
// destroyed while the program still used it) ends nothing: it is dropped before the
// toolkit's handler, which would end the program, sees it. Once for the default display.
void TolerateDestroyedWindows();

// A window of ours destroyed by another client has been closed and forgotten: what the
// program asked of it (and of what it was making for it) before now may still fail.
void DestroyedWindowForgotten();

}  // namespace fw::xerror_glue
