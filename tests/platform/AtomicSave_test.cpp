#include "platform/files/AtomicSave.h"

#include <gtest/gtest.h>
#include <fstream>
#include <atomic>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>

#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "tests/platform/FileTestHelpers.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEnv.h"

using fw::FolderItem;

namespace {
class AtomicSaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    kc_test::WriteFileBytes(file, "old contents");
  }
  void expectOldFileWhole() {
    EXPECT_EQ(kc_test::ReadFileBytes(file), "old contents");
  }
  FolderItem dir { kc_test::FreshFolder("atomicsave").string() };
  FolderItem file = dir.Child("Settings");
  FolderItem temporary = dir.Child("Settings.tmp");
};

using kc_test::FileSizeLimit;
}  // namespace

TEST_F(AtomicSaveTest, ReplacesTheOldFileAndLeavesNoTemporary) {
  fw::SaveAtomically(file, "new");
  EXPECT_EQ(kc_test::ReadFileBytes(file), "new");
  EXPECT_FALSE(temporary.Exists());
  // A leftover from an interrupted save is simply overwritten.
  kc_test::WriteFileBytes(temporary, "stale leftover, longer than the new contents");
  fw::SaveAtomically(file, [](fw::BinaryStream& s) { s.WriteUInt16(0x4142); });
  EXPECT_EQ(kc_test::ReadFileBytes(file), "AB");
  EXPECT_FALSE(temporary.Exists());
}

TEST_F(AtomicSaveTest, AFailingWriterLeavesTheOldFileWhole) {
  EXPECT_THROW(fw::SaveAtomically(file, [](fw::BinaryStream& s) {
                 s.Write("half of the new ");
                 throw fw::IOException("the writer gave up", 103);
               }),
               fw::IOException);
  expectOldFileWhole();
  EXPECT_FALSE(temporary.Exists());
}

TEST_F(AtomicSaveTest, ARefusedWriteLeavesTheOldFileWhole) {
  try {
    FileSizeLimit limit(1000);
    fw::SaveAtomically(file, std::string(5000, 'x'));
    ADD_FAILURE() << "the save did not fail";
  } catch (const fw::IOException& e) {
    EXPECT_EQ(e.ErrorNumber(), fw::FileError::kNotEnoughMemory);
  }
  expectOldFileWhole();
  EXPECT_FALSE(temporary.Exists());
}

TEST_F(AtomicSaveTest, ATemporaryThatCannotBeCreatedLeavesBothAlone) {
  ASSERT_TRUE(temporary.CreateFolder());
  EXPECT_THROW(fw::SaveAtomically(file, "new"), fw::IOException);
  expectOldFileWhole();
  EXPECT_TRUE(temporary.IsFolder());  // not ours to remove
}

// Saves handed to the worker: whatever order the worker takes them in, the file ends with
// the newest bytes, a save on the caller's thread is never overtaken by an older one, and
// each file's saves keep their own order.
TEST_F(AtomicSaveTest, BackgroundSavesEndWithTheNewestBytes) {
  FolderItem other = dir.Child("Other");
  for (int round = 0; round < 20; ++round) {
    const std::string n = std::to_string(round);
    fw::SaveAtomicallyInBackground(file, "background " + n + " a");
    fw::SaveAtomicallyInBackground(other, "other " + n);
    fw::SaveAtomicallyInBackground(file, "background " + n + " b");
    if (round % 2 == 0) fw::SaveAtomically(file, "caller " + n);
    fw::FinishBackgroundSaves();
    EXPECT_EQ(kc_test::ReadFileBytes(file), round % 2 == 0 ? "caller " + n : "background " + n + " b");
    EXPECT_EQ(kc_test::ReadFileBytes(other), "other " + n);
    EXPECT_FALSE(temporary.Exists());
  }
}

// A save that cannot be made is dropped, after telling its caller when asked: the old file
// stays and the next save goes through.
TEST_F(AtomicSaveTest, AFailedBackgroundSaveLeavesTheOldFile) {
  FolderItem nowhere = dir.Child("missing folder").Child("Settings");
  std::atomic<int> failures = 0;
  fw::SaveAtomicallyInBackground(nowhere, "lost");
  fw::SaveAtomicallyInBackground(nowhere, "lost again", {false, [&] { ++failures; }});
  fw::SaveAtomicallyInBackground(file, "new", {false, [&] { ++failures; }});
  fw::FinishBackgroundSaves();
  EXPECT_FALSE(nowhere.Exists());
  EXPECT_EQ(kc_test::ReadFileBytes(file), "new");
  EXPECT_EQ(failures, 1) << "the newest save of the missing folder failed, the other went through";
}

// Files handed over together: each gets its mode before its bytes, and their folder is
// synced once, after the last of them; a writer of its own takes a file over.
TEST_F(AtomicSaveTest, FilesSavedTogetherHaveTheirFolderSyncedOnce) {
  struct Case {
    const char* name;
    bool onlyTheUser;
    unsigned mode;
  } cases[] = {{"Open", false, 0644}, {"Private", true, 0600}, {"Open too", false, 0644}};
  const mode_t oldMask = ::umask(022);
  for (int round = 0; round < 5; ++round) {
    const int64_t syncs = fw::FolderSyncCount();
    std::vector<fw::BackgroundSave> saves;
    for (const Case& c : cases) saves.push_back({dir.Child(c.name), c.name, {c.onlyTheUser, {}}});
    fw::SaveAtomicallyInBackground(std::move(saves));
    fw::FinishBackgroundSaves();
    EXPECT_EQ(fw::FolderSyncCount(), syncs + 1);
    for (const Case& c : cases) {
      EXPECT_EQ(kc_test::ReadFileBytes(dir.Child(c.name)), c.name);
      struct stat st {};
      ASSERT_EQ(::stat(dir.Child(c.name).NativePath().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.mode) << c.name;
    }
  }
  ::umask(oldMask);
  // Taken over: the waiting save is dropped, so the caller's own bytes stay.
  fw::SaveAtomicallyInBackground(file, "older");
  fw::TakeOverBackgroundSave(file);
  {
    std::ofstream out(file.NativePath(), std::ios::binary | std::ios::trunc);
    out << "the caller's";
  }
  fw::FinishBackgroundSaves();
  EXPECT_EQ(kc_test::ReadFileBytes(file), "the caller's");
}

namespace {
// What the saves at the end of a fresh test program must leave; read by its last exit step.
std::vector<std::pair<FolderItem, std::string>> gAtTheEnd;

bool allWritten() {
  for (const auto& [file, bytes] : gAtTheEnd)
    if (kc_test::ReadFileBytes(file) != bytes) return false;
  return true;
}

// Sixteen files of a MiB each, each flushed to the disk: still being written when the
// program ends straight after handing them over.
void handOverSixteen(const char* name) {
  FolderItem dir(kc_test::FreshFolder(name).string());
  for (int i = 0; i < 16; ++i) {
    FolderItem f = dir.Child("File " + std::to_string(i));
    std::string bytes(1 << 20, char('a' + i));
    gAtTheEnd.push_back({f, bytes});
    fw::SaveAtomicallyInBackground(f, std::move(bytes));
  }
}
}  // namespace

// Saves handed over just before the program ends are all on the disk when it has ended,
// whether the program stops the worker itself (as the test programs and the program do) or
// only exits; the worker has ended before the exit steps registered before it run, and a
// save asked for after the stop is written at once.
TEST(AtomicSaveAtTheEnd, SavesHandedOverBeforeTheEndAreWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit([] { std::_Exit(allWritten() ? 0 : 3); });  // runs after the saver's own step
        handOverSixteen("exit-alone");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        handOverSixteen("stopped");
        fw::StopBackgroundSaves();
        bool ok = allWritten();
        FolderItem late = FolderItem(kc_test::FreshFolder("late").string()).Child("Late");
        fw::SaveAtomicallyInBackground(late, "after the stop");
        ok = ok && kc_test::ReadFileBytes(late) == "after the stop";
        std::_Exit(ok ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}
