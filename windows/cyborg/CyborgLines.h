#pragma once
// Line arithmetic of the script editor: the line count the gutter numbers, the gutter's
// text, and where a line starts. Positions count characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace CyborgLines {

// Lines of the text, every line ending (CR LF, CR, LF) counted once; a final line break
// ends in an empty last line, which counts. An empty text is one line.
int64_t TotalLines(std::string_view text);
// "1", "2", ... up to lines, joined by LF; empty below 1.
std::string GutterText(int64_t lines);
// The character position where the 1-based line starts; below 1 is line 1, past the last
// line the end of the text. A CR LF pair counts two positions.
int64_t LineStart(std::string_view text, int64_t line);

}  // namespace CyborgLines
