#pragma once
// Painting, buffers, scaling, zoom and scrolling of the tab's room view.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/PicturePlus.h"
#include "platform/draw/LayeredPicture.h"
#include "platform/loop/Loop.h"

namespace fw {
class Picture;
}
class MyGraphics;
class Bubbles;
class DrawInfo;

struct TheRoomStatePaint {
  int64_t bgDownloadPercent { -1 };
  bool GraphicsToggle { false };
  bool inPaintEvent { false };
  // Dirty rectangles after the base element, four values each; one element means none.
  std::vector<int64_t> PAINTrects { 0 };
  // Past this many the waiting rectangles become the one that covers them all.
  static constexpr int64_t kMaxPaintRects = 64;
  bool mPaintInProgress { false };
  int64_t mLastPaintMicros { 0 };
  double mLastPaintStartUs { -1e18 };  // when the last paint began and ended (the room's clock)
  double mLastPaintEndUs { -1e18 };
  bool hideBubbles { false };
  double mBufScale { 1.0 };
  bool bufferFreshForPaint { false };
  double lastFullRebuildUs { 0 };

  // The background (its size is the room's), the room-size working picture with its
  // drawing context, and the composed frame the room view shows.
  std::shared_ptr<PicturePlus> CurrentBG;
  std::shared_ptr<PicturePlus> buffer;
  std::shared_ptr<fw::Picture> bufferDbl;
  std::shared_ptr<MyGraphics> g;
  // The chat bubbles, oldest first.
  std::vector<std::shared_ptr<Bubbles>> bubble;
  std::unique_ptr<fw::Timer> mPaintFlushTimer;
  std::unique_ptr<fw::Timer> mSlidePaintTimer;
  std::unique_ptr<fw::Timer> mBubbleAnimator;
  // The status band's last fit: text, width, size and emoticon size, and the cut text.
  std::string mBandFitText;
  double mBandFitW { -1 };
  double mBandFitSize { -1 };
  double mBandFitEmo { -1 };
  std::string mBandFitResult;
  // Each occupant's face and worn props, by user id, flattened into one picture once they
  // stay the same for two frames (an animating avatar changes every frame and is drawn
  // layer by layer). Counted with the room's pictures; an occupant no longer drawn gives
  // its picture up at the end of the pass.
  struct AvatarPicture {
    fw::LayeredPicture stack;
    uint64_t frame { 0 };
  };
  std::unordered_map<int64_t, AvatarPicture> mAvatarPictures;
  uint64_t mAvatarFrame { 0 };
  std::vector<fw::LayeredPicture::Layer> mAvatarLayers;  // one avatar's, reused
  // All avatars together keep at most this many pixels (16 MB).
  static constexpr int64_t kAvatarPicturePixels = 4 * 1024 * 1024;
  // The paint strokes behind [0] and in front of [1] the occupants, drawn once into a
  // room-size layer: the strokes it holds (kept alive, so an address names one stroke)
  // and the box they cover (left, top, right, bottom).
  struct StrokeLayer {
    std::shared_ptr<fw::Picture> pic;
    std::vector<std::shared_ptr<DrawInfo>> drawn;
    int64_t left { 0 }, top { 0 }, right { 0 }, bottom { 0 };
  };
  StrokeLayer mStrokeLayers[2];
  // What the frame's first steps (background, spots of layer 0, back strokes) drew in the
  // last frame, as a record of their drawing calls, and the picture they made, kept from
  // the second frame running with the same record. Counted with the room's pictures,
  // and giving way to them.
  std::string mBackRecord;
  std::shared_ptr<fw::Picture> mBackPicture;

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
