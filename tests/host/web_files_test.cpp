// The media file commands in a temporary data folder: the four places in their order,
// refused names, the GMT date text and who may delete.
#include "tests/host/HostTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/GlobalsHelpers.h"
#include "host/pen_commands.h"
#include "platform/data/DateTime.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;
namespace fs = std::filesystem;

namespace {

// Runs media file commands from scripts against a fresh folder per test and compares what the
// script says, or the files left on disk, with what is expected. SetUp points the global
// user-support folder at that folder and names the room's media set "Testbed", so put() and the
// commands work on the same tree. runScript runs code as the user's own script, while roomRun runs
// it as the script of spot 1; deletion succeeds only through the latter.
class MediaFiles : public HostTest {
protected:
  fs::path data, media;
  void SetUp() override {
    HostTest::SetUp();
    ClearCrashRing();
    data = FreshFolder("mediafiles");
    media = data / "Media";
    Globals::App.UserSupport = fw::FolderItem(data.string());
    room->serverMedia = "Testbed";
    addSpot(1, "");
  }
  void TearDown() override {
    Globals::App.UserSupport = fw::FolderItem();
    HostTest::TearDown();
  }
  void put(const fs::path& rel) {
    // The Media folder does not exist until the first put, and a file stream creates no
    // directories itself.
    fs::create_directories((media / rel).parent_path());
    std::ofstream(media / rel) << "x";
  }
  // Replaces the script of spot 1 and clears earlier output first, so the result holds this run's
  // messages alone, joined with "|".
  std::string roomRun(const std::string& code) {
    room->RETURNdoorINDEX(1)->script = "ON SIGNAL { " + code + " }";
    room->sent.clear();
    hooks->lines.clear();
    kc().triggerHotspotEvent(1, "SIGNAL");
    return Joined(room->sent);
  }
};

TEST_F(MediaFiles, TheFourPlacesAreTriedInTheirOrder) {
  EXPECT_EQ(runScript("\"logo.png\" FILEEXISTS ITOA SAY"), "talk 0") << "no media folder yet";
  put("Testbed/Sounds/logo.png");
  EXPECT_EQ(runScript("\"logo.png\" FILEEXISTS ITOA SAY"), "talk 1");
  put("Pictures/logo.png");
  put("Sounds/logo.png");
  put("Testbed/Pictures/logo.png");
  // FILEDELETE gives 0 on success and removes one match per call, so the copy that disappears
  // shows which place is tried first.
  EXPECT_EQ(roomRun("\"logo.png\" FILEDELETE ITOA SAY"), "talk 0");
  EXPECT_FALSE(fs::exists(media / "Pictures/logo.png"));
  EXPECT_TRUE(fs::exists(media / "Sounds/logo.png"));
  EXPECT_EQ(roomRun("\"logo.png\" FILEDELETE ITOA SAY \"logo.png\" FILEDELETE ITOA SAY \"logo.png\" FILEDELETE ITOA SAY "
                    "\"logo.png\" FILEDELETE ITOA SAY"),
            "talk 0|talk 0|talk 0|talk -1");
  put("Pictures/icons/a.png");
  // The backslash is part of the file name here, not a separator, which is why "sub/x.png" is not
  // found below.
  put("Pictures/sub\\x.png");
  put("Sounds/42");
  EXPECT_EQ(runScript("\"icons/a.png\" FILEEXISTS ITOA SAY \"sub\\\\x.png\" FILEEXISTS ITOA SAY 42 FILEEXISTS ITOA SAY "
                      "\"sub/x.png\" FILEEXISTS ITOA SAY"),
            "talk 1|talk 1|talk 1|talk 0");
}

TEST_F(MediaFiles, NamesThatCouldLeaveTheFolderAreRefused) {
  put("Pictures/a.png");
  for (const char* name : {"/Sounds/a.wav", "\\\\a.png", ".hidden", "a/../b.png", "a//b", "c:x.png", "con.png", "lpt9"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(runScript(std::string("\"") + name + "\" FILEEXISTS ITOA SAY \"" + name + "\" FILEDATE ITOA SAY"),
              "talk 0|talk 0");
  }
  const std::string ring = Globals::DumpCrashLog();
  EXPECT_NE(ring.find("[SEC] FILEEXISTS rejected filename: a/../b.png"), std::string::npos) << ring;
  EXPECT_NE(ring.find("[SEC] FILEDATE rejected filename: con.png"), std::string::npos);
  roomRun("\"../a.png\" FILEDELETE");
  EXPECT_NE(errorText().find("Custom paths are not allowed."), std::string::npos);
  // The user's own script deletes nothing.
  EXPECT_EQ(runScript("\"a.png\" FILEDELETE ITOA SAY"), "");
  EXPECT_TRUE(fs::exists(media / "Pictures/a.png"));
}

TEST_F(MediaFiles, TheDateIsWrittenInGMT) {
  const char* was = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards that pointer is
  // only tested for null.
  const std::string kept = was ? was : "";
  setenv("TZ", "Etc/GMT-2", 1);  // two hours ahead of GMT
  tzset();
  put("Pictures/old.png");
  // 01:30 on 1 January, two hours ahead, is 23:30 GMT the day before, so formatting in local time
  // would get even the year wrong.
  fw::FolderItem(( media / "Pictures/old.png").string())
      .SetModificationTime(int64_t(fw::DateTime(2025, 1, 1, 1, 30, 0).SecondsFrom1970()));
  EXPECT_EQ(runScript("\"old.png\" FILEDATE SAY"), "talk Tue, 31 Dec 2024 23:30:00 GMT");
  if (was) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  // The day has no leading zero, unlike the hour, minute and second.
  EXPECT_EQ(KeldarPenCommands::FileDateText(1709802303), "Thu, 7 Mar 2024 09:05:03 GMT");
}

}  // namespace
