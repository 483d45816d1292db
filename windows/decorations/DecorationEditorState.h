#pragma once
// The decoration editor's whole state: the background, the layers, the selection, the
// pointer and the preview. The window holds one and its handlers change it; composition,
// effects, background import and the project file work on it alone, so they run without
// a window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"

class MyPicture;
class OverlayItem;
namespace fw {
class Timer;
}

struct DecorationEditorState {
  DecorationEditorState();
  ~DecorationEditorState();

  // The background: 0 transparent, 1 solid colour, 2 gradient, 3 imported picture or
  // frames; it is also the row of the background popup.
  int64_t mBgMode { 0 };
  fw::Color mBgColor {};
  fw::Color mGrad1 {}, mGrad2 {}, mGrad3 {};
  bool mGrad3Used { false };
  // The imported background: its first frame, its frames in playing order and each one's
  // time in ms; placed by a zoom over the cover fit and a shift in model pixels.
  std::shared_ptr<MyPicture> mBgPic;
  std::vector<std::shared_ptr<MyPicture>> mBgFrames;
  std::vector<int64_t> mBgDelays;
  double mBgScale { 0.0 };
  double mBgOffsetX { 0 }, mBgOffsetY { 0 };

  // The layers, bottom first, and the selected one (-1: none).
  std::vector<std::shared_ptr<OverlayItem>> mLayers;
  int64_t mSel { 0 };

  // The pointer on the edit canvas.
  bool mDragging { false };
  bool mBgDragging { false };
  double mBgDragStartMX { 0 }, mBgDragStartMY { 0 };
  double mBgDragBaseOffX { 0 }, mBgDragBaseOffY { 0 };
  double mLastClickUs { 0 };
  int64_t mLastClickX { 0 }, mLastClickY { 0 };

  // The rows of the font and size popups.
  std::vector<std::string> mFontList;
  std::vector<int64_t> mSizeList;
  // Set while the editor writes a layer's values into its controls.
  bool mSyncing { false };
  // A stored decoration was loaded before the window opened.
  bool mPendingShow { false };

  // The preview: its composed frames and the one on show.
  bool mPreviewing { false };
  int64_t mPreviewFrame { 0 };
  std::vector<std::shared_ptr<MyPicture>> mPreviewPics;
  std::unique_ptr<fw::Timer> mPreviewTimer;

  // The model part of the reset: no layers, no selection, no background, the default
  // colours; the popups' lists and the preview stay.
  void ResetModel();
  // The background is an imported animation of two or more frames.
  bool BgAnimated() const { return mBgMode == 3 && mBgFrames.size() >= 2; }
  // The layer at mSel; nil when none is selected.
  OverlayItem* Selected() const;
};
