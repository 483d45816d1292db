// The room picture under a see-through page: the current background frame and, layer by
// layer, what of the room lies behind the embed; and the see-through refresh after a paint.
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/PicturePlus.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "room/paint/PaintHooks.h"

std::shared_ptr<fw::Picture> TheRoom::RoomUnderEmbedPicture(const DoorInfo* spot) {
  if (!spot || !CurrentBG) return nullptr;
  auto& hooks = PaintHooks::Get();
  std::shared_ptr<fw::Picture> src = hooks.BackgroundVideoFrame(*this);
  if (!src) src = hooks.BackgroundAnimationFrame(*this);
  if (!src) {
    const auto& mp = CurrentBG->AsMyPicture();
    src = mp ? mp->mNativePic : CurrentBG->AsPicture();
  }
  if (!src) return nullptr;
  const int64_t W = src->Width(), H = src->Height();
  if (W <= 0 || H <= 0) return nullptr;
  if (!mLinuxRoomBgBuf || mLinuxRoomBgBuf->Width() != W || mLinuxRoomBgBuf->Height() != H)
    mLinuxRoomBgBuf = fw::Picture::New(W, H, 32);
  auto g = mLinuxRoomBgBuf->Graphics();
  if (!g) return nullptr;
  g->SetTransparency(0);
  // The frame replaces the last picture whole: blended over it, see-through pixels of the
  // background would keep what an earlier call drew for another embed.
  g->ReplaceWithPicture(*src, 0, 0);
  int64_t index = -1;
  for (size_t i = 0; i < door.size(); ++i)
    if (door[i].get() == spot) {
      index = int64_t(i);
      break;
    }
  if (index < 0) return nullptr;
  MyGraphics surface(g);
  DrawBelowEmbedLayers(surface, EmbedLayer(*spot), index);
  return mLinuxRoomBgBuf;
}

void TheRoom::DrawBelowEmbedLayers(MyGraphics& surface, int64_t layer, int64_t embedIndex) {
  fw::Graphics& g = *surface.NativeGraphics();
  DrawDoorLayerInto(g, 0, 0, embedIndex, false);
  if (layer >= 1) PaintLoosePropsMac(g);
  if (layer >= 1 && !hideUsers) PaintUsersMac(g, OccupantLook::kAsTheyAre);
  DrawDoorLayerInto(g, 1, 1, embedIndex, false);
  if (RoomViewState::Shared().showNames && !hideUsers && layer >= 2) PaintNameTagsMac(g, &surface);
  DrawDoorLayerInto(g, 2, 2, embedIndex, false);
  if (layer == 3) {
    // The page can read its own background: no whispered or private line goes into it.
    BubbleDraw how;
    how.tails = BubbleDraw::kNoTails;
    how.thoughtDots = false;
    how.privateToo = false;
    PaintBubblesMac(g, how);
  }
  DrawDoorLayerInto(g, 3, 3, embedIndex, false);
  g.SetTransparency(0);
}

void TheRoom::RefreshSeeThroughEmbeds() {
  const auto spots = door;  // a refresh runs a page script, never a room one, but keep the list steady
  for (const auto& d : spots) {
    if (!d || !d->webViewerActive || !d->isRoomOverlay()) continue;
    d->webRoomBgDirty = true;
    if (d->RoomBgRefreshDue()) d->RefreshTransparentRoomBg();
  }
}
