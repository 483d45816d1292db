/*
 * Starts the line horizontal and sets its direction from the control's size in Attached; equal
 * sides stay horizontal.
 */
#include "platform/gui/Separator.h"

#include <gtk/gtk.h>

namespace fw {

Separator::Separator() : Control(gtk_separator_new(GTK_ORIENTATION_HORIZONTAL)) {}

void Separator::Attached() {
  gtk_orientable_set_orientation(GTK_ORIENTABLE(widget()),
                                 Height() > Width() ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
}

}  // namespace fw
