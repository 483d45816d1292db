#pragma once
// The desktop's secret store (the freedesktop Secret Service). A secret is found again by
// its schema name and attributes. Every call waits at most TimeoutMs for the service; with
// no service, or one that does not answer in time, it raises IOException instead of hanging
// (after at most as long again for the cancelled call, and no more than a second).
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace fw::SecretStore {

using Attributes = std::map<std::string, std::string>;

inline int64_t TimeoutMs = 5000;

// Keeps the secret under the attributes, replacing one stored under the same attributes.
void Store(const std::string& schema, const Attributes& attributes, const std::string& label, const std::string& secret);
// The stored secret, or none when nothing is stored under the attributes.
std::optional<std::string> Lookup(const std::string& schema, const Attributes& attributes);
// Removes what is stored under the attributes; true when something was removed.
bool Clear(const std::string& schema, const Attributes& attributes);

}  // namespace fw::SecretStore
