// One preference file written through its ".tmp" name and put in place.
#include <filesystem>
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefSave.h"
#include "platform/base/Exceptions.h"
#include "platform/files/AtomicSave.h"
#include "platform/loop/Loop.h"
#include "platform/gui/MessageDialog.h"

namespace Pref {

namespace {
// The files of a background save being put together, and whether the one being written
// may be read by its owner only.
struct CollectedFile {
  fw::FolderItem file;
  std::string bytes;
  bool onlyTheUser = false;
};
std::vector<CollectedFile>* gCollecting = nullptr;
bool gCollectingOnlyTheUser = false;
}  // namespace

void ShowPrefMessage(const std::string& text) {
  Globals::DebugLogCat(Globals::USR, "[PREFS] " + text, fw::Color::RGB(255, 0, 0));
  if (Globals::QuitBySignal) return;  // a logout's quit waits on no one
  Globals::ShowStandardAlert(nullptr, fw::MessageDialog::Caution, text, "", "OK", "", "");
}

void OnlyTheUserMayRead(const fw::FolderItem& file) {
  if (gCollecting) {
    gCollectingOnlyTheUser = true;
    return;
  }
  std::filesystem::permissions(file.NativePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
}

void WritePrefFile(const fw::FolderItem& temporary, bool alert, const std::function<void(fw::BinaryStream&)>& write) {
  if (!temporary) return;
  fw::FolderItem parent = temporary.Parent();
  if (gCollecting) {
    fw::BinaryStream memory;
    gCollectingOnlyTheUser = false;
    write(memory);
    memory.SetPosition(0);
    gCollecting->push_back({parent.Child(FinalName(temporary.Name())), memory.Read(memory.Length()), gCollectingOnlyTheUser});
    return;
  }
  if (parent) fw::TakeOverBackgroundSave(parent.Child(FinalName(temporary.Name())));
  const fw::ReplaceLock replacing(parent);
  std::shared_ptr<fw::BinaryStream> stream;
  try {
    stream = fw::BinaryStream::Create(temporary);
  } catch (const fw::IOException&) {
    if (alert) ShowPrefMessage("Error saving " + temporary.Name());
    return;
  }
  try {
    write(*stream);
    stream->Sync();
    stream->Close();
  } catch (...) {
    try {
      stream->Close();
    } catch (...) {
      // The write already failed; that is the failure to report.
    }
    fw::FolderItem(temporary).Delete();
    throw;
  }
  DeleteAndRename(temporary);
}

void SaveInBackground(const std::function<void()>& writeFiles) {
  std::vector<CollectedFile> files;
  gCollecting = &files;
  try {
    writeFiles();
  } catch (...) {
    gCollecting = nullptr;
    throw;
  }
  gCollecting = nullptr;
  std::vector<fw::BackgroundSave> saves;
  for (CollectedFile& f : files) {
    fw::BackgroundSaveOptions options;
    options.onlyTheUser = f.onlyTheUser;
    // Told on the loop, as a save there would tell it.
    options.failed = [name = f.file.Name() + ".tmp"] { fw::CallLater(0, [name] { ShowPrefMessage("Error saving " + name); }); };
    saves.push_back({f.file, std::move(f.bytes), std::move(options)});
  }
  fw::SaveAtomicallyInBackground(std::move(saves));
}

}  // namespace Pref
