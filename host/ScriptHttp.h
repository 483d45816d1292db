#pragma once
// Script web requests made for the user outside a script.
#include <string>

class TheRoom;

namespace ScriptHttp {
// Fetches the address as the user's own script would with HTTPGET (its answer goes to the
// user's script). The address is a value: nothing of it is read as script.
void GetAsUserScript(TheRoom& room, const std::string& address);
}  // namespace ScriptHttp
