// The room frame: the background and every pass, in a fixed order, into bufferDbl.
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "room/paint/PaintHooks.h"

namespace {
const fw::Color kEarlyReturn = fw::Color::RGB(170, 0, 0);  // dark red: a frame not drawn
}  // namespace

void TheRoom::PAINTROOMmac() {
  // Only the room the main window shows is drawn; with no main window installed (tests,
  // a room on its own) the room counts as shown.
  auto& shown = RoomModelHooks::Current().IsShownRoom;
  if ((shown && !shown(*this)) || roomloading || transfering) return;
  if (!CurrentBG) {
    Globals::DebugLogCat(Globals::GFX, "[PAINTmac] early return: CurrentBG is nil", kEarlyReturn);
    return;
  }
  auto& hooks = PaintHooks::Get();
  std::shared_ptr<fw::Picture> bg = hooks.BackgroundVideoFrame(*this);
  if (!bg) bg = hooks.BackgroundAnimationFrame(*this);
  const auto& mp = CurrentBG->AsMyPicture();
  if (!bg && mp) {
    if (!mp->mNativePic) {
      Globals::DebugLogCat(Globals::GFX,
                           "[PAINTmac] early return: bgPic.mNativePic is nil (W=" + std::to_string(mp->Width) +
                               " H=" + std::to_string(mp->Height) + ")",
                           kEarlyReturn);
      return;
    }
    bg = mp->mNativePic;
  } else if (!bg) {
    bg = CurrentBG->AsPicture();
  }
  if (!bg) {
    Globals::DebugLogCat(Globals::GFX, "[PAINTmac] early return: no bg picture available", kEarlyReturn);
    return;
  }
  const int64_t W = bg->Width(), H = bg->Height();
  if (W <= 0 || H <= 0) return;
  if (!bufferDbl || bufferDbl->Width() != W || bufferDbl->Height() != H) bufferDbl = fw::Picture::New(W, H, 32);
  auto surface = bufferDbl->Graphics();
  if (!surface) return;
  fw::Graphics& gr = *surface;
  double clock = fw::Microseconds();
  PaintBackMac(*bufferDbl, *bg, clock);  // the background, spots of layer 0, the back strokes
  PaintLoosePropsMac(gr);
  clock = PerfLog::PaintPhase(3, clock);
  if (!hideUsers) PaintUsersMac(gr);
  clock = PerfLog::PaintPhase(4, clock);
  PAINTdoorpicsMac(gr, 1);
  clock = PerfLog::PaintPhase(1, clock);
  if (RoomViewState::Shared().showNames && !hideUsers) PaintNameTagsMac(gr);
  clock = PerfLog::PaintPhase(5, clock);
  PAINTdrawsMac(gr, true);
  PAINTdoorpicsMac(gr, 2);
  clock = PerfLog::PaintPhase(2, clock);
  PaintDimVeilMac(gr);
  PaintBubblesMac(gr);
  clock = PerfLog::PaintPhase(6, clock);
  PAINTdoorpicsMac(gr, 3);
  if (DoorInfo::DoorVisible(true)) PaintDoorOutlinesMac(gr);
  if (Globals::LayoutHelperWin) PaintLayoutOverlayMac(gr);
  DrawStatusBandNative(&gr);  // the last thing drawn into the frame
  clock = PerfLog::PaintPhase(7, clock);

  lastFullRebuildUs = fw::Microseconds();
  if (!inPaintEvent) {
    bufferFreshForPaint = true;
    PerfLog::ScreenOffer(true);
    const double start = PerfLog::RefreshBegin();
    hooks.RefreshRoomCanvas(*this);
    PerfLog::RefreshEnd(start);
  }
  clock = PerfLog::PaintPhase(9, clock);
  hooks.RenderCompositionOverlay(*this);
  PerfLog::PaintPhase(10, clock);
  hooks.RefreshSeeThroughEmbeds(*this);
}
