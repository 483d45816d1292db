#pragma once
// The editor of the user's own script "Cyborg.txt": a code area with line numbers beside
// it, and below them a find bar, the colouring switch, a go-to-line field, Close and Save.
// The file is read 100 ms after the window shows, so that the window is up first; Save
// writes it whole (UTF-8, through a temporary file) and has the program take the new script
// in at once. Colours follow each pause in typing, repainting only what changed.
//
// One instance; Instance() makes and shows it, IfOpen() never makes one. An enabled Save
// button means the text differs from the file: closing then asks Save / Don't Save / Cancel.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/base/Color.h"
#include "platform/gui/Window.h"
#include "windows/cyborg/CyborgSyntax.h"

namespace fw {
class Label;
class TextArea;
class TextField;
class Timer;
}  // namespace fw
class SuperTextArea;
class TexAreaSearch;
class ThemedBevelButton;
class ThemedButton;

class CyborgEditor : public fw::Window {
public:
  static constexpr int64_t kHighlightLimit = 150000;  // characters; above it no colours
  static constexpr int kSaveTries = 10;
  static constexpr int64_t kSaveRetryMs = 200;

  static std::shared_ptr<CyborgEditor> Instance();
  static std::shared_ptr<CyborgEditor> IfOpen();

  CyborgEditor();
  ~CyborgEditor() override;

  std::shared_ptr<fw::TextArea> gutterArea;
  std::shared_ptr<SuperTextArea> CustomEditField1;
  std::shared_ptr<TexAreaSearch> TexAreaSearch1;
  std::shared_ptr<ThemedBevelButton> btnHighlight;
  std::shared_ptr<fw::TextField> txtGotoLine;
  std::shared_ptr<ThemedButton> btnCancel, btnOK;
  std::shared_ptr<fw::Label> lblLoading;

  void OpenCyborg();
  // Writes the text and reloads the script; a busy file is tried again, 10 times in all.
  void SaveChanges();
  // Whether unsaved edits may go: asks while there are any (once per quit).
  bool AskSaveBeforeQuit();
  bool HasUnsavedEdits() const;
  bool Saving() const { return mSaveTries > 0; }

  void RebuildGutter();
  void BuildGutterText();
  void GotoLine(int64_t line);
  int64_t TotalLines() const;
  void SyncGutterScroll();

  void ApplySyntaxHighlight();
  void ClearSyntaxHighlight();
  void SetHighlightFromPref();
  void ApplyDarkMode(bool dark);
  bool HighlightEnabled() const { return mHighlightEnabled; }
  bool DarkMode() const { return mDarkMode; }
  // The last colouring run's log line (the debug log gets the same).
  const std::string& LastHighlightLine() const { return mLastHlLine; }
  bool Loaded() const { return mLoaded; }

  static fw::Color KindColour(int64_t kind, bool dark);
  // The edit timer's action: a run over what changed since the last one.
  void tmrHighlight_Action();

  void Event_Open() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;

private:
  void CustomEditField1_Open();
  void CustomEditField1_TextChange();
  void CustomEditField1_SelChange();
  void tmrLoadCyborg_Action();
  void tmrGutter_Action();
  void tmrGutterDebounce_Action();
  void btnHighlight_Action();
  bool txtGotoLine_KeyDown(const std::string& key);
  bool EditFind_Action();
  // Unsaved edits: Save / Don't Save / Cancel; false keeps them (and the window).
  bool askToDrop();
  bool saveOnce(const std::string& text);
  void saved(const std::string& text);
  void setColours(bool dark);
  void paint(int64_t start, int64_t length, int64_t kind);

  bool mLoading = false, mLoaded = false;
  bool mHighlightEnabled = true, mDarkMode = false, mStyled = true;
  bool mEdited = false;    // edits since the last save or load
  bool mDropAgreed = false;  // the user let the edits go in this quit
  int64_t mSelChanges = 0, mTotalLines = 0, mLastScrollPos = -1;
  std::string mHlWhy, mLastHlLine;
  int64_t mHlEdits = 0;
  CyborgSyntax::Previous mHl;
  int64_t mHlCount = -1;
  fw::Color mHlPalette[7] {};
  std::unordered_set<std::string> mCommands;
  int mSaveTries = 0;
  std::string mSaveText, mSaveError;
  int64_t mSaveErrorNumber = 0;
  std::unique_ptr<fw::Timer> tmrLoadCyborg, tmrGutter, tmrGutterDebounce, tmrHighlight, tmrSaveRetry;
};
