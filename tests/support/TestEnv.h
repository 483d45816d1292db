#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/loop/Loop.h"

namespace kc_test {
// The temporary folder that HOME and the XDG folders point into for this run.
const std::filesystem::path& TestRoot();
// A new empty folder under the test root, unique for each call.
std::filesystem::path FreshFolder(const std::string& name);

// Runs the event loop until cond() holds or timeoutMs passes.
inline bool RunLoopUntil(const std::function<bool()>& cond, int64_t timeoutMs = 20000) {
  return fw::RunLoopUntil(cond, timeoutMs);
}
// Runs what earlier tests left queued for the loop's next turn (objects released a turn
// after their last event, say), so counts taken next start from a settled state.
inline void RunPendingCalls() {
  bool ran = false;
  fw::CallLater(0, [&ran] { ran = true; });
  fw::RunLoopUntil([&ran] { return ran; }, 20000);
}
// AddressSanitizer keeps freed memory in its quarantine, so the resident size says nothing
// about what the program still holds under it. kSanitized: this is the sanitized build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentSizeMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kResidentSizeMeaningful = false;
#else
inline constexpr bool kResidentSizeMeaningful = true;
#endif
#else
inline constexpr bool kResidentSizeMeaningful = true;
#endif
inline constexpr bool kSanitized = !kResidentSizeMeaningful;
// How many times a bound on processor time is widened in the sanitized build, whose
// checks on every memory access and arithmetic step make the same work several times
// slower.
inline constexpr double kProcessorTimeFactor = kSanitized ? 10.0 : 1.0;
// How many times slower than the machine the processor-time bounds were set on this one does
// the same fixed work now (never below 1): a twin timed beside the measured work, which a
// slower or loaded machine makes dearer as it does the work measured. Its sorting and
// searching of a few megabytes shares the cores and caches as the program's own work does.
double Slowdown();
// The same for the clock's time of that work, which a loaded machine lengthens further by
// the turns the work waits for a core.
double ElapsedSlowdown();
// A bound on processor time, given in seconds of the machine the bounds were set on: widened
// for the sanitized build and by the slowdown measured now.
inline double ProcessorSecondsBound(double seconds) { return seconds * kProcessorTimeFactor * Slowdown(); }

// The resident memory of this process in MiB, from the kernel's view; 0 when unreadable.
inline double ResidentMiB() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long long size = 0, resident = 0;
  const bool read = std::fscanf(statm, "%llu %llu", &size, &resident) == 2;
  std::fclose(statm);
  return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) / 1048576 : 0;
}
}  // namespace kc_test
