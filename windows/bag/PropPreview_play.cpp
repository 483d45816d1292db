// The preview's animated playback: the upgrade 150 ms after a long-record prop is shown,
// measuring the content box, decoding one frame when it is due, then replaying.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/Pref.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/files/BinaryStream.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "ui/Theme.h"
#include "windows/bag/PropPreview.h"

namespace {
// In milliseconds. A frame appears on the first tick at or after its due time, so it can come up
// to about one period late.
constexpr int64_t kFrameMs = 15;
constexpr double kScanBudgetUS = 8000;
constexpr int64_t kMaxPayload = 10000000;
constexpr size_t kMaxFirstFrames = 60;
// On the 0 to 255 alpha scale, and a pixel has to exceed it: 16 still counts as empty, 17 as
// visible.
constexpr uint32_t kVisibleAlpha = 16;
}  // namespace

void PropPreview::CloseDecoder() { mDec.reset(); }

// Reads fields at fixed offsets from mStart: payload length at 4884, speed at 4896, payload from
// 4900. An invalid prop, a header running past the end of the bag, a length outside 1 to
// 10,000,000, a short read or a RuntimeException all give an empty string, so callers test only
// for that. Sets mSpeed on the way.
std::string PropPreview::ReadBody() {
  if (!Valid()) return {};
  try {
    auto& s = *PropM::PropBagStream;
    if (mStart < 0 || mStart + 4900 > s.Length()) return {};
    s.SetPosition(mStart + 4884);
    const int64_t n = s.ReadInt32();
    if (n < 1 || n > kMaxPayload) return {};
    s.SetPosition(mStart + 4896);
    mSpeed = s.ReadInt16();
    if (mSpeed <= 0) mSpeed = 100;
    s.SetPosition(mStart + 4900);
    std::string body = s.Read(n);
    if (int64_t(body.size()) < n) return {};
    return body;
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

bool PropPreview::OpenDecoder() {
  CloseDecoder();
  if (mData.empty()) return false;
  mDec = fw::WebP::AnimDecoder::Open(mData);
  if (!mDec) return false;
  mCanvasW = mDec->Width();
  mCanvasH = mDec->Height();
  if (mCanvasW >= 1 && mCanvasW <= kMaxCanvasSide && mCanvasH >= 1 && mCanvasH <= kMaxCanvasSide) {
    mPrevTs = 0;
    return true;
  }
  CloseDecoder();
  return false;
}

bool PropPreview::PlayAnim(std::string body) {
  // Held in the member because FinishScan opens a second decoder from the same bytes.
  mData = std::move(body);
  if (!OpenDecoder()) {
    StopAnim();
    return false;
  }
  mBg = Theme::GetColor("bg_panel");
  mFramePx = BoxPx();
  mFrames.clear();
  mDelays.clear();
  mHeldBytes = 0;
  mFrame.reset();
  mIdx = 0;
  mFwd = true;
  mNextDueUS = 0;
  if (auto it = mBoxes.find(PropKey()); it != mBoxes.end()) {
    std::sscanf(it->second.c_str(), "%" SCNd64 ",%" SCNd64 ",%" SCNd64 ",%" SCNd64, &mBL, &mBT, &mBR, &mBB);
    mPass = 2;
  } else {
    // The box starts inside out, so the first visible pixel sets all four edges through min and
    // max. If no pixel is visible, right stays below left, and FinishScan then takes the whole
    // canvas.
    mBL = mCanvasW;
    mBT = mCanvasH;
    mBR = mBB = -1;
    mScanCount = 0;
    mPass = 1;
  }
  mFrameTimer.SetPeriod(kFrameMs);
  mFrameTimer.SetRunMode(fw::Timer::Mode::Multiple);
  return true;
}

// Tries the best picture first: playback, then a single preview frame unless mStillFixed is set.
// Records without flag 0x800, or whose payload is not animated, are decoded from the bag instead.
// FrameTick also calls this to start over.
void PropPreview::Upgrade() {
  StopAnim();
  if (!Valid()) return;
  if (mFlag & 0x800) {
    std::string body = ReadBody();
    if (!body.empty() && WebPCodec::IsAnimated(body)) {
      if (!Pref::animation && fw::WebP::Available() && PlayAnim(body)) return;
      if (mStillFixed) return;
      if (auto frame = WebPCodec::DecodeAnimatedPreviewFrame(body); frame && frame->Width > 0) SetStill(ContentFit(frame));
      return;
    }
  }
  try {
    auto p = BagThumbCache::DecodeFromBag(mStart, int32_t(mLen), mFlag & ~int64_t(0x4));
    if (p && p->Width > 0) SetStill(p);
  } catch (const fw::RuntimeException&) {
  }
}

// The budget is checked between frames, so one slow frame can overrun it. The decoder and
// mScanCount keep their place for the next tick. Running out of frames, reaching 180 or getting no
// picture ends the measuring.
void PropPreview::ScanSlice() {
  const double began = now();
  while (now() - began < kScanBudgetUS) {
    int64_t end = 0;
    std::shared_ptr<fw::Picture> frame;
    if (mDec && mScanCount < kMaxFrames && mDec->HasMoreFrames()) frame = mDec->Next(end);
    if (!frame) {
      FinishScan();
      return;
    }
    ++mScanCount;
    const uint32_t* px = frame->Pixels();
    const int64_t w = frame->Width();
    for (int64_t y = 0; y < mCanvasH && y < frame->Height(); y += 2)
      for (int64_t x = 0; x < mCanvasW && x < w; x += 2)
        if ((px[y * w + x] >> 24) > kVisibleAlpha) {
          mBL = std::min(mBL, x);
          mBR = std::max(mBR, x);
          mBT = std::min(mBT, y);
          mBB = std::max(mBB, y);
        }
  }
}

void PropPreview::FinishScan() {
  if (mBR < mBL || mBB < mBT) {
    mBL = mBT = 0;
    mBR = mCanvasW - 1;
    mBB = mCanvasH - 1;
  } else {
    // The margin covers the pixels that sampling every second row and column skipped.
    mBL = std::max<int64_t>(0, mBL - 2);
    mBT = std::max<int64_t>(0, mBT - 2);
    // Clamped to the canvas: at a width of 52, a right edge of 50 becomes 51, not 52.
    mBR = std::min(mCanvasW - 1, mBR + 2);
    mBB = std::min(mCanvasH - 1, mBB + 2);
  }
  mBoxes[PropKey()] = std::to_string(mBL) + "," + std::to_string(mBT) + "," + std::to_string(mBR) + "," +
                      std::to_string(mBB);
  CloseDecoder();
  // Measuring has used up the frames, so playback needs a new decoder that starts at the first
  // one.
  if (OpenDecoder()) {
    mPass = 2;
    mNextDueUS = 0;
  } else {
    StopAnim();
  }
}

std::shared_ptr<fw::Picture> PropPreview::FramePic(const std::shared_ptr<fw::Picture>& canvas) {
  if (!canvas) return nullptr;
  const MyPicture whole(canvas, GdiPlus::Format32bppARGB);
  // The box edges are inclusive, hence the + 1: left 8 and right 51 make a width of 44.
  return Compose(whole, mBL, mBT, mBR - mBL + 1, mBB - mBT + 1);
}

void PropPreview::KeepFirstFrame(const std::shared_ptr<fw::Picture>& picture) {
  const fw::Color panel = Theme::GetColor("bg_panel");
  // The kept pictures fit one frame size and one panel colour. A change of either, or a full map,
  // empties the map as a whole instead of dropping single entries.
  if (mFirstPx != mFramePx || panel != mFirstBg || mFirstFrames.size() >= kMaxFirstFrames) {
    mFirstFrames.clear();
    mFirstPx = mFramePx;
    mFirstBg = panel;
  }
  mFirstFrames[PropKey()] = picture;
}

void PropPreview::FrameTick() {
  try {
    if (Pref::animation || !Valid()) {
      StopAnim();
      Invalidate(false);
      return;
    }
    // Frames already composed are tied to this size and background, so a change of either restarts
    // playback from nothing.
    if (BoxPx() != mFramePx || Theme::GetColor("bg_panel") != mBg) {
      Upgrade();
      return;
    }
    if (mPass == 1) {
      ScanSlice();
      return;
    }
    const double t = now();
    if (t < mNextDueUS) return;
    int64_t delay = 100;
    bool shown = false;
    if (mPass == 2) {
      int64_t end = 0;
      std::shared_ptr<fw::Picture> canvas;
      // Held frames stop at the frame limit or the byte cap, whichever comes first.
      if (mDec && int64_t(mFrames.size()) < kMaxFrames && mHeldBytes < kMaxHeldBytes && mDec->HasMoreFrames())
        canvas = mDec->Next(end);
      if (canvas) {
        // The decoder reports when a frame ends, so its duration is the difference: an end of 120
        // after 80 gives 40 ms. Anything below 10 ms is treated as 100.
        delay = end - mPrevTs;
        if (delay < 10) delay = 100;
        mPrevTs = end;
        if (auto pic = FramePic(canvas)) {
          mFrames.push_back(pic);
          mDelays.push_back(delay);
          mHeldBytes += pic->Width() * pic->Height() * 4;
          mIdx = int64_t(mFrames.size()) - 1;
          mFrame = pic;
          shown = true;
          if (mIdx == 0) KeepFirstFrame(pic);
        }
      } else {
        CloseDecoder();
        if (mFrames.size() < 2) {
          StopAnim();
          Invalidate(false);
          return;
        }
        mPass = 3;
        mFwd = true;
        mIdx = int64_t(mFrames.size()) - 1;
      }
    }
    if (!shown) {
      const int64_t last = int64_t(mFrames.size()) - 1;
      // With four frames the order is 0 1 2 3 2 1 0 1, each end shown once per turn. Two frames
      // simply alternate, so they take the plain branch.
      if (mBounce && last >= 2) {
        if (mFwd) {
          if (++mIdx >= last) {
            mIdx = last;
            mFwd = false;
          }
        } else if (--mIdx <= 0) {
          mIdx = 0;
          mFwd = true;
        }
      } else if (++mIdx > last) {
        mIdx = 0;
      }
      mFrame = mFrames[size_t(mIdx)];
      delay = mDelays[size_t(mIdx)];
    }
    if (delay < 20) delay = 20;
    // Speed is a percentage: at 200 a 40 ms frame lasts 20 ms, at 50 it lasts 80. The 20 ms floor
    // applies again after scaling.
    if (mSpeed > 0 && mSpeed != 100) delay = std::max<int64_t>(20, delay * 100 / mSpeed);
    // Counted from this tick, not from the previous due time, so a late tick is not followed by a
    // burst of frames catching up.
    mNextDueUS = t + double(delay) * 1000;
    Invalidate(false);
  } catch (const std::exception& e) {
    StopAnim();
    Fail(e, "FrameTick");
  }
}
