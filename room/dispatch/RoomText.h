#pragma once
// Text helpers of the room model: names compare with letter case ignored, and server bytes
// become UTF-8 text, read in the server's encoding (bytes declared UTF-8 are taken as they
// are; no encoding, or one the program does not know, is read as Windows Latin-1).
#include <string>
#include <string_view>

namespace RoomText {

bool SameText(std::string_view a, std::string_view b);
std::string FromServer(const std::string& bytes, const std::string& encoding);

}  // namespace RoomText
