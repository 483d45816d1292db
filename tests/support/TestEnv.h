#pragma once
#include <filesystem>
#include <string>

#include "platform/loop/Loop.h"

namespace kc_test {
// The temporary folder that HOME and the XDG folders point into for this run.
const std::filesystem::path& TestRoot();
// A new empty folder under the test root, unique for each call.
std::filesystem::path FreshFolder(const std::string& name);

// Runs the event loop until cond() holds or timeoutMs passes.
inline bool RunLoopUntil(const std::function<bool()>& cond, int64_t timeoutMs = 5000) {
  return fw::RunLoopUntil(cond, timeoutMs);
}
}  // namespace kc_test
