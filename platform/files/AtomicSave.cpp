#include "platform/files/AtomicSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"

namespace fw {

namespace {

std::atomic<int64_t> gFolderSyncs = 0;

// One worker for every background save, started on first use. Never destroyed: it may
// still be writing while the program's statics go at exit.
struct Saver {
  std::mutex lock;
  std::condition_variable work;
  std::condition_variable done;
  std::deque<std::string> order;                        // paths waiting, oldest first
  std::unordered_map<std::string, std::string> waiting;  // path -> newest bytes
  std::string writing;                                   // the path being written, or empty
  bool started = false;
};

Saver& saver() {
  static Saver* s = new Saver;
  return *s;
}

void saveNow(const FolderItem& file, const std::function<void(BinaryStream&)>& write);

void runSaver() {
  Saver& s = saver();
  std::unique_lock hold(s.lock);
  for (;;) {
    s.work.wait(hold, [&] { return !s.order.empty(); });
    std::string path = std::move(s.order.front());
    s.order.pop_front();
    auto found = s.waiting.find(path);
    if (found == s.waiting.end()) continue;  // taken over by a save on the caller's thread
    const std::string bytes = std::move(found->second);
    s.waiting.erase(found);
    s.writing = path;
    hold.unlock();
    try {
      saveNow(FolderItem(path), [&bytes](BinaryStream& out) { out.Write(bytes); });
    } catch (...) {
      // Dropped, as promised: the next save of the file tries again.
    }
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

// So that the rename itself survives a power cut, not only the bytes.
void SyncFolder(const FolderItem& folder) {
  int fd = ::open(folder.NativePath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) == 0) ++gFolderSyncs;
  ::close(fd);
}

int64_t FolderSyncCount() { return gFolderSyncs; }

namespace {
void saveNow(const FolderItem& file, const std::function<void(BinaryStream&)>& write) {
  FolderItem parent = file.Parent();
  if (!parent) throw NilObjectException("saving a file without a folder");
  FolderItem temporary = parent.Child(file.Name() + ".tmp");
  if (!temporary) throw InvalidArgumentException("cannot save \"" + file.NativePath() + "\"");

  // When this raises, nothing was created: a folder of that name, say, is not ours to remove.
  std::shared_ptr<BinaryStream> stream = BinaryStream::Create(temporary);
  try {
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
  SyncFolder(parent);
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

void SaveAtomicallyInBackground(const FolderItem& file, std::string bytes) {
  if (file.IsNil()) return;
  const std::string path = file.NativePath();
  Saver& s = saver();
  std::lock_guard hold(s.lock);
  auto [at, added] = s.waiting.insert_or_assign(path, std::move(bytes));
  (void)at;
  if (added) s.order.push_back(path);
  if (!s.started) {
    s.started = true;
    std::thread(runSaver).detach();
  }
  s.work.notify_one();
}

void FinishBackgroundSaves() {
  Saver& s = saver();
  std::unique_lock hold(s.lock);
  s.done.wait(hold, [&] { return s.waiting.empty() && s.writing.empty(); });
}

}  // namespace fw
