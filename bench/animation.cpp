// The animation players' ticks and frame selection, without the room's paint.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "graphics/AnimatedPictures.h"
#include "graphics/AnimationRoom.h"
#include "graphics/GifAnimation.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPAnimation.h"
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

}  // namespace
