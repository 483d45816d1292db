/*
 * Reads the first two counts of the kernel's statm, total and then resident pages, and scales them
 * by the page size; the outputs stay untouched unless both parse.
 */
#include "platform/base/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>

namespace fw {

bool ProcessMemoryBytes(size_t& residentBytes, size_t& virtualBytes) {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return false;
  unsigned long long sizePages = 0, residentPages = 0;
  const bool read = std::fscanf(statm, "%llu %llu", &sizePages, &residentPages) == 2;
  std::fclose(statm);
  if (!read) return false;
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  residentBytes = size_t(residentPages) * page;
  virtualBytes = size_t(sizePages) * page;
  return true;
}

}  // namespace fw
