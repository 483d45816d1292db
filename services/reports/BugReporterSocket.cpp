/*
 * Carries a finished upload, whether it ended in a reply or a transport error, through to its log
 * line and notice. A reply is first classified, and the outcome picks the branch that deletes or
 * keeps the report's file; a transport error leaves the file alone. Both paths end by telling the
 * bug reporter to forget this socket.
 */
#include "services/reports/BugReporterSocket.h"

#include "core/Globals.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "platform/base/String.h"
#include "services/reports/BugReporter.h"

namespace {

const fw::Color kLogGreen = fw::Color::RGB(0, 255, 0);
const fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
const fw::Color kGreen = fw::Color::RGB(0, 0x88, 0);

void log(const std::string& text) { Globals::DebugLogCat(Globals::NET, text, kLogGreen); }
void notice(const std::string& text, fw::Color colour) { TransferHooks::RoomLogMsg(text, colour); }

bool contains(const std::string& body, const std::string& what) {
  return fw::String::InStr(body, what) > 0;  // letter case ignored
}

// Each step on its own: a failure in one leaves the others to run.
template <typename F>
void guarded(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

// Blocked is tested first, because a blocked reply without "ok":false would otherwise count as
// accepted. A 200 with "ok":false matches none of the three rules and ends as Failed, as do 302,
// 408, 429 and 500, so those reports are kept. A 404 is Refused.
BugReporterSocket::Outcome BugReporterSocket::Classify(int64_t status, const std::string& body) {
  if (status == 200 && contains(body, "\"blocked\":true")) return Outcome::Blocked;
  if (status == 200 && !contains(body, "\"ok\":false")) return Outcome::Accepted;
  if (status >= 400 && status <= 499 && status != 408 && status != 429) return Outcome::Refused;
  return Outcome::Failed;
}

void BugReporterSocket::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                           const std::string& body) {
  // ForgetSender may give up the last outside reference to this socket, so the local one keeps it
  // alive until the handler returns.
  auto keep = shared_from_this();
  // Set before any other work, so that an error event arriving after the reply returns at once and
  // shows no second notice.
  mAnswered = true;
  const auto dropFile = [this] {
    guarded([this] {
      if (mSourceFile && mSourceFile.Exists()) mSourceFile.Delete();
    });
  };
  const std::string code = std::to_string(status);
  const std::string excerpt = fw::String::Left(body, 200);
  switch (Classify(status, body)) {
    case Outcome::Blocked:
      dropFile();
      guarded([] {
        log("BugReporter: this installation's code is blocked from reports");
        notice(Strings::reportbug_blocked(), kRed);
      });
      break;
    case Outcome::Accepted:
      dropFile();
      guarded([&] { log("BugReporter POST ok (status=" + code + ")"); });
      if (!mSilent) guarded([] { notice(Strings::reportbug_success(), kGreen); });
      break;
    case Outcome::Refused:
      dropFile();
      guarded([&] { log("BugReporter POST refused status=" + code + " body=" + excerpt + " -- report dropped"); });
      if (!mSilent) guarded([&] { notice(Strings::reportbug_rejected() + " (HTTP " + code + ")", kRed); });
      break;
    case Outcome::Failed:
      guarded([&] { log("BugReporter POST failed status=" + code + " body=" + excerpt + " \u2014 report kept pending"); });
      if (!mSilent) guarded([&] { notice(Strings::reportbug_failure() + " (HTTP " + code + ")", kRed); });
      break;
  }
  BugReporter::ForgetSender(this);
}

void BugReporterSocket::Event_HTTPError(int64_t code) {
  if (mAnswered) return;
  auto keep = shared_from_this();
  guarded([&] { log("BugReporter transport error code=" + std::to_string(code) + " \u2014 report kept pending"); });
  if (!mSilent) guarded([] { notice(Strings::reportbug_failure(), kRed); });
  BugReporter::ForgetSender(this);
}
