// The room's animated background, driven by scripts: PAUSEBGANIM, RESUMEBGANIM and
// STEPBGANIM act on every background player the room has (GIF, WebP, video, in that
// order); SETBGFRAME and the queries on the first one present. Only the room the main
// window shows is repainted.
#include "core/Pref.h"
#include "graphics/GifAnimation.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoBGPlayer.h"
#include "graphics/WebPAnimation.h"
#include "host/HostCommandFrame.h"
#include "host/KeldarPictureCommands.h"
#include "room/media/RoomAnimationPlayers.h"
#include "room/media/RoomVideoPlayers.h"
#include "room/model/RoomModelHooks.h"

using namespace HostFrame;

namespace {

struct Players {
  std::shared_ptr<GifAnimation> gif;
  std::shared_ptr<WebPAnimation> webp;
  std::shared_ptr<VideoBGPlayer> video;
};

// Held for the command: a repaint or a player's own step must not free one under it.
Players players(ZirnExecutionContext& ctx) {
  Players p;
  if (TheRoom* room = Room(ctx)) {
    p.gif = RoomAnimationPlayers::GifOf(room->backgroundAnimation.get());
    p.webp = RoomAnimationPlayers::WebPOf(room->backgroundWebPAnimation.get());
    p.video = RoomVideoPlayers::VideoOf(room->videoBGPlayer);
  }
  return p;
}

// The GIF's frame selected and, in the room the main window shows, the room repainted as
// often as a frame may be (a loop may step it at every pass); its timer and pause request
// stay as they are. A frame the stepwise decode has not reached leaves the one shown, as the
// player's own ticks do, rather than decode the file whole.
void showGifFrame(ZirnExecutionContext& ctx, GifAnimation& gif, int64_t frame) {
  gif.currentFrame = frame;
  if (gif.currentPic) gif.currentPic->SelectFrame(frame);
  TheRoom* room = Room(ctx);
  const auto& shown = RoomModelHooks::Current().IsShownRoom;
  if (room && (!shown || shown(*room))) room->PAINTROOMAtMostOncePerPeriod();
}

int64_t lastGifFrame(const GifAnimation& gif) { return int64_t(gif.FrameDelays.size()) - 1; }

const HostCommandRow kRows[] = {
    {"PAUSEBGANIMCommand",
     [](ZirnExecutionContext& c) {
       const Players p = players(c);
       if (p.gif) p.gif->RequestPause();
       if (p.webp) p.webp->SetRunMode(fw::Timer::Mode::Off);
       if (p.video) p.video->Pause();
     }},
    {"RESUMEBGANIMCommand",
     [](ZirnExecutionContext& c) {
       const Players p = players(c);
       if (Pref::roomAnimDisabled) return;
       if (p.gif) p.gif->RequestResume();
       if (p.webp) p.webp->SetRunMode(fw::Timer::Mode::Multiple);
       if (p.video) p.video->Resume();
     }},
    {"STEPBGANIMCommand",
     [](ZirnExecutionContext& c) {
       const Players p = players(c);
       if (Pref::roomAnimDisabled) return;
       if (p.gif) showGifFrame(c, *p.gif, p.gif->currentFrame + 1 > lastGifFrame(*p.gif) ? 0 : p.gif->currentFrame + 1);
       if (p.webp) p.webp->StepFrame();
       if (p.video) p.video->StepOne();
     }},
    // frame SETBGFRAME: on the first player present; the GIF and WebP ignore a frame out
    // of range, the video clamps it.
    {"SETBGFRAMECommand",
     [](ZirnExecutionContext& c) {
       const int64_t frame = PopInt(c);
       const Players p = players(c);
       if (p.gif) {
         if (frame >= 0 && frame <= lastGifFrame(*p.gif)) showGifFrame(c, *p.gif, frame);
       } else if (p.webp) {
         p.webp->SetFrame(frame);
       } else if (p.video) {
         p.video->SetFrame(frame);
       }
     }},
    // 0 no background player, 1 paused, 2 running.
    {"BGANIMSTATECommand",
     [](ZirnExecutionContext& c) {
       const Players p = players(c);
       int64_t state = 0;
       if (p.gif) state = p.gif->Enabled() ? 2 : 1;
       else if (p.webp) state = p.webp->Enabled() ? 2 : 1;
       else if (p.video) state = p.video->IsPaused() ? 1 : 2;
       PushInt(c, state);
     }},
    {"NBRBGFRAMESCommand",
     [](ZirnExecutionContext& c) {
       const Players p = players(c);
       int64_t count = 0;
       if (p.gif && p.gif->currentPic) count = p.gif->currentPic->GetFrameCount();
       else if (p.webp) count = p.webp->FrameCount();
       else if (p.video) count = p.video->FrameCount();
       PushInt(c, count);
     }},
    {"GETBGFRAMECommand",
     [](ZirnExecutionContext& c) {
       const Players p = players(c);
       int64_t frame = -1;
       if (p.gif) frame = p.gif->currentFrame;
       else if (p.webp) frame = p.webp->currentFrame;
       else if (p.video) frame = p.video->CurrentFrame();
       PushInt(c, frame);
     }},
};

}  // namespace

void KeldarPictureCommands::RegisterBackgroundAnimationCommands() { HostFrame::Register(kRows); }
