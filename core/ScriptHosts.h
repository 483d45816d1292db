#pragma once
// Where a script may reach. Two checks, used together: the host check looks at the address
// as written (no look-up), the address policy at each resolved address a connection is
// about to use, so that a name, a redirect or an odd spelling of a number cannot lead a
// script onto this machine or the user's network.
#include <string>

namespace Globals {

// The host of "scheme://user@host:port/...": lower case, trimmed, without user name and
// port; an IPv6 literal keeps its brackets. The whole text is the host when it has no "://".
std::string ScriptHostOf(const std::string& address);

// Whether a script may fetch the address. The media host (the server's own web address)
// always may. Otherwise refused: no host, "localhost" and its subdomains, IPv6 literals,
// and IPv4 literals of this machine or a private, link-local, shared (100.64/10) or
// multicast network, in any spelling a resolver takes (127.1, 2130706433, 0x7f.1, a
// trailing dot). Every other name passes: its addresses are checked at connect.
bool IsAllowedScriptHost(const std::string& address, const std::string& mediaHost);

// The range a resolved address (IPv4 or IPv6 text) falls in: "" for an address out on the
// network; else a name of the restricted range ("loopback", "private-10", ...); "invalid"
// for text that is no address.
std::string AddressRange(const std::string& address);

// Whether a script's connection may go to the resolved address: addresses out on the
// network always; a restricted one only when the chat server's own address lies in the
// same range (a server on this machine or the user's network serves its media there).
bool ScriptAddressAllowed(const std::string& address, const std::string& chatServerAddress);

}  // namespace Globals
