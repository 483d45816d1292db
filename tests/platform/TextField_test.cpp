#include <cmath>
#include "platform/gui/TextField.h"

#include <functional>

#include "platform/gui/TextArea.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ATextFieldsKeyDownCanSwallowTheKey) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 60);
  auto f = std::make_shared<fw::TextField>();
  f->SetBounds(10, 10, 150, 24);
  f->SetHint("type here");
  f->SetMasked(true);
  w->AddControl(f, "field");
  std::vector<std::string> seen;
  f->OnKeyDown = [&](fw::TextField&, const std::string& key) {
    seen.push_back(key);
    return key == "x";
  };
  kc_test::ShowAndSettle(*w);
  f->SetFocus();
  for (guint k : {GDK_KEY_a, GDK_KEY_x, GDK_KEY_b}) kc_test::SendKey(*w, k, true);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return f->Text() == "ab"; })) << f->Text();
  EXPECT_EQ(seen, (std::vector<std::string> {"a", "x", "b"}));
  EXPECT_TRUE(f->Masked());
  EXPECT_EQ(f->Hint(), "type here");
  f->SetSelection(1, 1);
  EXPECT_EQ(f->SelectionStart(), 1);
  EXPECT_EQ(f->SelectedText(), "b");
  w->Close();
}

// A key a field's key-down takes while a dead key waits never reaches the field's input
// method: the sequence ends there, and the letter after it is typed as it is.
TEST_F(GuiTest, AKeyAFieldTakesWhileADeadKeyWaitsEndsTheSequence) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  auto field = std::make_shared<fw::TextField>();
  auto area = std::make_shared<fw::TextArea>();
  field->SetBounds(10, 10, 150, 24);
  area->SetBounds(10, 40, 150, 60);
  w->AddControl(field, "field");
  w->AddControl(area, "area");
  field->OnKeyDown = [](fw::TextField&, const std::string& key) { return key == "\r"; };
  area->OnKeyDown = [](fw::TextArea&, const std::string& key) { return key == "\r"; };
  kc_test::ShowAndSettle(*w);
  const struct {
    const char* name;
    fw::Control* control;
    std::function<std::string()> text;
  } cases[] = {{"text field", field.get(), [&] { return field->Text(); }}, {"text area", area.get(), [&] { return area->Text(); }}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    t.control->SetFocus();
    for (guint k : {GDK_KEY_dead_circumflex, GDK_KEY_Return, GDK_KEY_e}) {
      kc_test::SendKey(*w, k, true);
      kc_test::SendKey(*w, k, false);
    }
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return t.text() == "e"; })) << t.text();
  }
  w->Close();
}

}  // namespace

namespace {
TEST_F(GuiTest, ATextFieldsTypeSizeAndColoursReachTheDrawnField) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 120);
  auto f = std::make_shared<fw::TextField>();
  f->SetBounds(10, 10, 250, 60);
  w->AddControl(f, "field");
  auto* entry = static_cast<GtkWidget*>(f->Handle());
  kc_test::ShowAndSettle(*w);
  auto points = [&] {
    GtkStyleContext* style = gtk_widget_get_style_context(entry);
    GValue v = G_VALUE_INIT;
    gtk_style_context_get_property(style, "font-size", gtk_style_context_get_state(style), &v);
    const double px = g_value_get_double(&v);
    g_value_unset(&v);
    return px * 72.0 / 96.0;  // CSS pixels to points
  };
  // The theme eases style changes in: wait for the size to arrive.
  auto reaches = [&](double pt) { return kc_test::RunLoopUntil([&] { return std::abs(points() - pt) < 0.01; }, 20000); };
  f->SetTextSize(9);
  EXPECT_TRUE(reaches(9)) << points();
  f->ApplySetting("TextSize", "30");
  EXPECT_TRUE(reaches(30)) << points();
  EXPECT_EQ(f->TextSize(), 30);
  f->SetBackColor(fw::Color::RGB(0, 0, 255));
  f->SetTextColor(fw::Color::RGB(255, 255, 0));
  fw::DoEvents(400);
  // The theme may tint the field, but blue now rules where it was white. The paint may come
  // late, or another test program's window lie over the field for a moment: waited for.
  kc_test::RunLoopUntil([&] {
    const kc_test::Rgb p = kc_test::ScreenPixel(*w, 200, 40);
    return p.b == 255 && p.r < 200;
  }, 10000);
  const kc_test::Rgb back = kc_test::ScreenPixel(*w, 200, 40);
  EXPECT_EQ(back.b, 255);
  EXPECT_LT(back.r, 200);
  w->Close();
}
}  // namespace

namespace {
// A 34-pixel number field, as dialogs lay them out, has room for three digits: the text
// area the entry keeps inside its padding is as wide as "150" is drawn.
TEST_F(GuiTest, ANarrowFieldKeepsRoomForThreeDigits) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 60);
  auto f = std::make_shared<fw::TextField>();
  f->SetBounds(10, 10, 34, 22);
  f->SetText("150");
  w->AddControl(f, "field");
  auto* entry = GTK_ENTRY(f->Handle());
  kc_test::ShowAndSettle(*w);
  int textW = 0, textH = 0;
  pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &textW, &textH);
  GdkRectangle area {};
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    gtk_entry_get_text_area(entry, &area);
    return area.width > 0;
  }));
  EXPECT_GE(area.width, textW) << "the field shows " << area.width << " of the text's " << textW << " pixels";
  // A wide field keeps the theme's padding.
  f->SetBounds(10, 10, 150, 22);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    GdkRectangle wide {};
    gtk_entry_get_text_area(entry, &wide);
    return wide.width > 0 && wide.width <= 150 - 2 * 6;
  }));
  w->Close();
}
}  // namespace
