#include "platform/files/AtomicSave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Thread.h"

namespace fw {

namespace {

std::atomic<int64_t> gFolderSyncs = 0;

// One worker for every background save, started on first use and ended by
// StopBackgroundSaves (at the latest when the program exits), once all it holds is written.
// Never destroyed, so that a save asked for during the program's end finds it.
struct Saver {
  std::mutex lock;
  std::condition_variable work;
  std::condition_variable done;
  struct Waiting {
    std::string bytes;
    BackgroundSaveOptions options;
  };
  std::deque<std::string> order;                    // paths waiting, oldest first
  std::unordered_map<std::string, Waiting> waiting;  // path -> the newest save
  std::string writing;                                   // the path being written, or empty
  bool started = false;
  bool stopping = false;  // no worker any more: saves are written on the caller's thread
  std::thread worker;
};

Saver& saver() {
  static Saver* s = new Saver;
  return *s;
}

void saveNow(const FolderItem& file, const std::function<void(BinaryStream&)>& write, bool onlyTheUser = false,
             bool syncFolder = true);

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// A failure goes to the save's handler, or is dropped, as promised: the next save of the
// file tries again.
void writeHandedOver(const FolderItem& file, const std::string& bytes, const BackgroundSaveOptions& options,
                     bool syncFolder) {
  try {
    saveNow(file, [&bytes](BinaryStream& out) { out.Write(bytes); }, options.onlyTheUser, syncFolder);
  } catch (...) {
    if (options.failed) {
      try {
        options.failed();
      } catch (...) {
      }
    }
  }
}

void runSaver() {
  Saver& s = saver();
  std::unique_lock hold(s.lock);
  for (;;) {
    s.work.wait(hold, [&] { return !s.order.empty() || s.stopping; });
    if (s.order.empty()) return;  // stopping, and everything handed over is written
    std::string path = std::move(s.order.front());
    s.order.pop_front();
    auto found = s.waiting.find(path);
    if (found == s.waiting.end()) continue;  // taken over by a save on the caller's thread
    const Saver::Waiting save = std::move(found->second);
    s.waiting.erase(found);
    s.writing = path;
    // Another save waiting in the same folder syncs it after its own rename, for both.
    bool lastInFolder = true;
    for (const auto& [other, _] : s.waiting)
      if (folderOf(other) == folderOf(path)) lastInFolder = false;
    hold.unlock();
    writeHandedOver(FolderItem(path), save.bytes, save.options, lastInFolder);
    hold.lock();
    s.writing.clear();
    s.done.notify_all();
  }
}

// A save on the caller's thread is newer than what waits for the worker, and must not be
// overtaken by the one the worker is writing.
void takeOverBackgroundSave(const std::string& path) {
  Saver& s = saver();
  std::unique_lock hold(s.lock);
  if (!s.started) return;
  s.waiting.erase(path);
  s.done.wait(hold, [&] { return s.writing != path; });
}

}  // namespace

namespace {
// The folders this thread holds a ReplaceLock of: a save nested in another's writer would
// otherwise wait on its own thread's lock.
thread_local std::set<std::string> tHeldFolders;
}  // namespace

ReplaceLock::ReplaceLock(const FolderItem& folder) {
  if (!folder) return;
  const std::string path = folder.NativePath();
  if (tHeldFolders.count(path)) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int rc;
  while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  path_ = path;
  tHeldFolders.insert(path_);
}

ReplaceLock::~ReplaceLock() {
  if (fd_ < 0) return;
  tHeldFolders.erase(path_);
  ::close(fd_);  // ends the lock
}

// So that the rename itself survives a power cut, not only the bytes.
void SyncFolder(const FolderItem& folder) {
  int fd = ::open(folder.NativePath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) == 0) ++gFolderSyncs;
  ::close(fd);
}

int64_t FolderSyncCount() { return gFolderSyncs; }

namespace {
void saveNow(const FolderItem& file, const std::function<void(BinaryStream&)>& write, bool onlyTheUser,
             bool syncFolder) {
  FolderItem parent = file.Parent();
  if (!parent) throw NilObjectException("saving a file without a folder");
  FolderItem temporary = parent.Child(file.Name() + ".tmp");
  if (!temporary) throw InvalidArgumentException("cannot save \"" + file.NativePath() + "\"");

  const ReplaceLock replacing(parent);
  // When this raises, nothing was created: a folder of that name, say, is not ours to remove.
  std::shared_ptr<BinaryStream> stream = BinaryStream::Create(temporary);
  try {
    if (onlyTheUser && ::chmod(temporary.NativePath().c_str(), S_IRUSR | S_IWUSR) != 0)
      FileError::Throw(errno, "cannot keep others from reading", temporary.NativePath());
    write(*stream);
    stream->Sync();
    stream->Close();
    if (::rename(temporary.NativePath().c_str(), file.NativePath().c_str()) != 0)
      FileError::Throw(errno, "cannot put the saved file in place of", file.NativePath());
  } catch (...) {
    try {
      stream->Close();
    } catch (...) {
      // The write already failed; that is the failure to report.
    }
    temporary.Delete();
    throw;
  }
  if (syncFolder) SyncFolder(parent);
}
}  // namespace

void SaveAtomically(const FolderItem& file, const std::function<void(BinaryStream&)>& write) {
  if (file.IsNil()) throw NilObjectException("saving to a nil file");
  takeOverBackgroundSave(file.NativePath());
  saveNow(file, write);
}

void SaveAtomically(const FolderItem& file, std::string_view bytes) {
  SaveAtomically(file, [bytes](BinaryStream& s) { s.Write(bytes); });
}

void TakeOverBackgroundSave(const FolderItem& file) {
  if (!file.IsNil()) takeOverBackgroundSave(file.NativePath());
}

void SaveAtomicallyInBackground(const FolderItem& file, std::string bytes, BackgroundSaveOptions options) {
  std::vector<BackgroundSave> one;
  one.push_back({file, std::move(bytes), std::move(options)});
  SaveAtomicallyInBackground(std::move(one));
}

void SaveAtomicallyInBackground(std::vector<BackgroundSave> saves) {
  Saver& s = saver();
  std::unique_lock hold(s.lock);
  if (s.stopping) {
    // After the worker has ended (the program is ending): written here and now, in order,
    // with the same promises.
    hold.unlock();
    for (size_t i = 0; i < saves.size(); ++i) {
      BackgroundSave& save = saves[i];
      if (save.file.IsNil()) continue;
      bool lastInFolder = true;
      for (size_t j = i + 1; j < saves.size(); ++j)
        if (!saves[j].file.IsNil() && folderOf(saves[j].file.NativePath()) == folderOf(save.file.NativePath()))
          lastInFolder = false;
      writeHandedOver(save.file, save.bytes, save.options, lastInFolder);
    }
    return;
  }
  for (BackgroundSave& save : saves) {
    if (save.file.IsNil()) continue;
    const std::string path = save.file.NativePath();
    auto [at, added] = s.waiting.insert_or_assign(path, Saver::Waiting {std::move(save.bytes), std::move(save.options)});
    (void)at;
    if (added) s.order.push_back(path);
  }
  if (!s.started) {
    s.started = true;
    s.worker = std::thread(runSaver);
    // A program that never stops the worker itself has it stopped (its saves written) before
    // the statics made before this point go; a worker still running then could be writing
    // through them.
    std::atexit(StopBackgroundSaves);
  }
  s.work.notify_one();
}

void StopBackgroundSaves() {
  Saver& s = saver();
  std::thread worker;
  {
    std::lock_guard hold(s.lock);
    s.stopping = true;
    worker = std::move(s.worker);
  }
  s.work.notify_all();
  if (!worker.joinable()) return;
  // The end asked for from a save's own failure handler: the worker ends after it.
  if (worker.get_id() == std::this_thread::get_id()) worker.detach();
  else worker.join();
}

bool EndBackgroundWork(int64_t boundMs) {
  const bool ended = WaitForBackgroundWork(boundMs);
  StopBackgroundSaves();
  return ended;
}

void FinishBackgroundSaves() {
  Saver& s = saver();
  std::unique_lock hold(s.lock);
  s.done.wait(hold, [&] { return s.waiting.empty() && s.writing.empty(); });
}

}  // namespace fw
