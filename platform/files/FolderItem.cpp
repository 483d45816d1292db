/*
 * Works on files and folders through a path kept in a State that all copies of an item share.
 * Queries ask the file system anew; only a folder's listing is kept between calls. Operations that
 * change the disk end in succeed() or fail(), which record the code in the shared State and give
 * the answer to return. MoveTo and CopyTo find their target through destinationPath, and MoveTo
 * turns to CopyTo when a rename cannot cross file systems. Rename changes the shared path, so
 * every copy of the item follows it.
 */
#include "platform/files/FolderItem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/base/Exceptions.h"

namespace fw {

struct FolderItem::State {
  std::string path;
  int64_t lastError { FileError::kNone };
  std::vector<std::string> listing;  // names from the last Count()
  // Tells a folder read and found empty from one not read yet.
  bool listed { false };
};

namespace {

std::string normalise(std::string path) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw InvalidArgumentException("not a valid path: \"" + path + "\"");
  // Made absolute now, so that a later change of the current folder does not move the item:
  // "docs/" made in /srv/data stays /srv/data/docs. Parts such as ".." are kept as given.
  if (path[0] != '/') {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    path = (ec ? std::string() : cwd.string()) + "/" + path;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// stat() follows links, so a link whose target is gone counts as missing here.
bool statOf(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

FolderItem::FolderItem(const std::string& nativePath) : state_(std::make_shared<State>()) {
  state_->path = normalise(nativePath);
}

FolderItem FolderItem::FromURLPath(const std::string& url) {
  static const std::string kScheme = "file://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return {};
  std::string rest = url.substr(kScheme.size());
  // Only the local machine is accepted: with another host name the rest does not begin with a
  // slash and the answer is nil.
  if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return {};
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // Decoded in a single pass, so "%2520" becomes "%20" and no more. A percent sign without two
    // hex digits after it stays as it is.
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      // A bare ? or # ends the path, while an escaped one was decoded above and belongs to the
      // name: "/a%3Fb?c" gives "/a?b".
      break;
    } else {
      path += rest[i];
    }
  }
  // Caught here so that "%00" answers nil; the constructor would throw.
  if (path.find('\0') != std::string::npos) return {};
  return FolderItem(path);
}

FolderItem::State& FolderItem::state() const {
  if (!state_) throw NilObjectException("FolderItem is nil");
  return *state_;
}

bool FolderItem::fail(int err, int64_t code) const {
  // A code of 0 or more takes the place of the one derived from err, for callers that know better
  // what a missing path means.
  state().lastError = code >= 0 ? code : FileError::FromErrno(err);
  return false;
}

bool FolderItem::succeed() const {
  state().lastError = FileError::kNone;
  return true;
}

std::string FolderItem::NativePath() const { return state().path; }

std::string FolderItem::URLPath() const {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file://";
  // Bytes are taken unsigned because std::isalnum is undefined for negative values and the shift
  // below needs 0..255. Each byte of a UTF-8 character is escaped by itself.
  for (unsigned char c : state().path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FolderItem::Name() const {
  const std::string& p = state().path;
  if (p == "/") return p;
  return p.substr(p.rfind('/') + 1);
}

FolderItem FolderItem::Parent() const {
  const std::string& p = state().path;
  if (p == "/") return {};
  size_t slash = p.rfind('/');
  // For "/etc" the part before the slash is empty, which the constructor refuses, so the root is
  // named outright.
  return FolderItem(slash == 0 ? std::string("/") : p.substr(0, slash));
}

FolderItem FolderItem::Child(const std::string& name) const {
  const std::string& p = state().path;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return {};
  return FolderItem(p == "/" ? "/" + name : p + "/" + name);
}

bool FolderItem::Exists() const {
  struct stat st;
  // A dangling link still names an item that is there (it can be deleted).
  return statOf(state().path, st) || IsAlias();
}

bool FolderItem::IsFolder() const {
  struct stat st;
  return statOf(state().path, st) && S_ISDIR(st.st_mode);
}

bool FolderItem::IsAlias() const {
  struct stat st;
  return ::lstat(state().path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderItem::IsReadable() const { return ::access(state().path.c_str(), R_OK) == 0; }
bool FolderItem::IsWriteable() const { return ::access(state().path.c_str(), W_OK) == 0; }
bool FolderItem::Visible() const { return Name().rfind('.', 0) != 0; }

int64_t FolderItem::Length() const {
  struct stat st;
  if (!statOf(state().path, st) || S_ISDIR(st.st_mode)) return 0;
  return static_cast<int64_t>(st.st_size);
}

int64_t FolderItem::ModificationTime() const {
  struct stat st;
  return statOf(state().path, st) ? static_cast<int64_t>(st.st_mtim.tv_sec) : 0;
}

double FolderItem::ModificationTimeExact() const {
  struct stat st;
  return statOf(state().path, st) ? double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9 : 0;
}

bool FolderItem::SetModificationTime(int64_t secondsSince1970) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time untouched.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(secondsSince1970);
  times[1].tv_nsec = 0;
  if (::utimensat(AT_FDCWD, state().path.c_str(), times, 0) != 0) return fail(errno);
  return succeed();
}

bool FolderItem::Locked() const {
  struct stat st;
  return statOf(state().path, st) && (st.st_mode & S_IWUSR) == 0;
}

bool FolderItem::SetLocked(bool locked) {
  struct stat st;
  if (!statOf(state().path, st)) return fail(errno);
  // Keeps the permission bits and drops the file type. A file of mode 0664 becomes 0444 when
  // locked and 0644 when unlocked: the group's write bit does not come back.
  mode_t mode = st.st_mode & 07777;
  // Locking takes every write bit away; unlocking gives the owner's back.
  mode = locked ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(state().path.c_str(), mode) != 0) return fail(errno);
  return succeed();
}

int64_t FolderItem::Count() const {
  State& s = state();
  s.listing.clear();
  // Set before the folder is opened, so a failed read leaves an empty listing that counts as read,
  // and Item() then raises for every index.
  s.listed = true;
  DIR* dir = ::opendir(s.path.c_str());
  if (!dir) {
    fail(errno);
    return 0;
  }
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") s.listing.push_back(std::move(name));
  }
  ::closedir(dir);
  // readdir promises no order; sorting keeps the indexes the same between reads of an unchanged
  // folder. The order is by byte value, so "B" comes before "a".
  std::sort(s.listing.begin(), s.listing.end());
  succeed();
  return static_cast<int64_t>(s.listing.size());
}

FolderItem FolderItem::Item(int64_t index) const {
  State& s = state();
  if (!s.listed) Count();
  if (index < 1 || index > static_cast<int64_t>(s.listing.size()))
    throw OutOfBoundsException("folder item index " + std::to_string(index) + " is outside 1.." +
                               std::to_string(s.listing.size()));
  return Child(s.listing[static_cast<size_t>(index - 1)]);
}

std::vector<FolderItem> FolderItem::Children() const {
  std::vector<FolderItem> out;
  int64_t n = Count();
  for (int64_t i = 1; i <= n; ++i) out.push_back(Item(i));
  return out;
}

bool FolderItem::CreateFolder(unsigned mode) {
  const std::string& p = state().path;
  if (::mkdir(p.c_str(), static_cast<mode_t>(mode)) == 0) return succeed();
  // Saved because the stat inside IsFolder() may overwrite errno.
  int err = errno;
  if (err == EEXIST && IsFolder()) return succeed();
  // mkdir says ENOENT when the parent is missing, which is 100 here and not the 101 that FromErrno
  // would give.
  if (err == ENOENT) return fail(err, FileError::kDestinationDoesNotExist);
  return fail(err);
}

bool FolderItem::Delete() {
  const std::string& p = state().path;
  struct stat st;
  // lstat looks at the link itself, so a link to a folder is unlinked and the folder stays. rmdir
  // refuses a folder with entries, which comes out as 104.
  if (::lstat(p.c_str(), &st) != 0) return fail(errno);
  int rc = S_ISDIR(st.st_mode) ? ::rmdir(p.c_str()) : ::unlink(p.c_str());
  if (rc != 0) return fail(errno);
  return succeed();
}

// Where this item lands when it is moved or copied to dest: inside dest when that is a
// folder, else at dest's path. Empty, with the error recorded, when it cannot go there.
std::string FolderItem::destinationPath(const FolderItem& dest) const {
  if (dest.IsNil()) throw NilObjectException("the destination is nil");
  if (!Exists()) {
    fail(ENOENT);
    return {};
  }
  // With /b a folder, /a/x lands at /b/x; with /b/y not there, it lands at /b/y, provided /b is a
  // folder.
  FolderItem to = dest.IsFolder() ? dest.Child(Name()) : dest;
  FolderItem parent = to ? to.Parent() : FolderItem();
  if (!parent || !parent.IsFolder()) {
    fail(ENOENT, FileError::kDestinationDoesNotExist);
    return {};
  }
  return to.NativePath();
}

bool FolderItem::MoveTo(const FolderItem& dest) {
  std::string to = destinationPath(dest);
  if (to.empty()) return false;
  if (to == state().path) return succeed();
  if (::rename(state().path.c_str(), to.c_str()) == 0) return succeed();
  // Other errors are final and go to the caller without a copy being tried.
  if (errno != EXDEV) return fail(errno);
  // Another file system: copy, then remove the original once the copy is whole.
  if (!CopyTo(FolderItem(to))) return false;
  std::error_code ec;
  std::filesystem::remove_all(state().path, ec);
  // When the removal fails the answer is false although the copy is complete, so the item may then
  // stand in both places.
  if (ec) return fail(ec.value());
  return succeed();
}

bool FolderItem::CopyTo(const FolderItem& dest) {
  std::string to = destinationPath(dest);
  if (to.empty()) return false;
  // MoveTo calls this case a success, but a copy onto itself is refused with 104.
  if (to == state().path) return fail(EEXIST);
  namespace fs = std::filesystem;
  std::error_code ec;
  // Asked before the copy, since afterwards its own output would be found. symlink_status does not
  // follow links, so a dangling link counts as there.
  const bool wasThere = fs::exists(fs::symlink_status(to, ec));
  fs::copy(state().path, to,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
  if (!ec) return succeed();
  // A half copy would pass for the whole (a later copy skips a name that is there), so what
  // this copy made goes again; an item that was there before is not this copy's to remove.
  if (!wasThere) {
    std::error_code ignored;
    fs::remove_all(to, ignored);
  }
  return fail(ec.value());
}

bool FolderItem::Rename(const std::string& newName, bool replace) {
  FolderItem parent = Parent();
  FolderItem target = parent ? parent.Child(newName) : FolderItem();
  // The root, which has no parent, and names that Child refuses both end here with 105.
  if (!target) return fail(EINVAL);
  if (target.NativePath() == state().path) return succeed();
  // A folder under the new name goes on to the no-replace call below, which refuses it.
  if (replace && !target.IsFolder()) {
    if (::rename(state().path.c_str(), target.NativePath().c_str()) != 0) return fail(errno);
    state().path = target.NativePath();
    state().listed = false;
    return succeed();
  }
  // No-replace in the one call, so that a file appearing meanwhile is not overwritten.
  int rc = ::renameat2(AT_FDCWD, state().path.c_str(), AT_FDCWD, target.NativePath().c_str(), RENAME_NOREPLACE);
  if (rc != 0 && errno == EINVAL) {  // a file system without that flag
    if (target.Exists()) return fail(EEXIST);
    rc = ::rename(state().path.c_str(), target.NativePath().c_str());
  }
  if (rc != 0) return fail(errno);
  // Changed only after the rename worked, so a failure leaves the item at its old name. The
  // listing is marked unread, and the next Item() reads the folder again.
  state().path = target.NativePath();
  state().listed = false;
  return succeed();
}

int64_t FolderItem::LastErrorCode() const { return state().lastError; }

}  // namespace fw
