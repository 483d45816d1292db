#include "platform/gui/TextArea.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"

#include "tests/platform/GuiTestSupport.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

#include <unistd.h>

#include <atomic>
#include <thread>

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

// Runs appended together get exactly their own attributes, counted in characters, and
// attributes set for typing go under them as with separate appends. A long styled stretch
// cut out leaves the rest as it was, the run across the cut included.
TEST_F(GuiTest, AppendedRunsKeepTheirAttributesAndACutLeavesTheRestStyled) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto t = std::make_shared<fw::TextArea>();
  t->SetBounds(0, 0, 300, 200);
  w->AddControl(t, "text");
  kc_test::ShowAndSettle(*w);
  const fw::Color red = fw::Color::RGB(255, 0, 0), blue = fw::Color::RGB(0, 0, 255), green = fw::Color::RGB(0, 128, 0);
  fw::TextStyle r, bb, plain;
  r.color = red;
  r.size = 15;
  bb.color = blue;
  bb.bold = true;
  struct Case {
    bool typingGreen;
    fw::Color third;  // the unstyled run takes the typing colour when one is set
  } cases[] = {{false, fw::Color::RGB(0, 0, 0)}, {true, green}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typingGreen);
    t->SetText("");
    t->SetTextColor(fw::Color::RGB(0, 0, 0));
    t->SetSelection(0, 0);
    if (c.typingGreen) t->SetSelectionTextColor(green);
    t->AppendRuns({{"\n\xC3\xA9t\xF0\x9F\x98\x80", r}, {"ab", bb}, {"", r}, {"cd", plain}});
    EXPECT_EQ(t->Text(), "\n\xC3\xA9t\xF0\x9F\x98\x80" "abcd");
    struct At {
      int64_t pos;
      fw::Color color;
      bool bold;
      double size;
    } at[] = {{0, red, false, 15}, {3, red, false, 15}, {4, blue, true, 0}, {5, blue, true, 0}, {6, c.third, false, 0}, {7, c.third, false, 0}};
    for (const auto& a : at) {
      SCOPED_TRACE(a.pos);
      EXPECT_EQ(t->CharTextColor(a.pos), a.color);
      EXPECT_EQ(*t->CharStyle(a.pos).bold, a.bold);
      if (a.size > 0) {
        EXPECT_DOUBLE_EQ(*t->CharStyle(a.pos).size, a.size);
      }
    }
  }
  // Thousands of styled runs, cut across many pieces and through the middle of a run.
  t->SetText("");
  t->SetSelection(0, 0);
  for (int i = 0; i < 600; ++i) t->AppendRuns({{"\nline ", i % 2 ? r : bb}, {"x" + std::to_string(i % 10), i % 3 ? bb : r}});
  const std::string before = t->Text();
  const int64_t cut = 4003;
  std::vector<fw::Color> colours;
  for (int64_t p = cut; p < t->Length(); ++p) colours.push_back(t->CharTextColor(p));
  t->DeleteText(0, cut);
  EXPECT_EQ(t->Text(), before.substr(size_t(cut)));
  std::vector<fw::Color> after;
  for (int64_t p = 0; p < t->Length(); ++p) after.push_back(t->CharTextColor(p));
  EXPECT_EQ(after, colours);
  t->DeleteText(t->Length() - 2, 50);
  EXPECT_EQ(t->Text(), before.substr(size_t(cut), before.size() - size_t(cut) - 2));
  w->Close();
}

// A line asked to show at the top shows there whenever it is asked: before the window is
// shown, just after a hidden area is shown, or just after new text replaced the old. The
// view measured the lines above it only as far as it had laid them out, and stopped short.
TEST_F(GuiTest, AScrollToALineShowsItAtTheTopHoweverEarlyItIsAsked) {
  std::string lines;
  for (int i = 1; i <= 120; ++i) lines += "line " + std::to_string(i) + "\n";
  enum class When { BeforeTheWindowShows, JustAfterTheAreaShows, JustAfterNewText };
  const struct {
    const char* name;
    When when;
  } cases[] = {{"before the window shows", When::BeforeTheWindowShows},
               {"just after the area shows", When::JustAfterTheAreaShows},
               {"just after new text", When::JustAfterNewText}};
  for (const auto& c : cases) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
    auto t = std::make_shared<fw::TextArea>();
    t->SetBounds(0, 0, 300, 200);
    w->AddControl(t, "text");
    if (c.when == When::JustAfterTheAreaShows) t->SetVisible(false);
    if (c.when != When::BeforeTheWindowShows) kc_test::ShowAndSettle(*w);
    if (c.when == When::JustAfterTheAreaShows) t->SetVisible(true);
    t->SetText(lines);
    t->SetScrollPosition(46);
    if (c.when == When::BeforeTheWindowShows) kc_test::ShowAndSettle(*w);
    const int64_t top = int64_t(lines.find("line 47\n"));
    EXPECT_TRUE(fw::RunLoopUntil([&] {
      const int64_t shown = t->CharPosAtXY(4, 4);
      return shown >= top && shown < top + 8;
    }, 10000)) << c.name << ": the top shows offset " << t->CharPosAtXY(4, 4) << ", not " << top;
    EXPECT_EQ(t->ScrollPosition(), 46) << c.name;
    w->Close();
  }
}

// A scroll to the end shows the last line at the bottom, asked just after the area shows or
// just after new text: it was placed by the height laid out so far and stopped short.
TEST_F(GuiTest, AScrollToTheEndShowsTheLastLineHoweverEarlyItIsAsked) {
  std::string lines;
  for (int i = 1; i <= 120; ++i) lines += "line " + std::to_string(i) + (i < 120 ? "\n" : "");
  for (const bool newText : {false, true}) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
    auto t = std::make_shared<fw::TextArea>();
    t->SetBounds(0, 0, 300, 200);
    w->AddControl(t, "text");
    if (newText) kc_test::ShowAndSettle(*w);
    t->SetText(lines);
    t->ScrollToEnd();
    if (!newText) kc_test::ShowAndSettle(*w);
    const int64_t last = int64_t(lines.rfind('\n')) + 1;
    EXPECT_TRUE(fw::RunLoopUntil([&] { return t->VerticalOffset() > 0 && t->CharPosAtXY(4, 194) >= last; }, 10000))
        << (newText ? "just after new text" : "before the window shows") << ": the bottom shows offset "
        << t->CharPosAtXY(4, 194) << ", not " << last;
    // A key of the user's ends the keeping to the end: the view is the user's to move.
    t->SetFocus();
    kc_test::SendKey(*w, GDK_KEY_Up, true);
    kc_test::SendKey(*w, GDK_KEY_Up, false);
    gtk_adjustment_set_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(t->Handle())), 0);
    EXPECT_EQ(t->ScrollPosition(), 0) << "still held to the end after a key";
    w->Close();
  }
}

}  // namespace

// Edit > Undo in a multi-line area takes back typing as the user made it: a run of letters
// at once, typing over a selection in one step; the program's own text is no step.
TEST_F(GuiTest, UndoTakesBackTypedRunsAndReplacedSelectionsButNotTheProgramsText) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto t = std::make_shared<fw::TextArea>();
  t->SetBounds(0, 0, 300, 200);
  w->AddControl(t, "text");
  kc_test::ShowAndSettle(*w);
  t->SetText("ON SIGNON");
  t->SetFocus();
  fw::DoEvents(20);
  auto undo = fw::MenuItem::Create("EditUndo", "Undo");
  EXPECT_FALSE(undo->Choose()) << "the program's text was taken back";
  EXPECT_EQ(t->Text(), "ON SIGNON");
  auto type = [&](const std::string& keys) {
    for (char c : keys) {
      const guint k = c == ' ' ? GDK_KEY_space : gdk_unicode_to_keyval(guint32(c));
      kc_test::SendKey(*w, k, true);
      kc_test::SendKey(*w, k, false);
    }
  };
  t->SetSelection(9, 0);
  type("ab cd");
  ASSERT_EQ(t->Text(), "ON SIGNONab cd");
  for (const char* expected : {"ON SIGNONab ", "ON SIGNONab", "ON SIGNON"}) {
    EXPECT_TRUE(undo->Choose());
    EXPECT_EQ(t->Text(), expected);
  }
  EXPECT_FALSE(undo->Choose()) << "there was nothing left to take back";
  t->SetSelection(3, 6);
  type("x");
  ASSERT_EQ(t->Text(), "ON x");
  EXPECT_TRUE(undo->Choose());
  EXPECT_EQ(t->Text(), "ON SIGNON") << "typing over the selection took two undos";
  t->SetReadOnly(true);
  t->AppendText(" more");
  EXPECT_FALSE(undo->Choose()) << "a read-only area offered an undo";
  w->Close();
}

namespace {

// Text copied from an area that put breaks into its long words is the text it was given:
// without the breaks it put in, with those the text held itself; copied by the program or
// with the keys, or selected for a middle click, all of it or part.
TEST_F(GuiTest, CopiedTextLeavesOutTheBreaksTheAreaPutIn) {
  kc_test::DisplayClipboardLock lock;
  const std::string z = "\xE2\x80\x8B";
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto t = std::make_shared<fw::TextArea>();
  t->SetBounds(0, 0, 300, 200);
  t->SetReadOnly(true);
  w->AddControl(t, "text");
  ASSERT_NO_FATAL_FAILURE(kc_test::ShowAndSettle(*w));
  struct Case {
    std::string text;
    int64_t start, length;  // characters of the text as shown (-1: to the end)
    std::string copied;
  } cases[] = {
      {"see https://example.org/" + std::string(30, 'q') + " now", 0, -1, ""},
      {"abcdefghij" + z + "klmnopqrstuvw", 0, -1, ""},   // a break of the text's own stays
      {"0123456789abcdefghij", 4, 10, "456789abc"},       // part, over a break put in after 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string expected = c.copied.empty() ? c.text : c.copied;
    t->SetTextBreakingLongWords(c.text, 8);
    ASSERT_NE(t->Text(), c.text) << "no break was put in";
    t->SetSelection(c.start, c.length < 0 ? t->Length() - c.start : c.length);
    for (const bool keys : {false, true}) {
      SCOPED_TRACE(keys ? "Control-C" : "Copy");
      fw::Clipboard::SetText("");
      if (keys) {
        t->SetFocus();
        kc_test::SendKey(*w, GDK_KEY_c, true, GDK_CONTROL_MASK);
      } else {
        t->Copy();
      }
      EXPECT_TRUE(kc_test::RunLoopUntil([&] { return fw::Clipboard::Text() == expected; }, 5000))
          << fw::Clipboard::Text();
    }
    // The selection a middle click pastes.
    gchar* primary = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY));
    EXPECT_EQ(primary ? std::string(primary) : std::string("(none)"), expected) << "the primary selection";
    g_free(primary);
  }
  w->Close();
}

// Dragged with the pointer into a text view of the program and into a field, the selection
// of an area that put breaks into its long words is the text it was given.
TEST_F(GuiTest, DraggedTextLeavesOutTheBreaksTheAreaPutIn) {
  kc_test::DisplayPointerLock lock;
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  const std::string given = "https://example.org/" + std::string(40, 'q');
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 420, 240);
  auto from = std::make_shared<fw::TextArea>();
  from->SetBounds(0, 0, 420, 80);
  from->SetReadOnly(true);
  w->AddControl(from, "from");
  auto area = std::make_shared<fw::TextArea>();
  area->SetBounds(0, 100, 420, 60);
  w->AddControl(area, "area");
  auto field = std::make_shared<fw::TextField>();
  field->SetBounds(0, 180, 420, 26);
  w->AddControl(field, "field");
  w->SetTitle("Dragged text");
  ASSERT_NO_FATAL_FAILURE(kc_test::ShowAndSettle(*w));
  kc_test::XObserver x;
  const auto xid = x.MappedWindowTitled(getpid(), "Dragged text");
  ASSERT_TRUE(xid);
  struct Case {
    const char* target;
    int x, y;
    std::function<std::string()> text;
  } cases[] = {
      {"a text view", 200, 130, [&] { return area->Text(); }},
      {"a field", 200, 193, [&] { return field->Text(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    from->SetTextBreakingLongWords(given, 8);
    from->SetSelection(0, from->Length());
    std::atomic<bool> done {false};
    std::thread hand([&] {
      pointer.Drag(*xid, 30, 10, c.x, c.y, 1, 12);
      done = true;
    });
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return done && c.text() == given; }, 10000)) << c.text();
    hand.join();
  }
  w->Close();
}

}  // namespace
