#pragma once
// The large preview of one bag prop beside the default bag window's grid. A still shows at
// once (thumbnail cache, else decoded from the bag); for a prop with a long record, 150 ms
// later the still gives way to its WebP animation, played frame by frame, or to a better
// still. Moving quickly through the grid therefore never decodes payloads passed over.
//
// Playback never decodes a whole animation at once: a 15 ms timer first measures the box
// that holds the visible pixels of all frames (at most 8 ms a tick, remembered per prop),
// then decodes one frame when it is due, and from the second cycle replays the composed
// frames, forward or back and forth.
//
// Edges:
// - Every ShowProp of another prop, Clear and closing stop playback first: at most one
//   prop is ever being decoded. Nothing fires after the control is destroyed.
// - Held frames stop at 180 or once they pass 64 MiB, whichever comes first; from there
//   the held frames are replayed.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Color.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"

class MyPicture;
namespace fw {
class Picture;
namespace WebP {
class AnimDecoder;
}
}  // namespace fw

class PropPreview : public fw::Canvas {
public:
  PropPreview();
  ~PropPreview() override;
  const char* KindName() const override { return "PropPreview"; }

  void ShowProp(int64_t category, int64_t index);
  void Clear();
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  void Event_Close() override;
  void PaintAll(fw::Graphics& g);

  // The microsecond clock (frame timing, the measuring budget); tests set their own.
  std::function<double()> Clock;

  static constexpr int64_t kMaxFrames = 180;
  static constexpr int64_t kMaxHeldBytes = 64LL << 20;
  static constexpr int64_t kMaxCanvasSide = 2048;

  // --- the steps the timers run (public for tests that drive them)
  void StartTick();
  void FrameTick();
  void Upgrade();

  int64_t BoxPx() const;
  std::shared_ptr<fw::Picture> Compose(const MyPicture& source, int64_t x, int64_t y, int64_t w, int64_t h) const;
  bool Valid() const;
  std::string PropKey() const;

  // --- state (names as the bag window and tests read them)
  int64_t mCat = -1, mCi = -1;
  int32_t mId = 0;
  uint32_t mCrc = 0, mLen = 0;
  int64_t mStart = 0, mFlag = 0;
  bool mBounce = false, mFailed = false, mFwd = true;
  int64_t mPass = 0;  // 0 stopped, 1 measuring, 2 decoding while playing, 3 replaying
  int64_t mIdx = 0, mSpeed = 100, mPrevTs = 0, mScanCount = 0, mFramePx = 0, mHeldBytes = 0;
  int64_t mCanvasW = 0, mCanvasH = 0, mBL = 0, mBT = 0, mBR = -1, mBB = -1;
  double mNextDueUS = 0;
  fw::Color mBg {};
  std::shared_ptr<MyPicture> mStillSrc;
  std::shared_ptr<fw::Picture> mStillPic, mStillFixed, mFrame;
  int64_t mStillPx = 0;
  fw::Color mStillBg {};
  std::vector<std::shared_ptr<fw::Picture>> mFrames;
  std::vector<int64_t> mDelays;
  std::unordered_map<std::string, std::string> mBoxes;
  std::unordered_map<std::string, std::shared_ptr<fw::Picture>> mFirstFrames;
  int64_t mFirstPx = 0;
  fw::Color mFirstBg {};
  fw::Timer mStartTimer, mFrameTimer;

private:
  double now() const;
  std::shared_ptr<MyPicture> MakeStill();
  void SetStill(const std::shared_ptr<MyPicture>& picture);
  std::shared_ptr<MyPicture> ContentFit(const std::shared_ptr<MyPicture>& picture);
  std::string ReadBody();
  bool PlayAnim(std::string body);
  bool OpenDecoder();
  void ScanSlice();
  void FinishScan();
  std::shared_ptr<fw::Picture> FramePic(const std::shared_ptr<fw::Picture>& canvas);
  void KeepFirstFrame(const std::shared_ptr<fw::Picture>& picture);
  void StopAnim();
  void CloseDecoder();
  void Fail(const std::exception& error, const std::string& where);

  std::string mData;
  std::unique_ptr<fw::WebP::AnimDecoder> mDec;
};
