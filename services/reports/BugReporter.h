#pragma once
// Bug reports: one JSON document per report, written to "pending_reports" in the data
// folder before its upload starts and deleted only once the support service has accepted,
// refused or blocked it. What is left is posted again, silently, at every start until it
// is seven days old. Everything runs on the event loop; the uploads in flight live in
// mPendingSenders until their outcome has been handled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FolderItem.h"

namespace fw {
class TextEncoding;
}
class BugReporterSocket;

namespace BugReporter {

struct Report {
  std::string kind;  // "user", "crash-with-note" or "crash"
  std::string summary, repro, email;
  bool includeLog { false };  // attach the crash log when no log text is given
  std::string stack, exception;
  std::string log;  // attached as given (after redaction) when not empty
};

// The text as well-formed UTF-8: converted first when it is declared in another encoding,
// then each byte that starts no well-formed sequence becomes one U+FFFD.
std::string ValidUTF8(std::string_view text, const fw::TextEncoding* declared = nullptr);

// The twelve members in order, or "" when building failed.
std::string BuildPayloadJSON(const Report& report);
// Builds, stores and uploads one report; a report that cannot be stored is not sent.
void SendReport(const Report& report);
// The new pending file, or nil when it could not be stored.
fw::FolderItem PersistPending(const std::string& payload);
// Once per start: drops stale, empty and broken files and posts the others silently.
void FlushPendingOnStartup();
// Starts the upload of a payload whose pending file exists.
void DispatchPost(const std::string& payload, const fw::FolderItem& file, bool silent);
void ForgetSender(BugReporterSocket* socket);

// "https://support.../support/submitreport.php"; plain http is refused.
std::string ReportURL();
// Where a report's "Keldar-Address" comes from: the room shown in the main window as
// "keldar://host:port/room", or "" when none is shown.
extern std::function<std::string()> ShownAddress;
// The clock of "ts", the file names and the age test (seconds since 1970, UTC).
extern std::function<double()> NowSeconds;

extern std::vector<std::shared_ptr<BugReporterSocket>> mPendingSenders;

constexpr int64_t kMaxAgeDays = 7;

}  // namespace BugReporter
