#pragma once
// Web views made for the room's embeds, the composition overlay, and the room's media.
#include <array>
#include <cstdint>
#include <vector>

struct TheRoomStateEmbeds {
  std::vector<int32_t> createdWebViewHandles;  // negative entries are no view
  int64_t mMacCompOverlayOffsetX { 0 };
  int64_t mMacCompOverlayOffsetY { 0 };
  int64_t mMacCompOverlaySlot { -1 };
  std::array<bool, 16> mMacCompHadContent {};
  double mLastCompMicros { 0 };
  bool mEmbedsMovePending { false };
  // When the room's web views last went off the screen (microseconds); the view pool
  // takes views back from the rooms hidden longest.
  double webLastShownUs { 0 };

  bool mHiddenGifCheckPending { false };
  int64_t mPreloadAsked { 0 };
  bool mPreloadCheckArmed { false };
  int64_t mPreloadFailed { 0 };
  int64_t mPreloadOk { 0 };
  int64_t mPreloadPending { 0 };
  bool editModePaused { false };
};
