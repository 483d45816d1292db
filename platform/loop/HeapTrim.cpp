#include "platform/loop/HeapTrim.h"

#include <glib.h>
#include <malloc.h>

#include <algorithm>

#include "platform/base/ProcessMemory.h"

namespace fw {

namespace {
// What the last trim left, each lowered to the least seen since: the free bytes, and the
// resident size. Memory freed since shows in the first; memory taken again and freed again
// between two checks leaves the free bytes as they were, but its pages are resident again,
// which the second shows.
size_t gFreeBaseline = 0, gResidentBaseline = 0;
guint gSource = 0;
size_t gMinimum = 0;

size_t residentBytes() {
  size_t resident = 0, size = 0;
  return ProcessMemoryBytes(resident, size) ? resident : 0;
}

gboolean onTick(gpointer) {
  TrimHeapIfFreed(gMinimum);
  return G_SOURCE_CONTINUE;
}
}  // namespace

size_t HeapFreeBytes() { return mallinfo2().fordblks; }

bool TrimHeapIfFreed(size_t minimumBytes) {
  const size_t free = HeapFreeBytes(), resident = residentBytes();
  gFreeBaseline = std::min(gFreeBaseline, free);
  gResidentBaseline = std::min(gResidentBaseline, resident);
  // Trimming walks every free block, so it waits until there is enough to give back and
  // as much has been freed, or faulted in again, since it last did.
  if (free < minimumBytes ||
      (free < gFreeBaseline + minimumBytes && resident < gResidentBaseline + minimumBytes))
    return false;
  malloc_trim(0);
  gFreeBaseline = HeapFreeBytes();  // the blocks stay free, only their pages go
  gResidentBaseline = residentBytes();
  return true;
}

void TrimHeapAtRest(int64_t periodMs, size_t minimumBytes) {
  // Threads allocate from the main heap too. A thread's own arena gives back only the top
  // of its heap, and only past the trim threshold, which the picture code raises to the
  // size of such a heap: what a decoding thread allocated would stay resident for good,
  // beyond the reach of the trimming below.
  mallopt(M_ARENA_MAX, 1);
  if (gSource) g_source_remove(gSource);
  gSource = 0;
  gMinimum = minimumBytes;
  // Low priority: a turn with events waiting runs them first, so the check comes at rest.
  if (periodMs > 0) gSource = g_timeout_add_full(G_PRIORITY_LOW, guint(periodMs), onTick, nullptr, nullptr);
}

}  // namespace fw
