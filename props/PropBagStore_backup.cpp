// Whole-folder copies of the bag in "PropBagBackups" beside it: an automatic backup at
// start-up when one is due, the rotation that keeps the newest few, and the restore of a
// backup chosen in the previous run. The restore builds the restored bag beside the live one
// and swaps it in as the purge does, after a safety copy of the live bag.
#include <algorithm>
#include <ctime>

#include "core/ProgressGuard.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/AtomicSave.h"
#include "platform/loop/Loop.h"
#include "props/PropBagStore.h"

namespace PropM {

namespace {
constexpr const char* kBackups = "PropBagBackups";
constexpr const char* kLive = "PropBag.bundle";
constexpr const char* kBackupPrefix = "PropBag.bundle-";

fw::FolderItem dataFolder() { return Globals::App.UserSupport.IsNil() ? Globals::DataFolder() : Globals::App.UserSupport; }

void queue(const std::string& text) { Globals::pendingBagBackupMsg = text; }

void progressMessage(const std::string& a, const std::string& b) {
  if (StoreHooks().ProgressMessage) StoreHooks().ProgressMessage(a, b);
}
void progressClose() {
  if (StoreHooks().ProgressClose) StoreHooks().ProgressClose();
}
// The copies count the bar in thousandths; a window left at its default end of 100 would
// stand full after a tenth.
void progressStart() {
  if (StoreHooks().ProgressValue) StoreHooks().ProgressValue(0);
  if (StoreHooks().ProgressMaximum) StoreHooks().ProgressMaximum(1000);
}

std::vector<fw::FolderItem> plainFiles(const fw::FolderItem& folder) {
  std::vector<fw::FolderItem> out;
  for (auto& item : folder.Children())
    if (item.Exists() && !item.IsFolder()) out.push_back(item);
  return out;
}

void deleteFolder(fw::FolderItem folder) {
  if (folder.IsNil() || !folder.Exists()) return;
  auto children = folder.Children();
  for (size_t i = children.size(); i-- > 0;) {
    if (children[i].IsFolder()) deleteFolder(children[i]);
    else children[i].Delete();
  }
  folder.Delete();
}

// Copies every plain file of from into to; false at the first that fails.
bool copyAll(const fw::FolderItem& from, const fw::FolderItem& to, int64_t base, int64_t span) {
  const auto files = plainFiles(from);
  if (files.empty()) return true;
  const int64_t step = span / int64_t(files.size());
  for (size_t k = 0; k < files.size(); ++k) {
    fw::FolderItem target = to.Child(files[k].Name());
    if (target.IsNil() ||
        !CopyBagFileWithProgress(files[k], target, base + step * int64_t(k), base + step * int64_t(k + 1)))
      return false;
  }
  return true;
}
}  // namespace

std::string BagBackupStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buffer;
}

int64_t BagBackupClock() {
  if (StoreHooks().Now) return StoreHooks().Now();
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  return int64_t(now) + int64_t(tm.tm_gmtoff);
}

bool CopyBagFileWithProgress(const fw::FolderItem& source, const fw::FolderItem& target, int64_t from, int64_t to) {
  std::shared_ptr<fw::BinaryStream> in, out;
  try {
    in = fw::BinaryStream::Open(source, false);
    out = fw::BinaryStream::Create(target, true);
    const int64_t total = in->Length();
    int64_t done = 0;
    while (total > 0 && !in->EndOfFile()) {
      const std::string chunk = in->Read(1048576);
      if (chunk.empty()) break;
      out->Write(chunk);
      done += int64_t(chunk.size());
      if (StoreHooks().ProgressValue) StoreHooks().ProgressValue(from + (to - from) * done / total);
      // Start-up waits on the copy: the window and the loop are served after every chunk.
      fw::DoEvents(0);
    }
    // A copy that a crash could leave half on the disk is no backup.
    out->Sync();
    out->Close();
    in->Close();
    return true;
  } catch (const fw::IOException&) {
    for (auto* s : { &in, &out }) {
      try {
        if (*s) (*s)->Close();
      } catch (...) {
        // The copy failed already.
      }
    }
    return false;
  }
}

void RotateBagBackups(const fw::FolderItem& folder, int64_t keep) {
  if (folder.IsNil() || !folder.Exists() || !folder.IsFolder()) return;
  keep = std::max<int64_t>(1, keep);
  std::vector<std::string> names;
  for (auto& item : folder.Children())
    if (item.IsFolder() && item.Name().rfind(kBackupPrefix, 0) == 0) names.push_back(item.Name());
  if (int64_t(names.size()) <= keep) return;
  std::sort(names.begin(), names.end());
  for (size_t i = 0; i < names.size() - size_t(keep); ++i) deleteFolder(folder.Child(names[i]));
}

bool BackupPropBag(const fw::FolderItem& bagFolder) {
  ProgressGuard::Run run;
  if (!run.granted || bagFolder.IsNil() || !bagFolder.Exists()) return false;
  fw::FolderItem record = bagFolder.Child(Globals::PackageName() + ".props");
  if (record.IsNil() || !record.Exists()) return false;
  fw::FolderItem backups = dataFolder().IsNil() ? fw::FolderItem() : dataFolder().Child(kBackups);
  if (backups.IsNil()) return false;
  if (!backups.Exists()) backups.CreateFolder();
  if (!backups.Exists()) return false;
  const std::string base = kBackupPrefix + BagBackupStamp();
  fw::FolderItem target = backups.Child(base);
  for (int n = 1; target.Exists() && n <= 100; ++n) target = backups.Child(base + "-" + std::to_string(n));
  if (target.Exists()) return false;
  target.CreateFolder();
  if (!target.Exists()) return false;
  progressMessage(Strings::bag_backup_progress_line1(), Strings::bag_backup_progress_line2());
  progressStart();
  if (plainFiles(bagFolder).empty()) {
    progressClose();
    deleteFolder(target);
    return false;
  }
  if (!copyAll(bagFolder, target, 0, 1000)) {
    deleteFolder(target);
    progressClose();
    return false;
  }
  fw::SyncFolder(target);
  RotateBagBackups(backups, Pref::bagBackupKeepCount);
  progressClose();
  return true;
}

void BackupPropBagIfDue() {
  if (!Pref::autoBackupBag) return;
  fw::FolderItem bag = dataFolder().IsNil() ? fw::FolderItem() : dataFolder().Child(kLive);
  if (bag.IsNil() || !bag.Exists()) return;
  fw::FolderItem record = bag.Child(Globals::PackageName() + ".props");
  if (record.IsNil() || !record.Exists()) return;
  const int64_t now = BagBackupClock();
  if (Pref::lastBagBackup > 0 && now - Pref::lastBagBackup < Pref::bagBackupIntervalDays * 86400) return;
  if (!BackupPropBag(bag)) return;
  Pref::lastBagBackup = now;
  queue(Strings::bag_chat_backup_done());
}

void RestorePropBagIfPending() {
  if (Pref::pendingRestoreBackup.empty()) return;
  const std::string name = Pref::pendingRestoreBackup;
  Pref::pendingRestoreBackup.clear();
  const fw::FolderItem data = dataFolder();
  fw::FolderItem backups = data.IsNil() ? fw::FolderItem() : data.Child(kBackups);
  if (backups.IsNil() || !backups.Exists()) {
    queue(Strings::bag_chat_restore_cancel_folder());
    return;
  }
  // A bare folder name: Child refuses anything that would reach outside the backups.
  fw::FolderItem chosen = backups.Child(name);
  if (chosen.IsNil() || !chosen.Exists() || !chosen.IsFolder()) {
    queue(fw::String::ReplaceAll(Strings::bag_chat_restore_cancel_name_fmt(), "%1", name));
    return;
  }
  fw::FolderItem live = data.Child(kLive);
  if (live.IsNil()) {
    queue(Strings::bag_chat_restore_cancel_path());
    return;
  }
  if (!live.Exists()) live.CreateFolder();
  if (!live.Exists()) {
    queue(Strings::bag_chat_restore_cancel_recreate());
    return;
  }
  progressMessage(Strings::bag_restore_progress_line1(),
                  fw::String::ReplaceAll(Strings::bag_restore_progress_line2_fmt(), "%1", name));
  progressStart();
  // The live bag is copied first; without a whole copy of it nothing is replaced.
  fw::FolderItem safety = backups.Child("auto-pre-restore-PropBag.bundle-" + BagBackupStamp());
  if (!safety.Exists()) safety.CreateFolder();
  if (!safety.Exists() || !copyAll(live, safety, 0, 100)) {
    progressClose();
    queue(Strings::bag_chat_restore_cancel_safety());
    return;
  }
  // The restored bag is built whole beside the live one and swapped in.
  fw::FolderItem staging = data.Child(std::string(kLive) + ".restore");
  deleteFolder(staging);
  staging.CreateFolder();
  bool ok = staging.Exists() && copyAll(chosen, staging, 100, 900);
  if (ok) {
    try {
      fw::SaveAtomically(staging.Child("complete"), std::string("1"));
      fw::SyncFolder(staging);
    } catch (const fw::RuntimeException&) {
      ok = false;
    }
  }
  if (ok) ok = SwapInBag(data, std::string(kLive) + ".restore");
  if (!ok) deleteFolder(data.Child(std::string(kLive) + ".restore"));
  if (StoreHooks().ProgressValue) StoreHooks().ProgressValue(1000);
  progressClose();
  queue(ok ? fw::String::ReplaceAll(Strings::bag_chat_restore_done_fmt(), "%1", name)
           : Strings::bag_chat_restore_failed());
}

}  // namespace PropM
