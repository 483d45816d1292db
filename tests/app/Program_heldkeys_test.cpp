// A key the program saw go down and whose release went elsewhere (its window closed on the
// press, and the release found none of the program's windows under the pointer) no longer
// counts as held: an Escape that cancelled one New Connection does not cancel the next.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "tests/app/ProgramLogon.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

class ProgramHeldKeys : public LoggedOnBesideASecondServer {
protected:
  ProgramHeldKeys() : LoggedOnBesideASecondServer("heldkeys") {}
};

TEST_F(ProgramHeldKeys, AnEscapeLetGoOutsideTheProgramDoesNotCancelTheNextConnect) {
  ASSERT_TRUE(FocusMainWindow());
  kc_test::XPointer keys;
  ASSERT_TRUE(keys.Ok()) << "no XTest on the display";
  auto dialog = OpenNewConnection();
  ASSERT_TRUE(dialog) << "Ctrl+O opened no connect window";
  // Escape held until the window has gone, then let go with the pointer off the program's
  // windows: the release reaches none of them.
  ASSERT_TRUE(x.ParkPointer());
  keys.HoldKey(XK_Escape, true);
  const bool closed = WaitFor([&] { return !x.IsMapped(*dialog); }, 20000);
  keys.HoldKey(XK_Escape, false);
  ASSERT_TRUE(closed) << "Escape did not close the connect window";

  dialog = OpenNewConnection();
  ASSERT_TRUE(dialog) << "Ctrl+O opened no connect window the second time";
  ASSERT_TRUE(x.TypeText("second.invalid:" + std::to_string(second.Port())));
  ASSERT_TRUE(x.PressKey("Return"));
  second.Send(kc_test::Opening(false));
  EXPECT_TRUE(second.WaitForBytes(140, 30000)) << "the connect was taken as cancelled: the second server was not dialled";
  run.Kill();
}

}  // namespace
}  // namespace kc_app_test
