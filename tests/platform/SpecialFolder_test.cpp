#include "platform/files/SpecialFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/platform/FileTestHelpers.h"
#include "tests/support/TestEnv.h"

using fw::FolderItem;
namespace SpecialFolder = fw::SpecialFolder;

namespace {
// Puts the variables back, so that the cases do not depend on their order.
// Puts the variables back as they were; one that was unset is unset again, since an empty
// TMPDIR is not the same as none (the standard library's temporary folder fails on it).
struct SavedEnvironment {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  explicit SavedEnvironment(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = ::getenv(n);
      saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~SavedEnvironment() {
    for (auto& [name, value] : saved)
      if (value) fw::SetEnvironmentVariable(name, *value);
      else ::unsetenv(name.c_str());
  }
};
}  // namespace

TEST(SpecialFolder, XDGFoldersFallBackOnHome) {
  SavedEnvironment keep { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" };
  fw::SetEnvironmentVariable("HOME", "/home/ann");
  struct Case { const char* variable; FolderItem (*folder)(); const char* fallback; };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", SpecialFolder::ConfigHome, "/home/ann/.config"},
      {"XDG_DATA_HOME", SpecialFolder::DataHome, "/home/ann/.local/share"},
      {"XDG_CACHE_HOME", SpecialFolder::CacheHome, "/home/ann/.cache"},
  };
  for (const Case& c : cases) {
    fw::SetEnvironmentVariable(c.variable, "/tmp/elsewhere");
    EXPECT_EQ(c.folder().NativePath(), "/tmp/elsewhere") << c.variable;
    fw::SetEnvironmentVariable(c.variable, "");
    EXPECT_EQ(c.folder().NativePath(), c.fallback) << c.variable;
  }
  fw::SetEnvironmentVariable("HOME", "");
  EXPECT_TRUE(SpecialFolder::ConfigHome().IsNil());
  EXPECT_TRUE(SpecialFolder::Documents().IsNil());
}

TEST(SpecialFolder, UserFoldersFromUserDirsElseHome) {
  FolderItem home(fw::EnvironmentVariable("HOME"));
  FolderItem config(fw::EnvironmentVariable("XDG_CONFIG_HOME"));
  EXPECT_TRUE(SpecialFolder::Documents().IsNil());  // nothing exists yet

  ASSERT_TRUE(home.Child("Documents").CreateFolder());
  EXPECT_EQ(SpecialFolder::Documents().NativePath(), home.Child("Documents").NativePath());

  ASSERT_TRUE(home.Child("Schreibtisch").CreateFolder());
  FolderItem elsewhere(kc_test::FreshFolder("downloads").string());
  kc_test::WriteFileBytes(config.Child("user-dirs.dirs"),
                          "# written by the desktop\n"
                          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                          "XDG_DOWNLOAD_DIR=\"" + elsewhere.NativePath() + "\"\n"
                          "XDG_DOCUMENTS_DIR=\"$HOME/gone\"\n");
  EXPECT_EQ(SpecialFolder::Desktop().NativePath(), home.Child("Schreibtisch").NativePath());
  EXPECT_EQ(SpecialFolder::Downloads().NativePath(), elsewhere.NativePath());
  // An entry naming a missing folder falls back on the usual folder in HOME.
  EXPECT_EQ(SpecialFolder::Documents().NativePath(), home.Child("Documents").NativePath());
}

// A program file replaced while the program runs (an update, a rebuild): the folder found at
// the start is still the program's. A copy of this test program removes its own file and
// answers with its exit code.
TEST(SpecialFolder, TheProgramFolderOutlivesAReplacedProgramFile) {
  if (std::getenv("KC_REMOVE_OWN_FILE")) {
    const std::string before = SpecialFolder::ProgramFolder().NativePath();
    ::unlink(SpecialFolder::ExecutableFile().NativePath().c_str());
    const FolderItem after = SpecialFolder::ProgramFolder();
    std::_Exit(!after.IsNil() && after.NativePath() == before && after.Exists() ? 0 : 3);
  }
  const auto folder = kc_test::FreshFolder("replaced");
  const auto copy = folder / "test_platform";
  std::filesystem::copy_file(SpecialFolder::ExecutableFile().NativePath(), copy);
  const std::string command = "KC_REMOVE_OWN_FILE=1 '" + copy.string() +
                              "' --gtest_filter=SpecialFolder.TheProgramFolderOutlivesAReplacedProgramFile >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST(SpecialFolder, ProgramTemporaryFolderAndRealPath) {
  FolderItem exe = SpecialFolder::ExecutableFile();
  ASSERT_FALSE(exe.IsNil());
  EXPECT_EQ(exe.Name(), "test_platform");
  EXPECT_TRUE(SpecialFolder::ProgramFolder().Child("test_platform").Exists());

  SavedEnvironment keep { "TMPDIR" };
  FolderItem tmp(kc_test::FreshFolder("tmp").string());
  fw::SetEnvironmentVariable("TMPDIR", tmp.NativePath());
  EXPECT_EQ(SpecialFolder::Temporary().NativePath(), tmp.NativePath());
  fw::SetEnvironmentVariable("TMPDIR", tmp.Child("missing").NativePath());
  EXPECT_EQ(SpecialFolder::Temporary().NativePath(), "/tmp");

  FolderItem link = tmp.Child("link");
  ASSERT_EQ(::symlink(tmp.NativePath().c_str(), link.NativePath().c_str()), 0);
  EXPECT_EQ(fw::RealPath(link.NativePath() + "/../" + tmp.Name()), fw::RealPath(tmp.NativePath()));
  EXPECT_EQ(fw::RealPath(tmp.Child("missing").NativePath()), "");
  EXPECT_EQ(fw::EnvironmentVariable("KC_SURELY_UNSET_VARIABLE"), "");
}
