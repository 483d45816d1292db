// The animation of a spot state's picture, driven by scripts: PAUSEPIC and RESUMEPIC,
// SETPICFRAME, NBRPICFRAMES and GETPICFRAME. The player belongs to the picture, so every
// spot showing it follows; animated WebP pictures have players of their own that only
// answer for their frame count.
#include <map>

#include "graphics/GifFrames.h"
#include "host/HostCommandFrame.h"
#include "host/KeldarPictureCommands.h"
#include "host/PictureAddress.h"
#include "host/ScriptMediaHooks.h"

using namespace HostFrame;

namespace {

// The frames a GIF picture's file announces, read once per picture: a script may ask in a
// loop, and a picture whose player the room let go has no other count.
int64_t fileFrames(const PictureInfo& record, const std::shared_ptr<fw::Picture>& image) {
  static std::map<const fw::Picture*, std::pair<std::weak_ptr<fw::Picture>, int64_t>> known;
  if (auto it = known.find(image.get()); it != known.end() && it->second.first.lock() == image) return it->second.second;
  if (known.size() >= 256) std::erase_if(known, [](const auto& e) { return e.second.first.expired(); });
  if (known.size() >= 256) known.clear();
  const int64_t n = record.f.empty() ? 0 : GifFrames::Count(fw::FolderItem(record.f));
  known[image.get()] = {image, n};
  return n;
}

struct Target {
  std::shared_ptr<PictureInfo> picture;
  std::shared_ptr<fw::Picture> image;  // held: a FRAMECHANGE handler may remove the record
  std::shared_ptr<ScriptAnimationPlayer> gif;
};

// state spotid: both popped before anything is looked at.
Target target(ZirnExecutionContext& ctx, int64_t spotId, int64_t state) {
  Target t;
  TheRoom* room = Room(ctx);
  const Addressed a = Address(ctx, spotId, state);
  if (!room || !a.state) return t;
  t.picture = a.picture(*room);
  if (!t.picture || !t.picture->image) return t;
  t.image = t.picture->image;
  t.gif = ScriptMediaHooks::Get().GifPlayer(*room, t.image.get());
  return t;
}

Target popTarget(ZirnExecutionContext& ctx) {
  const int64_t spotId = PopInt(ctx);
  const int64_t state = PopInt(ctx);
  return target(ctx, spotId, state);
}

const HostCommandRow kRows[] = {
    {"PAUSEPICCommand",
     [](ZirnExecutionContext& c) {
       if (auto gif = popTarget(c).gif) gif->RequestPause();
     }},
    {"RESUMEPICCommand",
     [](ZirnExecutionContext& c) {
       if (auto gif = popTarget(c).gif) gif->RequestResume();
     }},
    // frame state spotid SETPICFRAME: the frame shown at once, FRAMECHANGE on every spot
    // showing the picture; out of range changes nothing.
    {"SETPICFRAMECommand",
     [](ZirnExecutionContext& c) {
       const int64_t spotId = PopInt(c);
       const int64_t state = PopInt(c);
       const int64_t frame = PopInt(c);
       const Target t = target(c, spotId, state);
       if (!t.gif || frame < 0 || frame > t.gif->lastFrame) return;
       t.gif->currentFrame = frame;
       t.gif->updateGifDisplay();
       // A loop of frames is painted once a flush period, not at every pass.
       if (TheRoom* room = Room(c)) room->PAINTnowAtMostOncePerPeriod();
     }},
    {"NBRPICFRAMESCommand",
     [](ZirnExecutionContext& c) {
       const int64_t spotId = PopInt(c);
       const int64_t state = PopInt(c);
       const Target t = target(c, spotId, state);
       int64_t count = 0;
       if (t.image && t.image->Width() > 0) {
         TheRoom* room = Room(c);
         std::shared_ptr<ScriptAnimationPlayer> player = t.gif;
         if (!player && room) player = ScriptMediaHooks::Get().WebPPlayer(*room, t.image.get());
         count = player ? player->FrameCount() : fileFrames(*t.picture, t.image);
         if (count < 1) count = 1;
       }
       PushInt(c, count);
     }},
    {"GETPICFRAMECommand",
     [](ZirnExecutionContext& c) {
       const Target t = popTarget(c);
       PushInt(c, t.gif ? t.gif->currentFrame : 0);
     }},
};

}  // namespace

void KeldarPictureCommands::RegisterSpotAnimationCommands() { HostFrame::Register(kRows); }
