#pragma once
// Painting, buffers, scaling, zoom and scrolling of the tab's room view.
#include <cstdint>
#include <string>
#include <vector>

struct TheRoomStatePaint {
  int64_t bgDownloadPercent { -1 };
  bool GraphicsToggle { false };
  bool inPaintEvent { false };
  // Dirty rectangles after the base element, four values each; one element means none.
  std::vector<int64_t> PAINTrects { 0 };
  bool mPaintInProgress { false };
  int64_t mLastPaintMicros { 0 };
  bool hideBubbles { false };
  double mBufScale { 1.0 };
  bool bufferFreshForPaint { false };
  double lastFullRebuildUs { 0 };

  float zoom { 1.0f };
  bool manualZoom { false };
  float pendingZoom { 0 };
  bool hasPendingZoom { false };
  bool needsRoomFit { false };
  int64_t pendingScrollX { 0 };
  int64_t pendingScrollY { 0 };
  bool hasPendingScroll { false };
  int64_t savedScrollX { 0 };
  int64_t savedScrollY { 0 };

  // Switches of the diagnostic chat commands.
  bool simulateOOMOnNextPaint { false };
  bool simulateOOMOnPaintRoom { false };
  bool simulateNestedPaintOnce { false };
  std::string paintNestVerdict;
};
