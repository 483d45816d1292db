// Folders of the start-up: where the program and its data live, the move of an older data
// folder, the shipped defaults, the address on the command line and the user's script.
#include <cctype>

#include "app/App.h"
#include "app/StartupServices.h"
#include "core/CyborgFile.h"
#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/SpecialFolder.h"
#include "platform/files/TextInputStream.h"

namespace {

// Makes the folder and any missing folder above it; true when it exists afterwards.
bool makeFolders(fw::FolderItem folder) {
  if (folder.IsNil()) return false;
  if (folder.Exists()) return folder.IsFolder();
  fw::FolderItem parent = folder.Parent();
  if (parent.IsNil() || !makeFolders(parent)) return false;
  return folder.CreateFolder();
}

bool sameText(const std::string& a, const std::string& b) { return Globals::NoCaseLess::Equal(a, b); }

}  // namespace

fw::FolderItem App::ProgramFolder() const {
  return programFolderOverride ? *programFolderOverride : fw::SpecialFolder::ProgramFolder();
}

std::vector<std::string> App::ProgramArguments() const {
  return argumentsOverride ? *argumentsOverride : Arguments();
}

fw::FolderItem App::DataRoot() const {
  fw::FolderItem root = Globals::LinuxXDGFolder("XDG_DATA_HOME", ".local/share");
  if (root.IsNil()) return ProgramFolder();
  if (!root.Exists()) makeFolders(root);
  return root.Exists() && root.IsFolder() ? root : ProgramFolder();
}

int64_t App::MigrateLegacyData() {
  const fw::FolderItem program = ProgramFolder();
  if (program.IsNil() || !program.Exists()) return 0;
  const fw::FolderItem legacy = program.Child(Globals::PackageName());
  if (legacy.IsNil() || !legacy.Exists() || UserSupport.IsNil()) return 0;
  if (sameText(legacy.NativePath(), UserSupport.NativePath())) return 0;
  int64_t copied = 0;
  const int64_t count = legacy.Count();
  for (int64_t i = 1; i <= count; ++i) {
    fw::FolderItem item = legacy.Item(i);
    if (!item.Exists()) continue;
    const fw::FolderItem target = UserSupport.Child(item.Name());
    if (target.IsNil() || target.Exists()) continue;
    // A copy that fails part-way leaves nothing, so a later start copies the item whole.
    if (item.CopyTo(target)) ++copied;
  }
  if (copied >= 1)
    Globals::DebugLogCat(Globals::USR,
                         "[XDG] migrated " + std::to_string(copied) + " items from " + legacy.NativePath() + " to " +
                             UserSupport.NativePath(),
                         fw::Color::RGB(0, 255, 0));
  return copied;
}

void App::CopyDefaultFolder(const fw::FolderItem& source, fw::FolderItem target) {
  if (source.IsNil() || !source.Exists() || !source.IsFolder() || target.IsNil()) return;
  if (!target.Exists() && !target.CreateFolder())
    throw fw::IOException("cannot create " + target.NativePath(), target.LastErrorCode());
  for (int64_t i = 1; i <= source.Count(); ++i) {
    fw::FolderItem item = source.Item(i);
    if (item.IsNil()) continue;
    const fw::FolderItem into = target.Child(item.Name());
    if (into.IsNil()) continue;
    if (item.IsFolder()) {
      CopyDefaultFolder(item, into);
    } else if (!into.Exists() && !item.CopyTo(into)) {
      throw fw::IOException("cannot copy " + item.NativePath() + " to " + into.NativePath(), item.LastErrorCode());
    }
  }
}

void App::CopyFirstRunDefaults() {
  const fw::FolderItem defaults = ProgramFolder().Child("Defaults");
  if (defaults.Exists()) CopyDefaultFolder(defaults, UserSupport);
}

void App::RestoreDefaultSounds() {
  const fw::FolderItem defaults = ProgramFolder().Child("Defaults");
  if (!defaults.Exists()) return;
  const fw::FolderItem media = defaults.Child("Media");
  if (!media.Exists()) return;
  const fw::FolderItem sounds = media.Child("Sounds");
  if (!sounds.Exists()) return;
  if (UserSupport.IsNil()) return;
  fw::FolderItem userMedia = UserSupport.Child("Media");
  if (userMedia.IsNil()) return;
  if (!userMedia.Exists() && !userMedia.CreateFolder())
    throw fw::IOException("cannot create " + userMedia.NativePath(), userMedia.LastErrorCode());
  CopyDefaultFolder(sounds, userMedia.Child("Sounds"));
}

std::optional<std::string> App::KeldarAddressFromArguments(const std::vector<std::string>& arguments) {
  // The command line as one text, as the system reports it: the address may stand inside an
  // argument, and what follows it on the line goes with it.
  const std::string line = fw::String::Join(arguments, " ");
  const int64_t at = fw::String::InStr(line, "keldar://");
  if (at == 0) return std::nullopt;
  return fw::String::Mid(line, at + 9, 256);
}

bool App::parseCYBORG() {
  if (UserSupport.IsNil()) return false;
  auto text = CyborgFile::ReadUserScript(UserSupport);
  if (!text) return false;
  StartupServices::Get<StartupServices::ScriptEngine>().ParseUserScript(*text);
  return true;
}
