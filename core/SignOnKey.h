#pragma once
// The key of a server in the sign-on sound list: what the preferences pane stores for a
// connection and what the connection looks itself up by, so the two always agree.
#include <cstdint>
#include <string>
#include <string_view>

namespace SignOnKey {
// The host as the connection was given it, ":", the port in decimal, lower-cased.
std::string Of(std::string_view host, int64_t port);
// A key text lower-cased as Of does it: every letter, accented capitals too.
std::string Lowered(std::string_view key);
}  // namespace SignOnKey
