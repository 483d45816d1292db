/*
 * Builds the text logged for a caught exception, asking the framework's own exceptions for their
 * type name by dynamic cast.
 */
#include "windows/bag/BagFailure.h"

#include "platform/base/Exceptions.h"

namespace BagFailure {

std::string TypeName(const std::exception& error) {
  if (const auto* r = dynamic_cast<const fw::RuntimeException*>(&error)) return r->TypeName();
  return "std::exception";
}

std::string Described(const std::exception& error) {
  std::string stack;
  try {
    stack = fw::StackText(error, 1500);
  } catch (const std::exception&) {
    // A failure while reading the frames leaves them empty, so the original error is still
    // described.
    stack.clear();
  }
  return TypeName(error) + " " + error.what() + " | " + stack;
}

}  // namespace BagFailure
