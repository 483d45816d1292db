#include "core/SignOnKey.h"

#include "platform/base/String.h"

namespace SignOnKey {

std::string Of(std::string_view host, int64_t port) {
  return Lowered(std::string(host) + ":" + std::to_string(port));
}

// Character by character, as the pane has always stored its keys: settings saved before
// keep matching.
std::string Lowered(std::string_view key) { return fw::String::Lowercase(key); }

}  // namespace SignOnKey
