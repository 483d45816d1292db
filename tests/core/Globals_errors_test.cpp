/*
 * Pins the texts users see for socket and file errors. Socket codes go through a table of expected
 * messages, and file errors are provoked by real operations in a fresh folder. The last test
 * catches the message box through a hook, so the full text can be compared without a window.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageDialog.h"
#include "tests/support/TestEnv.h"

// Some codes share a sentence and differ in the number behind it: 102 gives "Connection was
// closed." and 108 gives the same with "(108)". Codes without a text of their own, negative ones
// included, fall back to "Socket error: " and the number.
TEST(GlobalsErrors, SocketErrorMessages) {
  struct Case {
    int64_t code;
    const char* text;
  } cases[] = {
      {0, "Unknown connection error"},
      {22, "The server did not respond. Check your internet connection or try another network. (22)"},
      {100, "Error Open Transport is not installed?!"},
      {102, "Connection was closed."},
      {103, "Server not found (Bad address?)"},
      {105, "Error address is already in use."},
      {106, "Error socket is in an invalid state!"},
      {107, "Error invalid port."},
      {108, "Connection was closed. (108)"},
      {-1, "Connection has timed out!"},
      {1011, "Connection has timed out! (1011)"},
      {104, "Connection reset by peer (104)"},
      {101, "Network is unreachable (101)"},
      {111, "Connection refused (111)"},
      {23, "Socket error: 23"},
      {109, "Socket error: 109"},
      {-5, "Socket error: -5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Globals::errormsg(c.code), c.text) << c.code;
  EXPECT_EQ(Globals::PosixSocketErrorName(115), "Connection in progress");
  // 105 has its own meaning in errormsg, "address is already in use", so the POSIX table has to
  // leave it empty.
  EXPECT_EQ(Globals::PosixSocketErrorName(105), "");
}

TEST(GlobalsErrors, FolderItemErrorTexts) {
  EXPECT_EQ(Globals::FolderItemError(fw::FolderItem()), "File is nil.");
  auto root = kc_test::FreshFolder("errors");
  fw::FolderItem fine((root / "fine").string());
  ASSERT_TRUE(fine.CreateFolder());
  EXPECT_EQ(Globals::FolderItemError(fine), "");
  fw::FolderItem missing((root / "missing").string());
  // The item carries the error of its last operation, so the failing delete must come before the
  // question.
  missing.Delete();
  EXPECT_EQ(Globals::FolderItemError(missing), "File not found.");
  fw::FolderItem deep((root / "no" / "such" / "folder").string());
  deep.CreateFolder();
  EXPECT_EQ(Globals::FolderItemError(deep), "Destination does not exist.");
}

TEST(GlobalsErrors, FolderCreationFailureIsShown) {
  fw::Application::StartForTests();
  std::vector<std::string> shown;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    shown.push_back(text);
    return true;
  };
  auto root = kc_test::FreshFolder("mkdir");
  fw::FolderItem made((root / "made").string());
  made.CreateFolder();
  EXPECT_FALSE(Globals::FolderItemCreateError(made));
  fw::FolderItem deep((root / "no" / "such").string());
  deep.CreateFolder();
  EXPECT_TRUE(Globals::FolderItemCreateError(deep));
  ASSERT_EQ(shown.size(), 1u);
  // The first item was created and showed nothing, so the one box belongs to the second. As that
  // folder does not exist, both missing-access lines follow the error.
  EXPECT_EQ(shown[0], "Error creating directory " + deep.NativePath() +
                          "\n\nDestination does not exist.\nYou do not have read access.\nYou do not have write access.");
  // The hook refers to the local vector and must go before the vector does.
  fw::MessageBoxTestHook = nullptr;
}
