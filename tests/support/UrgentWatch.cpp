/*
 * Runs a step from a high-priority GLib timeout until it returns true or the watch is destroyed.
 */
#include "tests/support/UrgentWatch.h"

#include <glib.h>

namespace kc_test {

UrgentWatch::UrgentWatch(std::function<bool()> step) : step_(std::move(step)) {
  source_ = g_timeout_add_full(G_PRIORITY_HIGH, 1, reinterpret_cast<GSourceFunc>(&UrgentWatch::Tick), this, nullptr);
}

UrgentWatch::~UrgentWatch() {
  if (source_) g_source_remove(source_);
}

int UrgentWatch::Tick(void* self) {
  auto& w = *static_cast<UrgentWatch*>(self);
  if (!w.step_()) return G_SOURCE_CONTINUE;
  w.done_ = true;
  // Returning G_SOURCE_REMOVE destroys the source, so the cleared id keeps the destructor from
  // removing it again.
  w.source_ = 0;
  return G_SOURCE_REMOVE;
}

}  // namespace kc_test
