#pragma once
// Log lines under a budget over time: a line is written while the budget allows, the rest
// are counted, and the count is written as one line once the budget has room again (or
// before the next line written, whichever comes first). A busy writer thus leaves a short
// log that still says how much it tried to write.
#include <cstdint>
#include <functional>
#include <string>

#include "core/OutputBudget.h"
#include "platform/loop/Loop.h"

class FoldedLines {
public:
  using Writer = std::function<void(const std::string& line)>;
  // `fold(n)` is the one line standing for n lines left out.
  FoldedLines(double perSecond, double burst, std::function<std::string(int64_t)> fold);
  ~FoldedLines();
  FoldedLines(const FoldedLines&) = delete;
  FoldedLines& operator=(const FoldedLines&) = delete;

  // Writes `line` through `write` when the budget allows; otherwise counts it, and the count
  // goes out through `write` as one line later. True when the line itself was written.
  bool Write(const std::string& line, Writer write);
  // Lines counted and not yet written as their fold line.
  int64_t Folded() const { return mFolded; }
  OutputBudget& Budget() { return mBudget; }

private:
  void flush();

  OutputBudget mBudget;
  std::function<std::string(int64_t)> mFold;
  Writer mWrite;
  int64_t mFolded { 0 };
  fw::CallLaterHandle mFlush;
};
