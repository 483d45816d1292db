#pragma once
// A reference to a file or folder by path, as the framework's folder item: making one, or
// asking for a child or the parent, never touches the disk. Copies refer to the same item
// and share its last error code, so a caller can create a folder through one copy and
// another part of the program can read why it failed.
//
// Operations that change the disk (CreateFolder, Delete, MoveTo, CopyTo, Rename, SetLocked)
// never raise: they answer whether they worked and leave the framework's code in
// LastErrorCode (0 success, 100 destination does not exist, 101 file not found, 102 access
// denied, 103 not enough memory or room, 104 file in use or name taken, 105 invalid name,
// 106 any other failure). Queries (Exists, Length, ...) answer false or 0 for a missing item.
// Any call on a nil item (default-constructed) raises NilObjectException.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileError.h"

namespace fw {

class FolderItem {
public:
  FolderItem() = default;  // nil
  // From a native path, used as given except that a relative path is taken from the
  // current folder and trailing slashes are dropped. An empty path or one holding a NUL
  // raises InvalidArgumentException.
  explicit FolderItem(const std::string& nativePath);
  // From a "file://" address (percent-escapes decoded); nil for any other address.
  static FolderItem FromURLPath(const std::string& url);

  bool IsNil() const { return !state_; }
  explicit operator bool() const { return state_ != nullptr; }
  bool SameItem(const FolderItem& other) const { return state_ == other.state_; }

  std::string NativePath() const;
  std::string URLPath() const;  // "file://" and the escaped path
  std::string Name() const;     // the last part of the path ("/" for the root)
  // The folder that holds this item; nil for the root.
  FolderItem Parent() const;
  // The item of that name inside this folder; nil for an empty name, ".", ".." or a name
  // with a slash or NUL in it (a name must not reach outside the folder).
  FolderItem Child(const std::string& name) const;

  // These follow symbolic links; IsAlias tells a link itself.
  bool Exists() const;
  bool IsFolder() const;
  bool IsAlias() const;
  bool IsReadable() const;
  bool IsWriteable() const;
  bool Visible() const;     // false for names that begin with a dot
  int64_t Length() const;   // bytes of a file; 0 for a folder or a missing item
  // Seconds since 1970-01-01 UTC; 0 for a missing item.
  int64_t ModificationTime() const;
  // The same with its fraction of a second, for orders that files written within one second keep.
  double ModificationTimeExact() const;
  bool SetModificationTime(int64_t secondsSince1970);
  // Locked means not writeable by its owner: kept in the file system as the write bits.
  bool Locked() const;
  bool SetLocked(bool locked);

  // The entries of a folder, sorted by name, 1-based as the framework counts them. Count()
  // reads the folder afresh; Item() uses the listing of the last Count() (or reads it when
  // there was none), so deleting from the last item to the first walks every entry.
  // Item out of 1..Count raises OutOfBoundsException.
  int64_t Count() const;
  FolderItem Item(int64_t index) const;
  std::vector<FolderItem> Children() const;

  // True when it exists as a folder afterwards; parent must exist. A new folder gets the
  // mode less the process's umask.
  bool CreateFolder(unsigned mode = 0777);
  // A file or a link is removed as such; a folder only when it is empty.
  bool Delete();
  // Into dest when dest is an existing folder, else to dest's path (an existing file there
  // is replaced in one rename). This item keeps referring to the old path.
  bool MoveTo(const FolderItem& dest);
  // The same placement as MoveTo; folders are copied with their contents. A copy that fails
  // part-way to a place where nothing stood leaves nothing there.
  bool CopyTo(const FolderItem& dest);
  // A new name in the same folder; fails with 104 when that name is taken, unless replace
  // is set: a file of that name is then replaced in the one rename, so a failure leaves it
  // whole (a folder of that name still refuses). This item then refers to the new name.
  bool Rename(const std::string& newName, bool replace = false);

  int64_t LastErrorCode() const;

private:
  struct State;
  State& state() const;
  bool fail(int err, int64_t code = -1) const;
  bool succeed() const;
  std::string destinationPath(const FolderItem& dest) const;

  std::shared_ptr<State> state_;
};

}  // namespace fw
