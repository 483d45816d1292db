// The session log tells the next start whether this run ended cleanly: every run writes a
// start line, and only a clean shutdown writes the line after it.
#include <exception>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"
#include "platform/files/TextOutputStream.h"

namespace Globals {

std::shared_ptr<fw::TextOutputStream> mSessionLog;

namespace {

constexpr int64_t kRotateBytes = 1048576;
const std::string kStartLine = "== session start ";
const std::string kCleanLine = "== clean shutdown ";

bool gOpenWanted = false;  // asked for before the data folder was known

void openNow() {
  fw::FolderItem file = diagnostics::LogFile("session.log");
  if (!file) return;
  try {
    if (file.Exists() && file.Length() > kRotateBytes)
      diagnostics::MoveOver(file, file.Parent().Child("session.log.old"));
    auto stream = fw::TextOutputStream::Append(file);
    stream->WriteLine(kStartLine + diagnostics::DateTimeNow() + " " + UserAgent());
    stream->Flush();  // a crash right after start must still find the line
    mSessionLog = std::move(stream);
  } catch (const std::exception&) {
    mSessionLog.reset();
  }
}

bool startsWith(const std::string& line, const std::string& prefix) { return line.compare(0, prefix.size(), prefix) == 0; }

std::string removeNulsAndTrim(std::string text) {
  std::erase(text, '\0');
  const char* blanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

void SessionLogOpen() {
  if (mSessionLog) return;
  if (!DataFolder()) {
    gOpenWanted = true;
    return;
  }
  openNow();
}

void SessionLogCloseClean() {
  gOpenWanted = false;
  if (!mSessionLog) return;
  auto stream = std::move(mSessionLog);
  try {
    stream->WriteLine(kCleanLine + diagnostics::DateTimeNow() + " ==");
    stream->Close();
  } catch (const std::exception&) {
    // Nothing to be done at shutdown; the next start will take this run for a crash.
  }
}

std::string DetectPriorCrash() {
  fw::FolderItem logs = LogsFolder();
  if (!logs) return {};
  const std::string log = diagnostics::ReadFile(logs.Child("session.log"));
  bool started = false;
  bool clean = false;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(at, end - at);
    if (startsWith(line, kStartLine)) {
      started = true;
      clean = false;
    } else if (startsWith(line, kCleanLine)) {
      clean = true;
    }
    at = end + 1;
  }
  if (!started || clean) return {};
  return removeNulsAndTrim(diagnostics::ReadFile(logs.Child("crashring.log")));
}

namespace diagnostics {
void SessionLogDataFolderKnown() {
  if (gOpenWanted && !mSessionLog) {
    gOpenWanted = false;
    openNow();
  }
}
}  // namespace diagnostics

}  // namespace Globals
