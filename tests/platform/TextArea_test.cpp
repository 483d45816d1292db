#include "platform/gui/TextArea.h"

#include "platform/gui/MenuItem.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, StyledRunsAndTheSelectionsAttributes) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto t = std::make_shared<fw::TextArea>();
  t->SetBounds(0, 0, 300, 200);
  w->AddControl(t, "text");
  fw::TextStyle red;
  red.color = fw::Color::RGB(255, 0, 0);
  red.underline = true;
  t->AppendText("plain ");
  t->AppendText("red", red);
  t->AppendText(" \xC3\xA9nd");
  kc_test::ShowAndSettle(*w);
  EXPECT_EQ(t->Text(), "plain red \xC3\xA9nd");
  EXPECT_EQ(t->Length(), 13);
  EXPECT_EQ(t->CharTextColor(7), fw::Color::RGB(255, 0, 0));
  t->SetSelection(6, 3);
  EXPECT_EQ(t->SelectedText(), "red");
  EXPECT_TRUE(t->SelectionUnderline());
  EXPECT_EQ(t->SelectionTextColor(), fw::Color::RGB(255, 0, 0));
  t->SetSelection(0, 5);
  EXPECT_FALSE(t->SelectionUnderline());
  t->SetSelectionBold(true);
  EXPECT_TRUE(t->SelectionBold());
  // With nothing selected, the attributes are those the next typing gets.
  t->SetSelection(13, 0);
  t->SetSelectionTextColor(fw::Color::RGB(0, 128, 0));
  EXPECT_EQ(t->SelectionTextColor(), fw::Color::RGB(0, 128, 0));
  EXPECT_EQ(t->CharPosAtXY(1, 1), 0);
  t->SetReadOnly(true);
  EXPECT_TRUE(t->ReadOnly());
  w->Close();
}

TEST_F(GuiTest, AContextualClickBuildsTheAreasOwnMenuAndHandsOnTheChoice) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto t = std::make_shared<fw::TextArea>();
  t->SetBounds(0, 0, 300, 200);
  w->AddControl(t, "text");
  kc_test::ShowAndSettle(*w);
  t->SetText("one two three");
  t->SetSelection(4, 3);
  t->SetSelectedText("2");
  EXPECT_EQ(t->Text(), "one 2 three");
  std::string chosen;
  t->OnConstructContextualMenu = [](fw::TextArea&, fw::MenuItem& base, int64_t, int64_t) {
    base.Append(fw::MenuItem::Create("First", "First"));
    base.Append(fw::MenuItem::Create("Second", "Second"));
    return true;
  };
  t->OnContextualMenuAction = [&](fw::TextArea&, fw::MenuItem& item) {
    chosen = item.Caption();
    return true;
  };
  fw::MenuItem::PopUpTestHook = [](fw::MenuItem& m) { return m.ItemAt(1); };
  // The press goes to the text view inside the scrolled window.
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(t->Handle()));
  GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
  e->button.window = GDK_WINDOW(g_object_ref(gtk_text_view_get_window(GTK_TEXT_VIEW(view), GTK_TEXT_WINDOW_TEXT)));
  e->button.x = 20;
  e->button.y = 10;
  e->button.button = 3;
  e->button.time = GDK_CURRENT_TIME;
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gdk_event_put(e);
  gdk_event_free(e);
  kc_test::RunLoopUntil([&] { return !chosen.empty(); });
  fw::MenuItem::PopUpTestHook = nullptr;
  EXPECT_EQ(chosen, "Second");
  w->Close();
}

// Styles share one tag per attribute value, and the value applied last wins, as it did
// when every run had a tag of its own.
TEST_F(GuiTest, StyledRunsShareTagsAndTheLastAppliedValueWins) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto t = std::make_shared<fw::TextArea>();
  t->SetBounds(0, 0, 300, 200);
  w->AddControl(t, "text");
  fw::TextStyle red, blue, bold;
  red.color = fw::Color::RGB(255, 0, 0);
  blue.color = fw::Color::RGB(0, 0, 255);
  bold.bold = true;
  for (int i = 0; i < 300; ++i) t->AppendText("line\n", i % 2 ? red : blue);
  EXPECT_EQ(t->StyleTagCount(), 2u);
  t->SetStyle(0, 4, red);
  EXPECT_EQ(t->CharTextColor(1), fw::Color::RGB(255, 0, 0));
  t->SetStyle(0, 2, blue);
  t->SetStyle(1, 2, bold);
  EXPECT_EQ(t->CharTextColor(0), fw::Color::RGB(0, 0, 255));
  EXPECT_EQ(t->CharTextColor(2), fw::Color::RGB(255, 0, 0));
  EXPECT_TRUE(*t->CharStyle(2).bold) << "another attribute leaves the colour alone";
  EXPECT_FALSE(*t->CharStyle(0).bold);
  EXPECT_EQ(t->StyleTagCount(), 3u);
  t->DeleteText(0, 5);
  EXPECT_EQ(t->Length(), 299 * 5);
  w->Close();
}

}  // namespace
