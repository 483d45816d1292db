#pragma once
// WEBEMBED: a web page laid over a spot of the room, run in a view of the shared pool.
#include <cstdint>
#include <string>

class KeldarController;
class TheRoom;

namespace WEBEMBEDCommandOps {
// Opens, reloads, replaces or (empty address) closes the spot's page; a "javascript:"
// address runs in the live page, for room scripts only. Errors of the view layer are
// reported in the room's log; nothing leaves.
void Run(KeldarController& host, int64_t spotId, const std::string& address);
// Reopens the pages of a shown room that gave their view away (the pool reclaims none,
// so this finds nothing to do unless a spot kept an address).
void RebuildRecycled(TheRoom& room);
// The address with the low-quality parameters when the option asks for them.
std::string LowQuality(const std::string& address, int64_t spotId);
}  // namespace WEBEMBEDCommandOps

// WEBTRANSPARENT, SETEMBEDOPACITY, GETEMBEDOPACITY, WEBCLICKTHRU, WEBMUTE, WEBUNMUTE: the
// look and sound of a spot's page (web_commands_look.cpp).
namespace WebEmbedLook {
void Register();
}
