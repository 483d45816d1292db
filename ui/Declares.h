#pragma once
// Desktop helpers of the interface layer.
namespace Declares {
// A double click by time alone: one stamp for the whole program. True when fewer than 30
// ticks passed since the stamp (which then goes back to 0, so the next call starts a new
// pair); otherwise the stamp becomes the current tick count and the answer is false.
bool DoubleClicked();
void ResetDoubleClick();
}  // namespace Declares
