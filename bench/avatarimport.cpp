// Avatar import and macros: 150 frames of 220 × 220 made into one animated prop (the
// encoding beside plain libwebp's animation encoder with the same settings, for the
// ratio), one macro row of nine props painted from the bag, and a 1000 × 1000 picture cut
// into 25 legacy 20-bit props. Runs under an X display (xvfb-run).
#include <benchmark/benchmark.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "props/MacroRecord.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "windows/avatar/MacroPreview.h"

namespace {
namespace fs = std::filesystem;

// A bag of its own in a fresh data folder.
fs::path openBag(const char* name) {
  fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  PropM::ResetBagStore();
  Globals::App.UserSupport = fw::FolderItem(dir.string());
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  return dir;
}

void closeBag(const fs::path& dir) {
  PropM::ResetBagStore();
  fs::remove_all(dir);
}

// Frame i of a 220 × 220 animation: a gradient with a square moving across it.
std::shared_ptr<MyPicture> frame(int i) {
  auto p = MyPicture::New(220, 220);
  uint32_t* px = p->mNativePic->PixelsForWriting();
  const int sx = (i * 7) % 180, sy = (i * 3) % 180;
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 220; ++x) {
      const bool in = x >= sx && x < sx + 40 && y >= sy && y < sy + 40;
      px[y * 220 + x] = in ? 0xFFE02020u : 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t((x + y + i) & 255);
    }
  return p;
}

// The same frames through libwebp's animation encoder, set up as the bridge sets it up.
size_t plainAnimated(const std::vector<std::shared_ptr<MyPicture>>& frames, float quality) {
  WebPAnimEncoderOptions opts;
  WebPConfig config;
  WebPAnimEncoderOptionsInit(&opts);
  WebPConfigInit(&config);
  opts.anim_params.loop_count = 0;
  config.quality = quality;
  WebPAnimEncoder* enc = WebPAnimEncoderNew(220, 220, &opts);
  int timestamp = 0;
  for (const auto& f : frames) {
    WebPPicture pic;
    WebPPictureInit(&pic);
    pic.width = 220, pic.height = 220, pic.use_argb = 1;
    WebPPictureImportBGRA(&pic, reinterpret_cast<const uint8_t*>(f->mNativePic->Pixels()), 220 * 4);
    WebPAnimEncoderAdd(enc, &pic, timestamp, &config);
    WebPPictureFree(&pic);
    timestamp += 100;
  }
  WebPAnimEncoderAdd(enc, nullptr, timestamp, nullptr);
  WebPData out;
  WebPDataInit(&out);
  WebPAnimEncoderAssemble(enc, &out);
  const size_t n = out.size;
  WebPDataClear(&out);
  WebPAnimEncoderDelete(enc);
  return n;
}

}  // namespace

static void BM_AnimatedPropOf150Frames(benchmark::State& state) {
  const fs::path dir = openBag("kc-bench-animimport");
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int i = 0; i < 150; ++i) frames.push_back(frame(i));
  const std::vector<int64_t> delays(150, 100);
  const int64_t flags = PropM::PropFormatWebP | PropM::PropFlagHead;
  PropM::AnimatedSave saved;
  for (auto _ : state) {
    saved = PropM::SaveAnimatedProp(frames, delays, 220, 220, flags, true);
    benchmark::DoNotOptimize(saved.bytes);
  }
  // Our encoding (resize and bridge) beside plain libwebp at the same quality.
  const double t0 = fw::Microseconds();
  std::vector<std::shared_ptr<MyPicture>> resized;
  for (const auto& f : frames) resized.push_back(f->Resize(220, 220, 7, true));
  const std::string ours = PropM::EncodeAnimatedWebP(resized, delays, PropM::AnimatedQuality(150), 0);
  const double t1 = fw::Microseconds();
  const size_t plain = plainAnimated(frames, PropM::AnimatedQuality(150));
  const double t2 = fw::Microseconds();
  state.counters["filed"] = saved.filed ? 1 : 0;
  state.counters["bytes"] = double(saved.bytes);
  state.counters["ours_per_libwebp"] = t2 > t1 ? (t1 - t0) / (t2 - t1) : 0;
  state.counters["size_per_libwebp"] = plain ? double(ours.size()) / double(plain) : 0;
  closeBag(dir);
}
BENCHMARK(BM_AnimatedPropOf150Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_MacroRowOfNineProps(benchmark::State& state) {
  const fs::path dir = openBag("kc-bench-macrorow");
  std::vector<int64_t> ids;
  for (int32_t i = 1; i <= 9; ++i) {
    auto p = MyPicture::New(44, 44);
    uint32_t* px = p->mNativePic->PixelsForWriting();
    std::fill(px, px + 44 * 44, 0xFF102030u * uint32_t(i) | 0xFF000000u);
    PropM::makepropdata(p, PropM::PropFormat32Bit, 4 * i, -3 * i, true, nullptr, 0, 0, "", 100, "");
    ids.push_back(PropM::PBid.back());
  }
  PropM::SaveToMacro(*PropM::PropBagMacroStream, 0, ids, 0, 0, 0);
  auto cell = fw::Picture::New(220, 220, 32);
  auto g = cell->Graphics();
  for (auto _ : state) benchmark::DoNotOptimize(MacroPreview::Paint(*g, 0));
  closeBag(dir);
}
BENCHMARK(BM_MacroRowOfNineProps)->Unit(benchmark::kMillisecond);

static void BM_CutIntoTwentyFiveLegacyProps(benchmark::State& state) {
  const fs::path dir = openBag("kc-bench-legacycut");
  auto picture = frame(0)->Resize(1000, 1000, 7, true);
  const auto savedFormat = Pref::propformat;
  const auto savedSize = Pref::importavatarsize;
  Pref::propformat = 2;
  Pref::importavatarsize = 176;  // 220 a side: five props each way
  size_t made = 0;
  for (auto _ : state) {
    const size_t before = PropM::PBid.size();
    PropM::makepasteprops(picture, true, 0);
    made = PropM::PBid.size() - before;
  }
  state.counters["props"] = double(made);
  Pref::propformat = savedFormat;
  Pref::importavatarsize = savedSize;
  closeBag(dir);
}
BENCHMARK(BM_CutIntoTwentyFiveLegacyProps)->Unit(benchmark::kMillisecond);
