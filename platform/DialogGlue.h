#pragma once
// Internal: runs a GTK dialog modally, asking a test hook every 10 ms instead of waiting
// for a person when one is set.
#include <gtk/gtk.h>

#include <functional>

namespace fw::dialog_glue {

constexpr int kAnsweredByTest = -1000;
// Shows the dialog above the front window and returns its response; answered(), when
// set, is polled and a true answer ends the wait with kAnsweredByTest.
int Run(GtkWidget* dialog, const std::function<bool()>& answered);

}  // namespace fw::dialog_glue
