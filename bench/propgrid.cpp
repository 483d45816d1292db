// The prop grid's hot paths: a 600 × 480 grid of 66-pixel cells painted from held
// thumbnails (beside plain cairo drawing the same 64 scaled pictures), the name filter over
// 10,000 props, thumbnails made from 20-bit bag props, and a classic import of 2,000 props
// (its inflating beside zlib's uncompress of the same blocks). Run under an X display.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <zlib.h>

#include <filesystem>
#include <random>

#include "bench/BenchBag.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/data/Compression.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "props/BagImport.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "tests/support/BagFiles.h"
#include "tests/support/ClassicPropFile.h"
#include "windows/bag/PropGrid.h"

namespace {
namespace fs = std::filesystem;
namespace bf = kc_test::bagfiles;

// A fresh data folder holding a bag whose main category lists n props.
void openBag(const char* name, int64_t n, int16_t flags) {
  std::mt19937 random(7);
  std::vector<bf::Prop> props;
  for (int64_t i = 0; i < n; ++i) {
    bf::Prop p;
    p.name = (i % 3 ? "hat " : "scarf ") + std::to_string(random() % 100000);
    p.id = int32_t(1000 + i);
    p.crc = uint32_t(random());
    p.flags = flags;
    if (flags == 0x40) {
      p.data.resize(4840);
      for (auto& c : p.data) c = char(random());
    } else {
      p.r = uint8_t(i * 3), p.g = uint8_t(i * 5), p.b = uint8_t(i * 7);
    }
    props.push_back(p);
  }
  kc_bench::OpenBenchBag(name, props);
}

std::shared_ptr<PropGrid> gridOver(int64_t w, int64_t h) {
  auto grid = std::make_shared<PropGrid>();
  grid->SetBounds(0, 0, w, h);
  grid->SetCategory(1);
  return grid;
}

void BM_GridPaintFromHeldThumbnails(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propgrid-paint", 200, 0x100);
  auto grid = gridOver(600, 480);
  auto pic = fw::Picture::New(600, 480, 32);
  grid->PaintAll(*pic->Graphics());
  while (!grid->Wanted().empty()) grid->LoadTick();
  for (auto _ : state) grid->PaintAll(*pic->Graphics());
}
BENCHMARK(BM_GridPaintFromHeldThumbnails)->Unit(benchmark::kMillisecond);

// The floor: cairo alone drawing 64 pictures of 44 × 44 scaled to 60 × 60 on a panel.
void BM_PlainCairoSixtyFourScaledPictures(benchmark::State& state) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 480);
  const std::vector<cairo_surface_t*> pictures = kc_bench::RampPictures(64);
  for (auto _ : state) {
    cairo_t* c = cairo_create(target);
    cairo_set_source_rgb(c, 0.9, 0.9, 0.9);
    cairo_paint(c);
    for (int i = 0; i < 64; ++i) {
      cairo_save(c);
      cairo_translate(c, 18 + (i % 9) * 66 + 3, (i / 9) * 66 + 3);
      cairo_scale(c, 60.0 / 44, 60.0 / 44);
      cairo_set_source_surface(c, pictures[size_t(i)], 0, 0);
      cairo_paint(c);
      cairo_restore(c);
    }
    cairo_destroy(c);
    cairo_surface_flush(target);
  }
  for (auto* s : pictures) cairo_surface_destroy(s);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_PlainCairoSixtyFourScaledPictures)->Unit(benchmark::kMillisecond);

void BM_FilterTenThousandNames(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propgrid-filter", 10000, 0x100);
  auto grid = gridOver(600, 480);
  grid->SetFilterText("hat");
  grid->ItemCount();  // every name read once, then from the cache
  int64_t i = 0;
  for (auto _ : state) {
    grid->SetFilterText(i++ % 2 ? "hat 1" : "scarf 2");
    benchmark::DoNotOptimize(grid->ItemCount());
  }
}
BENCHMARK(BM_FilterTenThousandNames)->Unit(benchmark::kMillisecond);

void BM_ThumbnailsFromTwentyBitProps(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propgrid-thumbs", 500, 0x40);
  auto grid = gridOver(600, 480);
  int64_t k = 0;
  for (auto _ : state) {
    // A fresh prop each time: decoded from the bag and saved to the disk cache.
    benchmark::DoNotOptimize(grid->MakeThumb(k++ % 500));
    if (k % 500 == 0) {
      state.PauseTiming();
      BagThumbCache::PreCacheStartRebuild();  // deletes the cached files
      BagThumbCache::PreCacheCancel();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall time: the disk cache's save syncs each file, which the processor's time hides.
BENCHMARK(BM_ThumbnailsFromTwentyBitProps)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same thumbnails without the disk cache's save: the decode from the bag alone.
void BM_DecodeTwentyBitPropsFromTheBag(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propgrid-decode", 500, 0x40);
  const auto& cat = *PropM::PropCatagories[1];
  if (!BagThumbCache::DecodeFromBag(cat.catStart[0], int32_t(cat.catLen[0]), 0x40)) state.SkipWithError("no picture");
  int64_t k = 0;
  for (auto _ : state) {
    const size_t i = size_t(k++ % 500);
    benchmark::DoNotOptimize(BagThumbCache::DecodeFromBag(cat.catStart[i], int32_t(cat.catLen[i]), 0x40));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeTwentyBitPropsFromTheBag)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string classicFile(int n) {
  kc_test::ClassicFile f;
  f.little = true;
  std::mt19937 random(3);
  for (int i = 0; i < n; ++i) {
    std::string image(4840, '\0');
    for (size_t b = 0; b < image.size(); b += 7) image[b] = char(random());
    f.props.push_back({5000 + i, uint32_t(random()), "prop" + std::to_string(i), 0x40, fw::Compression::Compress(image)});
    f.favs.push_back({5000 + i, f.props.back().crc});
  }
  return f.bytes();
}

void BM_ClassicImportOfTwoThousandProps(benchmark::State& state) {
  const fs::path file = fs::temp_directory_path() / "kc-bench-classic.prp";
  bf::Put(file, classicFile(2000));
  for (auto _ : state) {
    state.PauseTiming();
    openBag("kc-bench-propgrid-import", 0, 0x100);
    auto stream = fw::BinaryStream::Open(fw::FolderItem(file.string()), false);
    state.ResumeTiming();
    PropM::ImportClassicPropFile(*stream, {});
    PropM::FlushTimer flush;
    flush.Event_Action();
  }
}
BENCHMARK(BM_ClassicImportOfTwoThousandProps)->Unit(benchmark::kMillisecond)->Iterations(5);

std::vector<std::string> blocks() {
  std::vector<std::string> out;
  std::mt19937 random(3);
  for (int i = 0; i < 2000; ++i) {
    std::string image(4840, '\0');
    for (size_t b = 0; b < image.size(); b += 7) image[b] = char(random());
    out.push_back(fw::Compression::Compress(image));
  }
  return out;
}

void BM_InflateTwoThousandBlocksCapped(benchmark::State& state) {
  const auto all = blocks();
  for (auto _ : state)
    for (const auto& b : all)
      benchmark::DoNotOptimize(fw::Compression::Inflate(b, fw::Compression::Format::Zlib, 4840));
}
BENCHMARK(BM_InflateTwoThousandBlocksCapped)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressTwoThousandBlocks(benchmark::State& state) {
  const auto all = blocks();
  std::string out(4840, '\0');
  for (auto _ : state)
    for (const auto& b : all) {
      uLongf n = uLongf(out.size());
      uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(b.data()), uLong(b.size()));
      benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ZlibUncompressTwoThousandBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
