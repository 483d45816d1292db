#include "core/FoldedLines.h"

#include <algorithm>
#include <cmath>
#include <utility>

FoldedLines::FoldedLines(double perSecond, double burst, std::function<std::string(int64_t)> fold)
    : mBudget(perSecond, burst), mFold(std::move(fold)) {}

FoldedLines::~FoldedLines() { mFlush.Cancel(); }

bool FoldedLines::Write(const std::string& line, Writer write) {
  if (!mBudget.TryCharge()) {
    ++mFolded;
    mWrite = std::move(write);
    if (!mFlush.Pending()) {
      // The fold line is the writer's own and takes nothing from the budget.
      const int64_t ms = std::max<int64_t>(1, int64_t(std::ceil(mBudget.MicrosUntil() / 1000)));
      mFlush = fw::CallLater(ms, [this] { flush(); });
    }
    return false;
  }
  // The count of what was left out stands before the next line, in the order they came.
  if (mFolded > 0) flush();
  write(line);
  return true;
}

void FoldedLines::flush() {
  mFlush.Cancel();
  const int64_t n = std::exchange(mFolded, 0);
  Writer write = std::move(mWrite);
  mWrite = nullptr;
  if (n > 0 && write) write(mFold(n));
}
