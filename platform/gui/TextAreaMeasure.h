#pragma once
// The size a line of text takes in a text area's own font (the one it draws in: the size
// set on it, or the desktop's), so that a window can be sized to what the area will show.
#include <cstdint>
#include <string_view>

namespace fw {

class TextArea;

// The width of one line, unwrapped.
double TextAreaLineWidth(const TextArea& area, std::string_view line);
// The height of one line of the area's font.
double TextAreaLineHeight(const TextArea& area);
// The least height that shows that many whole lines inside the area's frame and margins,
// and that its scroll bar can be laid out in.
int64_t TextAreaLinesHeight(const TextArea& area, int lines);
// The height the area gives its text as it is laid out now: its box less its border, its
// scroll bar across and the text's margins above and below.
double TextAreaShownHeight(const TextArea& area);

}  // namespace fw
