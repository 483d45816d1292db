// The editor state's reset and selection.
#include "windows/decorations/DecorationEditorState.h"

#include "graphics/MyPicture.h"
#include "platform/loop/Loop.h"

// Both are defined here, not in the header, because destroying mPreviewTimer needs the full
// fw::Timer type, which the header only forward-declares.
DecorationEditorState::DecorationEditorState() = default;
DecorationEditorState::~DecorationEditorState() = default;

void DecorationEditorState::ResetModel() {
  mLayers.clear();
  mSel = -1;
  mBgMode = 0;
  mBgColor = fw::Color::RGB(255, 255, 255);
  mGrad1 = fw::Color::RGB(255, 45, 120);
  mGrad2 = fw::Color::RGB(30, 144, 255);
  mGrad3 = fw::Color::RGB(255, 255, 255);
  mGrad3Used = false;
  mBgPic = nullptr;
  mBgFrames.clear();
  mBgDelays.clear();
  // The member initialisers start mBgScale and mSel at 0; it is this reset that gives the neutral
  // zoom of 1 and the empty selection of -1.
  mBgScale = 1.0;
  mBgOffsetX = mBgOffsetY = 0;
  mBgDragging = mDragging = mPendingShow = false;
}

OverlayItem* DecorationEditorState::Selected() const {
  if (mSel < 0 || mSel >= int64_t(mLayers.size())) return nullptr;
  return mLayers[size_t(mSel)].get();
}
