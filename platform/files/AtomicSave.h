#pragma once
// Saving a file so that a crash or a failed write never leaves it half written: the new
// contents go to the file's name plus ".tmp" beside it, are flushed to the disk, and then
// take the old file's place in one rename. Readers see the old file or the new one, never
// a mix. On any failure the old file stays as it was, the ".tmp" file is removed and the
// exception reaches the caller (IOException with the framework's file code, or whatever
// the writer raised).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FolderItem.h"

namespace fw {

class BinaryStream;
class FolderItem;

void SaveAtomically(const FolderItem& file, const std::function<void(BinaryStream&)>& write);
void SaveAtomically(const FolderItem& file, std::string_view bytes);

// The same save on a worker thread, for a file rewritten now and then from the loop (a log
// written every few seconds, the settings), whose flush to a busy disk would otherwise hold
// the loop. Saves of one file keep their order; one still waiting is replaced by a newer
// one, so only the newest bytes are written. A failure calls `failed` on the worker, when
// given, and is otherwise dropped. SaveAtomically of the same file (or
// TakeOverBackgroundSave) first waits for the one being written and drops the one waiting.
struct BackgroundSaveOptions {
  bool onlyTheUser = false;  // the file gets mode 0600 before anything is written to it
  std::function<void()> failed;
};
void SaveAtomicallyInBackground(const FolderItem& file, std::string bytes, BackgroundSaveOptions options = {});
// Several files handed over at once, written in that order; the files of one folder have it
// synced once, after the last of them.
struct BackgroundSave {
  FolderItem file;
  std::string bytes;
  BackgroundSaveOptions options;
};
void SaveAtomicallyInBackground(std::vector<BackgroundSave> saves);
// For a writer of its own about to replace the file: drops the background save of it still
// waiting and waits for the one being written, so that nothing older comes after.
void TakeOverBackgroundSave(const FolderItem& file);
// Waits until every save handed to SaveAtomicallyInBackground so far is done.
void FinishBackgroundSaves();
// Writes what waits, then ends the worker: for the end of the program, before its statics
// go, so that no thread of ours runs while they do. Later saves are written on the caller's
// thread. Runs by itself at exit when the program has not called it.
void StopBackgroundSaves();
// The end of a program: waits up to boundMs for the work running off the loop (a body
// could still hand over a save, or be writing a file), then stops the saves as above.
// Whether every such body had ended.
bool EndBackgroundWork(int64_t boundMs);

// Held by a writer from the creation of a file's ".tmp" to its rename: copies of the
// program that share a profile write the same ".tmp" names, and without it one copy's
// rename would put in place what another is still writing, and the other's rename fail.
// Waits while another process holds it for the folder; a thread already holding it for
// the folder passes. Without a folder that can be opened, it holds nothing.
class ReplaceLock {
public:
  explicit ReplaceLock(const FolderItem& folder);
  ~ReplaceLock();
  ReplaceLock(const ReplaceLock&) = delete;
  ReplaceLock& operator=(const ReplaceLock&) = delete;

private:
  int fd_ { -1 };
  std::string path_;
};

// Flushes a folder's entries to the disk, so that renames in it survive a power cut; a
// writer of several files syncs their folder once after the last rename. Nothing for a
// folder that cannot be opened.
void SyncFolder(const FolderItem& folder);
// Folders synced so far in this run (so that tests can see a save ends with one).
int64_t FolderSyncCount();

}  // namespace fw
