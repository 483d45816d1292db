#pragma once
// Web views made for the room's embeds, the composition overlay, (the room's media keeps its own, TheRoomStateMedia).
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

  bool editModePaused { false };
};
