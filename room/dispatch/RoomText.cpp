#include "room/dispatch/RoomText.h"

#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "wire/WireText.h"

namespace RoomText {

bool SameText(std::string_view a, std::string_view b) { return fw::String::Equals(a, b); }

std::string FromServer(const std::string& bytes, const std::string& encoding) {
  if (WireText::IsUTF8Name(encoding)) return bytes;
  return fw::TextEncoding::WindowsLatin1().ToUTF8(bytes);
}

}  // namespace RoomText
