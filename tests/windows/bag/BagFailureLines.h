#pragma once
// Reading the bag controls' failure lines in the crash log: the frames a failure noted, as
// a line writes them, and what the line about it says after its head.
#include <optional>
#include <string>

#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"

namespace kc_test {

// The failure's frames joined with " < ", the first 1500 characters.
inline std::string FramesAsLogged(const fw::RuntimeException& raised) {
  return fw::String::Left(fw::String::Join(fw::String::Split(raised.Stack(), "\n"), " < "), 1500);
}

// What the first line of the crash log holding head says after it; none when no line does.
inline std::optional<std::string> CrashLineAfter(const std::string& head) {
  const std::string dump = Globals::DumpCrashLog();
  const size_t at = dump.find(head);
  if (at == std::string::npos) return std::nullopt;
  const size_t from = at + head.size(), end = dump.find('\n', from);
  return dump.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace kc_test
