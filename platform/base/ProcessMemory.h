#pragma once
// This process's size as the kernel counts it.
#include <cstddef>

namespace fw {

// Resident and virtual size in bytes from /proc/self/statm; false when it cannot be read.
bool ProcessMemoryBytes(size_t& residentBytes, size_t& virtualBytes);

}  // namespace fw
