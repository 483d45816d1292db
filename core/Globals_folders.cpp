// The program's folders: preferences, chat logs, and the one-time move of old chat logs.
#include <string>

#include "core/Globals.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/files/SpecialFolder.h"
#include "platform/base/String.h"

namespace Globals {

std::function<bool()> PrefLinuxChatLogsMoved;
std::function<void(bool)> SetPrefLinuxChatLogsMoved;

namespace {

bool gMovedThisRun = false;  // stands in for the setting while no store is installed
fw::FolderItem gChatLogsFolder;

bool chatLogsMoved() { return PrefLinuxChatLogsMoved ? PrefLinuxChatLogsMoved() : gMovedThisRun; }
void setChatLogsMoved() {
  if (SetPrefLinuxChatLogsMoved) SetPrefLinuxChatLogsMoved(true);
  else gMovedThisRun = true;
}

fw::FolderItem folderFromPath(const std::string& path) {
  try {
    return fw::FolderItem(path);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

// The last five bytes, in any letter case.
bool endsWithHtml(const std::string& name) {
  return name.size() >= 5 && fw::String::Equals(std::string_view(name).substr(name.size() - 5), ".html");
}

// The folder itself, made when missing; nil when it is none or still missing afterwards.
fw::FolderItem madeFolder(fw::FolderItem folder) {
  if (!folder) return {};
  if (!folder.Exists()) folder.CreateFolder();
  return folder.Exists() ? folder : fw::FolderItem();
}

// Copies through a ".tmp" file beside the target that is synced to the disk and renamed
// into place, so that the target name never holds a partial copy.
bool copyWhole(const fw::FolderItem& from, const fw::FolderItem& to) {
  try {
    auto in = fw::BinaryStream::Open(from);
    fw::SaveAtomically(to, [&](fw::BinaryStream& out) {
      while (!in->EndOfFile()) out.Write(in->Read(1 << 16));
    });
    in->Close();
    return true;
  } catch (const fw::RuntimeException&) {
    return false;
  }
}

}  // namespace

std::string PackageName() {
  const std::string& name = App.PackageName;
  if (name.find_first_not_of(" \t\r\n") == std::string::npos) return "KeldarChat";
  return name;
}

fw::FolderItem LinuxXDGFolder(const std::string& variableName, const std::string& homeSubpath) {
  std::string value = fw::EnvironmentVariable(variableName);
  if (!value.empty()) return folderFromPath(value);
  std::string home = fw::EnvironmentVariable("HOME");
  if (home.empty()) return {};
  return folderFromPath(homeSubpath.empty() ? home : home + "/" + homeSubpath);
}

fw::FolderItem PrefsFolderForApp() {
  fw::FolderItem base = LinuxXDGFolder("XDG_CONFIG_HOME", ".config");
  if (!base) base = fw::SpecialFolder::ProgramFolder().Child("Preferences");
  if (!base.Exists()) base.CreateFolder();
  return base.Child(PackageName() + " " + std::to_string(App.MajorVersion));
}

fw::FolderItem ChatLogsFolder() {
  if (gChatLogsFolder) return gChatLogsFolder;
  fw::FolderItem fallback = App.UserSupport ? App.UserSupport.Child("Chat Logs") : fw::FolderItem();
  gChatLogsFolder = fallback;

  fw::FolderItem base = fw::SpecialFolder::Documents();
  if (!base || !base.Exists()) {
    std::string home = fw::EnvironmentVariable("HOME");
    if (!home.empty()) base = folderFromPath(home);
  }
  if (!base || !base.Exists()) return gChatLogsFolder;
  fw::FolderItem app = madeFolder(base.Child(PackageName()));
  if (!app) return gChatLogsFolder;
  fw::FolderItem logs = madeFolder(app.Child("Chat Logs"));
  if (!logs) return gChatLogsFolder;

  // Before start-up knows the data folder there is nothing to move yet, and the setting
  // must not say that there was.
  if (fallback && !chatLogsMoved() && MigrateLinuxChatLogs(fallback, logs)) setChatLogsMoved();
  gChatLogsFolder = logs;
  return gChatLogsFolder;
}

bool MigrateLinuxChatLogs(const fw::FolderItem& source, const fw::FolderItem& destination) {
  if (!destination || !destination.Exists()) return false;
  if (!source || !source.Exists()) return true;
  if (NoCaseLess::Equal(source.NativePath(), destination.NativePath())) return true;

  int64_t moved = 0, skipped = 0, failed = 0;
  for (fw::FolderItem item : source.Children()) {
    if (item.IsAlias() || item.IsFolder() || !endsWithHtml(item.Name())) continue;
    fw::FolderItem target = destination.Child(item.Name());
    if (!target) continue;
    if (target.Exists()) {
      ++skipped;
      continue;
    }
    int64_t length = item.Length();
    if (length == 0) continue;
    if (copyWhole(item, target) && target.Exists() && target.Length() == length) {
      if (item.Delete()) ++moved;
      continue;
    }
    if (target.Exists()) target.Delete();
    failed = 1;
    break;
  }
  if (moved > 0 || skipped > 0 || failed > 0)
    DebugLogCat(UI, "[chatlogs] moved " + std::to_string(moved) + ", skipped " + std::to_string(skipped) +
                    ", failed " + std::to_string(failed) + " -> " + destination.NativePath(),
                fw::Color::RGB(0x00, 0xAA, 0x00));
  return failed == 0;
}

}  // namespace Globals
