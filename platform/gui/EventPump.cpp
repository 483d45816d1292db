/*
 * Runs the toolkit's waiting events without blocking; since a handler is not interrupted, a slow
 * one can overrun the time limit.
 */
#include "platform/gui/EventPump.h"

#include <gtk/gtk.h>

#include "platform/loop/Loop.h"

namespace fw {

PumpResult PumpEvents(int64_t maxEvents, double maxMicroseconds) {
  PumpResult r;
  const double start = Microseconds();
  while (gtk_events_pending() && r.events < maxEvents && Microseconds() - start < maxMicroseconds) {
    gtk_main_iteration_do(FALSE);
    ++r.events;
  }
  r.microseconds = Microseconds() - start;
  // Judged by time alone, so it can be true although the queue was emptied.
  r.cut = r.microseconds >= maxMicroseconds;
  return r;
}

}  // namespace fw
