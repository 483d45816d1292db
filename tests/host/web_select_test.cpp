// SELECTFILE through the open-file dialog's test hook: the chosen file as a file token,
// Cancel as 0, and the script set aside while the dialog waits.
#include "tests/host/HostTestSupport.h"

#include <filesystem>
#include <fstream>

#include "platform/gui/Application.h"
#include "platform/gui/FileDialogs.h"
#include "host/interface/ScriptModal.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

class SelectFile : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    fw::Application::StartForTests();  // the dialog is a real one, answered by the hook
  }
  void TearDown() override {
    fw::FileDialog::TestHook = nullptr;
    HostTest::TearDown();
  }
};

TEST_F(SelectFile, TheChosenFileIsAFileTokenAndCancelIsZero) {
  const auto folder = FreshFolder("selectfile");
  const std::string path = (folder / "a.png").string();
  std::ofstream(path) << std::string(1234, 'p');
  runScript("{ \"alarm\" SAY } 5 TIMEREXEC");
  std::string asked;
  int polls = 0;
  bool setAside = false;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    asked = d.Title + "|" + (d.Filter.empty() ? "" : d.Filter[0].Name);
    if (++polls == 1) {
      setAside = kc().scriptManager->callStack.empty();
      advance(10);  // an alarm falls due while the user chooses
      return std::nullopt;
    }
    return path;
  };
  addSpot(1, "ON SIGNAL { \"image/*\" SELECTFILE DUP ITOA SAY SAY [0 0 1 1] 0 0 ADDSPOT ITOA SAY }");
  room->sent.clear();
  kc().triggerHotspotEvent(1, "SIGNAL");
  EXPECT_EQ(Joined(room->sent), "talk alarm|talk 1234|talk a.png|talk 20000") << "the room script resumes as itself";
  EXPECT_EQ(asked, "File Upload|All Files");
  EXPECT_TRUE(setAside);

  fw::FileDialog::TestHook = [](fw::FileDialog&) -> std::optional<std::string> { return std::string(); };
  EXPECT_EQ(runScript("\"image/png\" SELECTFILE ITOA SAY"), "talk 0");
}

// A room's script reopening the dialog after each Cancel: the room that keeps opening
// boxes, the dialog among them, has the rest answered at once as cancelled for the visit;
// the user's own script still gets the dialog.
TEST_F(SelectFile, ARoomReopeningTheDialogAfterEachCancelHasItAnsweredAtOnce) {
  int shown = 0;
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> {
    ++shown;
    return std::string();
  };
  addSpot(1, "ON SIGNAL { 0 I = { \"*/*\" SELECTFILE ITOA SAY I ++ } { I 6 < } WHILE }");
  room->sent.clear();
  kc().triggerHotspotEvent(1, "SIGNAL");
  EXPECT_EQ(Joined(room->sent), "talk 0|talk 0|talk 0|talk 0|talk 0|talk 0");
  EXPECT_EQ(shown, int(ScriptModal::kBurstBoxes));
  EXPECT_EQ(runScript("\"*/*\" SELECTFILE ITOA SAY"), "talk 0");
  EXPECT_EQ(shown, int(ScriptModal::kBurstBoxes) + 1) << "the user's own dialog still shows";
}

}  // namespace
