#pragma once
// The web addresses scripts give as spot pictures (ADDPIC, ADDPICNAME, INSERTPIC) reach no
// more than a script's own requests do: the host check first, then the address rule at
// every connection the picture's download makes to a host a script named.
#include <string>

class TheRoom;

namespace ScriptPictureAddresses {
// Whether the room's script may name the picture text. A name (no http or https address)
// always may. A refused address is recorded under "SEC" with the keyword.
bool Admit(TheRoom& room, const std::string& text, const char* keyword);
}  // namespace ScriptPictureAddresses
