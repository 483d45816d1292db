// The user's texts for socket and folder errors.
#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/gui/MessageDialog.h"

namespace Globals {

namespace {
// Appending in place: GCC 12 warns falsely about overlap for a temporary plus a literal.
std::string withCode(std::string text, const char* code) {
  // The text was passed by value, so the append changes only this function's own copy.
  text.append(code);
  return text;
}
}  // namespace

// Looks in three steps: the program's own texts, then the system's error names, then the bare
// number. So 102 gives the closed-connection text, 104 gives "Connection reset by peer (104)" and
// 500 gives "Socket error: 500".
std::string errormsg(int64_t code) {
  switch (code) {
    case 0: return "Unknown connection error";
    case 22: return withCode(Strings::servernoresponse(), " (22)");
    case 100: return "Error Open Transport is not installed?!";
    case 102: return Strings::connectionwasclosed();
    case 103: return Strings::servernotfound();
    case 105: return "Error address is already in use.";
    case 106: return "Error socket is in an invalid state!";
    case 107: return "Error invalid port.";
    // Shares its text with 102, and only the number tells the two apart in a user's report. The
    // same holds for 1011 and -1.
    case 108: return withCode(Strings::connectionwasclosed(), " (108)");
    case -1: return "Connection has timed out!";
    case 1011: return withCode("Connection has timed out!", " (1011)");  // no connection within the connect limit
    case 1010: return "Address refused: it lies on this machine or a private network";
    default: break;
  }
  // No number stands in both tables now. One added to both would show the text of the switch
  // above.
  std::string name = PosixSocketErrorName(code);
  if (!name.empty()) return name + " (" + std::to_string(code) + ")";
  return "Socket error: " + std::to_string(code);
}

// The numbers are Linux errno values, which other systems number differently. An empty result
// means the number is not listed, and errormsg relies on that to fall back to the bare number.
std::string PosixSocketErrorName(int64_t code) {
  switch (code) {
    case 4: return "Interrupted by a signal";
    case 5: return "I/O error";
    case 9: return "Bad socket handle";
    case 11: return "Temporarily unavailable (would block)";
    case 12: return "Out of memory";
    case 13: return "Permission denied";
    case 24: return "Too many open files";
    case 32: return "Broken pipe, the other end closed";
    case 88: return "Not a socket";
    case 98: return "Address already in use";
    case 99: return "Address not available";
    case 101: return "Network is unreachable";
    case 104: return "Connection reset by peer";
    case 110: return "Connection timed out";
    case 111: return "Connection refused";
    case 112: return "Host is down";
    case 113: return "No route to host";
    case 114: return "Connection already in progress";
    case 115: return "Connection in progress";
    default: return {};
  }
}

namespace {
// These codes are a separate set from those of errormsg, though the numbers overlap: 102 is denied
// access here and a closed connection there.
std::string FolderErrorText(int64_t code) {
  switch (code) {
    case 100: return "Destination does not exist.";
    case 101: return "File not found.";
    case 102: return "Access was denied.";
    case 103: return "You ran out of memory.";
    case 104: return "The file is in use.";
    case 105: return "Invalid file name.";
    default: return {};
  }
}
}  // namespace

// An empty result means that the item's last code is not in the table, which is also the case for
// 0.
std::string FolderItemError(const fw::FolderItem& item) {
  if (!item) return "File is nil.";
  return FolderErrorText(item.LastErrorCode());
}

bool FolderItemCreateError(const fw::FolderItem& item, int64_t code) {
  // Codes below 100 do not count as folder errors. A caller that passes 0 therefore gets the
  // item's own last code looked up, and if that is below 100 too, no dialog appears and the result
  // is false.
  if (code < 100) code = item.LastErrorCode();
  if (code < 100) return false;
  // A right that is present leaves its line in the dialog empty.
  std::string read = item.IsReadable() ? "" : "You do not have read access.";
  std::string write = item.IsWriteable() ? "" : "You do not have write access.";
  fw::MessageBox("Error creating directory " + item.NativePath() + "\n\n" + FolderErrorText(code) + "\n" + read +
                 "\n" + write);
  return true;
}

}  // namespace Globals
