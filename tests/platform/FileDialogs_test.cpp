/*
 * Answers the file dialogs from a test hook and checks that a chosen path comes back unchanged and
 * no choice as an empty text.
 */
#include "platform/gui/FileDialogs.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, FileDialogsAnswerAPathOrNothing) {
  fw::FileDialog::Kind seen = fw::FileDialog::Kind::Open;
  std::string suggested;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    seen = d.DialogKind();
    suggested = d.SuggestedFileName;
    return d.DialogKind() == fw::FileDialog::Kind::Save ? "/tmp/x/log.txt" : "";
  };
  EXPECT_EQ(fw::GetSaveFile("log.txt", {{"Text", {"txt"}}}), "/tmp/x/log.txt");
  EXPECT_EQ(seen, fw::FileDialog::Kind::Save);
  EXPECT_EQ(suggested, "log.txt");
  EXPECT_EQ(fw::GetOpenFile({{"Pictures", {".png", "jpg"}}}), "");
  EXPECT_EQ(fw::SelectFolder(), "");
  EXPECT_EQ(seen, fw::FileDialog::Kind::SelectFolder);
  // The lambda refers to locals of this test, so the global hook must be cleared before they go.
  fw::FileDialog::TestHook = nullptr;
}

}  // namespace
