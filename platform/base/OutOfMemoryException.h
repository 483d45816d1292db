#pragma once
// A picture or buffer the memory could not hold: what the drawing layer raises when an
// allocation fails, so that a paint can tell it from its other failures.
#include "platform/base/Exceptions.h"

namespace fw {

class OutOfMemoryException : public RuntimeException {
public:
  using RuntimeException::RuntimeException;
  const char* TypeName() const override { return "OutOfMemoryException"; }
};

}  // namespace fw
