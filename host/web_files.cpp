// FILEEXISTS, FILEDATE and FILEDELETE: names in the user's media folder, looked for in the
// shared and the server's own pictures and sounds. A name that could reach outside the
// folder is refused and noted in the crash ring.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/ScriptFilename.h"
#include "host/HostCommandFrame.h"
#include "host/pen_commands.h"
#include "platform/base/String.h"

using namespace HostFrame;

namespace {

// The entry below the media folder that a path names, walked part by part; nil when it is
// missing. A "\" stays part of a file name.
fw::FolderItem Below(fw::FolderItem at, const std::string& path) {
  size_t start = 0;
  while (at && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) at = at.Child(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at && at.Exists() ? at : fw::FolderItem();
}

// The first of the four places that holds the name: shared pictures, shared sounds, then
// the server's own pictures and sounds.
fw::FolderItem Find(ZirnExecutionContext& c, const std::string& name) {
  if (!Globals::App.UserSupport) return {};
  const fw::FolderItem media = Globals::App.UserSupport.Child("Media");
  if (!media || !media.Exists()) return {};
  TheRoom* r = Room(c);
  const std::string server = r ? r->serverMedia : std::string();
  for (const std::string& place : {"Pictures/" + name, "Sounds/" + name, server + "/Pictures/" + name,
                                   server + "/Sounds/" + name})
    if (fw::FolderItem f = Below(media, place)) return f;
  return {};
}

// The name, or nothing after the crash-ring line of a refused one.
bool Checked(const char* word, const std::string& name) {
  if (Globals::ValidateScriptFilename(name)) return true;
  Globals::AppendCrashLog("SEC", std::string(word) + " rejected filename: " + fw::String::Left(name, 64));
  return false;
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

void FileExists(ZirnExecutionContext& c) {
  const std::string name = PopText(c);
  PushBool(c, Checked("FILEEXISTS", name) && Find(c, name));
}

void FileDate(ZirnExecutionContext& c) {
  const std::string name = PopText(c);
  fw::FolderItem f = Checked("FILEDATE", name) ? Find(c, name) : fw::FolderItem();
  if (!f) return PushInt(c, 0);
  PushText(c, KeldarPenCommands::FileDateText(f.ModificationTime()));
}

// name FILEDELETE -> 0 when deleted, the file system's code when not, -1 when not there
void FileDelete(ZirnExecutionContext& c) {
  const std::string name = PopText(c);
  if (!Checked("FILEDELETE", name)) throw ZirnError("Custom paths are not allowed.", -1);
  KeldarController* kc = Controller(c);
  if (!kc || !kc->isRoomScript()) throw ZirnError("", -1);
  fw::FolderItem f = Find(c, name);
  if (!f) return PushInt(c, -1);
  PushInt(c, f.Delete() ? 0 : f.LastErrorCode());
}

const HostCommandRow kRows[] = {
    {"FILEEXISTSCommand", FileExists},
    {"FILEDATECommand", FileDate},
    {"FILEDELETECommand", FileDelete},
};

}  // namespace

std::string KeldarPenCommands::FileDateText(int64_t secondsSince1970) {
  const std::time_t t = std::time_t(secondsSince1970);
  std::tm g {};
  if (!gmtime_r(&t, &g)) return {};
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", g.tm_hour, g.tm_min, g.tm_sec);
  return std::string(kDays[g.tm_wday]) + ", " + std::to_string(g.tm_mday) + " " + kMonths[g.tm_mon] + " " +
         std::to_string(g.tm_year + 1900) + " " + clock + " GMT";
}

void KeldarPenCommands::RegisterWebFiles() { Register(kRows); }
