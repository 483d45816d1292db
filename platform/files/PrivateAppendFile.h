#pragma once
// A log of our own that lines are added to: the file is opened once, never through a link,
// with mode 0600, and every write and every length goes through that one descriptor. A link
// or another file put at the path after the open gets nothing, and a file removed meanwhile
// is not made again with other rights.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace fw {

class FolderItem;

class PrivateAppendFile {
  struct Opened {
    explicit Opened() = default;
  };

public:
  // Opens the file for adding at its end, creating it (mode 0600) when missing; an existing
  // one is set to 0600. A link at the path, or anything but a plain file, is refused:
  // IOException with the framework's file code, as for any open that fails.
  static std::unique_ptr<PrivateAppendFile> Open(const FolderItem& file);
  PrivateAppendFile(Opened, int fd, std::string path) : fd_(fd), path_(std::move(path)) {}  // by Open alone
  ~PrivateAppendFile();  // writes what waits and closes; a failure there is lost
  PrivateAppendFile(const PrivateAppendFile&) = delete;
  PrivateAppendFile& operator=(const PrivateAppendFile&) = delete;

  // The bytes wait in memory until Flush, or until 64 KiB of them pile up. A write the
  // system refuses raises IOException and drops the bytes that waited.
  void Write(std::string_view bytes);
  void Flush();
  // Writes what waits and closes; IOException when that fails. Later calls do nothing.
  void Close();
  // The opened file's length with what waits to be written: appends by another writer of
  // the same file count, a file now at the path does not.
  int64_t Length() const;

private:
  static constexpr size_t kPending = 64 * 1024;
  int fd_ { -1 };
  std::string path_;  // for messages only: nothing is opened by it again
  std::string pending_;
};

}  // namespace fw
