/*
 * Exercises a bevel button as a push button, a toggle and a menu button. Mouse events are sent
 * straight to the control and its drawing goes into a picture, so no window is opened. Looks are
 * checked by comparing single pixels with palette slots, and behaviour by the order in which the
 * handlers run. For menus Dropdown::Present is replaced, which captures the rows at the moment
 * they would be shown.
 */
#include <string>
#include <vector>

#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedBevelButton.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct ThemedBevelButtonTest : kc_test::ThemeGuiTest {};

TEST_F(ThemedBevelButtonTest, EachStateDrawsItsBodyOutlineAndCaption) {
  Theme::SetTheme("Solarized Light");
  // The rows show which state wins. A press over the button beats the toggle's accent, and
  // disabling beats hover and value for the body, though a toggle that is on keeps its accent
  // outline. Value changes the look for type 1 but not for type 2.
  const struct {
    const char* state;
    int64_t type;
    bool value, enabled, hover, pressed;
    const char *body, *outline;
  } cases[] = {
      {"normal", 0, false, true, false, false, "bg_input", "border"},
      {"hover", 0, false, true, true, false, "accent_hover", "accent"},
      {"pressed over it", 0, false, true, true, true, "accent_pressed", "accent"},
      {"toggle on", 1, true, true, false, false, "accent", "accent"},
      {"toggle on, pressed over it", 1, true, true, true, true, "accent_pressed", "accent"},
      {"push button with Value", 2, true, true, false, false, "bg_input", "border"},
      {"disabled", 0, false, false, true, false, "bg_panel", "border"},
      {"disabled toggle on", 1, true, false, false, false, "bg_panel", "accent"},
  };
  for (const auto& k : cases) {
    ThemedBevelButton b;
    b.SetBounds(0, 0, 80, 24);
    b.SetCaption("Go");
    b.SetButtonType(k.type);
    b.SetValue(k.value);
    if (k.hover) b.Event_MouseEnter();
    if (k.pressed) b.Event_MouseDown(3, 3);
    // Disabling comes after the pointer events, so the disabled row with hover was entered while
    // the button was still enabled.
    b.SetEnabled(k.enabled);
    auto pic = kc_test::Painted(b);
    // This point is inside the body and left of the centred caption. The next one is the middle of
    // the top edge.
    EXPECT_EQ(PixelAt(pic, 10, 4), Slot(k.body)) << k.state;
    EXPECT_EQ(PixelAt(pic, 40, 0), Slot(k.outline)) << k.state;
  }
}

TEST_F(ThemedBevelButtonTest, ToggleClicksRaiseValueChangedThenActionAndCodeRaisesNothing) {
  ThemedBevelButton b;
  b.SetBounds(0, 0, 60, 20);
  b.SetButtonType(1);
  std::vector<std::string> events;
  b.OnValueChanged = [&](ThemedBevelButton&, bool v) { events.push_back(v ? "on" : "off"); };
  b.OnAction = [&](ThemedBevelButton&) { events.push_back("action"); };
  b.OnMouseEnter = [&](fw::Canvas&) { events.push_back("enter"); };
  b.OnMouseExit = [&](fw::Canvas&) { events.push_back("exit"); };
  for (int i = 0; i < 2; ++i) {
    b.Event_MouseDown(1, 1);
    // Releasing at (60, 20) on a 60 by 20 button still counts as a click, as the far edges are
    // included. The release at x = 61 further down is outside and raises nothing.
    b.Event_MouseUp(60, 20);
  }
  b.Event_MouseDown(1, 1);
  b.Event_MouseUp(61, 20);
  b.SetValue(true);
  b.SetEnabled(false);
  // Enter and exit reach their handlers even though the button is disabled, which accounts for the
  // last two events expected.
  b.Event_MouseEnter();
  b.Event_MouseExit();
  EXPECT_EQ(events, (std::vector<std::string>{"on", "action", "off", "action", "enter", "exit"}));
}

TEST_F(ThemedBevelButtonTest, AMenuIsBuiltAfreshAtEveryPressAndChosenRowsComeBackAsAction) {
  // Present receives the owner as a shared pointer, so this button is held by one, unlike those on
  // the stack in the other tests.
  auto owned = std::make_shared<ThemedBevelButton>();
  owned->SetBounds(0, 0, 24, 22);
  owned->SetHasMenu(true);
  owned->AddRow("stale");
  std::vector<std::vector<std::string>> presented;
  // Takes the rows while the menu is being presented, since the next press builds them anew. The
  // least width passed is the button's own, 24.
  Dropdown::Present = [&](const std::shared_ptr<fw::Control>& o, int64_t, int64_t, int64_t minWidth) {
    presented.push_back(dynamic_cast<DropdownOwner*>(o.get())->ItemsSnapshot());
    EXPECT_EQ(minWidth, 24);
  };
  EXPECT_FALSE(owned->Event_MouseDown(3, 3)) << "no BuildMenu: the rows were removed and nothing opens";
  std::vector<int64_t> actions;
  owned->OnBuildMenu = [](ThemedBevelButton& me) {
    me.AddRow("earlier entry");
    me.AddSeparator();
    me.AddRow("older entry");
  };
  owned->OnAction = [&](ThemedBevelButton& me) { actions.push_back(me.MenuValue()); };
  // A value no row could have given, so that the 0 read after the press must come from the reset.
  owned->SetMenuValue(7);
  EXPECT_TRUE(owned->Event_MouseDown(3, 3));
  EXPECT_EQ(owned->MenuValue(), 0) << "reset at the press";
  owned->Event_MouseUp(3, 3);
  EXPECT_FALSE(owned->Pressed());
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0], (std::vector<std::string>{"earlier entry", "", "older entry"}));
  // The three rows have indexes 0 to 2 and the separator counts as one, so 1 is in range and is
  // reported. The values -1 and 3 are outside and raise no action, and List(3) gives an empty
  // string.
  owned->ChooseIndex(1);
  owned->ChooseIndex(-1);
  owned->ChooseIndex(3);
  EXPECT_EQ(actions, (std::vector<int64_t>{1}));
  EXPECT_EQ(owned->List(2), "older entry");
  EXPECT_EQ(owned->List(3), "");

  // The arrow segment: open on the left, the chevron accent only when hovered and enabled.
  Theme::SetTheme("dark");
  const struct {
    bool hover, enabled;
    const char* chevron;
  } looks[] = {{false, true, "text_secondary"}, {true, true, "accent"}, {true, false, "text_secondary"}};
  for (const auto& k : looks) {
    // Enabling and leaving first clears what the round before left behind. Hover is then set while
    // the button is enabled, so the last row tests a hovered button that was disabled afterwards.
    owned->SetEnabled(true);
    owned->Event_MouseExit();
    if (k.hover) owned->Event_MouseEnter();
    owned->SetEnabled(k.enabled);
    auto pic = fw::Picture::New(24, 22);
    // Without smoothing the probed pixels have the exact slot colours and not blends with their
    // neighbours.
    pic->Graphics()->SetAntiAlias(false);
    owned->Event_Paint(*pic->Graphics(), {});
    EXPECT_EQ(PixelAt(pic, 0, 10), Slot("bg_input")) << "no left edge";
    EXPECT_EQ(PixelAt(pic, 23, 10), Slot("border"));
    EXPECT_EQ(PixelAt(pic, 12, 0), Slot("border"));
    EXPECT_EQ(PixelAt(pic, 12, 13), Slot(k.chevron));
  }
}

TEST_F(ThemedBevelButtonTest, IconAndCaptionPlaces) {
  auto icon = fw::Picture::New(10, 10);
  icon->Graphics()->SetForeColor(fw::Color::RGB(255, 0, 255));
  icon->Graphics()->FillRect(0, 0, 10, 10);
  ThemedBevelButton b;
  b.SetBounds(0, 0, 60, 30);
  b.SetIcon(icon);
  // Shifts the icon right by 3 and up by 2. Its top row is therefore (30 - 10) / 2 - 2 = 8, the
  // row probed below.
  b.SetIconDX(3);
  b.SetIconDY(-2);
  auto pic = kc_test::Painted(b);
  // Without a caption: centred in the content width and shifted, (60 - 10) / 2 + 3 = 28.
  EXPECT_EQ(PixelAt(pic, 28, 8), fw::Color::RGB(255, 0, 255));
  EXPECT_NE(PixelAt(pic, 27, 8), fw::Color::RGB(255, 0, 255));
  b.SetCaption("Tool");
  pic = kc_test::Painted(b);
  // The caption ends the horizontal centring: the icon now starts at 3 + 4 = 7, and the pixel
  // before it must differ.
  EXPECT_EQ(PixelAt(pic, 7, 8), fw::Color::RGB(255, 0, 255)) << "with a caption: IconDX + 4";
  EXPECT_NE(PixelAt(pic, 6, 8), fw::Color::RGB(255, 0, 255));
}

}  // namespace
