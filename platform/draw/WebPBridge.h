#pragma once
// Inside the WebP code only: the bridge's functions by name.
#include <memory>

#include "platform/base/SharedLibrary.h"

namespace fw::WebP::bridge {
// Nil without the bridge.
std::shared_ptr<SharedLibrary> Library();
void NoteFallback();
// The function named, typed as F; nil without the bridge; FunctionNotFoundException when
// the bridge lacks it.
template <typename F>
F* Fn(const char* name) {
  auto lib = Library();
  return lib ? reinterpret_cast<F*>(lib->Symbol(name)) : nullptr;
}
}  // namespace fw::WebP::bridge
