#include "platform/files/AtomicSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"

namespace fw {

namespace {
int64_t gFolderSyncs = 0;
}  // namespace

// So that the rename itself survives a power cut, not only the bytes.
void SyncFolder(const FolderItem& folder) {
  int fd = ::open(folder.NativePath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) == 0) ++gFolderSyncs;
  ::close(fd);
}

int64_t FolderSyncCount() { return gFolderSyncs; }

void SaveAtomically(const FolderItem& file, const std::function<void(BinaryStream&)>& write) {
  if (file.IsNil()) throw NilObjectException("saving to a nil file");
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

void SaveAtomically(const FolderItem& file, std::string_view bytes) {
  SaveAtomically(file, [bytes](BinaryStream& s) { s.Write(bytes); });
}

}  // namespace fw
