#pragma once
// The classic log window's drawn scroll bar: what it last took of the shown log's scroll
// range, the pointer over it, and the last press (kept for diagnosis). The bar is never
// shown on this desktop, where the log keeps its own scroll bar; its mechanics are kept.
#include <cstdint>
#include <memory>
#include <string>

namespace fw {
class Canvas;
}  // namespace fw

struct LogWindowStateSkin {
  int64_t mLogSkinMin = 0, mLogSkinMax = 0, mLogSkinPage = 0, mLogSkinPos = 0;
  int64_t mLogSkinHwnd = 0;  // 0 whenever the bar hides
  bool mLogSkinHover = false, mLogSkinDrag = false;
  double mLogSkinDragOffset = 0;  // press y less the thumb's top, at a drag's start
  int64_t mLogSkinSaidHide = 0;   // hide lines logged so far, at most 30
  double mLogSkinLastDownUs = 0;
  int64_t mLogSkinLastDownY = 0;
  std::string mLogSkinLastDownWhat;
  bool mLogSkinFromLog = false;  // a thumb drag begun on the log view, followed by polling
  std::shared_ptr<fw::Canvas> mLogBar;  // the bar used instead of logScrollSkin when set
};
