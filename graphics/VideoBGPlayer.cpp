/*
 * Plays a video into one picture that the room keeps displaying, driven by a repeating timer. Each
 * tick, Event_Action checks whether playing is allowed, picks a way of keeping time (the sound's
 * position, the wall clock, or one frame a tick), and repaints when a frame came. All three ways
 * end in TryPullFrameNow, which decodes into mFrameBuf, loops at the end and copies the frame into
 * mPic. The sound is a separate file, extracted once on a worker and played by its own player. The
 * room is held weakly, so its side is locked afresh wherever it is used.
 */
#include "graphics/VideoBGPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "core/Globals.h"
#include "core/PerfLog.h"
#include "core/Pref.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "graphics/libmf.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Thread.h"

namespace {
const fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
const fw::Color kGreen = fw::Color::RGB(0, 0xCC, 0);
std::string Whole(double v) { return std::to_string(int64_t(std::llround(v))); }
}  // namespace

// Returned by reference, so assigning to it replaces the clock for every player. It drives
// PullFrameClockSynced; the timings that are logged read fw::Microseconds directly.
std::function<double()>& VideoBGPlayer::Clock() {
  static std::function<double()> clock = [] { return fw::Microseconds(); };
  return clock;
}

// One verdict shared by all players: 0 not checked yet, 1 baked opacity survives, -1 it doesn't
// and BakeOpacityFrame stops trying.
int64_t& VideoBGPlayer::BakeAlphaState() {
  static int64_t state = 0;
  return state;
}

// At 24 fps the timer period is 41 ms, a frame is late beyond 62 ms and held when more than 41 ms
// early. A reported rate below 1 counts as 30, and one above 60 as 60.
VideoBGPlayer::Rates VideoBGPlayer::RatesFor(double reported) {
  Rates r{};
  r.fps = reported < 1 ? 30 : reported > 60 ? 60 : reported;
  int64_t whole = int64_t(r.fps);
  r.basePeriodMs = std::max<int64_t>(16, 1000 / (whole > 0 ? whole : 30));
  r.catchupMs = std::max<int64_t>(24, int64_t(1.5 * 1000 / r.fps));
  r.holdMs = std::max<int64_t>(16, int64_t(1000 / r.fps));
  return r;
}

// Keys out magenta: the outer two colour bytes high and the middle one low. Colour and alpha are
// both zeroed, so a keyed pixel leaves no tint behind.
void VideoBGPlayer::ChromaKey(uint8_t* px, size_t bytes) {
  for (size_t i = 0; i + 4 <= bytes; i += 4)
    if (px[i + 2] >= 180 && px[i + 1] <= 110 && px[i] >= 180) std::memset(px + i, 0, 4);
}

// Besides scaling, this looks for a pixel on which BakeOpacityFrame can test that alpha survives.
// It must be partly transparent, since 0 or 255 would prove nothing; probeX stays -1 when the top
// row has none.
void VideoBGPlayer::ScaleAlpha(uint8_t* px, size_t bytes, int64_t width, double opacity, int64_t& probeX,
                               int64_t& probeAlpha) {
  // Opacity 0.5 gives 128, and an opaque byte becomes (128 × 255 + 127) / 255 = 128. Pixels
  // already clear stay clear.
  const int64_t a = int64_t(std::llround(std::clamp(opacity, 0.0, 1.0) * 255.0));
  for (size_t i = 3; i < bytes; i += 4)
    if (px[i] != 0) px[i] = uint8_t((a * px[i] + 127) / 255);
  probeX = -1;
  probeAlpha = 0;
  for (int64_t x = 0; x < width && size_t(x) * 4 + 3 < bytes; ++x) {
    uint8_t v = px[size_t(x) * 4 + 3];
    if (v != 0 && v != 255) {
      probeX = x;
      probeAlpha = v;
      return;
    }
  }
}

// got is a transparency and probeAlpha an opacity, hence the 255 minus. For alpha 128 the expected
// value is 127, and 119 to 135 passes; -1, for no pixels, fails.
bool VideoBGPlayer::BakeCheckPasses(int64_t got, int64_t probeAlpha) {
  return got >= 0 && std::llabs(got - (255 - probeAlpha)) <= 8;
}

std::shared_ptr<VideoBGPlayer> VideoBGPlayer::New(const std::string& path, Room room, bool background,
                                                  const std::string& name) {
  auto p = std::make_shared<VideoBGPlayer>();
  p->mRoom = std::move(room);
  p->mIsBg = background;
  p->mName = background ? std::string() : name;
  // When the video can't be opened the player still comes back, but without a handle and with its
  // timer not started here.
  if (p->Open(path)) {
    p->SetTimerPeriod();
    p->SetRunMode(Mode::Multiple);
  }
  return p;
}

void VideoBGPlayer::InitWith(int64_t width, int64_t height, double durationS, double fps, bool background,
                             const std::string& name) {
  mIsBg = background;
  mName = background ? std::string() : name;
  mWidth = width;
  mHeight = height;
  mDurationSec = durationS;
  const Rates r = RatesFor(fps);
  mFps = r.fps;
  mBasePeriodMs = r.basePeriodMs;
  mCatchupMs = r.catchupMs;
  mHoldMs = r.holdMs;
  mPixelSize = width * height * 4;
  mFrameBuf.assign(size_t(mPixelSize), 0);
  mPic = MyPicture::New(width, height, GdiPlus::Format32bppPARGB);
}

bool VideoBGPlayer::Open(const std::string& path) {
  // Without the media bridge nothing has been set yet, not even the path.
  if (!libmf::IsAvailable()) return false;
  mFilePath = path;
  int64_t w = 0, h = 0;
  double duration = 0, fps = 0;
  void* handle = libmf::MFOpen(path, w, h, duration, fps);
  if (!handle) return false;
  // Room videos come from servers: the frame buffer is sized from the reported size, so
  // it is bounded before anything is made.
  if (w < 1 || h < 1 || w > kMaxWidth || h > kMaxHeight) {
    Globals::DebugLogCat(Globals::UI,
                         "[VideoBG] refused: " + std::to_string(w) + "x" + std::to_string(h) +
                             " is beyond 3840x2160 or empty",
                         kRed);
    // Closed here because mHandle isn't set yet, so the destructor would not do it.
    libmf::MFClose(handle);
    return false;
  }
  mHandle = handle;
  InitWith(w, h, duration, fps, mIsBg, mName);
  // The mark may stand anywhere in the path, in a folder name too, and in upper or lower case.
  mIsChromaKey = fw::String::Lowercase(path).find("_chroma") != std::string::npos;
  return true;
}

// The timer and the sound stop before the handle is closed, as a tick would read through it.
VideoBGPlayer::~VideoBGPlayer() {
  SetRunMode(Mode::Off);
  DisableAudio();
  if (mHandle) libmf::MFClose(mHandle);
  mHandle = nullptr;
}

int64_t VideoBGPlayer::StreamNext(int64_t& ts) {
  return libmf::MFStreamNextFrame(mHandle, mFrameBuf.data(), mPixelSize, ts);
}

void VideoBGPlayer::StreamSeek(int64_t ms) { libmf::MFStreamSeek(mHandle, ms); }

int64_t VideoBGPlayer::AudioClockMs() {
  return mAudioPlayerLx ? LinuxGStreamer::GetPositionMs(mAudioPlayerLx) : -1;
}

bool VideoBGPlayer::Shown() {
  auto side = mRoom.side.lock();
  return side && side->IsShown();
}

// Statuses from the stream: 0 a frame, 1 the end, 2 no frame this time, anything else an error.
// The result is true only when mPic has received a new frame; on false it keeps the last one.
bool VideoBGPlayer::TryPullFrameNow() {
  if (!mHandle || mPaused || mFrameBuf.empty() || !mPic || !mPic->mNativePic) return false;
  int64_t ts = 0;
  int64_t status = StreamNext(ts);
  if (status == 1) {
    // Set only on the first end since a good frame. A video that fails to restart meets its end
    // again at each tick and would otherwise raise LASTFRAME every time.
    if (mPostSeekEOS == 0) mLastFramePending = true;
    StreamSeek(0);
    // The sound starts over together with the picture, otherwise the two would drift apart by the
    // difference in their lengths.
    if (mAudioEnabled) {
      StopAudioPlayback();
      StartAudioPlayback();
    }
    status = StreamNext(ts);
  }
  if (status == 1) {
    // Equality, not at least, so the message is logged once in a run of failures; the next frame
    // resets the count.
    if (++mPostSeekEOS == 10)
      Globals::DebugLogCat(Globals::UI,
                           "[VideoBG] end of stream ten ticks after seeking back to the start: this video is not looping",
                           kRed);
    return false;
  }
  mPostSeekEOS = 0;
  if (status == 2) return false;
  if (status != 0) {
    Globals::DebugLogCat(Globals::UI,
                         "[VideoBG] NextFrame failed, status=" + std::to_string(status) +
                             " lastErr=" + std::to_string(libmf::MFGetLastError()),
                         kRed);
    return false;
  }
  if (mIsChromaKey) {
    ChromaKey(mFrameBuf.data(), mFrameBuf.size());
  } else {
    // The frame is shown opaque whatever alpha the decoder left.
    for (size_t i = 3; i < mFrameBuf.size(); i += 4) mFrameBuf[i] = 255;
  }
  // One picture for the player's life, written in place: whoever took it (the room's
  // background, a spot's record) sees the newest frame.
  std::memcpy(mPic->mNativePic->PixelsForOverwrite(), mFrameBuf.data(), mFrameBuf.size());
  mLastTsMs = ts;
  currentPic = mPic;
  return true;
}

// mClockStartUs is the moment at which timestamp 0 would have been due, and 0 means no such anchor
// is set. Comparing the time since then with the last timestamp tells whether to wait, take the
// next frame or skip ahead.
bool VideoBGPlayer::PullFrameClockSynced() {
  const double now = Clock()();
  const bool shown = Shown();
  // Without a usable anchor, or after more than half a second without a tick, one frame is taken
  // and the anchor is set from it. The gap is thus forgotten and not chased.
  if (!shown || mPaused || mClockStartUs == 0 || now - mClockLastTickUs > 500000) {
    mClockLastTickUs = now;
    bool ok = TryPullFrameNow();
    // With now at 10,000,000 and a frame stamped 2000 ms, the start becomes 8,000,000; 100 ms
    // later the clock reads 2100 and the lag is 100.
    mClockStartUs = now - double(mLastTsMs) * 1000;
    if (!shown || mPaused) mClockStartUs = 0;
    return ok;
  }
  mClockLastTickUs = now;
  const int64_t before = mLastTsMs;
  const int64_t clock = int64_t((now - mClockStartUs) / 1000);
  const int64_t lag = clock - before;
  bool result;
  // The frame on view is still ahead of the clock, so it stays.
  if (lag < -mHoldMs) return false;
  if (lag > mCatchupMs) {
    result = false;
    // At most four frames a tick, so a slow decoder can't hold up the loop. It stops early once
    // the clock is reached or the video has wrapped to its start.
    for (int64_t n = 1; n <= 4; ++n) {
      if (!TryPullFrameNow()) break;
      result = true;
      if (mLastTsMs < before || mLastTsMs >= clock) break;
    }
  } else {
    result = TryPullFrameNow();
  }
  // A timestamp that went back means the video looped; the old anchor would make the new round
  // look a whole video late.
  if (mLastTsMs < before) mClockStartUs = now - double(mLastTsMs) * 1000;
  return result;
}

bool VideoBGPlayer::PullFrameAudioSynced(int64_t audioMs) {
  const int64_t durationMs = int64_t(1000 * mDurationSec);
  const int64_t lag = audioMs - mLastTsMs;
  // Sound far behind the picture means that it has started over. In a 10 s video with the picture
  // at 9900 and the sound at 100, the lag is -9800, below -5000, so the picture jumps to the sound
  // instead of waiting for it.
  if (durationMs > 0 && lag < -(durationMs / 2)) {
    mLastFramePending = true;
    StreamSeek(audioMs);
    return TryPullFrameNow();
  }
  if (lag > mCatchupMs) {
    for (int64_t n = 1; n <= 4; ++n) {
      if (!TryPullFrameNow()) return false;
      if (mLastTsMs >= audioMs) return true;
    }
    return true;
  }
  if (lag < -mHoldMs) return false;
  return TryPullFrameNow();
}

void VideoBGPlayer::Event_Action() {
  if (Pref::roomAnimDisabled) {
    // The timer stays off until RefreshTimer starts it again.
    if (Enabled()) SetRunMode(Mode::Off);
    LastFrameWhenStopped();
    return;
  }
  auto side = mRoom.side.lock();
  if (mIsBg && side && side->EditModePaused()) {
    if (Enabled()) SetRunMode(Mode::Off);
    return;
  }
  // Read again each tick, so a changed frame limit or number of videos takes effect without a
  // restart.
  SetTimerPeriod();
  mLastFrameOnStopSent = false;
  const bool shown = Shown();
  // A silent video rests while out of view. One with sound keeps pulling, so that the picture
  // stays in step with what is heard and the loop restarts the sound.
  if (!mAudioEnabled) {
    if (!shown) {
      PerfLog::VideoHiddenRest();
      return;
    }
    if (mUnshown) return;
  }
  const double t0 = fw::Microseconds();
  const int64_t before = mLastTsMs;
  bool pulled;
  if (mAudioEnabled) {
    const int64_t audioMs = AudioClockMs();
    // A negative position means there is no sound clock to follow, so one frame is taken per tick.
    pulled = audioMs < 0 ? TryPullFrameNow() : PullFrameAudioSynced(audioMs);
  } else {
    // Under a cap the ticks come slower than the frames, so following the clock would mean
    // skipping. Instead each tick takes the next frame and the video runs slower.
    pulled = mCapped ? TryPullFrameNow() : PullFrameClockSynced();
  }
  const double t1 = fw::Microseconds();
  // Handled even when no frame came, since the end was reached all the same. A background only
  // clears the flag.
  if (mLastFramePending) {
    mLastFramePending = false;
    if (!mIsBg) FireLastFrame();
  }
  if (!pulled) return;
  // Asked again, as the room may have been hidden by a LASTFRAME handler since the first check.
  if (!Shown()) {
    PerfLog::VideoHiddenPull(t1 - t0);
    return;
  }
  double advanced = double(mLastTsMs - before);
  // Going from 9900 to 40 in a 10 s video gives -9860, and adding 10000 makes it 140 ms of
  // progress.
  if (advanced < 0) advanced += 1000 * mDurationSec;
  PerfLog::VideoTick(t1 - t0, advanced);
  Repaint();
}

void VideoBGPlayer::Repaint(bool stepped) {
  auto side = mRoom.side.lock();
  if (!side || !side->IsShown()) return;
  if (mIsBg) {
    if (stepped) side->RepaintWholeAtMostOncePerPeriod();
    else side->RepaintWhole();
  } else {
    UpdateDoorDisplay();
    side->StartPaintFlushTimer();
  }
}

void VideoBGPlayer::FireLastFrame() {
  auto side = mRoom.side.lock();
  if (!side || !mPic) return;
  const int64_t count = FrameCount();
  for (auto& spot : side->SpotsShowing(*mPic)) {
    if (!spot) continue;
    side->RaiseSpotEvent(*spot, "LASTFRAME", count);
    if (mRoom.side.expired()) return;
  }
}

// Answers once per stop: the flag is cleared by the next tick that gets past the stop checks.
void VideoBGPlayer::LastFrameWhenStopped() {
  if (mIsBg || mLastFrameOnStopSent) return;
  mLastFrameOnStopSent = true;
  // The weak pointer lets the player go during the wait, and the setting is read again in case
  // animation was turned back on.
  fw::CallLater(100, [weak = weak_from_this()] {
    if (auto self = weak.lock(); self && Pref::roomAnimDisabled) self->FireLastFrame();
  });
}

// Each spot first gets the plain frame; those below full opacity then get a dimmed one on top of
// that. If baking isn't possible, the spot keeps what ShowFrameOnSpot gave it.
void VideoBGPlayer::UpdateDoorDisplay() {
  auto side = mRoom.side.lock();
  if (!side || !mPic) return;
  std::shared_ptr<fw::Picture> dimmed;
  double dimmedOpacity = -1;
  for (auto& spot : side->SpotsShowing(*mPic)) {
    if (!spot) continue;
    side->ShowFrameOnSpot(*spot, *mPic, true);
    const double opacity = side->SpotOpacity(*spot);
    if (opacity < 0.999) {
      // Neighbouring spots of equal opacity share one baked frame: 0.5, 0.5, 0.8 bakes twice, but
      // 0.5, 0.8, 0.5 three times.
      if (!dimmed || std::fabs(dimmedOpacity - opacity) >= 0.001) {
        dimmed = BakeOpacityFrame(opacity);
        dimmedOpacity = opacity;
      }
      if (dimmed) side->SetSpotOpacityPicture(*spot, *mPic, dimmed, dimmedOpacity);
    }
  }
}

std::shared_ptr<fw::Picture> VideoBGPlayer::BakeOpacityFrame(double opacity) {
  int64_t& state = BakeAlphaState();
  if (state < 0) return nullptr;
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (mFrameBuf.empty() || mWidth < 1 || mHeight < 1) return nullptr;
  // Dimmed in a copy, because mFrameBuf has to stay at full opacity for the next spot, which may
  // need another level.
  mDimBuf = mFrameBuf;
  int64_t probeX = -1, probeAlpha = 0;
  ScaleAlpha(mDimBuf.data(), mDimBuf.size(), mWidth, opacity, probeX, probeAlpha);
  // The dimmed frame is made straight from the bytes (straight alpha, as the frame is).
  std::shared_ptr<fw::Picture> picture = fw::Picture::New(mWidth, mHeight, 32);
  std::memcpy(picture->PixelsForOverwrite(), mDimBuf.data(), mDimBuf.size());
  const std::string pct = Whole(opacity * 100);
  // The check runs until it has passed once. A frame with no partly clear pixel in its top row
  // can't be judged, so it is used and the state stays open.
  if (state == 1 || probeX < 0) return picture;
  const uint32_t* px = picture->Pixels();
  const int64_t got = px ? int64_t(255 - (px[probeX] >> 24)) : -1;
  if (BakeCheckPasses(got, probeAlpha)) {
    state = 1;
    Globals::DebugLogCat(Globals::UI,
                         "[VideoSpot] opacity " + pct + "%: the frame is baked with its alpha (pixel " +
                             std::to_string(probeX) + ",0 alpha " + std::to_string(got) + ")",
                         fw::Color::RGB(0, 0xFF, 0));
    return picture;
  }
  // From here on every player gets nullptr, without trying again.
  state = -1;
  Globals::DebugLogCat(Globals::UI,
                       "[VideoSpot] opacity " + pct + "%: the baked frame lost its alpha (pixel " +
                           std::to_string(probeX) + ",0 alpha " + std::to_string(got) + ", expected " +
                           std::to_string(255 - probeAlpha) +
                           "), so the dimmed frame is built pixel by pixel instead -- slower",
                       kRed);
  return nullptr;
}

// ---- playback control

void VideoBGPlayer::HideFromView() {
  // A second call must not move the start of the hidden time.
  if (mUnshown) return;
  mUnshown = true;
  HiddenSinceUs = fw::Microseconds();
}

void VideoBGPlayer::ShowAgain() {
  if (!mUnshown) return;
  mUnshown = false;
  HiddenSinceUs = 0;
  // A silent video starts from the beginning when it returns. One with sound went on pulling
  // meanwhile, so seeking would break it away from its sound.
  if (!mAudioEnabled && !mPaused && mHandle) {
    StreamSeek(0);
    mClockStartUs = 0;
  }
}

void VideoBGPlayer::Pause() {
  // The timer keeps running; TryPullFrameNow turns the ticks away while this is set.
  mPaused = true;
  if (mAudioEnabled && mAudioPlayerLx) LinuxGStreamer::Pause(mAudioPlayerLx);
}

void VideoBGPlayer::Resume() {
  mPaused = false;
  // Dropping the anchor keeps the paused time from counting as lag.
  mClockStartUs = 0;
  if (mAudioEnabled && mAudioPlayerLx) LinuxGStreamer::Play(mAudioPlayerLx);
}

void VideoBGPlayer::StepOne() {
  if (!mHandle) return;
  const bool paused = mPaused;
  // Lifted for one pull, which would refuse while paused, then put back as it was. SetFrame does
  // the same.
  mPaused = false;
  TryPullFrameNow();
  mPaused = paused;
  mClockStartUs = 0;
  Repaint(true);
}

void VideoBGPlayer::SetFrame(int64_t frame) {
  if (!mHandle || mFps <= 0) return;
  frame = std::max<int64_t>(0, frame);
  const int64_t count = FrameCount();
  // With an unknown length the count is 0 and there is no upper limit. At 25 fps, frame 50 seeks
  // to 2000 ms.
  if (count > 0 && frame >= count) frame = count - 1;
  StreamSeek(int64_t(double(frame) * 1000.0 / mFps));
  const bool paused = mPaused;
  mPaused = false;
  TryPullFrameNow();
  mPaused = paused;
  mClockStartUs = 0;
  Repaint(true);
}

int64_t VideoBGPlayer::CurrentFrame() const {
  if (mFps <= 0) return 0;
  return int64_t(double(mLastTsMs) * mFps / 1000.0);
}

int64_t VideoBGPlayer::FrameCount() const {
  if (mFps <= 0 || mDurationSec <= 0) return 0;
  return int64_t(mFps * mDurationSec);
}

void VideoBGPlayer::RefreshTimer() {
  SetTimerPeriod();
  if (RunMode() != Mode::Multiple) SetRunMode(Mode::Multiple);
}

// The cap can only lengthen the period. At 60 fps the base is 16 ms, so a cap of 30 gives 33 ms
// and marks the player capped; at 24 fps the base of 41 ms stands and the clock is followed. A cap
// of 0 or less sets no limit.
void VideoBGPlayer::SetTimerPeriod() {
  int64_t period = mBasePeriodMs;
  int64_t cap;
  if (mIsBg) {
    cap = Pref::animBgFps;
  } else if (Pref::animPropsFps != 0) {
    cap = Pref::animPropsFps;
  } else {
    // Two or more spot videos share the load at 20 fps, a 50 ms period.
    cap = mRoom.spotVideoCount && mRoom.spotVideoCount() >= 2 ? 20 : 30;
  }
  if (cap > 0) period = std::max(period, 1000 / cap);
  mCapped = mBasePeriodMs < period;
  // Set only on a change, since this runs on every tick.
  if (period > 0 && Period() != period) SetPeriod(period);
}

// ---- the audio track

void VideoBGPlayer::EnableAudio() {
  // Neither a playing track nor one still being extracted is started a second time.
  if (mAudioEnabled || mAudioPending) return;
  const double t0 = fw::Microseconds();
  // Holds a plain this, so it may run only directly from here or after the weak pointer below has
  // been locked.
  auto start = [this, t0](const fw::FolderItem& file) {
    mAudioPending = false;
    // An empty file means the extraction failed; with the pending flag cleared, sound can be asked
    // for again.
    if (!file) return;
    mAudioFile = file;
    const double t1 = fw::Microseconds();
    StartAudioPlayback();
    mAudioEnabled = true;
    const double now = fw::Microseconds();
    Globals::DebugLogCat(Globals::UI,
                         "[VideoAudio] sound on in " + Whole((now - t0) / 1000) + " ms: cache " +
                             Whole((t1 - t0) / 1000) + " + open and play " + Whole((now - t1) / 1000),
                         kGreen);
  };
  if (mAudioFile) {
    start(mAudioFile);
    return;
  }
  fw::FolderItem target = mRoom.audioCacheFile ? mRoom.audioCacheFile() : fw::FolderItem();
  if (!target) return;
  mAudioPending = true;
  // Tells this answer from older ones. Turned on (1), off (2) and on again (3), the player ignores
  // the answer to request 1 although sound is pending once more.
  const int64_t request = ++mAudioRequest;
  // Sound turned off while the track was extracted stays off; the cache file is kept for
  // the next time it is turned on.
  const fw::FolderItem hit =
      AudioCacheFor(mFilePath, target, true, [weak = weak_from_this(), start, request](const fw::FolderItem& file) {
        auto self = weak.lock();
        if (!self || self->mAudioRequest != request || !self->mAudioPending) return;
        start(file);
      });
  if (hit) start(hit);
}

// A file already there is returned at once and written isn't called. Otherwise the result is
// empty, and when extraction was asked for, written gets the file later, or an empty one on
// failure.
fw::FolderItem VideoBGPlayer::AudioCacheFor(const std::string& videoPath, const fw::FolderItem& target, bool extract,
                                            std::function<void(const fw::FolderItem&)> written) {
  if (!target) return {};
  if (target.Exists()) {
    Globals::DebugLogCat(Globals::UI, "[VideoAudio] cache hit: " + target.NativePath(), kGreen);
    return target;
  }
  if (!extract) return {};
  Globals::DebugLogCat(Globals::UI, "[VideoAudio] extracting: " + fw::FolderItem(videoPath).Name() + " -> " + target.Name(),
                       fw::Color::RGB(0xCC, 0x88, 0));
  auto answer = [target, written = std::move(written)](int64_t code) {
    if (code != 0)
      Globals::DebugLogCat(Globals::UI,
                           "[VideoAudio] extract failed code=" + std::to_string(code) +
                               " (Mac/Linux libavformat; Windows stub returns -99)",
                           kRed);
    if (written) written(code == 0 ? target : fw::FolderItem());
  };
  // Without the media bridge there is nothing to run: its status comes back as -1, on the
  // loop like a worker's answer, so callers see one order of events.
  if (!libmf::IsAvailable()) {
    fw::CallLater(0, [answer] { answer(-1); });
    return {};
  }
  // Extracting the track takes seconds: a worker does it, the loop never waits.
  fw::RunInBackground([videoPath, target] { return ExtractAudioCache(videoPath, target); }, answer);
  return {};
}

// The length in the name keeps videos of one name but different lengths apart: "a:b.mp4" with 1234
// becomes "a_b.mp4_1234.m4a".
std::string VideoBGPlayer::AudioCacheName(const std::string& videoName, int64_t length) {
  std::string name = videoName + "_" + std::to_string(length) + ".m4a";
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  return name;
}

// Writes to a temporary name beside the target and renames it when complete, so a half-written
// track isn't taken for a cache hit. The process id and the atomic counter keep parallel
// extractions from sharing a temporary file.
int64_t VideoBGPlayer::ExtractAudioCache(const std::string& videoPath, const fw::FolderItem& target) {
  static std::atomic<int64_t> counter{0};
  const std::string tmp = target.NativePath() + "." + std::to_string(::getpid()) + "-" +
                          std::to_string(++counter) + ".tmp";
  const int64_t code = libmf::MFExtractAudio(videoPath, tmp);
  if (code == 0 && std::rename(tmp.c_str(), target.NativePath().c_str()) == 0) return 0;
  std::remove(tmp.c_str());
  // -2 means that the track was extracted but couldn't be renamed.
  return code == 0 ? -2 : code;
}

void VideoBGPlayer::DisableAudio() {
  if (mAudioPending) {
    mAudioPending = false;
    // The new number makes the answer still on its way stale, so it can't turn the sound back on.
    ++mAudioRequest;
  }
  if (!mAudioEnabled) return;
  StopAudioPlayback();
  mAudioEnabled = false;
}

void VideoBGPlayer::SetVolume(int64_t percent) {
  // Kept even without a player, because StartAudioPlayback applies it to each new one, also after
  // a loop.
  mVolPercent = std::clamp<int64_t>(percent, 0, 100);
  if (mAudioPlayerLx) LinuxGStreamer::SetVolume(mAudioPlayerLx, double(mVolPercent) / 100);
}

void VideoBGPlayer::StartAudioPlayback() {
  // With the cache file gone no player is made, AudioClockMs gives -1, and the picture goes on at
  // one frame a tick.
  if (!mAudioFile || !mAudioFile.Exists()) return;
  mAudioPlayerLx = LinuxGStreamer::CreatePlayer(LinuxGStreamer::FileToURI(mAudioFile));
  if (mAudioPlayerLx) LinuxGStreamer::Play(mAudioPlayerLx);
  SetVolume(mVolPercent);
}

void VideoBGPlayer::StopAudioPlayback() {
  if (!mAudioPlayerLx) return;
  LinuxGStreamer::Stop(mAudioPlayerLx);
  LinuxGStreamer::ReleasePlayer(mAudioPlayerLx);
  // Cleared after the release so that neither the clock nor a second stop touches the old player.
  mAudioPlayerLx = nullptr;
}
