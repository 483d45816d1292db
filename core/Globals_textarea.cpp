#include "core/Globals.h"
#include "platform/gui/TextArea.h"

namespace Globals {

void RevealTextAreaSelection(fw::TextArea* area) {
  if (!area) return;
  const std::string text = area->Text();
  const int64_t start = area->SelectionStart();
  // The selection start counts characters; the line breaks before it decide the line.
  int64_t line = 0, chars = 0;
  for (size_t i = 0; i < text.size() && chars < start; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    ++chars;
    if (c == '\r') {
      ++line;
      if (i + 1 < text.size() && text[i + 1] == '\n' && chars < start) {
        ++i;
        ++chars;
      }
    } else if (c == '\n') {
      ++line;
    }
  }
  area->SetScrollPosition(std::max<int64_t>(0, line - 3));
}

}  // namespace Globals
