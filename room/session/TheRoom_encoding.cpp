// Re-encoding the room's texts for a server that stores UTF-8: names written by an older
// client arrive as Windows Latin-1 bytes, which are not valid UTF-8.
#include "platform/base/TextEncoding.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"

namespace {

// Text that is valid UTF-8 already stays as it is, so a second run changes nothing.
bool FromLatin1(std::string& text) {
  if (fw::IsValidUTF8(text)) return false;
  text = fw::TextEncoding::WindowsLatin1().ToUTF8(text);
  return true;
}

}  // namespace

int64_t TheRoom::aRoomConvertEncoding() {
  int64_t converted = 0;
  for (const auto& d : door)
    if (d) converted += FromLatin1(d->name);
  converted += FromLatin1(ROOMINFOname);
  converted += FromLatin1(ROOMINFOartist);
  converted += FromLatin1(ROOMINFObgfullname);
  Write(roomdataSEND(false, true));
  return converted;
}
