#pragma once
// The server name list in use: "host:port" -> "address:port". Absent until the preferences
// load it at start-up; the server-name-list fetch replaces it. Connections read it before
// they resolve their host.
#include <map>
#include <optional>
#include <string>

#include "net/HostLess.h"

namespace Kdns {

using Table = std::map<std::string, std::string, HostLess>;

extern std::optional<Table> entries;

}  // namespace Kdns
