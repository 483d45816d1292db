#include <string>
#include <vector>

#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedRadioButton.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct ThemedCheckBoxTest : kc_test::ThemeGuiTest {
  std::shared_ptr<fw::Picture> paint(fw::Canvas& c) {
    auto pic = fw::Picture::New(c.Width(), c.Height());
    pic->Graphics()->SetAntiAlias(false);
    c.Event_Paint(*pic->Graphics(), {});
    return pic;
  }
};

TEST_F(ThemedCheckBoxTest, EachStateDrawsItsSlots) {
  Theme::SetTheme("Dracula");
  ThemedCheckBox box;
  box.SetBounds(0, 0, 120, 22);  // the box is at y0 = 3
  const struct {
    const char* state;
    bool enabled, hover, checked;
    const char *face, *frame, *mark;
  } cases[] = {
      {"plain", true, false, false, "bg_input", "border", nullptr},
      {"hover", true, true, false, "bg_input", "accent", nullptr},
      {"checked", true, false, true, "bg_input", "border", "accent"},
      {"disabled and checked", false, false, true, "bg_panel", "border", "text_secondary"},
      {"disabled, pointer still over it", false, true, false, "bg_panel", "border", nullptr},
  };
  for (const auto& k : cases) {
    box.SetEnabled(true);
    box.Event_MouseExit();
    if (k.hover) box.Event_MouseEnter();
    box.SetEnabled(k.enabled);
    box.SetValue(k.checked);
    auto pic = paint(box);
    EXPECT_EQ(PixelAt(pic, 2, 5), Slot(k.face)) << k.state;
    EXPECT_EQ(PixelAt(pic, 0, 10), Slot(k.frame)) << k.state;
    EXPECT_EQ(PixelAt(pic, 15, 18), Slot(k.frame)) << k.state;
    EXPECT_EQ(PixelAt(pic, 10, 11), Slot(k.mark ? k.mark : k.face)) << k.state << ": the mark's middle";
    EXPECT_EQ(pic->RGBSurface()->Pixel(2, 1).alpha, 255) << k.state << ": no background of its own";
  }
  // Enabled again with the pointer still there: the hover look comes back without an entry.
  box.SetEnabled(false);
  box.Event_MouseEnter();
  box.SetEnabled(true);
  EXPECT_EQ(PixelAt(paint(box), 0, 10), Slot("accent"));
}

TEST_F(ThemedCheckBoxTest, BoxAndCircleCentreRoundingTowardZero) {
  const struct {
    int64_t height;
    int64_t frameRow;  // first row of the frame; -1 is cut off
  } boxes[] = {{22, 3}, {13, -1}};
  for (const auto& k : boxes) {
    ThemedCheckBox box;
    box.SetBounds(0, 0, 40, k.height);
    auto pic = paint(box);
    if (k.frameRow >= 0) { EXPECT_EQ(PixelAt(pic, 5, k.frameRow), Slot("border")) << k.height; }
    EXPECT_EQ(PixelAt(pic, 5, k.frameRow + 1), Slot("bg_input")) << k.height;
  }
  const struct {
    int64_t height, y0;
  } circles[] = {{20, 3}, {11, -1}};
  for (const auto& k : circles) {
    ThemedRadioButton radio;
    radio.SetBounds(0, 0, 40, k.height);
    radio.SetValue(true);
    auto pic = paint(radio);
    EXPECT_EQ(PixelAt(pic, 7, k.y0 + 7), Slot("accent")) << "dot centre, height " << k.height;
    EXPECT_EQ(PixelAt(pic, 7, k.y0 + 2), Slot("bg_input")) << "face above the dot, height " << k.height;
  }
}

TEST_F(ThemedCheckBoxTest, AClickFlipsAndRaisesValueChangedThenActionWhileCodeRaisesNothing) {
  ThemedCheckBox box;
  box.SetBounds(0, 0, 100, 20);
  std::vector<std::string> events;
  box.OnValueChanged = [&](ThemedCheckBox&, bool v) { events.push_back(v ? "changed on" : "changed off"); };
  box.OnAction = [&](ThemedCheckBox&) { events.push_back("action"); };
  box.Event_MouseDown(3, 3);
  box.Event_MouseUp(3, 3);
  EXPECT_TRUE(box.Value());
  box.Event_MouseDown(3, 3);
  box.Event_MouseUp(200, 3);  // moved out before the release
  EXPECT_TRUE(box.Value());
  EXPECT_FALSE(box.Pressed());
  box.SetValue(false);
  box.SetValue(false);
  EXPECT_EQ(events, (std::vector<std::string>{"changed on", "action"}));
  box.Event_MouseUp(3, 3);  // a release without a press
  EXPECT_FALSE(box.Value());
}

TEST_F(ThemedCheckBoxTest, CaptionFontAndSizeApplyOnlyWhenSet) {
  ThemedCheckBox box;
  box.SetBounds(0, 0, 200, 22);
  box.SetCaption("Caption");
  const struct {
    const char* font;
    int64_t size;
    bool bold;
  } cases[] = {{"", 0, false}, {"", -3, true}, {"Serif", 20, false}};
  for (const auto& k : cases) {
    box.SetCaptionFont(k.font);
    box.SetCaptionSize(k.size);
    box.SetBold(k.bold);
    auto pic = fw::Picture::New(200, 22);
    auto g = pic->Graphics();
    g->SetTextFont("Monospace");
    g->SetTextSize(9);
    box.Event_Paint(*g, {});
    EXPECT_EQ(g->TextFont(), std::string(*k.font ? k.font : "Monospace"));
    EXPECT_EQ(g->TextSize(), k.size > 0 ? double(k.size) : 9.0);
    EXPECT_EQ(g->Bold(), k.bold);
  }
}

}  // namespace
