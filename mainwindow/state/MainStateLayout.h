#pragma once
// Laying the room view out: resizing, live resizing, zoom fitting, the snap of the window
// to the room, the tab switch's timings and the scroll-bar skins.
#include <cstdint>
#include <memory>

#include "platform/loop/Loop.h"

class TheRoom;

struct MainStateLayout {
  bool interfaceBusy { false };
  bool LiveResizing { false };
  bool fuckerSnatch { false };  // the program itself is resizing the window
  bool FitLean { true };
  bool mTabSwitchFit { false };
  int64_t mTsResizedN { 0 };
  double mTsResizedUs { 0 };
  int64_t mTsPumpN { 0 };
  double mTsPumpUs { 0 };
  int64_t mTsPumpCut { 0 };
  int64_t mLastFitTicks { 0 };
  bool mFitArmed { false };
  double mScreenFitZoom { 0 };
  // A screen fit made while a size asked of the window was unanswered: made again once the
  // answer is laid out, for the room it was made for, giving back the zoom it replaced.
  bool mScreenFitAfterAnswer { false };
  std::weak_ptr<TheRoom> mScreenFitRoom;
  float mScreenFitSet { 0 };  // the zoom that fit put in force; 0 when it changed none
  int64_t mSnapWantW { 0 }, mSnapWantH { 0 };
  double mSnapAtUs { 0 };
  bool mSnapFillLogged { false };
  int64_t mSkinHover { 0 }, mSkinDrag { 0 };
  double mSkinDragOffset { 0 };
  bool mEmbedsStale { false };
  int64_t mResizerDepth { 0 };  // relayouts in progress, nested by a pumped resize  // a deferred fit zoom left the web embeds unscaled
  fw::CallLaterHandle mEndLiveResize;  // the pending end of a live resize
};
