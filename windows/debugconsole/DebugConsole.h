#pragma once
// The categorised debug console: a floating window of coloured, time-stamped debug lines
// with eight category boxes, Pause, Save Log, a search field and Clear. Lines are taken in
// only while debugging is on; they are held as a history of the last 500, written to the
// debug log file on the desktop, and moved into the view in batches at most every 100 ms.
// At most one console; it is made hidden and shown by whoever opens it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/gui/Window.h"

namespace fw {
class Label;
class PrivateAppendFile;
class TextArea;
class TextField;
class Timer;
}  // namespace fw
class ThemedButton;
class ThemedCheckBox;

class DebugConsole : public fw::Window {
public:
  static constexpr size_t kHistory = 500;
  static constexpr int64_t kFlushMs = 100, kSearchMs = 300;
  static constexpr int64_t kViewCap = 80000, kViewCut = 10000;
  static constexpr int64_t kLogFileCap = 10 * 1024 * 1024;
  static const char* const kLogFileName;  // "KeldarChat5_cv_debug.log"

  // The console there is now, or a new hidden one.
  static std::shared_ptr<DebugConsole> Instance();
  static std::shared_ptr<DebugConsole> IfOpen();

  DebugConsole();
  ~DebugConsole() override;

  bool Paused { false };
  std::unique_ptr<fw::PrivateAppendFile> FileStream;

  void ApplyCategoryFlags();
  bool IsCategoryEnabled(int64_t category);
  void LogCat(int64_t category, const std::string& text, fw::Color colour);
  void Log(const std::string& text, fw::Color colour);
  // The tag of a category's lines ("[NET] "); "" outside 1 to 8.
  static std::string Tag(int64_t category);

  std::shared_ptr<fw::TextArea> txtLog() const;
  std::shared_ptr<ThemedButton> btnPause() const;
  std::shared_ptr<ThemedButton> btnSave() const;
  std::shared_ptr<ThemedButton> btnClear() const;
  std::shared_ptr<fw::TextField> fldSearch() const;
  std::shared_ptr<fw::Label> lblSearchCount() const;
  // The box of category 1 to 8.
  std::shared_ptr<ThemedCheckBox> CategoryBox(int64_t category) const;

  void btnPause_Action(ThemedButton& button);
  void btnSave_Action();
  void btnClear_Action();
  void fldSearch_TextChange();
  void FlushView();
  void RebuildView();
  bool MatchesFilter(const std::string& line);

  const std::deque<std::string>& Entries() const { return mEntries; }
  const std::vector<std::string>& SearchTerms() const { return mSearchTerms; }

protected:
  void Event_Open() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;

private:
  void openLogFile(const std::string& banner);
  void writeFileLine(const std::string& line);
  void writeToFile(const std::string& line);
  void armFlush();
  void appendBatchToView(const std::vector<std::string>& texts, const std::vector<fw::Color>& colours);
  void updateSearchCount();
  void setCatFlag(int64_t mask, bool on);

  std::deque<std::string> mEntries;
  std::deque<fw::Color> mEntryColors;
  std::unique_ptr<fw::Timer> mSearchTimer;
  std::string mSearchQuery;
  std::vector<std::string> mSearchTerms;
  bool mFileDirty { false };
  int64_t mLastOpenTry { -1 };
  std::unique_ptr<fw::Timer> mFlushTimer;
  std::vector<fw::Color> mPendingColors;
  std::vector<std::string> mPendingText;
  // The controls the intake asks on every line, found once.
  std::shared_ptr<fw::TextField> mSearchField;
  std::shared_ptr<ThemedCheckBox> mBoxes[8];
};
