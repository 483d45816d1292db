#pragma once
// A picture or buffer the memory could not hold: what the drawing layer raises when an
// allocation fails, so that a paint can tell it from its other failures.
#include <new>

#include "platform/base/Exceptions.h"

namespace fw {

class OutOfMemoryException : public RuntimeException {
public:
  using RuntimeException::RuntimeException;
  const char* TypeName() const override { return "OutOfMemoryException"; }
};

// Whether a failure caught is memory running out: this error of the framework's, or a failed
// allocation of the library's own (std::bad_alloc). Every branch kept for a lack of memory
// asks this, so that both kinds take it whatever catches stand before it.
inline bool IsOutOfMemory(const std::exception& e) {
  return dynamic_cast<const OutOfMemoryException*>(&e) != nullptr || dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
}

}  // namespace fw
