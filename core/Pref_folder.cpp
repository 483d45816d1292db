// The preferences folder: copying older folders in once, and the order in which its files
// are read at start-up and written at every save.
#include "platform/files/AtomicSave.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefSave.h"
#include "platform/base/Exceptions.h"
#include "platform/files/SpecialFolder.h"

namespace Pref {

namespace {

// Files of old that folder lacks; subfolders and files already there are left alone.
void copyFilesInto(const fw::FolderItem& old, fw::FolderItem folder) {
  if (!folder.Exists() && !folder.CreateFolder())
    throw fw::IOException("cannot create " + folder.NativePath(), folder.LastErrorCode());
  for (fw::FolderItem item : old.Children()) {
    if (!item.Exists() || item.IsFolder() || folder.Child(item.Name()).Exists()) continue;
    if (!item.CopyTo(folder.Child(item.Name())))
      throw fw::IOException("cannot copy " + item.NativePath(), item.LastErrorCode());
  }
}

bool holdsSettings(const fw::FolderItem& folder) { return folder.Exists() && folder.Child("Settings").Exists(); }

void copyOlderFolders(fw::FolderItem folder) {
  if (!holdsSettings(folder)) {
    fw::FolderItem base = fw::SpecialFolder::Preferences();
    fw::FolderItem old = base ? base.Child(Globals::PackageName() + " " + std::to_string(Globals::App.MajorVersion - 1))
                              : fw::FolderItem();
    if (old && old.Exists()) copyFilesInto(old, folder);
  }
  if (holdsSettings(folder)) return;
  try {
    fw::FolderItem program = fw::SpecialFolder::ProgramFolder();
    if (!program || !program.Exists()) return;
    fw::FolderItem prefs = program.Child("Preferences");
    fw::FolderItem old = prefs.Child(Globals::PackageName() + " " + std::to_string(Globals::App.MajorVersion));
    if (!old.Exists() || Globals::NoCaseLess::Equal(old.NativePath(), folder.NativePath())) return;
    copyFilesInto(old, folder);
    try {
      Globals::DebugLogCat(Globals::USR, "[XDG] migrated prefs from " + old.NativePath() + " to " + folder.NativePath(),
                           fw::Color::RGB(0, 255, 0));
    } catch (...) {
    }
  } catch (const fw::RuntimeException&) {
    // Copying from the program's own folder is a courtesy; the start goes on without it.
  }
}

// The five files of every save, each through its ".tmp" name.
void writeFiles(const fw::FolderItem& folder) {
  SaveSettings(folder.Child("Settings.tmp"));
  SaveAutoOp(folder.Child("Operator.tmp"));
  SaveAutoAuth(folder.Child("Auth.tmp"));
  SaveProfile(folder.Child("Profile.tmp"));
  SaveHistory(folder.Child("History.tmp"));
}

fw::FolderItem madeFolder() {
  fw::FolderItem folder = Globals::PrefsFolderForApp();
  if (!folder) throw fw::NilObjectException("no preferences folder");
  if (!folder.Exists() && !folder.CreateFolder())
    throw fw::IOException("cannot create " + folder.NativePath(), folder.LastErrorCode());
  return folder;
}

void installGlobalsHooks() {
  Globals::PrefLinuxChatLogsMoved = [] { return linuxChatLogsMoved; };
  Globals::SetPrefLinuxChatLogsMoved = [](bool moved) { linuxChatLogsMoved = moved; };
  Globals::PrefLogFontMenu = [] { return logfontmenu; };
  Globals::PrefNameText = [] { return nametext(); };
}

}  // namespace

bool LoadSavePrefs(bool load) {
  installGlobalsHooks();
  fw::FolderItem folder = Globals::PrefsFolderForApp();
  if (!folder) throw fw::NilObjectException("no preferences folder");
  if (load) {
    // What this process handed to the background saver is read back as written.
    fw::FinishBackgroundSaves();
    if (!Secrets.Store) UseDesktopSecretStore();
    copyOlderFolders(folder);
    bool result = LoadSettings(folder.Child("Settings"));
    LoadHistory(folder.Child("History"));
    LoadProfile(folder.Child("Profile"));
    LoadAutoOp(folder.Child("Operator"));
    LoadAutoAuth(folder.Child("Auth"));
    LoadKdns(folder.Child("kdns"));
    if (!kdns) kdns = Globals::TextMap{{kWelcomeServerHost + ":9998", kWelcomeServerHost + ":9999"}};
    return result;
  }
  folder = madeFolder();
  writeFiles(folder);
  fw::SyncFolder(folder);  // the renames above survive a power cut
  return false;
}

void SavePrefsInBackground() {
  installGlobalsHooks();
  const fw::FolderItem folder = madeFolder();
  SaveInBackground([&] { writeFiles(folder); });
}

std::string FinalName(const std::string& temporaryName) {
  std::string name = temporaryName;
  size_t at = name.find(".tmp");
  if (at != std::string::npos) name.erase(at, 4);
  return name;
}

void DeleteAndRename(const fw::FolderItem& temporaryFile) {
  fw::FolderItem temporary = temporaryFile;
  if (!temporary) throw fw::NilObjectException("no file to put in place");
  fw::FolderItem parent = temporary.Parent();
  if (!parent) throw fw::NilObjectException("a file to put in place without a folder");
  // One rename replaces the old file: there is no moment without a file of that name.
  fw::FolderItem target = parent.Child(FinalName(temporary.Name()));
  if (!target) throw fw::InvalidArgumentException("cannot put \"" + temporary.NativePath() + "\" in place");
  if (!temporary.MoveTo(target))
    throw fw::IOException("cannot put " + temporary.Name() + " in place", temporary.LastErrorCode());
}

}  // namespace Pref
