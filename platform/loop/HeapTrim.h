#pragma once
// Gives the allocator's free pages back to the system while the program rests. The
// allocator returns freed memory by itself only from the top of its main heap, and the
// program raises that threshold so that picture buffers are reused between draws; a room's
// pictures freed on leaving it, or the garbage of start-up, would otherwise stay resident
// for as long as the program runs.
#include <cstddef>
#include <cstdint>

namespace fw {

// Checks every periodMs, at low priority on the loop, and trims when at least minimumBytes
// are free and as much has been freed, or the program has grown by as much, since the last
// trim. Calling it again
// changes the period and amount; periodMs 0 stops it.
void TrimHeapAtRest(int64_t periodMs = 5000, size_t minimumBytes = size_t(4) << 20);

// One check now, as the timer makes it; true when it trimmed.
bool TrimHeapIfFreed(size_t minimumBytes);

// The bytes the allocator holds free in all its arenas.
size_t HeapFreeBytes();

}  // namespace fw
