/*
 * Lays out a small find bar and searches the text area that its owner puts in aTextfield. Return
 * or Enter in the field and the two arrows all end in searchnext or searchprevious, which read the
 * field and the area's selection afresh each time. The selection is the only search position kept,
 * so moving the caret moves the starting point. Without a text area a search does nothing, not
 * even beep.
 */
#include "ui/controls/TexAreaSearch.h"

#include "core/GlobalsHelpers.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/ControlClock.h"

namespace {
std::shared_ptr<ThemedBevelButton> ArrowButton(const char* caption, int64_t left, int64_t width, int64_t tabIndex) {
  auto b = std::make_shared<ThemedBevelButton>();
  b->SetBounds(left, 0, width, 22);
  b->SetLocks(false, true, true, false);
  b->SetTabIndex(tabIndex);
  b->SetCaption(caption);
  b->SetCaptionFont("System");
  b->SetCaptionSize(11);
  b->SetBold(false);
  b->SetButtonType(0);
  b->SetIconDX(1);
  b->SetIconDY(0);
  b->SetValue(false);
  b->SetHasMenu(false);
  b->SetMenuValue(0);
  // The arrows refuse the focus, so a click on one does not take it from the search field.
  b->SetAcceptFocus(false);
  b->SetTransparent(true);
  return b;
}
}  // namespace

// The three controls share a width of 260: the field covers 0 to 215, "▼" 218 to 236 and "▲" 239
// to 258. The names given to AddControl are the keys by which the accessors below find them again.
TexAreaSearch::TexAreaSearch() {
  SetBounds(0, 0, 260, 22);
  SetLocks(false, false, false, false);
  auto field = std::make_shared<fw::TextField>();
  field->SetBounds(0, 0, 215, 22);
  field->SetLocks(true, true, true, false);
  field->SetTabIndex(0);
  field->SetHasBorder(false);
  field->SetBackColor(fw::Color::RGB(255, 255, 255));
  field->SetTextColor(fw::Color::RGB(0, 0, 0));
  field->OnKeyDown = [this](fw::TextField& f, const std::string& key) { return search_KeyDown(f, key); };
  AddControl(field, "search");
  auto up = ArrowButton("\u25B2", 239, 19, 3);
  up->OnAction = [this](ThemedBevelButton& b) { BevelButton1_Action(b); };
  AddControl(up, "BevelButton1");
  auto down = ArrowButton("\u25BC", 218, 18, 4);
  down->OnAction = [this](ThemedBevelButton& b) { BevelButton2_Action(b); };
  AddControl(down, "BevelButton2");
}

// Looks the field up by name at each call; a missing control or one of another type gives a null
// cast and so the exception.
fw::TextField& TexAreaSearch::search() const {
  auto f = std::dynamic_pointer_cast<fw::TextField>(ControlByName("search"));
  if (!f) throw fw::NilObjectException("the find bar has no field");
  return *f;
}

ThemedBevelButton& TexAreaSearch::BevelButton1() const {
  auto b = std::dynamic_pointer_cast<ThemedBevelButton>(ControlByName("BevelButton1"));
  if (!b) throw fw::NilObjectException("the find bar has no backward button");
  return *b;
}

ThemedBevelButton& TexAreaSearch::BevelButton2() const {
  auto b = std::dynamic_pointer_cast<ThemedBevelButton>(ControlByName("BevelButton2"));
  if (!b) throw fw::NilObjectException("the find bar has no forward button");
  return *b;
}

void TexAreaSearch::selectAndReveal(int64_t start, int64_t length) {
  // Keep the area alive: revealing may run handlers that drop the window's references.
  std::shared_ptr<fw::TextArea> area = aTextfield;
  // Select before revealing, because the reveal works from the area's current selection.
  area->SetSelection(start, length);
  Globals::RevealTextAreaSelection(area.get());
}

// An empty search text finds nothing: there is nothing to select.
void TexAreaSearch::searchnext() {
  if (!aTextfield) return;
  const std::string find = search().Text();
  const std::string text = aTextfield->Text();
  const int64_t s = aTextfield->SelectionStart();
  // InStr counts characters from 1 in the text as it stands, whatever case folding does.
  const int64_t at = find.empty() ? 0 : fw::String::InStr(s + 2, text, find);
  if (at <= 0) {
    ControlKeys::Beep();
    return;
  }
  // InStr counts from 1 and the selection from 0, so s + 2 starts one character past the
  // selection's start and steps over a match already selected. In "abcabc" with "abc" selected at
  // 0, the search starts at 2, finds 4 and selects from 3.
  selectAndReveal(at - 1, fw::String::Len(find));
}

// Scans forwards from the start and remembers the last match that begins before the selection. In
// "abcabcabc" with the selection at 6, the matches at 0 and 3 are noted, the one at 6 ends the
// loop, and 3 is selected.
void TexAreaSearch::searchprevious() {
  if (!aTextfield) return;
  const std::string find = search().Text();
  const std::string text = aTextfield->Text();
  const int64_t s = aTextfield->SelectionStart();
  int64_t last = -1;
  if (!find.empty()) {
    for (int64_t scan = 0;;) {
      const int64_t at = fw::String::InStr(scan + 1, text, find);
      if (at <= 0 || at - 1 >= s) break;
      last = at - 1;
      // Resuming one character after the match's start, not after its end, also finds overlapping
      // matches.
      scan = at;
    }
  }
  if (last < 0) {
    ControlKeys::Beep();
    return;
  }
  selectAndReveal(last, fw::String::Len(find));
}

bool TexAreaSearch::search_KeyDown(fw::TextField&, const std::string& key) {
  // Only Return (13) and Enter (3) are taken; other keys and an empty string are reported as not
  // handled.
  if (key.empty() || (key[0] != 13 && key[0] != 3)) return false;
  auto keep = shared_from_this();
  if (ControlKeys::Shift())
    searchprevious();
  else
    searchnext();
  return true;
}

void TexAreaSearch::BevelButton1_Action(ThemedBevelButton&) {
  auto keep = shared_from_this();
  searchprevious();
}

void TexAreaSearch::BevelButton2_Action(ThemedBevelButton&) {
  auto keep = shared_from_this();
  searchnext();
}

// Replaces the fixed white and black that the constructor gives the field.
void TexAreaSearch::ApplyTheme() {
  fw::TextField& f = search();
  f.SetBackColor(Theme::GetColor("bg_input"));
  f.SetTextColor(Theme::GetColor("text_primary"));
  Theme::ApplyWin32EditTheme(&f);
}
