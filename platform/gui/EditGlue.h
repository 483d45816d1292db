#pragma once
// Internal: the standard edit items acting on the focused text control.
#include <string>

namespace fw::edit_glue {
bool IsEditItem(const std::string& name);
// With dryRun, only tells whether the focused control could do it.
bool Perform(const std::string& name, bool dryRun);
// Whether the front window's keyboard focus is in a text field or a text area: the edit
// items are then its own, before any menu handler of the window.
bool TextFocused();
// Gives a one-line entry (a GtkEntry) the undo history the toolkit's entry lacks.
void TrackUndo(void* entry);
// The same for a multi-line text view (a GtkTextView).
void TrackViewUndo(void* view);
// The program's own replacement of a view's whole text: a new start, nothing to take back.
void ReplaceViewText(void* view, const std::string& text);
}  // namespace fw::edit_glue
