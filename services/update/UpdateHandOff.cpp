/*
 * Judges addresses and file headers, and builds the names, shell commands and message texts around
 * an update. The functions open no window and change no file: they return an answer or a text, and
 * the caller acts on it. Three strings derived from the maker's domain are shared, one deciding
 * which addresses pass and two appearing in the messages. Paths enter a command through ShellWord,
 * so the callers pass them as they are and must not quote them first.
 */
#include "services/update/UpdateHandOff.h"

#include <cctype>
#include <vector>

#include "core/Pref.h"
#include "core/ScriptFilename.h"
#include "platform/base/Exceptions.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

namespace UpdateHandOff {

// Lowercased when it is compared, so capitals here do no harm. While it is empty, IsReleaseAddress
// refuses every address.
std::string releaseDomain = Pref::kMakerDomain;
std::string makerSite = "https://www." + Pref::kMakerDomain;
std::string makerHostingHost = "downloads." + Pref::kMakerDomain;

namespace {

// The cast matters: tolower is undefined for a negative char, which a byte above 127 is where char
// is signed.
std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The line break goes before each line except the first, so a text has none at its end, and an
// empty entry becomes a blank line.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

// The first bytes of the file against the header; a -1 in the header is not examined.
bool headerMatches(const fw::FolderItem& file, const std::vector<int>& header) {
  std::string bytes;
  try {
    auto in = fw::BinaryStream::Open(file);
    // Asks for just the header's length, 11 bytes for an AppImage and 8 for a Debian package, so
    // the size of the download does not matter.
    bytes = in->Read(int64_t(header.size()));
    in->Close();
  } catch (const fw::RuntimeException&) {
    // A file that cannot be opened or read counts as the wrong kind, and the caller then treats it
    // like a bad download.
    return false;
  }
  // A file shorter than the header ends here, which also keeps the index in the loop below within
  // the bytes read.
  if (bytes.size() != header.size()) return false;
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] >= 0 && static_cast<unsigned char>(bytes[i]) != header[i]) return false;
  return true;
}

std::string tryAgainLine() {
  return "Please try again later, or download the update by hand from " + makerSite + ".";
}

}  // namespace

// Takes the address apart in order: scheme, authority, port, then the comparison with the domain.
// Each step can only refuse, and the answer is yes only when the host is the domain itself or ends
// in a dot and the domain.
bool IsReleaseAddress(const std::string& url) {
  const std::string l = lower(url);
  if (l.rfind("https://", 0) != 0) return false;
  const std::string rest = l.substr(8);
  // The authority ends at the first "/", "?" or "#", so a release domain standing in the path or
  // the query does not count. Without any of the three, the whole rest is the authority.
  std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  // With an "@" the text before it is a user part and the real host follows. Backslashes and
  // blanks are read differently by different URL parsers, so an authority holding one is refused.
  if (authority.find_first_of("@\\ ") != std::string::npos) return false;
  // The first colon starts the port: "host:443" is cut to "host", while "host:" and "host:44x" are
  // refused. An IPv6 literal is refused here too, as its first colon is followed by more than
  // digits.
  if (const size_t colon = authority.find(':'); colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) return false;
    authority.resize(colon);
  }
  const std::string domain = lower(releaseDomain);
  if (domain.empty() || authority.empty()) return false;
  if (authority == domain) return true;
  // The dot is part of the comparison, so a longer name that merely ends in the same letters
  // fails. For a domain of 10 characters the host needs at least 12: one in front, the dot and the
  // domain.
  return authority.size() > domain.size() + 1 &&
         authority.compare(authority.size() - domain.size() - 1, std::string::npos, "." + domain) == 0;
}

std::string DownloadFileName(const std::string& url) {
  // An address ending in "/" gives an empty name and so the fallback; a text without any slash is
  // taken whole.
  const size_t slash = url.rfind('/');
  std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
      !Globals::ValidateScriptFilename(name))
    return "KeldarChat.deb";
  return name;
}

bool IsAppImage(const fw::FolderItem& file) {
  return headerMatches(file, {0x7F, 'E', 'L', 'F', -1, -1, -1, -1, 'A', 'I', 0x02});
}

bool IsDebianPackage(const fw::FolderItem& file) {
  return headerMatches(file, {'!', '<', 'a', 'r', 'c', 'h', '>', '\n'});
}

// Nothing is special to the shell between single quotes except the quote itself. For that one the
// word is closed, an escaped quote is added and the word is opened again: it's becomes 'it'\''s'.
// An empty text gives '', which is still one word.
std::string ShellWord(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string DebCommand(const std::string& packagePath) { return "sudo apt install " + ShellWord(packagePath); }

std::string ArchWorkFolder(const std::string& parentPath) {
  std::string folder = parentPath;
  // Adds the slash only when it is missing, so "/tmp" and "/tmp/" lead to the same folder.
  if (folder.empty() || folder.back() != '/') folder += "/";
  return folder + "keldarchat-update";
}

// The steps are chained with "&&", so a failed one stops those after it and install.sh does not
// run on a half unpacked archive. The old work folder is removed first, since leftovers could give
// the pattern in the cd step more than one match. That pattern stands outside the quotes on
// purpose: inside them the shell would not expand it to the archive's top folder.
std::string ArchCommand(const std::string& archivePath, const std::string& parentPath) {
  const std::string work = ShellWord(ArchWorkFolder(parentPath));
  return "rm -rf " + work + " && mkdir -p " + work + " && bsdtar -xf " + ShellWord(archivePath) + " -C " + work +
         " && cd " + work + "/*/ && bash install.sh";
}

std::string AurMessage() {
  return join({"KeldarChat was installed from the AUR (keldarchat-bin).", "", "Update it with your AUR helper, for example:",
               "    yay -Syu keldarchat-bin", "or", "    paru -Syu keldarchat-bin"});
}

std::string UpdatedMessage() {
  return join({"KeldarChat is updated.", "", "Close KeldarChat and open it again to start the new version."});
}

std::string NewFileMessage(const std::string& downloadPath, const std::string& runningAppImage) {
  return join({"The new version was downloaded to:", downloadPath, "", "Close KeldarChat and open that file instead.",
               "When it works you can delete the old one:", runningAppImage});
}

std::string NotAppImageMessage() {
  return join({"The download did not come through as a KeldarChat AppImage, so your",
               "current version was left exactly as it was.", "", tryAgainLine()});
}

std::string NotPackageMessage() {
  return join({"The download did not come through as a KeldarChat package, so nothing was", "changed.", "",
               tryAgainLine()});
}

std::string NotVerifiedMessage() {
  return join({"The download could not be verified against its published checksum, so it was deleted",
               "and nothing was changed.", "", tryAgainLine()});
}

// The command stands on a line of its own between blank lines, so it can be selected by hand when
// the copy failed.
std::string CommandMessage(const std::string& downloadPath, bool copied, const std::string& command) {
  return join({"The update was downloaded to:", downloadPath, "",
               copied ? "To install it, open a terminal and paste this command (it is already copied):"
                      : "To install it, open a terminal and paste this command:",
               "", command, "", "It will ask for your password. Then restart KeldarChat."});
}

std::string NotFoundMessage(const std::string& pathOrEmpty) {
  return join({"The update downloaded but then could not be found at:",
               pathOrEmpty.empty() ? std::string("the download folder") : pathOrEmpty, "",
               "Antivirus software usually removes it. KeldarChat is not signed yet, so some",
               "scanners flag any brand-new installer they have not seen before.", "",
               "Restore the file from your antivirus quarantine, or download the update by",
               "hand from " + makerHostingHost + " and run it yourself."});
}

}  // namespace UpdateHandOff
