// The video player's rules on a scripted stream and a fake clock: frame rates, the chroma
// key, the opacity bake and its read-back check, the timer period under the caps, pacing
// by the wall clock, manual frame control, the end of a video that does not loop, and the
// sound track's cache name and volume.
#include <gtest/gtest.h>

#include "platform/loop/Thread.h"

#include <algorithm>
#include <deque>
#include <filesystem>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoBGPlayer.h"
#include "platform/draw/Picture.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"

namespace {

using namespace kc_test;

struct ShownRoom : AnimationRoom {
  bool shown = true;
  int repaints = 0;
  std::vector<std::shared_ptr<DoorInfo>> SpotsShowing(const MyPicture&) override { return {}; }
  bool SpotShows(const DoorInfo&, const MyPicture&) override { return false; }
  void ShowFrameOnSpot(DoorInfo&, const MyPicture&, bool) override {}
  void RaiseSpotEvent(DoorInfo&, const std::string&, int64_t) override {}
  bool IsShown() override { return shown; }
  void RepaintWhole() override { ++repaints; }
  void StartPaintFlushTimer() override {}
  bool EditModePaused() override { return false; }
};

// A player over a scripted stream: each pull takes the next time stamp; an empty script
// is the end of the stream. Seeks are recorded.
struct ScriptedPlayer : VideoBGPlayer {
  std::deque<int64_t> frames;
  std::vector<int64_t> seeks;
  int pulls = 0;
  ScriptedPlayer(int64_t w, int64_t h, double duration, double fps, bool background = true) {
    InitWith(w, h, duration, fps, background, background ? "" : "spot.webm");
    mHandle = this;  // a stream is open
  }
  ~ScriptedPlayer() override { mHandle = nullptr; }
  int64_t StreamNext(int64_t& ts) override {
    ++pulls;
    if (frames.empty()) return 1;
    ts = frames.front();
    frames.pop_front();
    std::fill(mFrameBuf.begin(), mFrameBuf.end(), uint8_t(ts));
    return 0;
  }
  void StreamSeek(int64_t ms) override { seeks.push_back(ms); }
  using VideoBGPlayer::PullFrameClockSynced;
  using VideoBGPlayer::mFrameBuf;
  void SetSide(std::shared_ptr<AnimationRoom> side) { mRoom.side = side; }
  void SetSpotCount(int64_t n) { mRoom.spotVideoCount = [n] { return n; }; }
};

struct FakeClock {
  double now = 1e9;
  std::function<double()> saved = VideoBGPlayer::Clock();
  FakeClock() { VideoBGPlayer::Clock() = [this] { return now; }; }
  ~FakeClock() { VideoBGPlayer::Clock() = saved; }
};

struct PrefScope {
  int64_t bg = Pref::animBgFps, props = Pref::animPropsFps;
  bool disabled = Pref::roomAnimDisabled;
  ~PrefScope() {
    Pref::animBgFps = bg;
    Pref::animPropsFps = props;
    Pref::roomAnimDisabled = disabled;
    VideoBGPlayer::BakeAlphaState() = 0;
  }
};

TEST(VideoBGPlayerRules, FrameRatesGivePeriodCatchUpAndHold) {
  struct Case {
    double reported, fps;
    int64_t base, catchup, hold;
  } cases[] = {{0, 30, 33, 50, 33},   {0.5, 30, 33, 50, 33}, {30, 30, 33, 50, 33},   {29.97, 29.97, 34, 50, 33},
               {24, 24, 41, 62, 41},  {60, 60, 16, 25, 16},  {120, 60, 16, 25, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    const auto r = VideoBGPlayer::RatesFor(c.reported);
    EXPECT_DOUBLE_EQ(r.fps, c.fps);
    EXPECT_EQ(r.basePeriodMs, c.base);
    EXPECT_EQ(r.catchupMs, c.catchup);
    EXPECT_EQ(r.holdMs, c.hold);
  }
}

TEST(VideoBGPlayerRules, TheChromaKeyClearsStrongMagentaOnly) {
  struct Case {
    uint8_t b, g, r;
    bool cleared;
  } cases[] = {{180, 110, 180, true}, {255, 0, 255, true}, {179, 110, 180, false},
               {180, 111, 180, false}, {180, 110, 179, false}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    uint8_t px[8] = {c.b, c.g, c.r, 255, 1, 2, 3, 255};
    VideoBGPlayer::ChromaKey(px, sizeof px);
    EXPECT_EQ(px[3] == 0 && px[0] == 0 && px[2] == 0, c.cleared) << int(c.b) << "," << int(c.g) << "," << int(c.r);
    EXPECT_EQ(px[7], 255);  // the neighbour keeps its opacity
  }
}

TEST(VideoBGPlayerRules, TheOpacityBakeScalesAlphaAndChecksOnce) {
  PrefScope prefs;
  struct Case {
    double opacity;
    int64_t alpha, probeX;
  } cases[] = {{0.5, 128, 0}, {0.998, 254, 0}, {0, 0, -1}, {1, 255, -1}};
  for (const auto& c : cases) {
    uint8_t px[8] = {9, 9, 9, 255, 9, 9, 9, 0};
    int64_t probeX = 7, probeAlpha = 7;
    VideoBGPlayer::ScaleAlpha(px, sizeof px, 2, c.opacity, probeX, probeAlpha);
    EXPECT_EQ(px[3], c.alpha) << c.opacity;
    EXPECT_EQ(px[7], 0);  // alpha 0 stays 0
    EXPECT_EQ(probeX, c.probeX);
  }
  EXPECT_TRUE(VideoBGPlayer::BakeCheckPasses(127, 128));
  EXPECT_TRUE(VideoBGPlayer::BakeCheckPasses(135, 128));
  EXPECT_FALSE(VideoBGPlayer::BakeCheckPasses(136, 128));
  EXPECT_FALSE(VideoBGPlayer::BakeCheckPasses(-1, 128));

  // The real bake of an opaque frame at 0.5 reads back transparency 127 and passes.
  ScriptedPlayer p(4, 2, 1, 25);
  p.frames = {0};
  ASSERT_TRUE(p.TryPullFrameNow());
  ClearCrashRing();
  auto dimmed = p.BakeOpacityFrame(0.5);
  ASSERT_TRUE(dimmed);
  EXPECT_EQ(dimmed->Pixels()[0] >> 24, 128u);
  EXPECT_EQ(VideoBGPlayer::BakeAlphaState(), 1);
  EXPECT_EQ(CountLogLines("the frame is baked with its alpha (pixel 0,0 alpha 127)"), 1);
  // Switched off, baking gives nothing.
  VideoBGPlayer::BakeAlphaState() = -1;
  EXPECT_FALSE(p.BakeOpacityFrame(0.5));
}

TEST(VideoBGPlayerRules, TheTimerPeriodFollowsTheCaps) {
  PrefScope prefs;
  Pref::animPropsFps = 0;
  Pref::animBgFps = 0;
  struct Case {
    double fps;
    bool background;
    int64_t spotVideos, bgFps;
    int64_t period;
    bool capped;
  } cases[] = {{25, false, 1, 0, 40, false}, {25, false, 2, 0, 50, true},  {60, false, 1, 0, 33, true},
               {25, true, 0, 0, 40, false},  {25, true, 0, 10, 100, true}, {30, true, 5, 0, 33, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << (c.background ? " bg" : " spot") << c.spotVideos);
    Pref::animBgFps = c.bgFps;
    ScriptedPlayer p(2, 2, 1, c.fps, c.background);
    p.SetSpotCount(c.spotVideos);
    p.SetTimerPeriod();
    EXPECT_EQ(p.Period(), c.period);
    EXPECT_EQ(p.Capped(), c.capped);
  }
}

TEST(VideoBGPlayerRules, TheWallClockPacesThePulls) {
  FakeClock clock;
  auto side = std::make_shared<ShownRoom>();
  // The picture at 100 ms; the clock then stands lag ms past it (30 fps: hold 33, catch-up 50).
  struct Case {
    int64_t lag;
    std::deque<int64_t> next;
    int pulls;
    int64_t shownTs;
  } cases[] = {{-34, {110, 120}, 0, 100},
               {-33, {110, 120}, 1, 110},
               {0, {110, 120}, 1, 110},
               {50, {110, 120}, 1, 110},
               {51, {110, 120, 130, 140, 150, 160}, 4, 140},
               {51, {110, 160, 170}, 2, 160},
               {51, {110}, 3, 110}};  // the end: a seek to the start and one more pull, which also ends
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lag);
    ScriptedPlayer p(2, 2, 10, 30);
    p.SetSide(side);
    p.frames = {100};
    EXPECT_TRUE(p.PullFrameClockSynced());  // anchors the clock at 100 ms of media time
    p.frames = c.next;
    p.pulls = 0;
    clock.now += double(c.lag) * 1000;
    p.PullFrameClockSynced();
    EXPECT_EQ(p.pulls, c.pulls);
    EXPECT_EQ(p.currentPic->mNativePic->Pixels()[0] & 0xFF, uint32_t(c.shownTs & 0xFF));
  }
}

TEST(VideoBGPlayerRules, FramesAreSetAndSteppedByHand) {
  ScriptedPlayer p(2, 2, 2.0, 25);
  EXPECT_EQ(p.FrameCount(), 50);
  struct Case {
    int64_t frame, seekMs;
  } cases[] = {{-5, 0}, {0, 0}, {10, 400}, {49, 1960}, {60, 1960}};
  for (const auto& c : cases) {
    p.seeks.clear();
    p.frames = {c.seekMs};
    p.SetFrame(c.frame);
    ASSERT_EQ(p.seeks.size(), 1u);
    EXPECT_EQ(p.seeks[0], c.seekMs) << c.frame;
    EXPECT_EQ(p.CurrentFrame(), c.seekMs * 25 / 1000);
  }
  // A paused player steps exactly one frame and stays paused.
  p.Pause();
  p.frames = {1000, 1040};
  p.StepOne();
  EXPECT_TRUE(p.IsPaused());
  EXPECT_EQ(p.CurrentFrame(), 25);
  EXPECT_FALSE(p.TryPullFrameNow());  // paused: no pull
  ScriptedPlayer unknown(2, 2, 0, 25);
  EXPECT_EQ(unknown.FrameCount(), 0);
}

TEST(VideoBGPlayerRules, AVideoThatDoesNotLoopIsToldOnceAtTheTenthEnd) {
  ClearCrashRing();
  ScriptedPlayer p(2, 2, 1, 25);
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(p.TryPullFrameNow());
  EXPECT_EQ(CountLogLines("this video is not looping"), 1);
  EXPECT_EQ(p.seeks.size(), 15u);  // each end seeks back to the start
}

TEST(VideoBGPlayerRules, SoundCacheNamesAndVolume) {
  struct Case {
    const char* name;
    int64_t length;
    const char* cache;
  } cases[] = {{"a:b\\c.mp4", 10, "a_b_c.mp4_10.m4a"}, {"intro.mp4", 1048576, "intro.mp4_1048576.m4a"},
               {"x/y.webm", 0, "x_y.webm_0.m4a"}};
  for (const auto& c : cases) EXPECT_EQ(VideoBGPlayer::AudioCacheName(c.name, c.length), c.cache);
  ScriptedPlayer p(2, 2, 1, 25);
  for (auto [in, out] : std::vector<std::pair<int64_t, int64_t>>{{150, 100}, {-5, 0}, {40, 40}}) {
    p.SetVolume(in);
    EXPECT_EQ(p.VolumePercent(), out);
  }
}

TEST(VideoBGPlayerRules, AFailedExtractionLeavesNoCacheFile) {
  const auto dir = FreshFolder("video-audio-fail");
  ASSERT_TRUE(MakeTestVideo(dir / "silent.mp4", VideoKind::MP4Silent));
  ASSERT_TRUE(MakeTestVideo(dir / "clip.webm", VideoKind::WebM));
  const fw::FolderItem none((dir / "silent.m4a").string()), good((dir / "clip.m4a").string());
  EXPECT_NE(VideoBGPlayer::ExtractAudioCache((dir / "silent.mp4").string(), none), 0);
  EXPECT_EQ(VideoBGPlayer::ExtractAudioCache((dir / "clip.webm").string(), good), 0);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"clip.m4a", "clip.webm", "silent.mp4"}));  // no temporary left
}

// A real 64 x 48 clip of the folder, its sound cached beside it, shown in the room.
std::shared_ptr<VideoBGPlayer> RealClip(const std::filesystem::path& dir, const std::shared_ptr<ShownRoom>& side) {
  if (!MakeTestVideo(dir / "clip.webm", VideoKind::WebM, 64, 48, 25, 25)) return nullptr;
  VideoBGPlayer::Room links;
  links.side = side;
  links.audioCacheFile = [dir] { return fw::FolderItem((dir / "clip.webm_cache.m4a").string()); };
  return VideoBGPlayer::New((dir / "clip.webm").string(), links, true, "");
}

TEST(VideoBGPlayerRules, ARealVideoPlaysWithItsSoundOnOnce) {
  PrefScope prefs;
  Pref::roomAnimDisabled = false;
  const auto dir = FreshFolder("video-player-real");
  auto side = std::make_shared<ShownRoom>();
  auto p = RealClip(dir, side);
  ASSERT_TRUE(p && p->IsValid());
  EXPECT_EQ(p->Width(), 64);
  EXPECT_TRUE(p->Enabled());
  EXPECT_EQ(p->Period(), 40);
  ASSERT_TRUE(p->TryPullFrameNow());
  ASSERT_TRUE(p->currentPic);
  const auto first = p->currentPic->mNativePic->ChangeCount();
  EXPECT_TRUE(RunLoopUntil([&] { return side->repaints >= 5; }, 20000));
  EXPECT_GT(p->currentPic->mNativePic->ChangeCount(), first);
  EXPECT_EQ(p->currentPic->mNativePic->Pixels()[0] >> 24, 255u);  // frames are opaque
  // The sound: extracted on a worker, started once however often it is asked for.
  p->EnableAudio();
  p->EnableAudio();
  EXPECT_FALSE(p->IsAudioEnabled());
  EXPECT_TRUE(RunLoopUntil([&] { return p->IsAudioEnabled(); }, 20000));
  EXPECT_TRUE(std::filesystem::exists(dir / "clip.webm_cache.m4a"));
  p->EnableAudio();
  p->DisableAudio();
  EXPECT_FALSE(p->IsAudioEnabled());
  p->SetRunMode(fw::Timer::Mode::Off);
}

// A script that asks a playing video to play on every tick, more often than its frame
// period, as SPOTPLAY does (Resume, then RefreshTimer): the video goes on playing.
TEST(VideoBGPlayerRules, PlayAskedForMoreOftenThanItsPeriodKeepsPlaying) {
  PrefScope prefs;
  Pref::roomAnimDisabled = false;
  const auto dir = FreshFolder("video-player-replay");
  auto side = std::make_shared<ShownRoom>();
  auto p = RealClip(dir, side);
  ASSERT_TRUE(p && p->IsValid());
  ASSERT_EQ(p->Period(), 40);
  fw::Timer script;
  int asked = 0;
  script.SetPeriod(10);
  script.Action = [&](fw::Timer&) {
    ++asked;
    p->Resume();
    p->RefreshTimer();
  };
  script.SetRunMode(fw::Timer::Mode::Multiple);
  ASSERT_TRUE(RunLoopUntil([&] { return asked >= 2; }, 20000));
  const int before = side->repaints;
  EXPECT_TRUE(RunLoopUntil([&] { return side->repaints >= before + 5; }, 10000))
      << "the video stood still while asked to play " << asked << " times";
  EXPECT_TRUE(p->Enabled());
  EXPECT_EQ(p->RunMode(), fw::Timer::Mode::Multiple);
  script.SetRunMode(fw::Timer::Mode::Off);
  p->SetRunMode(fw::Timer::Mode::Off);
}

// Sound turned off while its track is still being extracted stays off when the track
// arrives; the extracted file stays for the next time.
TEST(VideoBGPlayerRules, SoundTurnedOffDuringTheExtractionStaysOff) {
  PrefScope prefs;
  Pref::roomAnimDisabled = false;
  const auto dir = FreshFolder("video-player-cancel");
  auto side = std::make_shared<ShownRoom>();
  auto p = RealClip(dir, side);
  ASSERT_TRUE(p && p->IsValid());
  p->SetRunMode(fw::Timer::Mode::Off);
  p->EnableAudio();
  p->DisableAudio();
  ASSERT_TRUE(RunLoopUntil([&] { return std::filesystem::exists(dir / "clip.webm_cache.m4a"); }, 20000));
  // The worker's answer comes after its file: a second worker started now answers after it.
  bool after = false;
  fw::RunInBackgroundThen([] {}, [&] { after = true; });
  ASSERT_TRUE(RunLoopUntil([&] { return after; }, 20000));
  EXPECT_FALSE(p->IsAudioEnabled());
  p->EnableAudio();
  EXPECT_TRUE(p->IsAudioEnabled()) << "the cached track starts at once";
  p->DisableAudio();
}

}  // namespace
