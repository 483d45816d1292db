/*
 * Checks how Globals builds version numbers and the user agent from App, and how it tells which
 * kind of Linux package the program was installed from. The install checks build a small file tree
 * under a test root and pass that root in, so the real package databases of the machine play no
 * part. App and the environment are shared by the whole process, so each test resets what it
 * changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

TEST(GlobalsVersion, CodesAndUserAgent) {
  struct Case {
    int64_t major, minor, bug, stage;
    // Both numbers are digits joined as text, not a sum. The code pads the bug number to four
    // digits and the stage to two: 5, 0, 311, 4 gives 5|0|0311|04. The short form joins bug and
    // stage first and pads that to four: 5, 1, 2, 0 gives 5|1|0020. Longer numbers are not cut,
    // they lengthen the result.
    int64_t code, shortVersion;
    const char* agent;
  } cases[] = {
      {5, 0, 311, 4, 50031104, 503114, "KeldarChat/5.0.3114 (Linux) gzip"},
      {5, 1, 2, 0, 51000200, 510020, "KeldarChat/5.1.20 (Linux) gzip"},
      {5, 1, 3, 2, 51000302, 510032, "KeldarChat/5.1.32 (Linux) gzip"},
      {5, 0, 12345, 4, 501234504, 50123454, "KeldarChat/5.0.123454 (Linux) gzip"},
      {5, 0, 311, 123, 500311123, 50311123, "KeldarChat/5.0.311123 (Linux) gzip"},
  };
  for (const Case& c : cases) {
    Globals::App.MajorVersion = c.major;
    Globals::App.MinorVersion = c.minor;
    Globals::App.BugVersion = c.bug;
    Globals::App.NonReleaseVersion = c.stage;
    EXPECT_EQ(Globals::AppVersionCode(), c.code) << c.agent;
    EXPECT_EQ(Globals::AppVersionShort(), c.shortVersion) << c.agent;
    EXPECT_EQ(Globals::UserAgent(), c.agent);
  }
  // Puts the built-in numbers back, both for the checks below and for later tests in this process.
  Globals::App = Globals::ApplicationData();
  EXPECT_EQ(Globals::AppVersionCode(), 50031104) << "this build's numbers are the defaults";
  EXPECT_EQ(Globals::BuildArch(), "x64");
  EXPECT_EQ(Globals::VersionSurveyQuery(), "");
}

namespace {
void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}
}  // namespace

TEST(GlobalsVersion, InstallKindFromPackageDatabases) {
  // Either variable, inherited from the shell that runs the tests, could change the answer.
  unsetenv("APPIMAGE");
  unsetenv("APPDIR");
  struct Case {
    const char* name;
    const char* exe;
    std::vector<const char*> files;  // under the test root
    // In the "neither" row both packages merely begin with the program's name, so a prefix match
    // alone must not count. A package list is also not enough when the executable lies outside
    // /opt.
    const char* kind;
  } cases[] = {
      {"aur", "/opt/keldarchat/KeldarChat", {"var/lib/pacman/local/keldarchat-bin-5.0.311-1/desc"}, "aur"},
      {"arch", "/opt/keldarchat/KeldarChat", {"var/lib/pacman/local/keldarchat-5.0.311-1/desc"}, "arch"},
      {"neither", "/opt/keldarchat/KeldarChat",
       {"var/lib/pacman/local/keldarchat-bin-git-1/desc", "var/lib/pacman/local/keldarchat-data-1/desc"}, ""},
      {"deb", "/opt/keldarchat/KeldarChat", {"var/lib/dpkg/info/keldarchat:amd64.list"}, "deb"},
      {"deb upper case", "/OPT/KELDARCHAT/KeldarChat", {"var/lib/dpkg/info/keldarchat.list"}, "deb"},
      {"outside /opt", "/usr/bin/keldarchat", {"var/lib/dpkg/info/keldarchat.list"}, ""},
      {"nothing", "/opt/keldarchat/KeldarChat", {}, ""},
  };
  for (const Case& c : cases) {
    // The rows share one folder name, so they rely on getting it empty: a list left by an earlier
    // row would turn "nothing" into "deb".
    fs::path root = kc_test::FreshFolder("install");
    for (const char* f : c.files) touch(root / f);
    EXPECT_EQ(Globals::LinuxInstallKindFor(c.exe, root.string()), c.kind) << c.name;
  }
}

// The answer needs both an existing APPIMAGE file and an executable inside APPDIR.
TEST(GlobalsVersion, InstallKindAppImage) {
  fs::path root = kc_test::FreshFolder("appimage");
  fs::path mount = root / ".mount_ab";
  touch(mount / "usr" / "bin" / "keldarchat");
  touch(root / "KeldarChat.AppImage");
  fs::create_directory_symlink(mount, root / "link");
  std::string exe = (mount / "usr" / "bin" / "keldarchat").string();
  std::string outside = (root / "elsewhere" / "keldarchat").string();

  setenv("APPIMAGE", (root / "KeldarChat.AppImage").c_str(), 1);
  setenv("APPDIR", mount.c_str(), 1);
  EXPECT_EQ(Globals::LinuxInstallKindFor(exe, root.string()), "appimage");
  // The executable's path does not start with the link's path, so a plain text comparison would
  // fail here.
  setenv("APPDIR", (root / "link").c_str(), 1);
  EXPECT_EQ(Globals::LinuxInstallKindFor(exe, root.string()), "appimage") << "both sides resolved";
  EXPECT_EQ(Globals::LinuxInstallKindFor(outside, root.string()), "");
  // APPDIR still matches, so the missing file alone decides this one.
  setenv("APPIMAGE", (root / "gone.AppImage").c_str(), 1);
  EXPECT_EQ(Globals::LinuxInstallKindFor(exe, root.string()), "");
  unsetenv("APPIMAGE");
  unsetenv("APPDIR");
}

