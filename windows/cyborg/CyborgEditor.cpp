// The editor's frame and controls, loading, edit tracking, saving and closing.
#include "windows/cyborg/CyborgEditor.h"

#include <algorithm>

#include "platform/gui/FieldMeasure.h"

#include <cstdio>

#include "core/CyborgFile.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/menus/WindowMenuBars.h"
#include "platform/base/Exceptions.h"
#include "platform/files/AtomicSave.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/TexAreaSearch.h"

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);

// Holds the one editor. A closed editor stays here until Instance replaces it, which is why both
// lookups also test IsClosed.
std::shared_ptr<CyborgEditor>& slot() {
  static std::shared_ptr<CyborgEditor> instance;
  return instance;
}

fw::FolderItem cyborgFile() {
  const fw::FolderItem& folder = Globals::App.UserSupport;
  return folder ? folder.Child("Cyborg.txt") : fw::FolderItem();
}

// Microseconds as milliseconds with one decimal: 1234 gives "1.2".
std::string ms(int64_t microseconds) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", double(microseconds) / 1000.0);
  return b;
}

// The action is set before the run mode, so a timer that starts at once already has something to
// run. Timers made with Off wait until restart or SetRunMode starts them.
std::unique_ptr<fw::Timer> timer(int64_t period, fw::Timer::Mode mode, std::function<void()> action) {
  auto t = std::make_unique<fw::Timer>();
  t->SetPeriod(period);
  t->Action = [action = std::move(action)](fw::Timer&) { action(); };
  t->SetRunMode(mode);
  return t;
}

// Arms the timer for one firing and begins its wait again. Called on every edit, it puts the
// action off until the edits pause.
void restart(fw::Timer& t) {
  t.SetRunMode(fw::Timer::Mode::Single);
  t.Reset();
}
}  // namespace

std::shared_ptr<CyborgEditor> CyborgEditor::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    // The slot is filled before Show, so code that asks for the editor while it is opening gets
    // this one and does not create a second.
    s = std::make_shared<CyborgEditor>();
    s->Show();
  }
  return s;
}

std::shared_ptr<CyborgEditor> CyborgEditor::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

CyborgEditor::CyborgEditor() : fw::Window(Kind::Document, Placement::ParentScreen, 650, 456) {
  SetTitle("Cyborg.txt");
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);

  gutterArea = std::make_shared<fw::TextArea>();
  gutterArea->SetBounds(0, 0, 46, 415);
  gutterArea->SetLocks(true, true, false, true);
  gutterArea->SetReadOnly(true);
  gutterArea->SetTabStop(false);
  gutterArea->SetHideSelection(true);
  gutterArea->SetMultiline(false);
  gutterArea->SetScrollBarsShown(false);
  gutterArea->SetCentred(true);
  // The gutter and the editor meet without frame lines (a doubled line between them).
  gutterArea->SetHasBorder(false);
  // Must stay the same font and size as the editor's. The gutter follows the editor's scroll
  // offset in pixels, so different line heights would move the numbers away from their lines.
  gutterArea->SetTextFont("Monospace", 11);
  gutterArea->SetTextColor(fw::Color::RGB(0x99, 0x99, 0x99));
  gutterArea->SetBackColor(fw::Color::RGB(0xF0, 0xF0, 0xF0));
  AddControl(gutterArea, "gutterArea");

  CustomEditField1 = std::make_shared<SuperTextArea>();
  CustomEditField1->SetBounds(46, 0, 604, 415);
  CustomEditField1->SetLocks(true, true, true, true);
  CustomEditField1->SetMultiline(false);  // one text line per gutter number
  CustomEditField1->SetHasBorder(false);
  CustomEditField1->SetTextFont("Monospace", 11);
  CustomEditField1->SetTextColor(fw::Color::RGB(0, 0, 0));
  CustomEditField1->SetBackColor(fw::Color::RGB(0xFF, 0xFF, 0xFF));
  CustomEditField1->SetTabIndex(0);
  CustomEditField1->OnTextChange = [this](fw::TextArea&) { CustomEditField1_TextChange(); };
  CustomEditField1->OnSelChange = [this](fw::TextArea&) { CustomEditField1_SelChange(); };
  // The gutter follows the editor pixel by pixel.
  CustomEditField1->OnVerticalOffsetChange = [this](fw::TextArea&) { SyncGutterScroll(); };
  AddControl(CustomEditField1, "CustomEditField1");

  // Runs from construction on; Event_Close switches it off.
  tmrGutter = timer(80, fw::Timer::Mode::Multiple, [this] { tmrGutter_Action(); });

  TexAreaSearch1 = std::make_shared<TexAreaSearch>();
  TexAreaSearch1->SetBounds(11, 427, 200, 22);
  TexAreaSearch1->SetLocks(true, false, false, true);
  TexAreaSearch1->SetTabIndex(3);
  AddControl(TexAreaSearch1, "TexAreaSearch1");
  TexAreaSearch1->aTextfield = CustomEditField1;

  txtGotoLine = std::make_shared<fw::TextField>();
  txtGotoLine->SetBounds(338, 427, 60, 22);
  txtGotoLine->SetLocks(false, false, true, true);
  txtGotoLine->SetHint("Go to line...");
  txtGotoLine->SetValidationMask("####");  // typed or pasted: four digits at most
  txtGotoLine->ApplySetting("TextFont", "SmallSystem");
  txtGotoLine->SetTabIndex(4);
  txtGotoLine->OnKeyDown = [this](fw::TextField&, const std::string& key) { return txtGotoLine_KeyDown(key); };
  AddControl(txtGotoLine, "txtGotoLine");

  btnCancel = std::make_shared<ThemedButton>();
  btnCancel->SetCaption(Strings::close());
  btnCancel->SetBounds(441, 427, 80, 22);
  btnCancel->SetLocks(false, false, true, true);
  btnCancel->SetCancel(true);
  btnCancel->SetTabIndex(1);
  btnCancel->OnAction = [this](ThemedButton&) { Close(); };
  AddControl(btnCancel, "btnCancel");

  btnOK = std::make_shared<ThemedButton>();
  btnOK->SetCaption(Strings::save());
  btnOK->SetBounds(533, 427, 80, 22);
  btnOK->SetLocks(false, false, true, true);
  btnOK->SetEnabled(false);
  btnOK->SetTabIndex(2);
  btnOK->OnAction = [this](ThemedButton&) { SaveChanges(); };
  AddControl(btnOK, "btnOK");

  lblLoading = std::make_shared<fw::Label>();
  lblLoading->SetBounds(0, 200, 650, 30);
  lblLoading->SetLocks(true, true, true, false);
  lblLoading->SetBold(true);
  lblLoading->SetAlignment(fw::Label::Align::Center);
  lblLoading->SetTextSize(12);
  lblLoading->SetTextColor(fw::Color::RGB(0x44, 0x44, 0x44));
  lblLoading->SetText("Loading Cyborg, please wait ...");
  lblLoading->SetVisible(false);
  AddControl(lblLoading, "lblLoading");

  tmrLoadCyborg = timer(100, fw::Timer::Mode::Off, [this] { tmrLoadCyborg_Action(); });
  tmrGutterDebounce = timer(250, fw::Timer::Mode::Off, [this] { tmrGutterDebounce_Action(); });

  btnHighlight = std::make_shared<ThemedBevelButton>();
  btnHighlight->SetCaption("Highlight");
  btnHighlight->SetBounds(222, 427, 80, 22);
  btnHighlight->SetLocks(true, false, false, true);
  btnHighlight->SetButtonType(1);
  btnHighlight->SetValue(true);
  btnHighlight->SetTabStop(false);
  btnHighlight->SetCaptionFont("SmallSystem");
  btnHighlight->OnAction = [this](ThemedBevelButton&) { btnHighlight_Action(); };
  AddControl(btnHighlight, "btnHighlight");
  // The go-to-line field widens to the left, into the gap beside the highlight button, as
  // far as its hint needs in the font in use.
  const int64_t gap = txtGotoLine->Left() - (btnHighlight->Left() + btnHighlight->Width()) - 8;
  // At the design sizes Highlight ends at 302 and the field starts at 338, so the gap is 338 - 302
  // - 8 = 28. The field can then grow from 60 to at most 88 wide, its right edge staying at 398. A
  // hint that already fits gives zero or less and changes nothing.
  const int64_t wider = std::min(fw::HintNeededWidth(*txtGotoLine) - txtGotoLine->Width(), gap);
  if (wider > 0)
    txtGotoLine->SetBounds(txtGotoLine->Left() - wider, txtGotoLine->Top(), txtGotoLine->Width() + wider, txtGotoLine->Height());
  // The find bar and Highlight keep their places from the left, the go-to-line field and the
  // buttons from the right: the window is never so narrow that the field comes nearer
  // Highlight than 8 px.
  const int64_t rowNeeds = btnHighlight->Left() + btnHighlight->Width() + 8 + (Width() - txtGotoLine->Left());
  // At the design sizes this is 310 + (650 - 338) = 622 with the field unwidened, and 650 with the
  // full 28 px added, so it is the row and not the 500 that sets the limit.
  SetMinimumSize(std::max<int64_t>(500, rowNeeds), 200);

  tmrHighlight = timer(500, fw::Timer::Mode::Off, [this] { tmrHighlight_Action(); });
  tmrSaveRetry = timer(kSaveRetryMs, fw::Timer::Mode::Off, [this] {
    // After a failure saveOnce has itself either restarted this timer or given up, so there is
    // nothing more to do here.
    if (!saveOnce(mSaveText)) return;
    mSaveTries = 0;
  });

  AddMenuHandler("EditFind", [this](fw::MenuItem&) { return EditFind_Action(); });
  AddMenuHandler("FileCloseWindow", [this](fw::MenuItem&) {
    Close();
    return true;
  });
  AddMenuHandler("FileSave", [this](fw::MenuItem&) {
    SaveChanges();
    return true;
  });
  // Has to come last: it uses the Highlight button, the loading label and the load timer created
  // above.
  CustomEditField1_Open();
}

CyborgEditor::~CyborgEditor() = default;

void CyborgEditor::CustomEditField1_Open() {
  mHighlightEnabled = Pref::syntaxHighlight;
  btnHighlight->SetValue(mHighlightEnabled);
  mStyled = mHighlightEnabled;
  mDarkMode = Pref::cyborgEditorDark;
  if (mDarkMode) setColours(true);
  MenuState::SetChecked("CyborgSyntaxColors", mHighlightEnabled);
  MenuState::SetChecked("CyborgDarkMode", mDarkMode);
  lblLoading->SetVisible(true);
  CustomEditField1->SetVisible(false);
  gutterArea->SetVisible(false);
  // Reading waits for the 100 ms timer, so the window can appear with its loading label before the
  // read and the styling hold up the event loop.
  tmrLoadCyborg->SetRunMode(fw::Timer::Mode::Single);
}

void CyborgEditor::Event_Open() {
  // Work that needs shared_from_this belongs here and not in the constructor, where no shared_ptr
  // owns the window yet and the call would throw.
  Globals::MakeOwnedByMain(std::static_pointer_cast<fw::Window>(shared_from_this()));
  SetMenuBar(WindowMenuBars::CyborgMenu());
  MenuState::SetChecked("FileEditCyborg", true);
  Pref::FrameworkWindow placed(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(placed, Pref::CyborgwinXY);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window keeps its design colours.
  }
  setColours(mDarkMode);  // the editor keeps its own light or dark colours over the theme's
  try {
    lblLoading->SetTextColor(Theme::GetColor("text_primary"));
  } catch (...) {
  }
  Theme::AttachScrollSkin(CustomEditField1.get(), true, false);
  Theme::AttachScrollSkin(CustomEditField1.get(), false, false);
}

void CyborgEditor::OpenCyborg() {
  auto text = CyborgFile::Read(cyborgFile());
  if (!text) return;
  CustomEditField1->SetText(*text);
  btnOK->SetEnabled(false);
}

void CyborgEditor::tmrLoadCyborg_Action() {
  // While this is set, the text handler returns at once and the selection handler leaves the
  // gutter alone, so filling the editor does not count as an edit.
  mLoading = true;
  const int64_t t0 = fw::Microseconds();
  try {
    OpenCyborg();
    const int64_t t1 = fw::Microseconds();
    RebuildGutter();
    const int64_t t3 = fw::Microseconds();
    Globals::DebugLog("[CYB] load: " + std::to_string(CustomEditField1->Length()) + " chars, " +
                          std::to_string(mTotalLines) + " lines; read into the editor " + ms(t1 - t0) +
                          " ms, line numbers " + ms(t3 - t1) + " ms",
                      kGreen);
  } catch (...) {
    // An unreadable file leaves the editor empty; the window is usable all the same.
  }
  // Placed after the catch so that a failed load clears it too; otherwise later typing would never
  // be noticed as an edit.
  mLoading = false;
  btnOK->SetEnabled(false);
  mEdited = false;
  if (mHighlightEnabled) {
    lblLoading->SetText(Strings::stylizingcyborg());
    // Paints the new label text now. It would otherwise wait until this handler returns, when the
    // label is hidden again.
    lblLoading->UpdateNow();
    mHlWhy = "load";
    ApplySyntaxHighlight();
  }
  lblLoading->SetVisible(false);
  gutterArea->SetVisible(true);
  // The text is shown only once it is loaded and any styling has been called for, and it takes the
  // focus after becoming visible.
  CustomEditField1->SetVisible(true);
  CustomEditField1->SetFocus();
  mLoaded = true;
}

// Marks the text as unsaved and puts off the costly work. With keys 100 ms apart both timers keep
// restarting; the gutter timer fires 250 ms after the last key and the highlight timer 500 ms
// after it.
void CyborgEditor::CustomEditField1_TextChange() {
  if (mLoading) return;
  mEdited = true;
  // A new edit withdraws an earlier "Don't Save", so closing asks again.
  mDropAgreed = false;
  if (!Saving()) btnOK->SetEnabled(true);
  restart(*tmrGutterDebounce);
  if (mHighlightEnabled) {
    ++mHlEdits;
    const int64_t u = CustomEditField1->SelectionStart() + CustomEditField1->SelectionLength();
    // Collects the range the edits touched since it was last empty, a negative caretMin meaning
    // empty. Edits ending at 120, 80 and 200 leave 80 to 200.
    if (mHl.caretMin < 0 || u < mHl.caretMin) mHl.caretMin = u;
    if (mHl.caretMax < u) mHl.caretMax = u;
    restart(*tmrHighlight);
  }
}

void CyborgEditor::CustomEditField1_SelChange() {
  ++mSelChanges;
  if (!mLoading) SyncGutterScroll();
}

bool CyborgEditor::HasUnsavedEdits() const { return mEdited; }

// Takes a copy of the text and makes the first try. Returning does not mean the file is written:
// if it is busy, the timer carries on with that copy while mEdited stays set and the Save button
// stays off.
void CyborgEditor::SaveChanges() {
  if (Saving()) return;  // the tries under way write the text of their Save
  mSaveText = CustomEditField1->Text();
  mSaveError.clear();
  mSaveErrorNumber = 0;
  mSaveTries = 0;
  btnOK->SetEnabled(false);
  if (saveOnce(mSaveText)) mSaveTries = 0;
}

// One try. A failure before the tenth tries again 200 ms later on the timer, so that the
// program goes on meanwhile; the tenth failure tells the user and keeps the edits.
bool CyborgEditor::saveOnce(const std::string& text) {
  // Counted before writing, so the comparison with kSaveTries includes the present try.
  ++mSaveTries;
  try {
    fw::SaveAtomically(cyborgFile(), text);
  } catch (const fw::IOException& e) {
    mSaveError = e.Message();
    mSaveErrorNumber = e.ErrorNumber();
    if (mSaveTries < kSaveTries) {
      restart(*tmrSaveRetry);
      return false;
    }
    // Cleared before the message box opens, so the failed round is already over while the user
    // reads it.
    mSaveTries = 0;
    btnOK->SetEnabled(mEdited);
    fw::MessageBox(
        "Could not save Cyborg.txt \xE2\x80\x94 the file may be locked by another application (antivirus, text "
        "editor, OneDrive/Dropbox). Close it and try again.\n\nError " +
        std::to_string(mSaveErrorNumber) + ": " + mSaveError);
    return false;
  } catch (...) {
    // Not a busy file: no more tries, and Save is there again.
    mSaveTries = 0;
    btnOK->SetEnabled(mEdited);
    throw;
  }
  // Written: the tries are over before the reload, so a reload that throws leaves later
  // saves free to run.
  mSaveTries = 0;
  saved(text);
  return true;
}

// Runs once the file is written. It settles the unsaved flag, then gives the same text to the main
// window's parser, so the script in use matches the file without reading it back. Without an open
// main window the save ends after the flag.
void CyborgEditor::saved(const std::string& text) {
  // Edits made while a busy file was retried are still unsaved.
  mEdited = CustomEditField1->Text() != text;
  btnOK->SetEnabled(mEdited);
  if (Globals::MainClosed) return;
  auto main = MainIfOpen();
  if (!main) return;
  const bool loaded = main->parseCYBORG(text);
  if (main->currentroom)
    main->currentroom->logmsg("Cyborg.txt " + (loaded ? Strings::scriptreloaded() : Strings::scriptnotfound()),
                              fw::Color::RGB(0, 0, 0xFF));
}

// Returns true when the window may go: nothing is unsaved, the user chose "Don't Save", or the
// save finished at once. If the file is busy and tries are still running, it returns false and the
// window stays; the user closes it again once the save is through.
bool CyborgEditor::askToDrop() {
  if (!mEdited || mDropAgreed) return true;
  fw::MessageDialog d;
  d.Title = "Unsaved changes";
  d.IconKind = fw::MessageDialog::Caution;
  d.Message = "Save the changes to Cyborg.txt?";
  d.Explanation = "Your changes are lost if you don't save them.";
  d.Owner = this;
  d.ActionButton.Caption = Strings::save();
  d.AlternateActionButton.Caption = "Don't Save";
  d.AlternateActionButton.Visible = true;
  d.CancelButton.Visible = true;
  fw::MessageDialogButton* answer = d.ShowModal();
  // A time a quarter of a second ahead, in microseconds like the clock it is added to.
  Globals::suppressBgClickUntil = double(fw::Microseconds()) + 250000;
  if (answer == &d.AlternateActionButton) {
    // Remembered so that a quit which has asked through AskSaveBeforeQuit does not ask a second
    // time when the window closes.
    mDropAgreed = true;
    return true;
  }
  // Cancel, or an answer that is none of the buttons, keeps the window and its edits.
  if (answer != &d.ActionButton) return false;
  SaveChanges();
  return !mEdited && !Saving();
}

bool CyborgEditor::AskSaveBeforeQuit() { return askToDrop(); }

// True here means cancel the close, so the answer is turned round.
bool CyborgEditor::Event_CancelClose(bool) { return !askToDrop(); }

void CyborgEditor::Event_Close() {
  // Stops every timer so that none acts on a closed window. This also ends a pending save retry,
  // so text given up with "Don't Save" is not written afterwards.
  tmrGutter->SetRunMode(fw::Timer::Mode::Off);
  tmrGutterDebounce->SetRunMode(fw::Timer::Mode::Off);
  tmrHighlight->SetRunMode(fw::Timer::Mode::Off);
  tmrLoadCyborg->SetRunMode(fw::Timer::Mode::Off);
  tmrSaveRetry->SetRunMode(fw::Timer::Mode::Off);
  Pref::FrameworkWindow placed(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(placed, Pref::CyborgwinXY);
  MenuState::SetChecked("FileEditCyborg", false);
}
