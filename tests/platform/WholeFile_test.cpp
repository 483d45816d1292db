/*
 * Writes small files and reads each back under a byte limit, expecting either the exact contents
 * or a specific error number. The limit is inclusive, and a missing file has its own error.
 */
#include "platform/files/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Exceptions.h"
#include "platform/files/FileError.h"
#include "platform/files/FolderItem.h"
#include "tests/support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

TEST(WholeFile, AFileIsReadWholeUpToTheLimitAndRefusedPastIt) {
  const fs::path folder = kc_test::FreshFolder("wholefile");
  struct Case {
    const char* name;
    std::string bytes;
    int64_t limit;
    int64_t error;  // 0: read
  } cases[] = {
      {"empty", "", 0, 0},
      {"at the limit", "0123456789", 10, 0},
      {"one byte over", "0123456789A", 10, fw::FileError::kNotEnoughMemory},
      {"far over", std::string(5000, 'x'), 16, fw::FileError::kNotEnoughMemory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / c.name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the read.
    std::ofstream(path, std::ios::binary) << c.bytes;
    try {
      EXPECT_EQ(fw::ReadWholeFile(fw::FolderItem(path.string()), c.limit), c.bytes);
      // Reached only when the read succeeds, so a case that expected an error fails here.
      EXPECT_EQ(c.error, 0);
    } catch (const fw::IOException& e) {
      EXPECT_EQ(e.ErrorNumber(), c.error) << e.what();
    }
  }
  try {
    fw::ReadWholeFile(fw::FolderItem((folder / "missing").string()), 100);
    ADD_FAILURE() << "a missing file was read";
  } catch (const fw::IOException& e) {
    EXPECT_EQ(e.ErrorNumber(), fw::FileError::kFileNotFound);
  }
}

}  // namespace
