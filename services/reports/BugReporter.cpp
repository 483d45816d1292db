/*
 * Builds bug reports as JSON, stores them on disk and posts them to the support service.
 * SendReport runs the chain for a new report: BuildPayloadJSON, then PersistPending, then
 * DispatchPost. FlushPendingOnStartup feeds files left by earlier runs into the same DispatchPost.
 * An upload that cannot be started leaves its file in place, so the next start can try again.
 * Failures on the way are caught here and end the step with an empty result or a log line instead
 * of reaching the caller.
 */
#include "services/reports/BugReporter.h"

#include <ctime>
#include <fstream>
#include <iterator>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Globals_diagnostics_support.h"
#include "core/InFlight.h"
#include "core/Pref.h"
#include "net/TransferHooks.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "platform/data/DateTime.h"
#include "platform/data/JSONItem.h"
#include "platform/files/PrivateFiles.h"
#include "services/reports/BugReporterSocket.h"

namespace BugReporter {

std::vector<std::shared_ptr<BugReporterSocket>> mPendingSenders;
std::function<std::string()> ShownAddress = [] { return std::string(); };
std::function<double()> NowSeconds = [] { return fw::DateTime::Now().SecondsFrom1970(); };

namespace {

const fw::Color kLogGreen = fw::Color::RGB(0, 255, 0);

std::string version() {
  const auto& a = Globals::App;
  return std::to_string(a.MajorVersion) + "." + std::to_string(a.MinorVersion) + "." + std::to_string(a.BugVersion) +
         "." + std::to_string(a.NonReleaseVersion);
}

// A log handed in by a caller (the previous run's ring, read back from its file) may have
// been written while a console showed everything: each line is redacted again, so a report
// never carries chat text or a password.
std::string redacted(const std::string& log) {
  std::string out;
  out.reserve(log.size());
  size_t at = 0;
  // The test includes at == size so that a final newline survives: "a\n" yields "a", then an empty
  // last line that adds the newline back. Testing at rather than the output for emptiness keeps
  // leading blank lines as well.
  while (at <= log.size()) {
    const size_t end = std::min(log.find('\n', at), log.size());
    if (at > 0) out += '\n';
    out += Globals::diagnostics::MaskPasswords(Globals::diagnostics::HideChat(log.substr(at, end - at)));
    at = end + 1;
  }
  return out;
}

// "yyyy-MM-dd_HH-mm-ss" on the local clock.
std::string stem(double now) {
  // The fraction of a second is cut off, so two reports within one second get the same stem;
  // PersistPending tells them apart with a suffix.
  const std::time_t t = std::time_t(now);
  std::tm local {};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &local);
  return buf;
}

void netLog(const std::string& text) { Globals::DebugLogCat(Globals::NET, text, kLogGreen); }

}  // namespace

std::string ValidUTF8(std::string_view text, const fw::TextEncoding* declared) {
  if (text.empty()) return {};
  // Text declared as UTF-8, or not declared at all, skips the conversion but is still repaired.
  // Converted text is repaired too.
  if (declared && !declared->IsUTF8()) {
    try {
      return fw::MakeValidUTF8(declared->ToUTF8(text));
    } catch (const std::exception&) {
      // An unconvertible text goes on as its bytes.
    }
  }
  return fw::MakeValidUTF8(text);
}

// The base must end in a slash, since none is added here. It is read at each call, so a changed
// base applies to the next upload.
std::string ReportURL() { return TransferHooks::supportServiceBase + "support/submitreport.php"; }

std::string BuildPayloadJSON(const Report& r) {
  try {
    fw::JSONItem j;
    j.SetValue("type", r.kind);
    j.SetValue("version", version());
    j.SetValue("os", "Linux " + Globals::BuildArch());
    j.SetValue("brand", "stock");
    j.SetValue("ua", Globals::UserAgent());
    const fw::DateTime now = fw::DateTime::FromSecondsFrom1970(NowSeconds());
    j.SetValue("ts", now.ShortDate() + " " + now.ShortTime());
    j.SetValue("summary", ValidUTF8(r.summary));
    j.SetValue("repro", ValidUTF8(r.repro));
    j.SetValue("email", ValidUTF8(r.email));
    j.SetValue("exception", ValidUTF8(r.exception));
    j.SetValue("stack", ValidUTF8(r.stack));
    std::string log;
    // A log handed in wins and is attached even when includeLog is false. Without either, the
    // member is still written, as an empty text.
    if (!r.log.empty()) log = ValidUTF8(redacted(r.log));
    else if (r.includeLog) log = ValidUTF8(Globals::DumpCrashLogRedacted());
    j.SetValue("log", log);
    return ValidUTF8(j.ToString());
  } catch (const std::exception&) {
    return {};
  }
}

void SendReport(const Report& report) {
  // Must come before the payload is built, because that is when the crash log is dumped. It is
  // skipped when the caller brings a log of its own, as the dump is then not used.
  if (report.kind == "user" && report.includeLog && report.log.empty())
    Globals::AppendCrashLog("CENSUS", Globals::ObjectCensus(25));
  const std::string payload = BuildPayloadJSON(report);
  if (payload.empty()) return;
  const fw::FolderItem file = PersistPending(payload);
  if (!file) return;
  DispatchPost(payload, file, false);
}

fw::FolderItem PersistPending(const std::string& payload) {
  try {
    const fw::FolderItem data = Globals::App.UserSupport;
    if (!data) return {};
    const fw::FolderItem folder = data.Child("pending_reports");
    if (!folder) return {};
    std::string error;
    // The files hold an e-mail address and a log: a folder and files of our own.
    if (!fw::MakePrivateFolder(folder.NativePath(), error)) return {};
    const std::string base = stem(NowSeconds());
    // Tries the bare stem, then "-1" up to "-100". When all 101 names are taken the result is nil,
    // and SendReport gives the report up. A failed write ends the search at once instead of moving
    // on to the next name.
    for (int n = 0; n <= 100; ++n) {
      const fw::FolderItem candidate = folder.Child(base + (n == 0 ? "" : "-" + std::to_string(n)) + ".json");
      if (candidate.Exists()) continue;
      if (!fw::WritePrivateFile(candidate.NativePath(), payload, error)) return {};
      return candidate;
    }
  } catch (const std::exception&) {
  }
  return {};
}

void FlushPendingOnStartup() {
  try {
    const fw::FolderItem data = Globals::App.UserSupport;
    if (!data) return;
    const fw::FolderItem folder = data.Child("pending_reports");
    if (!folder || !folder.IsFolder()) return;
    // The names are gathered first, so files are deleted only after the folder has been walked.
    std::vector<fw::FolderItem> files;
    for (const auto& item : folder.Children()) {
      const std::string name = item.Name();
      // The length test must precede substr: for a shorter name size() - 5 wraps round to a huge
      // position, substr throws, and the handler at the end would abandon the whole flush.
      if (item.Exists() && !item.IsFolder() && name.size() >= 5 &&
          fw::String::Lowercase(name.substr(name.size() - 5)) == ".json")
        files.push_back(item);
    }
    const double now = NowSeconds();
    for (auto& file : files) {
      // With its fraction: a file exactly seven days old is kept, a whole second cut off or not.
      const double m = file.ModificationTimeExact();
      // Seven days are 604800 seconds. With now at 1000000 the limit is 395200: a file from
      // 395199.5 is dropped, one from 395200 is kept. A time of 0 or below does not count as old.
      if (m > 0 && m < now - double(kMaxAgeDays * 86400)) {
        netLog("BugReporter: pending report older than " + std::to_string(kMaxAgeDays) + " days dropped: " + file.Name());
        file.Delete();
        continue;
      }
      std::ifstream in(file.NativePath(), std::ios::binary);
      // A file that cannot be opened is passed over, not deleted, so a later start can still send
      // it.
      if (!in) continue;
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      in.close();
      if (content.empty()) {
        file.Delete();
        continue;
      }
      // The repaired text is both what is checked and what is posted; the file keeps its original
      // bytes.
      const std::string cleaned = ValidUTF8(content);
      bool valid = true;
      try {
        // The parsed value is discarded; all that matters is whether parsing throws.
        fw::JSONItem::Parse(cleaned);
      } catch (const std::exception&) {
        valid = false;
      }
      if (!valid) {
        netLog("BugReporter: pending report is not valid JSON, dropped: " + file.Name());
        file.Delete();
        continue;
      }
      // DispatchPost catches what goes wrong while it prepares the post, so one bad upload does
      // not keep the remaining files from their turn.
      DispatchPost(cleaned, file, true);
    }
  } catch (const std::exception&) {
    // The files not yet handled wait for the next start.
  }
}

void DispatchPost(const std::string& payload, const fw::FolderItem& file, bool silent) {
  auto socket = std::make_shared<BugReporterSocket>();
  socket->mSourceFile = file;
  socket->mSilent = silent;
  socket->mPayloadJson = payload;
  // This list keeps the socket alive once the function returns, so each early way out below has to
  // take it off again with ForgetSender. The local pointer keeps the socket valid during that
  // call.
  mPendingSenders.push_back(socket);
  try {
    const std::string url = ReportURL();
    // The report holds an address, a stack and a log: never in the clear.
    if (fw::String::Lowercase(url.substr(0, 8)) != "https://") {
      netLog("BugReporter: the support address is not https, report kept pending: " + url);
      ForgetSender(socket.get());
      return;
    }
    socket->SetPostContent(payload, "application/json", false);
    socket->SetRequestHeader("User-Agent", Globals::UserAgent());
    socket->SetRequestHeader("Connection", "close");
    if (!Pref::UserKey.empty()) socket->SetRequestHeader("Userkey", Pref::UserKey);
    if (const std::string address = ShownAddress(); !address.empty())
      socket->SetRequestHeader("Keldar-Address", address);
    socket->Post(url);
  } catch (const std::exception&) {
    // Only the socket is dropped. The pending file is not touched, and FlushPendingOnStartup picks
    // it up at the next start.
    ForgetSender(socket.get());
  }
}

void ForgetSender(BugReporterSocket* socket) { Globals::ForgetInFlight(mPendingSenders, socket); }

}  // namespace BugReporter
