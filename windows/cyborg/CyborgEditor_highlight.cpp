// Syntax colours of the editor, and its light and dark colours. Styles go on by range, so
// painting moves neither the selection nor the scroll position.
#include <cstdio>
#include <exception>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperTextArea.h"
#include "windows/cyborg/CyborgEditor.h"

namespace {
// Debug log colours: green for ordinary runs and skips, orange for the size limit, red for a
// forced or failed run.
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);
constexpr fw::Color kRed = fw::Color::RGB(0xFF, 0x00, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x88, 0x00);

// Indexed by CyborgSyntax::Kind, so the order here must follow that enum, and the same holds for
// kDark. Slot 0 is only a filler: each run puts the area's own text colour in its copy of the
// palette.
constexpr fw::Color kLight[7] = {fw::Color::RGB(0, 0, 0),          fw::Color::RGB(0x00, 0x80, 0x00),
                                 fw::Color::RGB(0xA3, 0x15, 0x15), fw::Color::RGB(0xB5, 0x65, 0x1D),
                                 fw::Color::RGB(0x80, 0x00, 0x80), fw::Color::RGB(0x00, 0x00, 0xFF),
                                 fw::Color::RGB(0x00, 0x80, 0x80)};
constexpr fw::Color kDark[7] = {fw::Color::RGB(0, 0, 0),          fw::Color::RGB(0x6A, 0x99, 0x55),
                                fw::Color::RGB(0xCE, 0x91, 0x78), fw::Color::RGB(0xD7, 0xBA, 0x7D),
                                fw::Color::RGB(0xC5, 0x86, 0xC0), fw::Color::RGB(0x56, 0x9C, 0xD6),
                                fw::Color::RGB(0x4E, 0xC9, 0xB0)};

// Microseconds as milliseconds with one decimal for the log: 1234 gives "1.2".
std::string ms(int64_t microseconds) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", double(microseconds) / 1000.0);
  return b;
}
}  // namespace

// Kinds outside 1 to 6 give black in both modes, which also keeps the table index in range. Kind 1
// in the light palette gives 00 80 00.
fw::Color CyborgEditor::KindColour(int64_t kind, bool dark) {
  if (kind < 1 || kind > 6) return fw::Color::RGB(0, 0, 0);
  return dark ? kDark[kind] : kLight[kind];
}

// Plain text carries no style at all (the area's own colour shows), so a stretch goes back
// to plain in one step, and a region only needs its colour (and boldness, where it has it).
void CyborgEditor::paint(int64_t start, int64_t length, int64_t kind) {
  // An edit run may plan an empty stretch, so a length below 1 does nothing.
  if (length < 1) return;
  if (kind == CyborgSyntax::Plain) {
    CustomEditField1->ClearStyles(start, length);
    return;
  }
  fw::TextStyle style;
  // The colour comes from the palette copied at the start of the run, so mHlPalette must be filled
  // before the first region is painted.
  style.color = mHlPalette[kind];
  if (kind == CyborgSyntax::Brace || kind == CyborgSyntax::EventHeader) style.bold = true;
  CustomEditField1->SetStyle(start, length, style);
}

// One colouring run: read the text into units, scan them into regions, choose the stretch to
// repaint, then style it and keep units and regions for the next comparison. The run is
// incremental only when its reason is "edit" and mHlCount holds a valid earlier run; otherwise it
// repaints everything. The early returns leave mHlWhy as it is, but where they also set mHlCount
// to -1 the next run is a full one whatever the reason says.
void CyborgEditor::ApplySyntaxHighlight() {
  using namespace CyborgSyntax;
  if (!mHighlightEnabled) {
    Globals::DebugLog("[SyntaxHL] Skipped: highlighting disabled", kGreen);
    return;
  }
  // With the styles cleared, the stored regions no longer describe what is on screen. Setting the
  // count to -1 keeps the run from trusting them and makes it a full one.
  if (!mStyled) {
    Globals::DebugLog("[SyntaxHL] Skipped: Styled=false, forcing true", kRed);
    mStyled = true;
    mHlCount = -1;
  }
  const int64_t n = CustomEditField1->Length();
  if (n == 0) {
    Globals::DebugLog("[SyntaxHL] Skipped: empty text", kGreen);
    // Nothing is painted on an empty text, so the next text typed starts with a full run.
    mHlCount = -1;
    return;
  }
  // Exactly 150000 characters are still coloured; 150001 switch the feature off. The flag, button,
  // preference, menu item and styles are all brought in line before the message box appears, so
  // they already agree while it is up.
  if (n > kHighlightLimit) {
    Globals::DebugLog("[SyntaxHL] Skipped: text too large (" + std::to_string(n) + " chars)", kOrange);
    mHighlightEnabled = false;
    btnHighlight->SetValue(false);
    Pref::syntaxHighlight = false;
    MenuState::SetChecked("CyborgSyntaxColors", false);
    ClearSyntaxHighlight();
    mStyled = false;
    fw::MessageBox(Strings::syntaxhltoolarge());
    return;
  }
  const int64_t t0 = fw::Microseconds();
  // The reason is used up by this run. A later caller that sets none is logged as "other" and gets
  // a full repaint.
  std::string why = mHlWhy.empty() ? "other" : mHlWhy;
  mHlWhy.clear();
  // The word set is built on the first run that needs it and kept for the window's life, as the
  // list is fixed.
  if (mCommands.empty()) mCommands = CommandSet();
  Globals::DebugLog("[SyntaxHL] Applying to " + std::to_string(n) + " chars, " + std::to_string(mCommands.size()) +
                        " commands loaded",
                    kGreen);
  // The palette is copied afresh on each run, which is how a switch between light and dark reaches
  // the regions.
  for (int k = 0; k < 7; ++k) mHlPalette[k] = mDarkMode ? kDark[k] : kLight[k];
  mHlPalette[0] = CustomEditField1->TextColor();

  const int64_t tRead = fw::Microseconds();
  Units units = HlReadUnits(CustomEditField1->Text());
  const auto N = static_cast<int64_t>(units.size());
  const int64_t tScan = fw::Microseconds();
  Regions regions;
  HlScan(units, mCommands, regions);
  const auto R = static_cast<int64_t>(regions.size());
  const int64_t tPlan = fw::Microseconds();
  // An edit run needs the units and regions of a completed run to compare with. The default plan
  // covers all N units and all R regions, and HlPlan narrows it.
  const bool editRun = why == "edit" && mHlCount >= 0;
  Plan plan {0, N, 0, R};
  if (editRun) plan = HlPlan(units, regions, mHl);
  const int64_t tReset = fw::Microseconds();

  mSelChanges = 0;
  // The flag stays up while styles change and has to come down on both ways out, after the
  // painting and in the catch block.
  mLoading = true;
  int64_t tPaint = tReset, tRestore = tReset, tEnd = tReset;
  try {
    // A full run puts the whole text back to plain in one step, then paints the regions.
    if (!editRun) paint(0, N, Plain);
    tPaint = fw::Microseconds();
    // The stretch goes back to plain before its regions are painted; the other way round would
    // wipe the new colours. The plan's region range takes in regions that reach into this stretch,
    // so they get their colour back.
    if (editRun) paint(plan.resetStart, plan.resetEnd - plan.resetStart, Plain);
    for (int64_t r = plan.firstRegion; r < plan.endRegion; ++r)
      paint(regions.start[size_t(r)], regions.length[size_t(r)], regions.kind[size_t(r)]);
    tRestore = fw::Microseconds();
    CustomEditField1->Refresh(false);
    tEnd = fw::Microseconds();
  } catch (const std::exception& e) {
    mLoading = false;
    // Painting may have stopped halfway, so the stored regions cannot be relied on. The count of
    // -1 makes the next run a full one, which sets all styles again.
    mHlCount = -1;
    Globals::DebugLog(std::string("[SyntaxHL] ERROR: ") + e.what(), kRed);
    return;
  }
  mLoading = false;
  SyncGutterScroll();

  // From here on the local vectors are moved from, which is why the log below uses the counts N
  // and R taken earlier. The caret range goes back to -1 so that it covers only edits made after
  // this run.
  mHl.units = std::move(units);
  mHl.regions = std::move(regions);
  mHl.caretMin = mHl.caretMax = -1;
  mHlCount = N;
  const int64_t edits = mHlEdits;
  mHlEdits = 0;

  const int64_t total = fw::Microseconds() - t0;
  const int64_t read = tScan - tRead, scan = tPlan - tScan, planned = tReset - tPlan;
  // In an edit run the reset is done within the painting step, so its time counts as paint and
  // this figure is 0. Only a full run shows it on its own.
  const int64_t stylesReset = editRun ? 0 : tPaint - tReset;
  const int64_t painted = editRun ? tRestore - tReset : tRestore - tPaint, restore = tEnd - tRestore;
  // What the named steps do not cover, such as the gutter sync and the logging of the start line.
  const int64_t rest = total - (read + scan + planned + stylesReset + painted + restore);
  char masks[64];
  std::snprintf(masks, sizeof masks, " | event mask %X -> %X", 0u, 0u);
  mLastHlLine = "[CYB] highlight (" + why + ", " + (editRun ? "only what changed" : "full") + ", after " +
                std::to_string(edits) + " text changes): " + std::to_string(N) + " chars, " + std::to_string(R) +
                " regions, " + std::to_string(plan.endRegion - plan.firstRegion) + " painted over " +
                std::to_string(plan.resetEnd - plan.resetStart) + " chars, " + ms(total) + " ms = read " + ms(read) +
                " + scan " + ms(scan) + " + plan " + ms(planned) + " + paint " + ms(painted) + " + styles reset " +
                ms(stylesReset) + " + restore/repaint " + ms(restore) + " + UNMEASURED " + ms(rest) +
                " | selection events " + std::to_string(mSelChanges) + masks;
  Globals::DebugLog(mLastHlLine, kGreen);
}

// All one colour again: the area's own, which the dark switch sets to the theme's text
// colour and the light one to black.
void CyborgEditor::ClearSyntaxHighlight() {
  // This comes before the empty check, so that clearing drops the stored run even when there is no
  // text to clear.
  mHlCount = -1;
  const int64_t n = CustomEditField1->Length();
  if (n == 0) return;
  mLoading = true;
  CustomEditField1->ClearStyles(0, n);
  mLoading = false;
  CustomEditField1->Refresh(false);
}

// The switch's own action: the new value goes to the flag, the preference and the menu before any
// painting, because ApplySyntaxHighlight tests the flag first.
void CyborgEditor::btnHighlight_Action() {
  const bool v = btnHighlight->Value();
  mHighlightEnabled = v;
  Pref::syntaxHighlight = v;
  MenuState::SetChecked("CyborgSyntaxColors", v);
  if (v) {
    mStyled = true;
    lblLoading->SetText(Strings::stylizingcyborg());
    lblLoading->SetVisible(true);
    CustomEditField1->SetVisible(false);
    gutterArea->SetVisible(false);
    // The pass holds the loop: the label stands in the editor's place on screen first.
    lblLoading->UpdateNow();
    // The size limit inside this call can turn highlighting off again; the lines below bring both
    // areas back after a skipped run too.
    ApplySyntaxHighlight();
    lblLoading->SetVisible(false);
    gutterArea->SetVisible(true);
    CustomEditField1->SetVisible(true);
    CustomEditField1->SetFocus();
  } else {
    ClearSyntaxHighlight();
    mStyled = false;
  }
}

// The other direction from btnHighlight_Action: the preference is the source, and the flag and the
// button follow it.
void CyborgEditor::SetHighlightFromPref() {
  mHighlightEnabled = Pref::syntaxHighlight;
  btnHighlight->SetValue(mHighlightEnabled);
  if (mHighlightEnabled) {
    mStyled = true;
    ApplySyntaxHighlight();
  } else {
    ClearSyntaxHighlight();
    mStyled = false;
  }
}

void CyborgEditor::tmrHighlight_Action() {
  // Naming the run "edit" is what allows it to repaint just the changed lines.
  mHlWhy = "edit";
  ApplySyntaxHighlight();
}

void CyborgEditor::setColours(bool dark) {
  if (!dark) {
    CustomEditField1->SetBackColor(fw::Color::RGB(0xFF, 0xFF, 0xFF));
    CustomEditField1->SetTextColor(fw::Color::RGB(0, 0, 0));
    gutterArea->SetBackColor(fw::Color::RGB(0xF0, 0xF0, 0xF0));
    gutterArea->SetTextColor(fw::Color::RGB(0x99, 0x99, 0x99));
    return;
  }
  // A light theme's roles are light: the fixed dark colours stand in, so that the dark
  // switch always gives a dark editor (and the dark palette stays readable).
  if (!Theme::IsDark) {
    CustomEditField1->SetBackColor(fw::Color::RGB(0x0D, 0x11, 0x17));
    CustomEditField1->SetTextColor(fw::Color::RGB(0xC9, 0xD1, 0xD9));
    gutterArea->SetBackColor(fw::Color::RGB(0x16, 0x1B, 0x22));
    gutterArea->SetTextColor(fw::Color::RGB(0x6E, 0x76, 0x81));
    return;
  }
  // A colour lookup that throws may leave some of the four colours set and others not. The handler
  // sets all four again, so theme colours and fixed ones are never mixed.
  try {
    CustomEditField1->SetBackColor(Theme::GetColor("bg_input"));
    CustomEditField1->SetTextColor(Theme::GetColor("text_primary"));
    gutterArea->SetBackColor(Theme::GetColor("bg_panel"));
    gutterArea->SetTextColor(Theme::GetColor("text_secondary"));
  } catch (...) {
    CustomEditField1->SetBackColor(fw::Color::RGB(0x0D, 0x11, 0x17));
    CustomEditField1->SetTextColor(fw::Color::RGB(0xC9, 0xD1, 0xD9));
    gutterArea->SetBackColor(fw::Color::RGB(0x16, 0x1B, 0x22));
    gutterArea->SetTextColor(fw::Color::RGB(0x6E, 0x76, 0x81));
  }
}

void CyborgEditor::ApplyDarkMode(bool dark) {
  mDarkMode = dark;
  Pref::cyborgEditorDark = dark;
  MenuState::SetChecked("CyborgDarkMode", dark);
  // The area colours are set before the colouring run, since that run reads the area's text colour
  // into its palette. The run normally carries no "edit" reason, so it is full, as every region
  // changes colour.
  setColours(dark);
  if (mHighlightEnabled) ApplySyntaxHighlight();
  else ClearSyntaxHighlight();
  CustomEditField1->Refresh();
  gutterArea->Refresh();
}
