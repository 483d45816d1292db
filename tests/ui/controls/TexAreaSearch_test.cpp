/*
 * Checks the find bar tied to a text area, and the helper that scrolls an area to its selection. A
 * search starts from the area's current selection; a hit becomes the new selection, so repeated
 * searches walk through the text, while a miss beeps and changes nothing. The fixture supplies the
 * beep counter and the state of the Shift key.
 */
#include "core/GlobalsHelpers.h"
#include "platform/base/String.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "tests/ui/controls/ControlsTestSupport.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/TexAreaSearch.h"

namespace {
using kc_test::Slot;

struct FindBarTest : kc_test::ControlsTest {
  std::shared_ptr<fw::Window> win;
  std::shared_ptr<fw::TextArea> area;
  std::shared_ptr<TexAreaSearch> bar;
  void SetUp() override {
    ControlsTest::SetUp();
    win = NewWindow(400, 300);
    area = std::make_shared<fw::TextArea>();
    area->SetBounds(0, 30, 400, 60);
    win->AddControl(area, "script");
    bar = std::make_shared<TexAreaSearch>();
    bar->EmbedWithin(*win, 0, 0, 260, 22);
    bar->aTextfield = area;
    // The theme test reads the field's colours before applying any theme itself, so it relies on
    // this call.
    bar->ApplyTheme();
  }
};

TEST_F(FindBarTest, SearchesFindWithoutRegardToCaseAndBeepAtTheEnds) {
  // Forward takes the first match that starts after the selection's start, and backward the last
  // one that starts before it. With "aa" selected at 0 in "aaaa", forward gives 1, not 2.
  // Positions count characters: in the case with three U+0130 letters and a space, "abc" starts at
  // 4, although lowercasing can turn each such letter into two characters and shift a position
  // taken from the folded text.
  const struct {
    const char* what;
    const char* text;
    const char* find;
    int64_t start, length;
    bool forward;
    int64_t foundAt;  // -1: a beep, and the selection stays
  } cases[] = {
      {"letter case aside", "xxabc", "ABC", 0, 0, true, 2},
      {"not at the caret itself", "abcabc", "abc", 0, 0, true, 3},
      {"overlapping the selection", "aaaa", "aa", 0, 2, true, 1},
      {"past the last: beep", "abcabc", "abc", 3, 3, true, -1},
      {"backward from the end", "abcabc", "abc", 6, 0, false, 3},
      {"backward again", "abcabc", "abc", 3, 3, false, 0},
      {"backward past the first: beep", "abcabc", "abc", 0, 3, false, -1},
      {"backward overlapping", "aaa", "aa", 2, 0, false, 1},
      {"empty area forward", "", "x", 0, 0, true, -1},
      {"empty area backward", "", "x", 0, 0, false, -1},
      {"empty search text", "abc", "", 0, 0, true, -1},
      {"characters, not bytes", "\xC3\xA9\xC3\xA9 abc", "ABC", 0, 0, true, 3},
      {"case folding that changes lengths", "\xC4\xB0\xC4\xB0\xC4\xB0 abc", "ABC", 0, 0, true, 4},
      {"backward in characters", "\xC3\xA9 abc \xC3\xA9 abc", "abc", 10, 0, false, 8},
  };
  for (const auto& c : cases) {
    area->SetText(c.text);
    area->SetSelection(c.start, c.length);
    bar->search().SetText(c.find);
    // The counter runs on across the cases, so each is measured against its value just before the
    // search.
    const int before = beeps;
    if (c.forward)
      bar->searchnext();
    else
      bar->searchprevious();
    if (c.foundAt < 0) {
      EXPECT_EQ(beeps, before + 1) << c.what;
      EXPECT_EQ(area->SelectionStart(), c.start) << c.what;
      EXPECT_EQ(area->SelectionLength(), c.length) << c.what;
    } else {
      EXPECT_EQ(beeps, before) << c.what;
      EXPECT_EQ(area->SelectionStart(), c.foundAt) << c.what;
      EXPECT_EQ(area->SelectionLength(), fw::String::Len(c.find)) << c.what;
    }
  }
}

TEST_F(FindBarTest, ReturnSearchesAndShiftTurnsItBackwards) {
  // "one" stands at 0, 8 and 16. The keys go from 0 to 8 to 16 and, with Shift, back to 8; the
  // buttons then go to 0 and to 8 again.
  area->SetText("one two one two one");
  area->SetSelection(0, 0);
  bar->search().SetText("one");
  const std::string ret(1, char(13)), enter(1, char(3));
  EXPECT_TRUE(bar->search().Event_KeyDown(ret));
  EXPECT_EQ(area->SelectionStart(), 8);
  EXPECT_TRUE(bar->search().Event_KeyDown(enter));
  EXPECT_EQ(area->SelectionStart(), 16);
  shift = true;
  EXPECT_TRUE(bar->search().Event_KeyDown(ret));
  EXPECT_EQ(area->SelectionStart(), 8);
  shift = false;
  EXPECT_FALSE(bar->search().Event_KeyDown("x"));
  EXPECT_FALSE(bar->search().Event_KeyDown(std::string(1, char(27))));

  // The buttons: "▲" searches backwards, "▼" forwards, when a press is released on them.
  ThemedBevelButton& up = bar->BevelButton1();
  EXPECT_EQ(up.Caption(), "\u25B2");
  up.Event_MouseDown(5, 5);
  up.Event_MouseUp(5, 5);
  EXPECT_EQ(area->SelectionStart(), 0);
  ThemedBevelButton& down = bar->BevelButton2();
  down.Event_MouseDown(5, 5);
  down.Event_MouseUp(5, 5);
  EXPECT_EQ(area->SelectionStart(), 8);
}

TEST_F(FindBarTest, TheFieldTakesTheThemeColours) {
  EXPECT_EQ(bar->search().BackColor(), Slot("bg_input"));
  EXPECT_EQ(bar->search().TextColor(), Slot("text_primary"));
  Theme::SetTheme("dark");
  bar->ApplyTheme();
  EXPECT_EQ(bar->search().BackColor(), Slot("bg_input"));
}

TEST_F(FindBarTest, RevealingScrollsTheSelectionsLineBelowThreeOthers) {
  std::string text;
  // Odd lines end in CR LF and even ones in LF, so offsets and line numbers have to hold for both.
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  area->SetText(text);
  fw::DoEvents(50);
  const struct {
    int line;
    // The expected first line is the selection's line less three, but not below 0: 20 gives 17,
    // and 2 gives 0.
    int64_t first;
  } cases[] = {{20, 17}, {2, 0}, {3, 0}, {10, 7}};
  for (const auto& c : cases) {
    const int64_t start = fw::String::InStr(text, "line " + std::to_string(c.line) + "\r") > 0
                              ? fw::String::InStr(text, "line " + std::to_string(c.line) + "\r") - 1
                              : fw::String::InStr(text, "line " + std::to_string(c.line) + "\n") - 1;
    area->SetSelection(start, 4);
    Globals::RevealTextAreaSelection(area.get());
    // The text view scrolls once it has laid the lines out, later on a busy machine.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return area->ScrollPosition() == c.first; }, 10000))
        << c.line << ": first line " << area->ScrollPosition();
    EXPECT_EQ(area->SelectionStart(), start) << "the selection is not changed";
  }
  // A null area is accepted; the call has only to return.
  Globals::RevealTextAreaSelection(nullptr);
}

}  // namespace
