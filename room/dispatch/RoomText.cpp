/*
 * Passes name comparison to the string library and decoding to Pref, while bytes declared UTF-8
 * skip the conversion and return as they came.
 */
#include "room/dispatch/RoomText.h"

#include "core/Pref.h"
#include "platform/base/String.h"
#include "room/chat/TheRoomChatText.h"
#include "wire/WireText.h"

namespace RoomText {

bool SameText(std::string_view a, std::string_view b) { return fw::String::Equals(a, b); }

std::string FromServer(const std::string& bytes, const std::string& encoding) {
  if (WireText::IsUTF8Name(encoding)) return bytes;
  return Pref::DefineUTF8(bytes, TheRoomChatText::Encoding(encoding));
}

}  // namespace RoomText
