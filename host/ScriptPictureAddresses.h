#pragma once
// The web addresses scripts give as spot pictures (ADDPIC, ADDPICNAME, INSERTPIC) reach no
// more than a script's own requests do: the host check first, then the address rule at
// every connection the picture's download makes to a host a script named.
#include <cstddef>
#include <string>

class TheRoom;

namespace ScriptPictureAddresses {
// Whether the room's script may name the picture text, asked only for a picture the spot
// takes otherwise: an admitted address's host is checked at connect for as long as the
// room's visit lasts. A name (no http or https address) always may. A refused address is
// recorded under "SEC" with the keyword.
bool Admit(TheRoom& room, const std::string& text, const char* keyword);
// The hosts checked at connect now: those named by a room in the visit that named them.
size_t RememberedHosts();
}  // namespace ScriptPictureAddresses
