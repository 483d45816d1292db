#pragma once
// What both debug consoles do with their text area: a time-stamped line appended in its
// own colour, and the shown text saved to a file the user picks.
#include <string>

#include "platform/base/Color.h"

namespace fw {
class TextArea;
}

namespace ConsoleText {

// The log area of a console: read-only, wrapping, "Consolas" 11 in the given colour on the
// consoles' dark back, out of the Tab order.
void SetUpLogArea(fw::TextArea& area, fw::Color text);
// "[HH:mm:ss] " + text, on the local clock.
std::string Stamped(const std::string& text);
// Appends the line at the end (after a line feed unless the area is empty) and colours the
// line, not the line feed before it; the caret goes to the end.
void AppendLine(fw::TextArea& area, const std::string& line, fw::Color colour);
// Asks for a file on the desktop named prefix + "yyyy-MM-dd_HHmmss.txt" and writes the
// area's text into it, replacing it in one rename, so that a failed write keeps the old
// file whole. "" when saved or cancelled, else the line that tells the user it failed.
std::string SaveShownText(const fw::TextArea& area, const std::string& prefix);
// The local date and time of the log file's banners.
std::string BannerTime();
// Lines while paused are dropped; the button's caption says what a press does next.
std::string PauseCaption(bool paused);

}  // namespace ConsoleText
