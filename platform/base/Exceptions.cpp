/*
 * Raw return addresses are captured when an exception is constructed; they are turned into text
 * only when Stack or StackText asks for it, so raising skips the cost of naming frames.
 */
#include "platform/base/Exceptions.h"

#include <execinfo.h>

#include <cstdlib>

#include "platform/base/String.h"

namespace fw {

void RuntimeException::captureStack() {
  frameCount_ = backtrace(frames_.data(), int(frames_.size()));
  if (frameCount_ < 0) frameCount_ = 0;
}

std::string RuntimeException::Stack() const {
  // The first frame is the capture itself.
  if (frameCount_ <= 1) return {};
  char** names = backtrace_symbols(frames_.data() + 1, frameCount_ - 1);
  if (!names) return {};
  std::string out;
  for (int i = 0; i < frameCount_ - 1; ++i) {
    if (!out.empty()) out += "\n";
    out += names[i];
  }
  // backtrace_symbols returns one malloc'd block holding both the pointers and their strings, so
  // this single free releases everything.
  std::free(names);
  return out;
}

std::string StackText(const std::exception& error, int64_t maxChars) {
  const auto* raised = dynamic_cast<const RuntimeException*>(&error);
  if (!raised) return {};
  return String::Left(String::ReplaceAllB(raised->Stack(), "\n", " < "), maxChars);
}

}  // namespace fw
