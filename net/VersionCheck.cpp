// The update check's handlers: validity of the version file, the offer and what the room reads.
#include <utility>

#include "net/VersionCheck.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "net/HTTPText.h"
#include "net/VersionCheckTimer.h"
#include "platform/base/Variant.h"

namespace {

const char* const kStableNotes = "VersionCheck/LINUXreleasenotes.html";
const char* const kBetaNotes = "beta/betanotes-LINUX.html";

// Gives an empty string when from is at or past the end, where substr would throw for a start
// beyond the size. VersionText relies on this to cut up codes of one or two characters.
std::string part(const std::string& s, size_t from, size_t count = std::string::npos) {
  return from < s.size() ? s.substr(from, count) : std::string();
}

}  // namespace

std::function<std::string()> VersionCheck::sInstallKind = [] { return Globals::LinuxInstallKind(); };

// Both flags are set before Get, because the handlers read them to choose the wording, the address
// and the follow-up check.
std::shared_ptr<VersionCheck> VersionCheck::Start(bool beta, bool manual) {
  auto check = std::make_shared<VersionCheck>();
  check->isBeta = beta;
  check->manual = manual;
  check->Get(beta ? BetaFileURL() : StableFileURL());
  return check;
}

std::string VersionCheck::RunningVersionText() {
  const auto& a = Globals::App;
  return std::to_string(a.MajorVersion) + "." + std::to_string(a.MinorVersion) + "." + std::to_string(a.BugVersion) +
         "." + std::to_string(a.NonReleaseVersion);
}

std::string VersionCheck::BetaPageURL() { return TransferHooks::betaPageURL; }
std::string VersionCheck::StableFileURL() { return TransferHooks::updateServiceBase + "VersionCheck/currentversion.txt" + Globals::VersionSurveyQuery(); }
std::string VersionCheck::BetaFileURL() { return TransferHooks::updateServiceBase + "beta/currentbeta.txt"; }

void VersionCheck::errorMsg(const std::string& text) {
  TransferHooks::RoomLogMsg("Error checking for update " + text, fw::Color {});
}

void VersionCheck::sayLatest() {
  TransferHooks::RoomLocalChat(Strings::yourerunninglatest() + " " + Globals::PackageName() + ".");
}

// A beta file that cannot be read reads as "no newer beta".
void VersionCheck::SayCheckFailed() {
  if (isBeta) sayLatest();
  else TransferHooks::RoomLogMsg(Strings::versioncheck_skipped(), fw::Color::FromInteger(kLineColour));
}

// The list starts with one empty entry, so empty content gives one entry, and a closing line break
// leaves an empty last one. "a\r\nb" gives "a" and "b"; a CR without an LF after it stays in its
// entry.
std::vector<std::string> VersionCheck::SplitEntries(const std::string& content) {
  std::vector<std::string> entries(1);
  for (size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
    if (content[i] == '\n') entries.emplace_back();
    else entries.back() += content[i];
  }
  return entries;
}

// For "50012301" the first two characters give 5 and 0, "0123" becomes 123 and "01" becomes 1; the
// integer conversion drops the leading zeros. A shorter code is cut as text and keeps them:
// "50012" gives "5.0.012".
std::string VersionCheck::VersionText(const std::string& v) {
  auto number = [](const std::string& digits) { return std::to_string(fw::Variant(digits).IntegerValue()); };
  if (v.size() >= 8) return part(v, 0, 1) + "." + part(v, 1, 1) + "." + number(v.substr(2, 4)) + "." + number(v.substr(6, 2));
  return part(v, 0, 1) + "." + part(v, 1, 1) + "." + part(v, 2, 3);
}

std::string VersionCheck::ChecksumURL(const std::string& downloadURL) {
  std::string lower = HTTPText::Lower(downloadURL);
  if (lower.rfind("http://", 0) == 0) return "https://" + downloadURL.substr(7) + ".sha256";
  if (lower.rfind("https://", 0) == 0) return downloadURL + ".sha256";
  return {};
}

void VersionCheck::Event_HTTPError(int64_t) {
  if (!Settle()) return;
  SayCheckFailed();
  Close();
}

// A status below 400 returns before Settle(), which leaves the outcome to Event_PageReceived.
void VersionCheck::Event_HeadersReceived(const HTTPHeaders&, int64_t status) {
  if (status < 400) return;
  if (!Settle()) return;
  SayCheckFailed();
  Close();
}

void VersionCheck::Event_PageReceived(const std::string&, int64_t, const HTTPHeaders&, const std::string& content) {
  if (!Settle()) return;
  // Keeps this object alive to the end of the handler, since its members are still read after
  // calls that may drop other owners.
  auto keep = shared_from_this();
  // The test switch holds until a check offers a version.
  const bool testOnce = Globals::updateTestOnce;
  const auto e = SplitEntries(content);
  // The code is the fifth entry. A shorter file, or a code that is blank or not numeric, counts as
  // a failed check and not as "no newer version".
  const std::string codeText = e.size() >= 5 ? HTTPText::Trim(e[4]) : std::string();
  if (codeText.empty() || !fw::Variant(codeText).IsNumeric()) {
    SayCheckFailed();
    Close();
    return;
  }
  const double code = fw::Variant(codeText).DoubleValue();
  // A sixth entry is required, so a five-line file never leads to an offer. An equal code is not
  // newer unless the test switch is on.
  const bool newer = e.size() >= 6 && (code > double(Globals::AppVersionCode()) || testOnce);
  // Stays empty unless the file's version is newer; the tests below use that as their sign.
  std::string version = newer ? e[4] : std::string();
  if (!version.empty()) Globals::updateTestOnce = false;
  std::string kind, address;
  if (newer) {
    kind = sInstallKind();
    // A kind whose line is absent or blank leaves the address empty and falls back to the web page
    // below, as does an unlisted kind.
    if (kind == "deb") address = HTTPText::Trim(e[5]);
    else if (kind == "appimage" && e.size() >= 7) address = HTTPText::Trim(e[6]);
    else if (kind == "arch" && e.size() >= 8) address = HTTPText::Trim(e[7]);
    else if (kind == "aur") address = TransferHooks::updateServiceBase;
    // The address set for "aur" is the service's own, so a beta drops it and goes to the beta page
    // through the fallback.
    if (isBeta && kind == "aur") address.clear();
    if (address.empty()) {
      kind = "web";
      address = isBeta ? BetaPageURL() : TransferHooks::updateServiceBase;
    }
  }
  // An automatic check respects the beta the user skipped; a manual one offers it again. This must
  // come after the web fallback, which would otherwise fill the cleared address again.
  if (isBeta && !version.empty() && !manual &&
      fw::Variant(version).DoubleValue() == double(Pref::skippedBetaCode))
    address.clear();
  if (address.empty()) {
    // With no stable offer, a beta check follows after 10 ms and the "latest" line is left to it.
    // That check has isBeta set, so it cannot schedule another.
    if (!isBeta && Pref::betaNotify) VersionCheckTimer::Schedule(10, manual, true);
    else sayLatest();
  } else {
    offer(address, kind, version);
  }
  Close();
}

// Turns the decision into the record the update window shows. The version arrives as the file's
// raw code: it is trimmed and made an integer for o.code, formatted by VersionText for the text,
// and added unchanged to the notes address.
void VersionCheck::offer(const std::string& address, const std::string& kind, const std::string& version) {
  TransferHooks::UpdateOffer o;
  o.newversionurl = address;
  o.openInBrowser = false;
  o.beta = isBeta;
  o.code = fw::Variant(HTTPText::Trim(version)).IntegerValue();
  o.linuxKind = kind;
  std::string head = Globals::PackageName() + " " + VersionText(version) + (isBeta ? " beta " : " ") +
                     Strings::isnowavailable() + " - " + Strings::youhave() + " " + RunningVersionText();
  o.offerText = head + "\n" + (isBeta ? Strings::beta_bugs_short() + " " : std::string()) +
                Strings::wouldyoulikedownload();
  o.notesURL = TransferHooks::updateServiceBase + (isBeta ? kBetaNotes : kStableNotes) + "?v=" + version;
  // Only packages this program fetches need a sum; "web" and "aur" go through the browser.
  if (kind == "deb" || kind == "appimage" || kind == "arch") o.checksumURL = ChecksumURL(address);
  TransferHooks::ShowUpdateOffer(o);
}
