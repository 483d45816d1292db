/*
 * Checks the looks of the themed push button and the ways to trigger it: pointer, Push and
 * keyboard. Looks are read from a painted picture and compared with palette slots. The pointer
 * tests call the event methods directly and follow the separate hover and pressed flags, which
 * together decide the fill. The last test puts buttons in a window and sends Return and Escape
 * through Globals::DialogKey.
 */
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/gui/Window.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedButton.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct ThemedButtonTest : kc_test::ThemeGuiTest {};

TEST_F(ThemedButtonTest, EachStateDrawsItsFillBorderAndCaption) {
  Theme::SetTheme("Nord");
  // The pressed fill needs hover as well: "pressed away" looks just like "plain". A press beats
  // the default button's accent, and disabling beats both default and hover.
  const struct {
    const char* state;
    bool enabled, isDefault, hover, pressed;
    const char *fill, *border;
  } cases[] = {
      {"plain", true, false, false, false, "bg_input", "border"},
      {"hover", true, false, true, false, "accent_hover", "accent"},
      {"pressed over it", true, false, true, true, "accent_pressed", "accent"},
      {"pressed away", true, false, false, true, "bg_input", "border"},
      {"default", true, true, false, false, "accent", "accent"},
      {"default pressed", true, true, true, true, "accent_pressed", "accent"},
      {"disabled default", false, true, true, false, "bg_panel", "border"},
  };
  for (const auto& k : cases) {
    ThemedButton b;
    b.SetBounds(0, 0, 90, 26);
    b.SetDefault(k.isDefault);
    if (k.hover) b.Event_MouseEnter();
    if (k.pressed) b.Event_MouseDown(3, 3);
    // Done last because a disabled button ignores the pointer's entry, and the disabled row would
    // then never have been hovered.
    b.SetEnabled(k.enabled);
    auto pic = kc_test::Painted(b);
    EXPECT_EQ(PixelAt(pic, 45, 4), Slot(k.fill)) << k.state;
    // Halfway along the top edge of the 90 by 26 button. The next check is halfway down the left
    // edge, away from the corners.
    EXPECT_EQ(PixelAt(pic, 45, 0), Slot(k.border)) << k.state;
    EXPECT_EQ(PixelAt(pic, 0, 13), Slot(k.border)) << k.state;
    EXPECT_EQ(pic->RGBSurface()->Pixel(0, 0).alpha, 255) << k.state << ": corners outside the shape stay clear";
  }
}

TEST_F(ThemedButtonTest, TheCaptionIsCentredAndInContrastOnADefaultButton) {
  ThemedButton b;
  b.SetBounds(0, 0, 120, 30);
  b.SetCaption("WWWW");
  b.SetCaptionSize(18);
  b.SetBold(true);
  // Finds the first and last column holding a pixel of exactly the given ink, or -1 for both when
  // there is none. Rows 0, 1, 28 and 29 are left out to keep the border from being taken for ink.
  auto scan = [&](fw::Color ink) {
    auto pic = kc_test::Painted(b);
    int64_t left = -1, right = -1;
    for (int64_t x = 0; x < 120; ++x)
      for (int64_t y = 2; y < 28; ++y)
        if (PixelAt(pic, x, y) == ink) {
          if (left < 0) left = x;
          right = x;
        }
    return std::pair<int64_t, int64_t>(left, right);
  };
  auto [l, r] = scan(Slot("text_primary"));
  ASSERT_GE(l, 0);
  // The sum l + r is twice the middle of the ink, so it is compared with the full width of 120. A
  // difference of 4 allows the caption to be 2 pixels off centre.
  EXPECT_LE(std::abs((l + r) - 120), 4) << l << ".." << r;
  b.SetDefault(true);
  // A column of 0 or more means the ink was found: the contrast colour on the accent fill, then
  // the secondary text colour once disabled.
  EXPECT_GE(scan(Theme::ContrastOn(Slot("accent"))).first, 0);
  b.SetEnabled(false);
  EXPECT_GE(scan(Slot("text_secondary")).first, 0);

}

TEST_F(ThemedButtonTest, PushAndTheStateFlags) {
  ThemedButton b;
  b.SetBounds(0, 0, 80, 24);
  int actions = 0;
  b.OnAction = [&](ThemedButton&) { ++actions; };
  // Push raises the action without any pointer and leaves both flags off. On a disabled button it
  // does nothing, so the count stays at 1.
  b.Push();
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(b.Hover());
  EXPECT_FALSE(b.Pressed());
  b.SetEnabled(false);
  b.Push();
  b.Event_MouseEnter();
  EXPECT_FALSE(b.Hover());
  EXPECT_EQ(actions, 1);
  // Enabled while the pointer is over it: no hover until the next entry, and a click counts.
  b.SetEnabled(true);
  EXPECT_TRUE(b.Event_MouseDown(4, 4));
  EXPECT_EQ(PixelAt(kc_test::Painted(b), 40, 4), Slot("bg_input")) << "pressed without hover: no pressed fill";
  b.Event_MouseUp(4, 4);
  EXPECT_EQ(actions, 2);
  b.Event_MouseEnter();
  b.Event_MouseDown(4, 4);
  b.Event_MouseExit();
  EXPECT_TRUE(b.Pressed()) << "leaving keeps the press";
  // Coming back with the button still held and releasing inside completes the click, so the count
  // goes from 2 to 3.
  b.Event_MouseEnter();
  b.Event_MouseUp(4, 4);
  EXPECT_EQ(actions, 3);
}

TEST_F(ThemedButtonTest, ReturnAndEscapePressTheWindowsOneEnabledDefaultAndCancelButtons) {
  auto w = std::make_shared<fw::Window>();
  auto ok = std::make_shared<ThemedButton>(), other = std::make_shared<ThemedButton>(),
       cancel = std::make_shared<ThemedButton>();
  std::vector<std::string> pushed;
  ok->OnAction = [&](ThemedButton&) { pushed.push_back("ok"); };
  other->OnAction = [&](ThemedButton&) { pushed.push_back("other"); };
  cancel->OnAction = [&](ThemedButton&) { pushed.push_back("cancel"); };
  ok->SetDefault(true);
  other->SetDefault(true);
  cancel->SetCancel(true);
  w->AddControl(ok, "ok");
  w->AddControl(other, "other");
  w->AddControl(cancel, "cancel");
  // Keys are passed as one-character strings: 13 is carriage return and 27 is escape.
  const std::string kReturn(1, char(13)), kEscape(1, char(27));

  EXPECT_FALSE(Globals::DialogKey(w.get(), kReturn)) << "two default buttons: neither";
  other->SetEnabled(false);
  EXPECT_TRUE(Globals::DialogKey(w.get(), kReturn)) << "the disabled one is no candidate";
  EXPECT_TRUE(Globals::DialogKey(w.get(), kEscape));
  cancel->SetEnabled(false);
  // With its sole cancel button disabled the window has no taker for Escape, so the call reports
  // false and nothing is added to the list.
  EXPECT_FALSE(Globals::DialogKey(w.get(), kEscape));
  EXPECT_EQ(pushed, (std::vector<std::string>{"ok", "cancel"}));
  w->Close();
}

}  // namespace
