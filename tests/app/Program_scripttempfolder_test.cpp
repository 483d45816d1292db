// The running program's user script turning a received picture into an avatar: the picture
// goes through the private folder "kchat.temp" of the user's cache folder. A folder there
// that others may enter is not used, and the user is told so in a message box rather than
// the avatar silently not being made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;

class ProgramScriptTempFolder : public LoggedOnProgram {
protected:
  ProgramScriptTempFolder() : LoggedOnProgram("scripttempfolder") {}
  void SetUp() override {
    // A visitor's "fetch" makes the user's script ask the room's media host for a picture.
    WriteText(run.profile / "data" / "KeldarChat" / "Cyborg.txt",
              "ON INCHAT { { \"pic.png\" HTTPGET } CHATSTR \"fetch\" == IF }\n");
    folder = run.profile / "cache" / "kchat.temp";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0755);  // others may enter it
    serverFlags = 2;                // the user's own script runs here
    LoggedOnProgram::SetUp();
  }
  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }

  std::filesystem::path folder;
  kc_test::HttpTestServer media {[](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, "PNGDATA", {"Content-Type: image/png"});
  }};
};

TEST_F(ProgramScriptTempFolder, AFolderOthersMayEnterIsRefusedAndTheUserIsTold) {
  ASSERT_TRUE(FocusMainWindow());
  server.Send(Message(T("HTTP"), media.BaseURL() + "/" + '\0', 0, false));
  server.Send(Message(T("talk"), std::string("fetch") + '\0', kVisitorId, false));
  std::optional<kc_test::XObserver::WindowId> box;
  ASSERT_TRUE(WaitFor([&] { return (box = x.MappedWindowTitled(run.pid, "KeldarChat")).has_value(); }, 30000))
      << "no message box told of the folder\n" << Ring();
  EXPECT_TRUE(WaitFor([&] { return Ring().find("script temporary folder refused: " + folder.string()) != std::string::npos; },
                      15000))
      << Ring();
  EXPECT_FALSE(std::filesystem::exists(folder / "pic.png")) << "the picture went into the open folder";
  ASSERT_TRUE(x.FocusSteadily(*box));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*box); }, 15000));
  CloseAndExpectCleanEnd();
}

}  // namespace
