#pragma once
// Internal: runs a GTK dialog modally, asking a test hook every 10 ms instead of waiting
// for a person when one is set.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace fw::dialog_glue {

constexpr int kAnsweredByTest = -1000;
// Shows the dialog above the owner, or above the front window when there is no owner,
// centred on it, and returns its response; answered(), when set, is polled and a true
// answer ends the wait with kAnsweredByTest.
int Run(GtkWidget* dialog, const std::function<bool()>& answered, GtkWidget* owner = nullptr);
// The dialog's title, or the program's name where it has none: a dialog without one would
// map as a bare window that names neither the program nor what it asks about.
void SetCaption(GtkWidget* dialog, const std::string& title);
// From now on every window tells the window manager in its frame the boxes it states, and
// every other window typed as a dialog a title bar with a close box and no minimise or
// maximise box; a close box only while it is deletable, a resize frame only while it is
// resizable. Kept as a window is realized again and as those change.
void FrameDialogs();
// The minimise and maximise boxes the window states, beside its close box.
void SetFrameBoxes(GtkWidget* window, bool minimise, bool maximise);
bool HasMinimiseBox(GtkWidget* window);
bool HasMaximiseBox(GtkWidget* window);
// A message box's text with room above and below it: the toolkit's own layout puts it
// against the title bar when the desktop draws the frame.
void SpaceMessage(GtkWidget* messageDialog);

}  // namespace fw::dialog_glue
