// The frame's first steps: the background, the spots of layer 0 and the back paint strokes.
// In most frames they draw exactly what they drew the frame before, so their pixels are
// kept as one picture and a frame copies it in one pass instead of copying the background
// and blending the stroke layer over it. Whether they would draw the same is not guessed
// from what they read: each frame first runs them against a record of their drawing calls
// (drawing nothing) and compares it with the last frame's.
#include "core/PerfLog.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/media/PictureProbe.h"

namespace {
void BackSteps(TheRoom& room, fw::Graphics& gr, const fw::Picture& background, double* clock) {
  // The background replaces the last frame whole, see-through pixels included: blended
  // over it, the last frame's avatars, tags and bubbles would stay as trails.
  gr.SetTransparency(0);
  gr.ReplaceWithPicture(background, 0, 0);
  if (clock) *clock = PerfLog::PaintPhase(0, *clock);
  room.PAINTdoorpicsMac(gr, 0);
  if (clock) *clock = PerfLog::PaintPhase(1, *clock);
  room.PAINTdrawsMac(gr, false);
  if (clock) *clock = PerfLog::PaintPhase(2, *clock);
}
}  // namespace

int64_t TheRoom::BackPicturePixels() const { return mBackPicture ? mBackPicture->Width() * mBackPicture->Height() : 0; }

void TheRoom::DropBackPicture() {
  mBackPicture.reset();
  mBackRecord.clear();
}

void TheRoom::PaintBackMac(fw::Picture& buffer, const fw::Picture& background, double& clock) {
  fw::Graphics& gr = *buffer.Graphics();
  const int64_t W = background.Width(), H = background.Height();
  // The picture gives way to the room's own pictures when they fill the budget.
  const bool fits = RoomPixelsInUse(true) + W * H <= PictureProbe::kRoomPixels;
  if (!fits || (mBackPicture && (mBackPicture->Width() != W || mBackPicture->Height() != H))) mBackPicture.reset();

  const fw::Graphics::DrawingState start = gr.State();
  std::string record;
  bool recorded = true;
  gr.Record(&record);
  try {
    BackSteps(*this, gr, background, nullptr);
  } catch (...) {
    recorded = false;  // drawn for real below, to fail there as the frame would
  }
  gr.Record(nullptr);

  if (recorded && mBackPicture && record == mBackRecord) {
    // The steps' drawing state stays as they left it; only the copy needs its own.
    const fw::Graphics::DrawingState after = gr.State();
    gr.SetTransparency(0);
    gr.ReplaceWithPicture(*mBackPicture, 0, 0);
    gr.SetState(after);
    clock = PerfLog::PaintPhase(0, clock);
    clock = PerfLog::PaintPhase(1, clock);
    clock = PerfLog::PaintPhase(2, clock);
    return;
  }
  gr.SetState(start);
  BackSteps(*this, gr, background, &clock);
  // Kept from the second frame that draws the same, so steps that change every frame (a
  // video background) never pay for the copy.
  const bool again = recorded && record == mBackRecord;
  mBackRecord = recorded ? std::move(record) : std::string();
  if (!again || !fits) {
    mBackPicture.reset();
    return;
  }
  if (!mBackPicture) mBackPicture = fw::Picture::New(W, H, 32);
  mBackPicture->Graphics()->ReplaceWithPicture(buffer, 0, 0);
}
