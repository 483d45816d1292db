#pragma once
// Internal: the standard edit items acting on the focused text control.
#include <string>

namespace fw::edit_glue {
bool IsEditItem(const std::string& name);
// With dryRun, only tells whether the focused control could do it.
bool Perform(const std::string& name, bool dryRun);
// Gives a one-line entry (a GtkEntry) the undo history the toolkit's entry lacks.
void TrackUndo(void* entry);
}  // namespace fw::edit_glue
