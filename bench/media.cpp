// The room video player: one 640 x 480 frame pulled from the video bridge and shown, beside
// the route through an encoded BMP picture per frame (the ratio shows why frames are made
// straight from the bytes), and the processor share of ten 320 x 240 spot videos at 20
// frames a second.
#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "graphics/MyPicture.h"
#include "graphics/VideoBGPlayer.h"
#include "graphics/libmf.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"

namespace {

std::string MakeVideo(int w, int h, int frames) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("kc-bench-" + std::to_string(getpid()) + "-" + std::to_string(w) + ".webm"))
                               .string();
  if (std::filesystem::exists(path)) return path;
  const std::string desc = "videotestsrc num-buffers=" + std::to_string(frames) +
                           " pattern=ball ! video/x-raw,width=" + std::to_string(w) + ",height=" + std::to_string(h) +
                           ",framerate=25/1 ! vp8enc deadline=1 ! webmmux ! filesink location=" + path;
  GstElement* pipe = gst_parse_launch(desc.c_str(), nullptr);
  if (!pipe) return {};
  gst_element_set_state(pipe, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipe);
  if (GstMessage* m = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
    gst_message_unref(m);
  gst_object_unref(bus);
  gst_element_set_state(pipe, GST_STATE_NULL);
  gst_object_unref(pipe);
  return path;
}

struct ShownSide : AnimationRoom {
  std::vector<std::shared_ptr<DoorInfo>> SpotsShowing(const MyPicture&) override { return {}; }
  bool SpotShows(const DoorInfo&, const MyPicture&) override { return false; }
  void ShowFrameOnSpot(DoorInfo&, const MyPicture&, bool) override {}
  void RaiseSpotEvent(DoorInfo&, const std::string&, int64_t) override {}
  bool IsShown() override { return true; }
  void RepaintWhole() override {}
  void StartPaintFlushTimer() override {}
  bool EditModePaused() override { return false; }
};

void BM_PullAndShowFrame640x480(benchmark::State& state) {
  const std::string path = MakeVideo(640, 480, 250);
  auto side = std::make_shared<ShownSide>();
  VideoBGPlayer::Room links;
  links.side = side;
  auto player = VideoBGPlayer::New(path, links, true, "");
  if (!player->IsValid()) {
    state.SkipWithError("the video bridge did not open the video");
    return;
  }
  player->SetRunMode(fw::Timer::Mode::Off);
  int64_t shown = 0;
  for (auto _ : state) {
    // A frame the decoder has not finished yet is waited for, as the next tick would.
    while (!player->TryPullFrameNow()) {
    }
    ++shown;
  }
  state.counters["frames"] = double(shown);
}
BENCHMARK(BM_PullAndShowFrame640x480)->Unit(benchmark::kMillisecond);

// Only the picture-making step: frame bytes to a picture, straight, and through a BMP.
void BM_FrameToPictureStraight640x480(benchmark::State& state) {
  std::vector<uint8_t> frame(640 * 480 * 4, 0x80);
  auto pic = fw::Picture::New(640, 480, 32);
  for (auto _ : state) {
    std::memcpy(pic->PixelsForOverwrite(), frame.data(), frame.size());
    benchmark::DoNotOptimize(pic->NativeSurface());
  }
}
BENCHMARK(BM_FrameToPictureStraight640x480)->Unit(benchmark::kMillisecond);

void BM_FrameToPictureThroughBmp640x480(benchmark::State& state) {
  const int w = 640, h = 480;
  std::string bmp(54 + size_t(w) * h * 4, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + size_t(i)] = char(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, uint32_t(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(-h));
  bmp[26] = 1;
  bmp[28] = 32;
  std::memset(bmp.data() + 54, 0x80, size_t(w) * h * 4);
  for (auto _ : state) {
    std::string copy = bmp;  // a fresh copy of the encoded frame, as that route makes
    auto pic = fw::Picture::FromData(copy);
    benchmark::DoNotOptimize(pic);
  }
}
BENCHMARK(BM_FrameToPictureThroughBmp640x480)->Unit(benchmark::kMillisecond);

double ProcessSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Ten spot videos play for a second on the loop; the counter is the share of one core.
void BM_TenSpotVideos320x240(benchmark::State& state) {
  const std::string path = MakeVideo(320, 240, 100);
  auto side = std::make_shared<ShownSide>();
  VideoBGPlayer::Room links;
  links.side = side;
  links.spotVideoCount = [] { return int64_t(10); };  // the automatic cap: 20 frames a second
  std::vector<std::shared_ptr<VideoBGPlayer>> players;
  for (int i = 0; i < 10; ++i) players.push_back(VideoBGPlayer::New(path, links, false, "spot" + std::to_string(i)));
  double share = 0;
  for (auto _ : state) {
    const double cpu0 = ProcessSeconds(), wall0 = fw::Microseconds();
    fw::RunLoopUntil([] { return false; }, 1000);
    share = (ProcessSeconds() - cpu0) / ((fw::Microseconds() - wall0) / 1e6);
  }
  state.counters["core_share_pct"] = share * 100;
  for (auto& p : players) p->SetRunMode(fw::Timer::Mode::Off);
}
BENCHMARK(BM_TenSpotVideos320x240)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
