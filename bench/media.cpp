// The room video player: one 640 x 480 frame pulled from the video bridge and shown, beside
// the route through an encoded BMP picture per frame (the ratio shows why frames are made
// straight from the bytes), and the processor share of ten 320 x 240 spot videos at 20
// frames a second; and the play length of a 5 MB MP3 and MP4 read from their headers.
#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graphics/MyPicture.h"
#include "graphics/VideoBGPlayer.h"
#include "graphics/libmf.h"
#include "host/MCIsound.h"
#include "platform/files/FolderItem.h"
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

std::string U32(uint32_t v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }

// A file in the temporary folder, written once per run.
std::string BenchFile(const std::string& name, const std::string& bytes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kc-bench-" + std::to_string(getpid()) + "-" + name)).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// 5 MB of constant-bit-rate MP3 after an ID3v2 tag, with an ID3v1 tag at the end: the
// probe reads the tag header, one 64 KiB block and the last 128 bytes.
void BM_CompressedLengthMp3_5MB_Uncached(benchmark::State& state) {
  std::string bytes = std::string("ID3\x03\0\0\0\0\x02\x01", 10) + std::string(257, '\0') + "\xFF\xFB\x90\x64";
  bytes.resize(5'000'000, '\0');
  bytes.replace(bytes.size() - 128, 3, "TAG");
  const fw::FolderItem file(BenchFile("length.mp3", bytes));
  int64_t ms = 0;
  for (auto _ : state) {
    MCIsound::ClearLengthCache();
    ms = MCIsound::CompressedLengthMs(file, "mp3");
  }
  state.counters["length_ms"] = double(ms);
  MCIsound::ClearLengthCache();
  std::filesystem::remove(file.NativePath());
}
BENCHMARK(BM_CompressedLengthMp3_5MB_Uncached)->Unit(benchmark::kMicrosecond);

// The muxer's usual order: the 5 MB of media first, the movie box after it.
void BM_CompressedLengthMp4_5MB_Uncached(benchmark::State& state) {
  std::string bytes = U32(16) + "ftypM4A " + U32(0) + U32(5'000'000) + "mdat";
  bytes.resize(16 + 5'000'000, '\0');
  std::string mvhd = U32(8 + 100) + "mvhd" + std::string(12, '\0') + U32(44'100) + U32(13'230'000);
  mvhd.resize(8 + 100, '\0');
  bytes += U32(uint32_t(8 + mvhd.size())) + "moov" + mvhd;
  const fw::FolderItem file(BenchFile("length.m4a", bytes));
  int64_t ms = 0;
  for (auto _ : state) {
    MCIsound::ClearLengthCache();
    ms = MCIsound::CompressedLengthMs(file, "mp4");
  }
  state.counters["length_ms"] = double(ms);
  MCIsound::ClearLengthCache();
  std::filesystem::remove(file.NativePath());
}
BENCHMARK(BM_CompressedLengthMp4_5MB_Uncached)->Unit(benchmark::kMicrosecond);

}  // namespace
