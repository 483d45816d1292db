#include "platform/files/PrivateAppendFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "tests/platform/FileTestHelpers.h"
#include "tests/support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

std::string read(const fs::path& p) { return kc_test::ReadFileBytes(fw::FolderItem(p.string())); }

// A new file and an existing one open as ours alone; a link, a folder or a pipe at the path
// is refused, whatever the link points to left as it was.
TEST(PrivateAppendFile, OpensOnlyAPlainFileAsOursAlone) {
  const fs::path folder = kc_test::FreshFolder("appendfile");
  const fs::path made = folder / "made.log", kept = folder / "kept.log";
  std::ofstream(kept) << "old\n";
  fs::permissions(kept, fs::perms(0644));
  for (const fs::path& p : {made, kept}) {
    auto f = fw::PrivateAppendFile::Open(fw::FolderItem(p.string()));
    f->Write("new\n");
    f->Close();
    EXPECT_EQ(modeOf(p), 0600u) << p;
  }
  EXPECT_EQ(read(made), "new\n");
  EXPECT_EQ(read(kept), "old\nnew\n");

  const fs::path target = folder / "target.txt", link = folder / "link.log", dangling = folder / "dangling.log",
                 sub = folder / "sub.log", pipe = folder / "pipe.log";
  std::ofstream(target) << "theirs";
  fs::permissions(target, fs::perms(0644));
  fs::create_symlink(target, link);
  fs::create_symlink(folder / "nowhere.txt", dangling);
  fs::create_directory(sub);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const fs::path& p : {link, dangling, sub, pipe})
    EXPECT_THROW(fw::PrivateAppendFile::Open(fw::FolderItem(p.string())), fw::IOException) << p;
  EXPECT_EQ(read(target), "theirs");
  EXPECT_EQ(modeOf(target), 0644u);
  EXPECT_FALSE(fs::exists(folder / "nowhere.txt")) << "a dangling link made its target";
}

// Once open, the path no longer matters: a file or a link put there gets no byte and is not
// counted, and what another writer adds to the opened file is.
TEST(PrivateAppendFile, WritesAndLengthGoThroughTheOpenedFile) {
  const fs::path folder = kc_test::FreshFolder("appendswap");
  const fs::path path = folder / "debug.log", moved = folder / "moved.log", target = folder / "target.txt";
  auto f = fw::PrivateAppendFile::Open(fw::FolderItem(path.string()));
  f->Write("one\n");
  EXPECT_EQ(f->Length(), 4) << "what waits counts";
  f->Flush();
  EXPECT_EQ(read(path), "one\n");

  fs::rename(path, moved);
  std::ofstream(target) << "theirs";
  fs::create_symlink(target, path);
  f->Write("two\n");
  f->Flush();
  EXPECT_EQ(read(moved), "one\ntwo\n");
  EXPECT_EQ(read(target), "theirs");
  EXPECT_TRUE(fs::is_symlink(path));

  // Another writer of the opened file makes it longer (sparse, so nothing is written).
  ASSERT_EQ(::truncate(moved.c_str(), 1 << 20), 0);
  EXPECT_EQ(f->Length(), 1 << 20);
  f->Write("three\n");
  f->Close();
  EXPECT_EQ(fs::file_size(moved), uintmax_t((1 << 20) + 6)) << "added at the end, after the other writer's";
  EXPECT_THROW(f->Write("after the close"), fw::IOException);
}

}  // namespace
