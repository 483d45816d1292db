#pragma once
// The parts of the software update that decide without a window: which addresses an update
// may come from, the name it is saved under, the header tests of the downloaded file, the
// commands handed to the user and the texts of the messages.
#include <string>

namespace fw {
class FolderItem;
}

namespace UpdateHandOff {

// ---- settings ----
// The maker's release hosts: this domain and the hosts under it. An update file and its sum
// are fetched only over https from one of them; any other offer is opened as a web page.
extern std::string releaseDomain;
// The maker's web-site address named in the messages about a wrong download.
extern std::string makerSite;
// The host of the maker's hosting web site, named when a finished download has vanished.
extern std::string makerHostingHost;

// Whether the address is https on a release host (no user part, a port of digits at most).
bool IsReleaseAddress(const std::string& url);

// The name a download is saved under: the text after the last "/", "KeldarChat.deb" when
// that is empty, "." or "..", or not a safe name inside a folder of ours.
std::string DownloadFileName(const std::string& url);

// Header tests: exactly the bytes needed came back and each checked byte matches.
bool IsAppImage(const fw::FolderItem& file);        // ELF magic, "AI" at 8, type 2 at 10
bool IsDebianPackage(const fw::FolderItem& file);   // "!<arch>\n"

// The text as one shell word in single quotes, whatever it holds.
std::string ShellWord(const std::string& text);
std::string DebCommand(const std::string& packagePath);
// The folder the Arch command unpacks into, beside the archive.
std::string ArchWorkFolder(const std::string& parentPath);
std::string ArchCommand(const std::string& archivePath, const std::string& parentPath);

// ---- messages ----
std::string AurMessage();
std::string UpdatedMessage();
std::string NewFileMessage(const std::string& downloadPath, const std::string& runningAppImage);
std::string NotAppImageMessage();
std::string NotPackageMessage();
std::string NotVerifiedMessage();
std::string CommandMessage(const std::string& downloadPath, bool copied, const std::string& command);
std::string NotFoundMessage(const std::string& pathOrEmpty);

}  // namespace UpdateHandOff
