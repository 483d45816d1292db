#pragma once
// Web views made for the room's embeds, the composition overlay, (the room's media keeps its own, TheRoomStateMedia).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/Loop.h"

namespace fw {
class Picture;
}

struct TheRoomStateEmbeds {
  std::vector<int32_t> createdWebViewHandles;  // negative entries are no view
  int64_t mMacCompOverlayOffsetX { 0 };
  int64_t mMacCompOverlayOffsetY { 0 };
  int64_t mMacCompOverlaySlot { -1 };
  std::array<bool, 16> mMacCompHadContent {};
  std::shared_ptr<fw::Picture> mMacCompOverlayBuf;  // the room's one buffer, every embed drawn into it in turn
  std::shared_ptr<fw::Picture> mMacCompOverlay;     // what the slot mMacCompOverlaySlot shows
  // Each slot keeps the part of its drawing its canvas shows (the embed's rectangle), so a
  // canvas that paints late never shows another embed's content; offsets are from that part.
  struct CompSlot {
    std::shared_ptr<fw::Picture> picture;
    int64_t offsetX { 0 }, offsetY { 0 };
  };
  std::array<CompSlot, 16> mMacCompSlots {};
  std::shared_ptr<fw::Picture> mLinuxRoomBgBuf;  // the room picture under see-through pages
  double mLastCompMicros { 0 };
  // A pass skipped by the 80 ms floor is made when the floor ends, so the last paint's
  // content always reaches the overlays.
  std::unique_ptr<fw::Timer> mCompTrailing;
  bool mEmbedsMovePending { false };
  // When the room's web views last went off the screen (microseconds); the view pool
  // takes views back from the rooms hidden longest.
  double webLastShownUs { 0 };

  bool editModePaused { false };
};
