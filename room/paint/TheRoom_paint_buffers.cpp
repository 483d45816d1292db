// The room's pictures: the background, the working buffer and the composed frame.
#include <cmath>

#include "graphics/GraphicsPlus.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"

bool TheRoom::GraphicsToggleWanted() const { return double(zoom) != 1.0; }

int64_t TheRoom::roomDisplayWidth() const {
  return CurrentBG ? int64_t(double(CurrentBG->Width()) * double(zoom)) : 0;
}

int64_t TheRoom::roomDisplayHeight() const {
  return CurrentBG ? int64_t(double(CurrentBG->Height()) * double(zoom)) : 0;
}

void TheRoom::resetBufferGraphics() {
  lastFullRebuildUs = 0;
  if (!CurrentBG)
    CurrentBG = std::make_shared<PicturePlus>(MyPicture::New(int64_t(512), int64_t(384), GdiPlus::Format32bppPARGB));
  CurrentBGWidth = CurrentBG->Width();
  CurrentBGHeight = CurrentBG->Height();
  const double s = SharpScaleWanted();
  if (GraphicsToggle) {
    auto pic = MyPicture::New(int64_t(std::llround(double(CurrentBG->Width()) * s)),
                              int64_t(std::llround(double(CurrentBG->Height()) * s)), GdiPlus::Format32bppPARGB);
    buffer = std::make_shared<PicturePlus>(pic);
    buffer->Toggle(true);
    CurrentBG->Toggle(true);
    g = buffer->Graphics()->AsMyGraphics();
  } else {
    buffer = std::make_shared<PicturePlus>(fw::Picture::New(CurrentBG->Width(), CurrentBG->Height(), 24));
    g = std::make_shared<MyGraphics>(buffer->Graphics()->AsGraphics());
  }
  // The frame is always drawn at the background's own size, 32-bit; a zoomed copy made
  // here would be replaced at the next frame (and costs 132 MB at zoom 4 on 1920x1080).
  bufferDbl.reset();
}

void TheRoom::SetBackground(std::shared_ptr<fw::Picture> picture) {
  if (!picture) return;
  CurrentBG = std::make_shared<PicturePlus>(MyPicture::New(std::move(picture), GdiPlus::Format32bppPARGB));
  resetBufferGraphics();
}
