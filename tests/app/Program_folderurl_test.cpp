// The running program's "~bagfolder" hands the desktop the data folder's address with its
// path escaped: a folder whose name holds "#" or "%41" opens itself, not another one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramFolderURL : public LoggedOnProgram {
protected:
  ProgramFolderURL() : LoggedOnProgram("folder #%41") {}
  // A desktop handler for folders that notes the address it is given.
  void SetUp() override {
    // Away from the profile: "%" and blanks in a desktop file's command would need quoting.
    const fs::path script = handler / "record-folder.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    chmod(script.c_str(), 0755);
    fs::create_directories(run.profile / "data" / "applications");
    std::ofstream(run.profile / "data" / "applications" / "kc-folder-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Folder Recorder\nExec=" << script.string()
        << " %f\nMimeType=inode/directory;\nNoDisplay=true\n";
    std::ofstream(run.profile / "config" / "mimeapps.list")
        << "[Default Applications]\ninode/directory=kc-folder-recorder.desktop\n";
    LoggedOnProgram::SetUp();
  }
  const fs::path handler = kc_test::FreshFolder("folderhandler"), opened = handler / "opened.txt";
};

TEST_F(ProgramFolderURL, BagFolderOpensTheDataFolderByItsEscapedAddress) {
  WaitForStartUpToSettle();
  ASSERT_TRUE(x.FocusSteadily(*window)) << "the main window did not keep the keyboard focus";
  ASSERT_TRUE(x.TypeText("~bagfolder")) << "the display has no XTest";
  ASSERT_TRUE(x.PressKey("Return"));
  // The desktop hands the handler the path the address names: the whole folder's, not
  // one cut at "#" or with "%41" read as "A".
  std::string path;
  ASSERT_TRUE(WaitFor([&] { return !(path = ReadText(opened)).empty(); }, 20000)) << "no folder was opened";
  EXPECT_EQ(path, (run.profile / "data" / "KeldarChat").string() + "\n");
  CloseAndExpectCleanEnd();
}

}  // namespace
