// The line numbers beside the editor, go to line and Edit > Find.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/base/String.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/TexAreaSearch.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/cyborg/CyborgLines.h"

int64_t CyborgEditor::TotalLines() const { return CyborgLines::TotalLines(CustomEditField1->Text()); }

void CyborgEditor::RebuildGutter() {
  const int64_t n = TotalLines();
  if (n == mTotalLines && gutterArea->Length() > 0) return;
  mTotalLines = n;
  BuildGutterText();
}

void CyborgEditor::BuildGutterText() {
  if (mTotalLines < 1) return;
  gutterArea->SetText(CyborgLines::GutterText(mTotalLines));
  SyncGutterScroll();
}

void CyborgEditor::tmrGutterDebounce_Action() {
  const int64_t t0 = fw::Microseconds();
  RebuildGutter();
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", double(fw::Microseconds() - t0) / 1000.0);
  Globals::DebugLog("[CYB] line numbers after an edit: " + std::to_string(mTotalLines) + " lines, " + b + " ms",
                    fw::Color::RGB(0, 0xFF, 0));
}

// Same font and size in both areas: the same pixel offset shows the same lines. Where the
// gutter cannot reach the editor's offset (its text laid out shorter), whole lines do.
void CyborgEditor::SyncGutterScroll() {
  if (!gutterArea || !CustomEditField1) return;
  const double v = CustomEditField1->VerticalOffset();
  if (gutterArea->VerticalOffset() != v) gutterArea->SetVerticalOffset(v);
  if (std::fabs(gutterArea->VerticalOffset() - v) > 0.5) {
    const int64_t line = CustomEditField1->ScrollPosition();
    if (line != gutterArea->ScrollPosition()) gutterArea->SetScrollPosition(line);
  }
}

// The gutter can be scrolled on its own (a wheel over it): every tick puts it back in step.
void CyborgEditor::tmrGutter_Action() {
  mLastScrollPos = static_cast<int64_t>(CustomEditField1->VerticalOffset());
  SyncGutterScroll();
}

void CyborgEditor::GotoLine(int64_t line) {
  const int64_t pos = CyborgLines::LineStart(CustomEditField1->Text(), std::max<int64_t>(1, line));
  CustomEditField1->SetSelection(pos, 0);
  CustomEditField1->SetFocus();
  Globals::RevealTextAreaSelection(CustomEditField1.get());
}

bool CyborgEditor::txtGotoLine_KeyDown(const std::string& key) {
  // Other keys go to the field, whose mask keeps it to four digits.
  if (key.empty() || (key[0] != 13 && key[0] != 3)) return false;
  const int64_t n = static_cast<int64_t>(std::strtoll(txtGotoLine->Text().c_str(), nullptr, 10));
  if (n > 0) {
    GotoLine(n);
    txtGotoLine->SetText("");
  }
  return true;
}

bool CyborgEditor::EditFind_Action() {
  fw::TextField& term = TexAreaSearch1->search();
  term.SetFocus();
  term.SetSelection(0, fw::String::Len(term.Text()));
  return true;
}
