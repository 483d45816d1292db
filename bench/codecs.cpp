// The decoded-animation cache's frame-0 hit: header and one 320×240 lossless frame read
// and decoded, as a room entered again does before it shows its animated WebP (budget:
// under 3 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCache.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"

namespace {

void KccFrame0Hit(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kc-bench-kcc-" + std::to_string(getpid()));
  fs::create_directories(dir / "Media" / "srv" / "Pictures");
  Globals::App.UserSupport = fw::FolderItem(dir.string());
  fs::path src = dir / "Media" / "srv" / "Pictures" / "bg.webp";
  std::ofstream(src, std::ios::binary) << "source bytes";
  fw::FolderItem source(src.string());
  auto frame = MyPicture::New(320, 240);
  uint32_t* px = frame->mNativePic->PixelsForWriting();
  for (int i = 0; i < 320 * 240; ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  WebPCache::Save(source, {frame, frame}, {100, 100}, 320, 240, 0);
  for (auto _ : state) {
    std::shared_ptr<MyPicture> f0;
    int64_t delay, w, h, loops, remaining;
    std::shared_ptr<fw::BinaryStream> stream;
    if (!WebPCache::LoadFrame0Only(source, f0, delay, w, h, loops, remaining, stream)) {
      state.SkipWithError("no cache hit (WebP bridge missing?)");
      break;
    }
    stream->Close();
    benchmark::DoNotOptimize(f0);
  }
  fs::remove_all(dir);
}
BENCHMARK(KccFrame0Hit)->Unit(benchmark::kMillisecond);

}  // namespace

