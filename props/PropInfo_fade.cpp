// Fading new props in, and the shaded copies the painter draws dimmed or highlighted users from.
#include <algorithm>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/RGBSurface.h"
#include "props/PropCache.h"
#include "props/PropFader.h"
#include "props/PropInfo.h"
#include "props/PropRooms.h"

std::shared_ptr<PropFader> PropInfo::FadeTimer;

static void flushShownRoom() {
  if (auto* room = PropM::Rooms().CurrentRoom()) room->PropFlushSoon();
}

void PropInfo::initPropFader() {
  if (Pref::disablePropFading) {
    fadein = 10;
    updateProp();
    flushShownRoom();
    if (FadeTimer) FadeTimer->SetRunMode(fw::Timer::Mode::Off);
    FadeTimer.reset();
    return;
  }
  if (!FadeTimer) {
    FadeTimer = std::make_shared<PropFader>();
    FadeTimer->SetPeriod(5);
  }
  FadeTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void PropFader::Event_Action() {
  bool changed = false;
  // A copy: updateProp may reach code that prunes the cache.
  const auto records = PropM::prop;
  for (const auto& p : records) {
    if (!p || !p->PROP || p->fadein >= 10) continue;
    ++p->fadein;
    p->updateProp();
    changed = true;
  }
  if (changed) {
    flushShownRoom();
    return;
  }
  // Keeps this timer alive until the call returns.
  auto self = PropInfo::FadeTimer;
  SetRunMode(fw::Timer::Mode::Off);
  if (PropInfo::FadeTimer.get() == this) PropInfo::FadeTimer.reset();
}

// The transparency a pixel has once the mask's grey is folded in.
static int maskedTransparency(uint32_t pixel, const uint32_t* mask, int64_t i) {
  int t = 255 - int(pixel >> 24);
  if (mask) {
    const uint32_t m = mask[i];
    const int grey = (int((m >> 16) & 255) + int((m >> 8) & 255) + int(m & 255)) / 3;
    t = std::max(t, grey);
  }
  return t;
}


std::shared_ptr<fw::Picture> PropInfo::BuildDimmedPicture(const std::shared_ptr<fw::Picture>& source, float factor) {
  if (!source || source->Width() <= 0 || source->Height() <= 0) return nullptr;
  factor = std::clamp(factor, 0.0f, 1.0f);
  const float k = 1.0f - factor;
  const int64_t w = source->Width(), h = source->Height();
  auto mask = source->Mask(false);  // held while its pixels are read
  // At full strength without a mask every pixel keeps its own transparency: the copy would
  // be the picture itself, millions of pixels made and read for nothing.
  if (factor >= 1.0f && !mask) return source;
  auto out = fw::Picture::New(w, h, 32);
  const uint32_t* mp = nullptr;
  try {
    if (mask) mp = mask->Pixels();
  } catch (...) {
    mp = nullptr;
  }
  // A transparency's dimmed alpha, worked out once for each of the 256: a room's picture
  // may have millions of pixels, and the painter makes these copies while a room waits.
  uint32_t alphaOf[256];
  for (int t = 0; t < 256; ++t)
    alphaOf[t] = uint32_t(255 - std::clamp(int(double(t) + double(255 - t) * double(k)), 0, 255)) << 24;
  const uint32_t* src = source->Pixels();
  uint32_t* dst = out->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) dst[i] = alphaOf[maskedTransparency(src[i], mp, i)] | (src[i] & 0xFFFFFF);
  return out;
}

std::shared_ptr<fw::Picture> PropInfo::BuildBrightenedPicture(const std::shared_ptr<fw::Picture>& source,
                                                              float factor) {
  if (!source || source->Width() <= 0 || source->Height() <= 0) return nullptr;
  // Scripts give any integer percentage: past a whole shift either way every channel is
  // already at its end, and the cast of a larger one would be undefined.
  const double shift = double(factor) * 255.0;
  const int step = shift >= 255.0 ? 255 : shift <= -255.0 ? -255 : shift == shift ? int(shift) : 0;
  if (step == 0) return source;
  const int64_t w = source->Width(), h = source->Height();
  auto out = fw::Picture::New(w, h, 32);
  auto mask = source->Mask(false);
  const uint32_t* mp = nullptr;
  try {
    if (mask) mp = mask->Pixels();
  } catch (...) {
    mp = nullptr;
  }
  // Each channel's shifted value, worked out once for each of the 256.
  uint8_t shifted[256];
  for (int v = 0; v < 256; ++v) shifted[v] = uint8_t(std::clamp(v + step, 0, 255));
  const uint32_t* src = source->Pixels();
  uint32_t* dst = out->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) {
    const uint32_t p = src[i];
    const int t = maskedTransparency(p, mp, i);
    dst[i] = (uint32_t(255 - t) << 24) | (uint32_t(shifted[(p >> 16) & 255]) << 16) |
             (uint32_t(shifted[(p >> 8) & 255]) << 8) | shifted[p & 255];
  }
  return out;
}

std::shared_ptr<fw::Picture>& PropInfo::Shaded(std::shared_ptr<fw::Picture>& copy, ShadedFrom& from,
                                               std::shared_ptr<fw::Picture> (*build)(const std::shared_ptr<fw::Picture>&)) {
  // The animator and the fader go through updateProp; a picture swapped or drawn on
  // without it must not show its old copy.
  if (copy && (from.picture.owner_before(PROP) || PROP.owner_before(from.picture) || from.picture.expired() ||
               from.changes != PROP->ChangeCount()))
    copy.reset();
  if (!copy && PROP) {
    copy = build(PROP);
    from = { PROP, PROP->ChangeCount() };
  }
  return copy;
}

std::shared_ptr<fw::Picture> PropInfo::DimmedNativePic() {
  return Shaded(mDimmedNativePic, mDimmedFrom, [](const std::shared_ptr<fw::Picture>& p) { return BuildDimmedPicture(p, 0.5f); });
}

std::shared_ptr<fw::Picture> PropInfo::BrightenedNativePic() {
  return Shaded(mBrightenedNativePic, mBrightenedFrom,
                [](const std::shared_ptr<fw::Picture>& p) { return BuildBrightenedPicture(p, 0.25f); });
}
