// Version numbers, the user agent, the installation kind and the public-address check.
#include <cstdlib>

#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "platform/files/SpecialFolder.h"
#include "platform/base/String.h"

namespace Globals {


namespace {

// The width is a minimum and nothing is cut off: 7 at width 4 gives "0007", while 12345 at width 4
// stays "12345".
std::string padded(int64_t value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(text.begin(), width - text.size(), '0');
  return text;
}

// The digits read as one number through a double, the fraction dropped.
int64_t asNumber(const std::string& digits) { return static_cast<int64_t>(std::strtod(digits.c_str(), nullptr)); }

// Prefixes count characters and ignore letter case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return fw::String::Equals(fw::String::Left(text, fw::String::Len(prefix)), prefix);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A path that the constructor refuses becomes an empty item, so callers handle it like a missing
// file.
fw::FolderItem folderFromPath(const std::string& path) {
  try {
    return fw::FolderItem(path);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

std::string executablePath() {
  try {
    fw::FolderItem exe = App.ExecutableFile ? App.ExecutableFile : fw::SpecialFolder::ExecutableFile();
    return exe ? exe.NativePath() : std::string();
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

}  // namespace

std::string BuildArch() { return "x64"; }

std::string VersionSurveyQuery() { return {}; }

std::string AppVersionText() {
  // The stage number follows the bug number with no separator.
  return std::to_string(App.MajorVersion) + '.' + std::to_string(App.MinorVersion) + '.' +
         std::to_string(App.BugVersion) + std::to_string(App.NonReleaseVersion);
}

std::string UserAgent() { return "KeldarChat/" + AppVersionText() + " (Linux) gzip"; }

// Joins the parts as text and reads the result as one number. Version 2.5.13 with stage 4 gives
// "2", "5", "0013" and "04", so 25001304.
int64_t AppVersionCode() {
  return asNumber(std::to_string(App.MajorVersion) + std::to_string(App.MinorVersion) + padded(App.BugVersion, 4) +
                  padded(App.NonReleaseVersion, 2));
}

// The same joining with a bug number of three digits and an unpadded stage: 2.5.13 with stage 4
// gives "2", "5", "013" and "4", so 250134. The two codes are therefore not comparable with each
// other.
int64_t AppVersionShort() {
  return asNumber(std::to_string(App.MajorVersion) + std::to_string(App.MinorVersion) + padded(App.BugVersion, 3) +
                  std::to_string(App.NonReleaseVersion));
}

std::string LinuxInstallKind() { return LinuxInstallKindFor(executablePath(), ""); }

// Tries the kinds in a fixed order: AppImage by environment, then, for programs under
// /opt/keldarchat/ alone, the pacman database and last the dpkg one. The root is put in front of
// the package database paths but not of the program path; an empty root reads the running system.
// An empty answer means that no kind was recognised.
std::string LinuxInstallKindFor(const std::string& exe, const std::string& root) {
  std::string appImage = fw::EnvironmentVariable("APPIMAGE");
  std::string appDir = fw::EnvironmentVariable("APPDIR");
  // The variables alone prove nothing, as a program started from some other AppImage inherits
  // them. The executable must also lie inside the mounted folder.
  if (!appImage.empty() && !appDir.empty() && !exe.empty()) {
    // Both paths are resolved, so that a symbolic link in one of them does not hide the match; a
    // path that cannot be resolved is used as given.
    if (std::string resolved = fw::RealPath(appDir); !resolved.empty()) appDir = resolved;
    std::string realExe = fw::RealPath(exe);
    if (realExe.empty()) realExe = exe;
    // The closing slash makes the prefix end at a folder name: without it "/tmp/app" would also
    // match "/tmp/app2/chat".
    if (appDir.back() != '/') appDir += "/";
    if (startsWithNoCase(realExe, appDir)) {
      fw::FolderItem image = folderFromPath(appImage);
      if (image && image.Exists()) return "appimage";
    }
  }

  if (!startsWithNoCase(exe, "/opt/keldarchat/")) return {};

  fw::FolderItem pacman = folderFromPath(root + "/var/lib/pacman/local");
  if (pacman && pacman.Exists() && pacman.IsFolder()) {
    for (const fw::FolderItem& entry : pacman.Children()) {
      std::string name = entry.Name();
      // The prefix has 15 characters, so index 15 is where the version starts. Requiring a digit
      // there leaves out packages whose names merely go on, such as "keldarchat-bin-debug-1.0".
      if (name.size() > 15 && startsWithNoCase(name, "keldarchat-bin-") && isDigit(name[15])) return "aur";
      // The digit test at index 11 also keeps "keldarchat-bin-" entries from passing as "arch",
      // since they have a "b" there.
      if (name.size() > 11 && startsWithNoCase(name, "keldarchat-") && isDigit(name[11])) return "arch";
    }
  }
  // dpkg puts the architecture into the list's name for some packages, so both forms are tried.
  for (const char* list : {"keldarchat.list", "keldarchat:amd64.list"}) {
    fw::FolderItem file = folderFromPath(root + "/var/lib/dpkg/info/" + list);
    if (file && file.Exists()) return "deb";
  }
  return {};
}

void ForgetWhatIsMyIPSocket(const std::shared_ptr<WhatIsMyIPSocket>& socket) {
  if (!socket) return;
  // The index is tested before it is lowered, so the unsigned counter runs from the last entry to
  // 0 without wrapping. The function returns right after the erase, which shifts the later
  // entries.
  for (size_t i = mPendingWhatIsMyIP.size(); i-- > 0;) {
    if (mPendingWhatIsMyIP[i] == socket) {
      mPendingWhatIsMyIP.erase(mPendingWhatIsMyIP.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

}  // namespace Globals
