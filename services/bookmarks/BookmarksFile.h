#pragma once
// The bookmarks file "Keldar Bookmarks": one entry per line, lines ended by LF, CR LF or a
// lone CR (Add to Bookmarks appends CR-ended lines, the editor writes LF). The one reader
// of its line kinds and the one writer of a line, shared by the menu, the editor and Add.
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FolderItem.h"

namespace BookmarksFile {

enum class Kind { Bookmark, Empty, Separator, Caption };

struct Line {
  Kind kind { Kind::Empty };
  std::string text;     // the whole line, without its line end
  std::string name;     // a bookmark's: the text before the first TAB
  std::string address;  // a bookmark's: all after the first "keldar://" (any letter case)
};

// Tested in this order: "keldar://" anywhere, in any letter case; no characters; a first
// "-"; anything else.
Line Classify(std::string_view line);
// The lines of a file's bytes; a last line without an end counts, an empty file is no line.
std::vector<std::string_view> SplitLines(std::string_view bytes);
std::vector<Line> Parse(std::string_view bytes);

// A bookmark line without its end: name, TAB, "keldar://", address. A line end in either
// part, or a TAB in the name, would split or shift the entry when it is read back: they are
// written as blanks; the scheme in a name would move the address, and is left out.
std::string BookmarkLine(std::string_view name, std::string_view address);
// A bookmark's name as the editor shows it: the text before the first TAB, but never past the
// scheme, so that whatever the user edits in the row is written back as a line that reads
// back the same (the menu still captions a line without a TAB by all of it).
std::string RowName(const Line& line);
// A line that holds no line end.
std::string LineSafe(std::string_view text);

// "Keldar Bookmarks" in the data folder; none without one.
fw::FolderItem File();

}  // namespace BookmarksFile
