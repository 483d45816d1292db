/*
 * Sends key presses and releases to a shown window and waits in the event loop until the polled
 * key state follows, then checks the table that names key codes. The first test finds its codes
 * through that table, so a wrong name there fails it as well. The state changes as events are
 * handled, which is why the checks after a key is sent poll instead of reading once.
 */
#include "platform/gui/Keyboard.h"

#include "platform/gui/Canvas.h"
#include <set>

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, HeldKeysFollowTheEventStream) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 100, 100);
  kc_test::ShowAndSettle(*w);
  const struct {
    guint keyval;
    const char* name;
  } cases[] = {{GDK_KEY_Left, "Left"}, {GDK_KEY_a, "A"}, {GDK_KEY_Escape, "Esc"}, {GDK_KEY_F1, "F1"}, {GDK_KEY_Return, "Return"}};
  for (auto& c : cases) {
    // The scan runs on after a match, so the highest code bearing the name is taken; -1 remains if
    // none bears it, and the assertion then ends the test.
    int64_t code = -1;
    for (int64_t k = 0; k < 256; ++k)
      if (fw::Keyboard::KeyName(k) == c.name) code = k;
    ASSERT_GE(code, 0) << c.name;
    EXPECT_FALSE(fw::Keyboard::AsyncKeyDown(code)) << c.name;
    kc_test::SendKey(*w, c.keyval, true);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return fw::Keyboard::AsyncKeyDown(code); })) << c.name;
    // The release is waited for too, so that no key of this case is still held when the next one
    // begins.
    kc_test::SendKey(*w, c.keyval, false);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !fw::Keyboard::AsyncKeyDown(code); })) << c.name;
  }
  kc_test::SendKey(*w, GDK_KEY_Shift_L, true);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return fw::Keyboard::AsyncKeyDown(fw::Keyboard::kShift); }));
  EXPECT_TRUE(fw::Keyboard::AsyncShiftKey());
  kc_test::SendKey(*w, GDK_KEY_Shift_L, false);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !fw::Keyboard::AsyncKeyDown(fw::Keyboard::kShift); }));
  w->Close();
}

TEST(Keyboard, KeyNamesCoverTheNamedKeys) {
  std::set<std::string> names;
  for (int64_t k = 0; k < 256; ++k) names.insert(fw::Keyboard::KeyName(k));
  for (const char* n : {"Left", "Right", "Down", "Up", "Return", "Enter", "Delete", "Backspace", "Esc", "KP-", "KP+",
                        "Space", "Tab", "F12", "0", "9", "KP0", "KP9", "KP.", "KP/", "KP*"})
    EXPECT_TRUE(names.count(n)) << n;
  EXPECT_EQ(fw::Keyboard::KeyName(58), "Option");
  // A code outside the table gives an empty name, not an exception.
  EXPECT_EQ(fw::Keyboard::KeyName(300), "");
}

}  // namespace
