// Showing one prop: the quick still, composing pictures for the panel, painting and the
// failure report. The animated playback is in PropPreview_play.cpp.
#include "windows/bag/PropPreview.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/files/BinaryStream.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "ui/Theme.h"
#include "windows/bag/BagFailure.h"

namespace {
constexpr int64_t kStartDelayMs = 150;

bool streamOpen() { return PropM::PropBagStream && !PropM::PropBagStream->IsClosed(); }

// Gives null for an index out of range, which includes the -1 that Clear stores.
const PropM::PropCatagory* categoryAt(int64_t c) {
  if (c < 0 || c >= int64_t(PropM::PropCatagories.size())) return nullptr;
  return PropM::PropCatagories[size_t(c)].get();
}
}  // namespace

PropPreview::PropPreview() {
  mStartTimer.Action = [this](fw::Timer&) { StartTick(); };
  mFrameTimer.Action = [this](fw::Timer&) { FrameTick(); };
}

PropPreview::~PropPreview() {
  // The timer actions capture this object, so both timers are stopped before its members go away.
  mStartTimer.SetRunMode(fw::Timer::Mode::Off);
  mFrameTimer.SetRunMode(fw::Timer::Mode::Off);
  mDec.reset();
}

double PropPreview::now() const { return Clock ? Clock() : fw::Microseconds(); }

// Twice the side of the square that PaintAll fills, so a width of 180 gives 352. The minimum of 8
// keeps a usable picture size when the control has almost no width.
int64_t PropPreview::BoxPx() const { return std::max<int64_t>(8, 2 * (Width() - 4)); }

std::string PropPreview::PropKey() const {
  return std::to_string(int64_t(mId)) + ":" + std::to_string(uint64_t(mCrc));
}

// The category's lists can change while a prop is shown, so the index alone proves nothing. The
// prop still counts as the same only if both its id and checksum are found at that place.
bool PropPreview::Valid() const {
  if (!streamOpen()) return false;
  const auto* c = categoryAt(mCat);
  if (!c || mCi < 0 || mCi >= int64_t(c->catID.size())) return false;
  return c->catID[size_t(mCi)] == mId && c->catCRC[size_t(mCi)] == mCrc;
}

std::shared_ptr<fw::Picture> PropPreview::Compose(const MyPicture& source, int64_t x, int64_t y, int64_t w,
                                                  int64_t h) const {
  if (w <= 0 || h <= 0 || !source.mNativePic) return nullptr;
  const int64_t S = BoxPx();
  // Fits the source into the box but enlarges it at most four times. In a box of 352, a 44 by 22
  // source becomes 176 by 88 and is drawn at (88, 132); the cleared area around it stays empty.
  const double scale = std::min({double(S) / double(w), double(S) / double(h), 4.0});
  const auto dw = std::max<int64_t>(1, std::llround(double(w) * scale));
  const auto dh = std::max<int64_t>(1, std::llround(double(h) * scale));
  auto out = fw::Picture::New(S, S, 32);
  auto g = out->Graphics();
  g->ClearRect(0, 0, double(S), double(S));
  g->DrawPicture(*source.mNativePic, double((S - dw) / 2), double((S - dh) / 2), double(dw), double(dh), double(x),
                 double(y), double(w), double(h));
  return out;
}

void PropPreview::ShowProp(int64_t category, int64_t index) {
  // Asking again for the prop already shown changes nothing, so a running animation is not
  // restarted.
  if (category == mCat && index == mCi && Valid()) return;
  StopAnim();
  mCat = category;
  mCi = index;
  mStillSrc.reset();
  mStillPic.reset();
  const auto* c = categoryAt(category);
  if (!streamOpen() || !c || index < 0 || index >= int64_t(c->catID.size()) ||
      index >= int64_t(c->catStart.size())) {
    Clear();
    return;
  }
  mId = c->catID[size_t(index)];
  mCrc = c->catCRC[size_t(index)];
  mStart = c->catStart[size_t(index)];
  mLen = c->catLen[size_t(index)];
  mFlag = 0;
  try {
    // The flags are two bytes at offset 42, so the stream must reach 44 bytes past the prop's
    // start. If they cannot be read the flags stay 0, which means a still without animation.
    if (mStart >= 0 && mStart + 44 <= PropM::PropBagStream->Length()) {
      PropM::PropBagStream->SetPosition(mStart + 42);
      mFlag = PropM::PropBagStream->ReadInt16();
    }
  } catch (const fw::RuntimeException&) {
    mFlag = 0;
  }
  mBounce = (mFlag & 0x20) != 0;
  // MakeStill reads the id, checksum, start, length and flags set above, so it has to come after
  // them.
  mStillSrc = MakeStill();
  mStillFixed.reset();
  // A remembered first frame is used only if it was made for the present box size and panel
  // colour; otherwise PaintAll composes the still.
  if (auto it = mFirstFrames.find(PropKey());
      it != mFirstFrames.end() && BoxPx() == mFirstPx && Theme::GetColor("bg_panel") == mFirstBg)
    mStillFixed = it->second;
  Invalidate(false);
  if (mFlag & (0x800 | 0x400)) {
    // Switching off before arming restarts the delay for each prop, so quick browsing shows stills
    // and only the prop that stays gets as far as StartTick.
    mStartTimer.SetRunMode(fw::Timer::Mode::Off);
    mStartTimer.SetPeriod(kStartDelayMs);
    mStartTimer.SetRunMode(fw::Timer::Mode::Single);
  }
}

void PropPreview::Clear() {
  StopAnim();
  mCat = mCi = -1;
  mStillSrc.reset();
  mStillPic.reset();
  mStillFixed.reset();
  Invalidate(false);
}

// Tries the thumbnail cache first and decodes from the bag only on a miss, saving the result for
// the next time. An empty picture is not saved, and a failure gives null, which leaves the panel
// without a still.
std::shared_ptr<MyPicture> PropPreview::MakeStill() {
  try {
    std::shared_ptr<MyPicture> p = BagThumbCache::Load(mId, int32_t(mCrc));
    if (!p) {
      // Bit 0x4 is removed only for this call; mFlag keeps it.
      p = BagThumbCache::DecodeFromBag(mStart, int32_t(mLen), mFlag & ~int64_t(0x4));
      if (p && p->Width > 0) BagThumbCache::Save(mId, int32_t(mCrc), p);
    }
    return p && p->Width > 0 ? p : nullptr;
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

void PropPreview::SetStill(const std::shared_ptr<MyPicture>& picture) {
  if (!picture) return;
  mStillSrc = picture;
  mStillPic.reset();
  // PaintAll prefers the fixed still over a composed one, so it must go too or it would hide the
  // new picture.
  mStillFixed.reset();
  Invalidate(false);
}

std::shared_ptr<MyPicture> PropPreview::ContentFit(const std::shared_ptr<MyPicture>& picture) {
  if (!picture) return nullptr;
  try {
    if (auto fitted = picture->ContentFitSquare(176); fitted && fitted->Width > 0) return fitted;
  } catch (const fw::RuntimeException&) {
  }
  // A failed or empty fit falls back to the picture as it came, so the result is null only for
  // null input.
  return picture;
}

void PropPreview::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  Globals::StallMark("bag preview paint in");
  try {
    PaintAll(g);
  } catch (const std::exception& e) {
    // The exception stops here and does not reach the code that called the paint event; Fail notes
    // it in the log.
    Fail(e, "Paint");
  }
  Globals::StallMark("bag preview paint out");
}

void PropPreview::PaintAll(fw::Graphics& g) {
  const fw::Color panel = Theme::GetColor("bg_panel");
  const int64_t W = Width(), H = Height();
  g.SetForeColor(panel);
  g.FillRect(0, 0, double(W), double(H));
  // The current animation frame comes first, then the fixed still, then the still composed on
  // demand. Once StopAnim drops the frame, the next paint falls back to a still by itself.
  std::shared_ptr<fw::Picture> show = mFrame ? mFrame : mStillFixed;
  if (!show && mStillSrc) {
    // The composed still is kept between paints and made again only when it was dropped or the box
    // size or panel colour has changed.
    if (!mStillPic || BoxPx() != mStillPx || panel != mStillBg) {
      mBg = mStillBg = panel;
      mStillPx = BoxPx();
      mStillPic = Compose(*mStillSrc, 0, 0, mStillSrc->Width, mStillSrc->Height);
    }
    show = mStillPic;
  }
  if (show) g.DrawPicture(*show, 2, 2, double(W - 4), double(W - 4), 0, 0, double(show->Width()), double(show->Height()));
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawRoundRect(0, 0, double(W), double(H), 10, 10);
}

void PropPreview::Event_Close() {
  StopAnim();
  fw::Canvas::Event_Close();
}

void PropPreview::StopAnim() {
  // Both timers stop before the decoder closes and the frames go, so no tick can run on a half
  // cleared state. The stills are kept for painting.
  mStartTimer.SetRunMode(fw::Timer::Mode::Off);
  mFrameTimer.SetRunMode(fw::Timer::Mode::Off);
  CloseDecoder();
  mFrames.clear();
  mDelays.clear();
  mHeldBytes = 0;
  mFrame.reset();
  mPass = 0;
  mData.clear();
}

void PropPreview::Fail(const std::exception& error, const std::string& where) {
  // Only the first failure is logged, since a fault in painting could otherwise repeat with every
  // repaint.
  if (mFailed) return;
  mFailed = true;
  Globals::DebugLogCat(Globals::UI,
                       "[PROPPREVIEW] failed in " + where + ": " + BagFailure::Described(error),
                       fw::Color::RGB(0, 255, 0));
}

void PropPreview::StartTick() {
  try {
    Upgrade();
  } catch (const std::exception& e) {
    // Stopping the animation first leaves the still on show when playback cannot start.
    StopAnim();
    Fail(e, "StartTick");
  }
}
