// Files of received content: checked names, a temporary folder only this user can reach,
// and the server's media folder.
#include <sys/stat.h>
#include <unistd.h>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/ScriptFilename.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/RoomScriptDownloader.h"
#include "host/ScriptMediaBudget.h"
#include "platform/base/String.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/SpecialFolder.h"
#include "room/TheRoom.h"

namespace {

// Writes the bytes, replacing the file; failures are silent, as for any received file.
void WriteAll(const fw::FolderItem& file, const std::string& data) {
  try {
    auto out = fw::BinaryStream::Create(file, true);
    if (!out) return;
    out->Write(data);
    out->Close();
  } catch (...) {
  }
}

// The folder "kchat.temp" in the user's cache folder: made with mode 0700, and used only
// while it is a real folder of this user that no one else may enter. A shared temporary
// folder would let another local user plant a link and choose where script files land.
// Either failure is told to the user, as the received file is then not made.
fw::FolderItem PrivateTempFolder() {
  fw::FolderItem cache = fw::SpecialFolder::CacheHome();
  if (!cache.Exists()) cache.CreateFolder(0700);
  fw::FolderItem folder = cache.Child("kchat.temp");
  const std::string path = folder.NativePath();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    folder.CreateFolder(0700);
    if (Globals::FolderItemCreateError(folder)) return {};
    if (::lstat(path.c_str(), &st) != 0) return {};
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
    Globals::AppendCrashLog("SEC", "script temporary folder refused: " + path);
    Globals::FolderItemCreateError(folder, fw::FileError::kAccessDenied);
    return {};
  }
  return folder;
}

}  // namespace

fw::FolderItem ScriptDownloader::CreateFolderItem(const std::string& name) {
  if (!Globals::ValidateScriptFilename(name)) return {};
  fw::FolderItem folder = PrivateTempFolder();
  if (folder.IsNil()) return {};
  return fw::FolderItem(folder.NativePath() + "/" + name);
}

void ScriptDownloader::saveSound(const std::string& filename, const std::string& data) {
  if (!Globals::ValidateScriptFilename(filename)) {
    Globals::AppendCrashLog("SEC", "saveSound rejected filename: " + fw::String::Left(filename, 64));
    return;
  }
  if (!controller || !controller->parentroom) return;
  fw::FolderItem file = HostHooks::Get().MediaFile(*controller->parentroom, filename, "Sounds");
  if (!file.IsNil() && ScriptMediaBudget::Admit(*controller->parentroom, file, int64_t(data.size()), "saveSound"))
    WriteAll(file, data);
}

void RoomScriptDownloader::saveImage(const std::string& name, const std::string& data) {
  if (controller) controller->SaveMediaPicture("saveImage", name, data);
}

void CyborgScriptDownloader::createAvatarFromImage(const std::string& name, const std::string& data) {
  fw::FolderItem file = CreateFolderItem(name);
  if (file.IsNil()) return;
  WriteAll(file, data);
  HostHooks::Get().CreateAvatarFromFile(file);
}
