// The animation players' ticks and frame selection, without the room's paint: a spot GIF
// tick (goal under 50 µs), 20 spot players of one room at 10 ms delays (under 2% of a
// core), a cache reader step of a 30 KB frame record (under 0.2 ms; beside it the same
// steps while the player plays, an empty loop step, the decode of one record and a cache
// writer step) and
// SelectFrame of a streamed 320×240 GIF advancing one frame (under 2 ms).
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "graphics/AnimatedPictures.h"
#include "graphics/AnimationRoom.h"
#include "graphics/GifAnimation.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPAsyncCacheReader.h"
#include "graphics/WebPAsyncCacheWriter.h"
#include "graphics/WebPCache.h"
#include "graphics/WebPCodec.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "tests/graphics/GifFixture.h"

class DoorInfo {
public:
  std::shared_ptr<MyPicture> shows;
};

namespace {

struct BenchRoom : AnimationRoom {
  std::vector<std::shared_ptr<DoorInfo>> door;
  int64_t events = 0;
  std::vector<std::shared_ptr<DoorInfo>> SpotsShowing(const MyPicture& p) override {
    std::vector<std::shared_ptr<DoorInfo>> out;
    for (auto& d : door)
      if (d->shows.get() == &p) out.push_back(d);
    return out;
  }
  bool SpotShows(const DoorInfo& s, const MyPicture& p) override { return s.shows.get() == &p; }
  void ShowFrameOnSpot(DoorInfo&, const MyPicture&, bool) override {}
  void RaiseSpotEvent(DoorInfo&, const std::string&, int64_t) override { ++events; }
  bool IsShown() override { return true; }
  void RepaintWhole() override {}
  void StartPaintFlushTimer() override {}
  bool EditModePaused() override { return false; }
};

std::filesystem::path Folder() {
  auto dir = std::filesystem::temp_directory_path() / ("kc-bench-anim-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

void GifSpotTick(benchmark::State& state) {
  AnimatedPictures::Install();
  std::vector<giftest::Frame> frames;
  for (int i = 0; i < 8; ++i) frames.push_back({i % 4, 2});
  auto path = giftest::Write(Folder() / "tick.gif", giftest::Bytes(320, 240, frames));
  auto pic = MyPicture::New(fw::FolderItem(path), false);
  pic->EnsureAllFramesSync();
  auto room = std::make_shared<BenchRoom>();
  room->door.push_back(std::make_shared<DoorInfo>(DoorInfo {pic}));
  auto player = GifAnimation::New(room, pic, "spot");
  player->SetRunMode(fw::Timer::Mode::Off);
  for (auto _ : state) {
    player->Event_Action();
    player->SetRunMode(fw::Timer::Mode::Off);
  }
  AnimatedPictures::Uninstall();
}
BENCHMARK(GifSpotTick);

void WebPSpotTick(benchmark::State& state) {
  auto frames = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>();
  for (int i = 0; i < 8; ++i) frames->push_back(MyPicture::New(fw::Picture::New(320, 240), GdiPlus::Format32bppARGB));
  auto delays = std::make_shared<std::vector<int64_t>>(8, 20);
  auto target = MyPicture::New(320, 240);
  auto room = std::make_shared<BenchRoom>();
  room->door.push_back(std::make_shared<DoorInfo>(DoorInfo {target}));
  auto player = WebPAnimation::New(room, frames, delays, target, "spot");
  for (auto _ : state) {
    player->Event_Action();
    player->SetRunMode(fw::Timer::Mode::Off);
  }
}
BENCHMARK(WebPSpotTick);

double CpuSeconds() {
  timespec t {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void TwentySpotPlayersShare(benchmark::State& state) {
  AnimatedPictures::Install();
  std::vector<giftest::Frame> frames;
  for (int i = 0; i < 8; ++i) frames.push_back({i % 4, 1});  // 10 ms delays
  auto path = giftest::Write(Folder() / "twenty.gif", giftest::Bytes(64, 64, frames));
  auto room = std::make_shared<BenchRoom>();
  std::vector<std::shared_ptr<GifAnimation>> players;
  for (int i = 0; i < 20; ++i) {
    auto pic = MyPicture::New(fw::FolderItem(path), false);
    pic->EnsureAllFramesSync();
    room->door.push_back(std::make_shared<DoorInfo>(DoorInfo {pic}));
    players.push_back(GifAnimation::New(room, pic, "spot" + std::to_string(i)));
  }
  double share = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds(), wall0 = double(fw::Microseconds()) / 1e6;
    fw::DoEvents(1000);
    share = (CpuSeconds() - cpu0) / (double(fw::Microseconds()) / 1e6 - wall0);
  }
  state.counters["core_share_pct"] = share * 100;
  state.counters["frames_shown"] = double(room->events);
  for (auto& p : players) p->SetRunMode(fw::Timer::Mode::Off);
  AnimatedPictures::Uninstall();
}
BENCHMARK(TwentySpotPlayersShare)->Unit(benchmark::kMillisecond)->Iterations(2);

// Runs the loop until done() holds (at most 10 s), looking every 100 ms: unlike
// RunLoopUntil's 5 ms heartbeat the loop then wakes for the steps measured and seldom
// else, as the program's own loop does.
void RunLoopUntilDone(const std::function<bool()>& done) {
  const double deadline = fw::Microseconds() + 10e6;
  std::function<void()> look = [&] {
    if (done() || fw::Microseconds() > deadline)
      fw::QuitLoop();
    else
      fw::CallLater(100, look);
  };
  fw::CallLater(100, look);
  fw::RunLoop();
}

// 320×240 frames, smooth with some noise: lossless records of about 40 KB, more than the
// 30 KB the reader step is measured for.
std::vector<std::shared_ptr<MyPicture>> NoisyFrames(int count) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  uint32_t seed = 1;
  for (int f = 0; f < count; ++f) {
    auto pic = MyPicture::New(320, 240);
    uint32_t* px = pic->mNativePic->PixelsForWriting();
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t noise = (seed >> 16) & 0x0F;
        px[y * 320 + x] = 0xFF000000u | ((uint32_t(x + f) & 0xFF) << 16) | ((uint32_t(y) & 0xFF) << 8) | noise;
      }
    frames.push_back(pic);
  }
  return frames;
}

// A source picture in its own folder, for the cache file beside it.
fw::FolderItem CacheSource(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path dir = Folder() / folder;
  fs::create_directories(dir);
  const fs::path src = dir / "bg.webp";
  std::ofstream(src, std::ios::binary) << "source bytes";
  return fw::FolderItem(src.string());
}

// Reads the records after frame 0 of the source's cache file into a background player,
// one per reader step; the player plays meanwhile when playing is set. The time is the
// processor time per step.
void ReadCacheSteps(benchmark::State& state, bool playing) {
  namespace fs = std::filesystem;
  auto frames = NoisyFrames(21);
  fw::FolderItem source = CacheSource(playing ? "cache-playing" : "cache");
  WebPCache::Save(source, frames, std::vector<int64_t>(frames.size(), 100), 320, 240, 0);
  auto room = std::make_shared<BenchRoom>();
  double record = 0;
  for (auto _ : state) {
    std::shared_ptr<MyPicture> f0;
    int64_t delay, w, h, loops, remaining;
    std::shared_ptr<fw::BinaryStream> stream;
    if (!WebPCache::LoadFrame0Only(source, f0, delay, w, h, loops, remaining, stream)) {
      state.SkipWithError("no cache hit (WebP bridge missing?)");
      break;
    }
    const fw::FolderItem cache = WebPCache::CacheFileForSource(source);
    record = cache ? double(fs::file_size(cache.NativePath())) / double(frames.size()) : 0;
    auto target = MyPicture::New(320, 240);
    auto list = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>(1, f0);
    auto player = WebPAnimation::New(room, list, std::make_shared<std::vector<int64_t>>(1, delay), target);
    // Paused, the player's own ticks (which decode the frame they show) stay out of the
    // reader's time; playing, they are in it as in a room that shows the picture.
    if (!playing) player->RequestPause();
    player->SetRunMode(fw::Timer::Mode::Off);
    const double cpu0 = CpuSeconds();
    std::weak_ptr<WebPAsyncCacheReader> reader = WebPAsyncCacheReader::New(player, stream, remaining);
    RunLoopUntilDone([&] { return reader.expired(); });
    // each step reads one record; the loop's own waiting between steps is idle
    state.SetIterationTime((CpuSeconds() - cpu0) / double(remaining));
    player->SetRunMode(fw::Timer::Mode::Off);
  }
  state.counters["record_kb"] = record / 1024;
}

void CacheReaderStep(benchmark::State& state) { ReadCacheSteps(state, false); }
BENCHMARK(CacheReaderStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

void CacheReaderStepWhilePlaying(benchmark::State& state) { ReadCacheSteps(state, true); }
BENCHMARK(CacheReaderStepWhilePlaying)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// The floor under a reader step: a 16 ms CallLater step that does nothing, 20 in a row.
void EmptyLoopStep(benchmark::State& state) {
  constexpr int kSteps = 20;
  for (auto _ : state) {
    int left = kSteps;
    std::function<void()> step = [&] {
      if (--left > 0) fw::CallLater(16, step);
    };
    const double cpu0 = CpuSeconds();
    fw::CallLater(16, step);
    RunLoopUntilDone([&] { return left == 0; });
    state.SetIterationTime((CpuSeconds() - cpu0) / kSteps);
  }
}
BENCHMARK(EmptyLoopStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// The decode of one record into a frame, which a player does when it first shows a frame
// that a reader queued.
void LazyFrameDecode(benchmark::State& state) {
  auto frames = NoisyFrames(1);
  const std::string bytes = WebPCodec::Encode(*frames[0], 100, true);
  if (bytes.empty()) {
    state.SkipWithError("no encoder (WebP bridge missing?)");
    return;
  }
  for (auto _ : state) {
    auto frame = WebPCodec::Decode(bytes);
    benchmark::DoNotOptimize(frame.get());
  }
  state.counters["record_kb"] = double(bytes.size()) / 1024;
}
BENCHMARK(LazyFrameDecode)->Unit(benchmark::kMicrosecond);

// A cache writer step: one frame encoded and written as a record, one per 50 ms step.
void CacheWriterStep(benchmark::State& state) {
  auto frames = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>(NoisyFrames(6));
  fw::FolderItem source = CacheSource("cache-write");
  const fw::FolderItem cache = WebPCache::CacheFileForSource(source);
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    std::weak_ptr<WebPAsyncCacheWriter> writer = WebPAsyncCacheWriter::Start(
        source, frames, std::make_shared<std::vector<int64_t>>(frames->size(), 100), 320, 240, 0,
        WebPCache::StampOf(source));
    RunLoopUntilDone([&] { return writer.expired(); });
    state.SetIterationTime((CpuSeconds() - cpu0) / double(frames->size()));
    if (!cache.Exists()) {
      state.SkipWithError("no cache file written (WebP bridge missing?)");
      break;
    }
  }
}
BENCHMARK(CacheWriterStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

void StreamedGifSelectFrame(benchmark::State& state) {
  AnimatedPictures::Install();
  // 120 frames of 320×240 are 36 MiB decoded: past the size from which GIFs stream.
  std::vector<giftest::Frame> frames;
  for (int i = 0; i < 120; ++i) frames.push_back({i % 4, 10});
  auto path = giftest::Write(Folder() / "streamed.gif", giftest::Bytes(320, 240, frames));
  auto pic = MyPicture::New(fw::FolderItem(path), false);
  if (!pic->mLinuxStreamOn) {
    state.SkipWithError("the GIF did not stream");
    AnimatedPictures::Uninstall();
    return;
  }
  int64_t index = 0;
  for (auto _ : state) {
    index = index + 1 < 120 ? index + 1 : 1;
    pic->SelectFrame(index);
    benchmark::DoNotOptimize(pic->mNativePic.get());
  }
  AnimatedPictures::Uninstall();
}
BENCHMARK(StreamedGifSelectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
