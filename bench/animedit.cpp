// The animated prop editor's heavy paths without a window: the save of 180 frames of
// 220 × 220 at 50 % base opacity with 3 text layers (goal under 1.5 s: the trim range,
// the fade, the burn-in and the encoding), with the encoding beside a plain loop over
// libwebp's WebPAnimEncoder on the same frames (ratio goal ≤ 1.15); and one playback tick
// (the step and showFrame with 8 layers and the onion skin; goal under 3 ms).
#include <benchmark/benchmark.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <chrono>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "props/PropBagStore.h"
#include "props/PropPaste.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/animedit/PropEditorAdvancedOutput.h"
#include "windows/animedit/PropEditorAdvancedRules.h"

namespace {

namespace O = PropEditorAdvancedOutput;

// Frames of a moving gradient, so that the encoder has real work.
std::vector<std::shared_ptr<MyPicture>> Frames(int n) {
  std::vector<std::shared_ptr<MyPicture>> out;
  for (int k = 0; k < n; ++k) {
    auto p = MyPicture::New(220, 220, GdiPlus::Format32bppARGB);
    uint32_t* px = p->mNativePic->PixelsForOverwrite();
    for (int y = 0; y < 220; ++y)
      for (int x = 0; x < 220; ++x)
        px[y * 220 + x] = 0xFF000000u | uint32_t((x + k) & 255) << 16 | uint32_t((y * 2 + k) & 255) << 8 | uint32_t(k & 255);
    out.push_back(p);
  }
  return out;
}

struct Editor : PropEditorAdvancedState {
  AnimFramesView quiet;
  Editor(int frames, int textLayers, int stickerLayers) {
    view = &quiet;
    LoadFrames(Frames(frames), std::vector<int64_t>(size_t(frames), 50), true, 100);
    for (int i = 0; i < textLayers; ++i) {
      auto t = std::make_shared<OverlayItem>(OverlayItem::kText);
      t->text = "Layer " + std::to_string(i);
      t->y = 0.2f + 0.25f * float(i);
      overlays.push_back(t);
    }
    for (int i = 0; i < stickerLayers; ++i) {
      auto s = std::make_shared<OverlayItem>(OverlayItem::kSticker);
      s->stickerImage = Frames(1)[0]->Resize(60, 60, 7, true);
      s->x = 0.15f + 0.1f * float(i);
      overlays.push_back(s);
    }
  }
  O::FrameList Prepared(float opacity) {
    O::TrimSource source {allFrames, allDelays, trimStart, trimEnd};
    auto list = O::TakeTrimRange(source);
    O::Fade(list, opacity);
    for (auto& f : list.frames)
      if (f == allFrames[size_t(&f - &list.frames[0])]) f = f->MakeCopy(1.0f);
    burnOverlaysIntoFrames(list.frames, list.sources);
    return list;
  }
};

void BM_SaveAnimation180Frames(benchmark::State& state) {
  Editor e(180, 3, 0);
  for (auto _ : state) {
    auto list = e.Prepared(0.5f);
    auto encoded = O::EncodeForBag(list, PropM::kMaxWebPDataBytes);
    benchmark::DoNotOptimize(encoded.bytes.size());
    state.counters["bytes"] = double(encoded.bytes.size());
    state.counters["passes"] = encoded.passes;
  }
}
BENCHMARK(BM_SaveAnimation180Frames)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same frames through libwebp's animation encoder, picture by picture, as a plain
// program would feed it.
std::string PlainEncode(const O::FrameList& list, float quality) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  options.anim_params.loop_count = 0;
  WebPAnimEncoder* enc = WebPAnimEncoderNew(220, 220, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.quality = quality;
  int timestamp = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    WebPPicture pic;
    WebPPictureInit(&pic);
    pic.use_argb = 1;
    pic.width = 220;
    pic.height = 220;
    WebPPictureImportBGRA(&pic, reinterpret_cast<const uint8_t*>(list.frames[k]->mNativePic->Pixels()), 220 * 4);
    WebPAnimEncoderAdd(enc, &pic, timestamp, &config);
    WebPPictureFree(&pic);
    timestamp += int(list.delays[k]);
  }
  WebPAnimEncoderAdd(enc, nullptr, timestamp, &config);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(enc, &data);
  std::string out(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(enc);
  return out;
}

void BM_EncodeBesidePlainLibwebp(benchmark::State& state) {
  Editor e(180, 3, 0);
  const auto list = e.Prepared(0.5f);
  const float q = PropM::AnimatedQuality(int64_t(list.size()));
  using Clock = std::chrono::steady_clock;
  double ours = 0, plain = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PropM::EncodeAnimatedWebP(list.frames, list.delays, q, 0).size());
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(PlainEncode(list, q).size());
    auto t2 = Clock::now();
    ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
    plain += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  state.counters["ours_ms"] = ours / double(state.iterations());
  state.counters["libwebp_ms"] = plain / double(state.iterations());
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_EncodeBesidePlainLibwebp)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PlaybackTick8LayersOnion(benchmark::State& state) {
  Editor e(60, 3, 5);
  e.showOnion = true;
  e.playing = true;
  for (auto _ : state) PropEditorAdvancedRules::PlaybackTick(e);
}
BENCHMARK(BM_PlaybackTick8LayersOnion)->Unit(benchmark::kMicrosecond);

}  // namespace
