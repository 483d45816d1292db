#pragma once
// The web addresses scripts give as spot pictures (ADDPIC, ADDPICNAME, INSERTPIC) reach no
// more than a script's own requests do: the host check first, then the address rule at
// every connection the picture's download makes to a host a script named.
#include <cstddef>
#include <string>

class HTTPFileManager;
class TheRoom;

namespace ScriptPictureAddresses {
// Whether the room's script may name the picture text, asked only for a picture the spot
// takes otherwise: an admitted address's host is checked at connect for as long as a
// download of the room's visit may start. A name (no http or https address) always may. A
// refused address is recorded under "SEC" with the keyword; a visit may name 256 hosts,
// past them its new ones are refused (said once in the debug log).
bool Admit(TheRoom& room, const std::string& text, const char* keyword);
// The hosts checked at connect now: those named by a room in the visit that named them,
// or by a visit whose pictures are still downloading.
size_t RememberedHosts();
}  // namespace ScriptPictureAddresses

namespace RoomMediaHosts {
// Every connection the media queue makes for a tab (its room's pictures, sounds, preloads
// and icon, whoever named their addresses) goes to this machine or a private network only
// where that tab's chat server is; a refusal is said once a visit. Set on the queue before
// its first download.
void Guard(HTTPFileManager& queue);
}  // namespace RoomMediaHosts
