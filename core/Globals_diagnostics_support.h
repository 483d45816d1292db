#pragma once
// What the diagnostics files share among themselves and nobody else uses: clock texts,
// the few file operations (kept together so that they are easy to find and to change),
// masking of secrets, and the questions asked of the consoles.
#include <string>
#include <string_view>

#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"

namespace Globals::diagnostics {

// ---- clock texts, local time
void AppendTimeOfDayMs(std::string& out);  // "HH:mm:ss.fff"
std::string TimeOfDayMs();
std::string DateTimeNow();  // "yyyy-MM-dd HH:mm:ss"

// ---- files in the logs folder; none of these raises
// The named file in the logs folder, which is made when missing; nil while the data
// folder is unknown or the logs folder cannot be made.
fw::FolderItem LogFile(const std::string& name);
bool ReplaceFile(const fw::FolderItem& file, std::string_view text) noexcept;
// The same replacement written on a worker thread; a failure there is dropped.
void ReplaceFileInBackground(const fw::FolderItem& file, std::string text) noexcept;
bool AppendText(const fw::FolderItem& file, std::string_view text) noexcept;
std::string ReadFile(const fw::FolderItem& file) noexcept;  // "" when missing or unreadable
bool MoveOver(const fw::FolderItem& from, const fw::FolderItem& to) noexcept;

// ---- masking
// Password values ("password=x", "pwd: x", "\"pass\":\"x\"") become "***".
std::string MaskPasswords(const std::string& text);
bool MightHoldPassword(std::string_view text);  // a cheap first look
// The text after a chat marker ("chat:", "say:", "whisper:", "talk:", "xtlk:") becomes
// "<N characters hidden>".
std::string HideChat(const std::string& text);

// ---- one line each
// Appends text with line breaks, tabs and the other control bytes written as "\r", "\n",
// "\t" and "\xHH", and a backslash as "\\": what a server sends can never start a line
// of its own in a log.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);

// ---- lines cut where they are made (kLogLineBytes)
// The longest head of the text of at most that many bytes that ends on a character boundary.
std::string_view Utf8Head(std::string_view text, size_t maxBytes);
// The same for a text AppendEscaped wrote: no escape is cut either.
std::string_view EscapedHead(std::string_view escaped, size_t maxBytes);
// What follows a cut line: " [cut: N bytes in all]".
std::string CutMark(size_t wholeBytes);
// The text's head of kLogLineBytes and the mark; the text itself when it fits.
std::string CutLine(const std::string& text);

// ---- the process
// Resident and virtual size in MiB; false when the kernel's figures cannot be read.
bool ProcessMemoryMiB(double& rssMiB, double& vmMiB);

// ---- consoles
bool DebugConsoleOn();  // the main window is open and debugging is on
bool BetaConsoleOn();   // the main window is open and beta debugging is on
constexpr fw::Color kConsoleBlue = fw::Color::RGB(0x00, 0xAA, 0xFF);

// ---- what waits for the data folder
void SessionLogDataFolderKnown();
void CrashRingDataFolderKnown();

}  // namespace Globals::diagnostics

namespace PerfLog::detail {
void DataFolderKnown();  // writes the lines kept while the folder was unknown
}
