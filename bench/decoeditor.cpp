// The decoration editor's costs: one repaint while a layer is dragged (the whole
// composition at 1024 x 256 with a gradient, three text and three image layers, fitted to
// the 512 x 128 canvas), beside plain cairo drawing the same gradient and texts and the
// same shrink; and a 48-frame Save & Wear (frames composed and shrunk, encoded as an
// animated WebP, stored, its project written).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "bench/BestOf.h"
#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Picture.h"
#include "props/decorations/DecorationManager.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"

namespace {

namespace DD = DecorationDesign;

using kc_bench::BestOf;

// Mixes a fixed noise into the low six bits of blue and leaves alpha, red and green as given. The
// product wraps as unsigned before the mask is applied: pixel 1 gives 0x31, so 0xFF20A040 becomes
// 0xFF20A071.
std::shared_ptr<MyPicture> Sticker(int w, int h, uint32_t argb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = argb ^ uint32_t(i * 2654435761u & 0x00003F);
  return MyPicture::New(p, GdiPlus::Format32bppARGB);
}

const char* kTexts[] = {"Keldar", "Night owl", "GG"};

// A gradient and three text and three image layers across the decoration.
struct Design : DecorationEditorState {
  // Order matters here: the texts take layers 0 to 2 and the images 3 to 5, and the Save & Wear
  // run keeps just the texts by cutting the list to three. ResetModel comes first so that it
  // cannot undo the settings below.
  Design() {
    ResetModel();
    mBgMode = 2;
    for (int i = 0; i < 3; ++i) {
      auto t = std::make_shared<OverlayItem>(1);
      t->text = kTexts[i];
      t->fontSize = 32;
      t->fontColor = fw::Color::RGB(255, 255, 255);
      t->x = 0.2f + 0.3f * float(i);
      t->y = 0.5f;
      mLayers.push_back(t);
    }
    for (int i = 0; i < 3; ++i) {
      auto s = std::make_shared<OverlayItem>(2);
      s->stickerImage = Sticker(120, 120, 0xFF20A040u + uint32_t(i) * 0x300000u);
      s->scalePercent = 66;
      s->x = 0.1f + 0.4f * float(i);
      s->y = 0.3f;
      mLayers.push_back(s);
    }
  }
};

// The library times the loop, while the counters come from separate BestOf runs, each of 20
// repaints divided back to one, so that both sides of the ratio are measured alike.
void DragRepaint(benchmark::State& state) {
  Design d;
  for (auto _ : state) {
    auto pic = DD::ComposeStatic(d);
    auto fitted = DD::highQualityFit(pic, 512, 128);
    benchmark::DoNotOptimize(fitted);
  }
  // Plain cairo: the same 256 gradient rows and outlined texts at 1024 x 256, shrunk.
  cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 256);
  cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 128);
  const double plain = BestOf([&] {
    for (int rep = 0; rep < 20; ++rep) {
      cairo_t* cr = cairo_create(big);
      // The surface is reused by all 20 repaints, so each starts by emptying it. OVER has to be
      // set again afterwards, as the operator stays in force and the fills would otherwise erase
      // instead of draw.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      for (int row = 0; row < 256; ++row) {
        const fw::Color c = DD::blendColor(d.mGrad1, d.mGrad2, row / 255.0);
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
        cairo_rectangle(cr, 0, row, 1024, 1);
        cairo_fill(cr);
      }
      cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, 64);
      for (int i = 0; i < 3; ++i) {
        const double x = (0.2 + 0.3 * i) * 1024, y = 128 + 22;
        // Four black copies shifted two pixels diagonally make the outline; the white one at no
        // offset goes last so that it lies on top.
        const int offsets[][2] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}, {0, 0}};
        for (int k = 0; k < 5; ++k) {
          cairo_set_source_rgb(cr, k < 4 ? 0 : 1, k < 4 ? 0 : 1, k < 4 ? 0 : 1);
          cairo_move_to(cr, x - 80 + offsets[k][0], y + offsets[k][1]);
          cairo_show_text(cr, kTexts[i]);
        }
      }
      cairo_destroy(cr);
      cairo_t* sr = cairo_create(small);
      cairo_scale(sr, 0.5, 0.5);
      // The scale has to be in place before the source is set, because cairo fixes the pattern to
      // the coordinates of that moment; the filter belongs to that pattern and so comes after.
      cairo_set_source_surface(sr, big, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(sr), CAIRO_FILTER_GOOD);
      cairo_paint(sr);
      cairo_destroy(sr);
    }
  }) / 20;
  cairo_surface_destroy(small);
  cairo_surface_destroy(big);
  double ours = BestOf([&] {
    for (int rep = 0; rep < 20; ++rep) benchmark::DoNotOptimize(DD::highQualityFit(DD::ComposeStatic(d), 512, 128));
  }) / 20;
  state.counters["ms"] = ours * 1000;
  state.counters["cairo_ms"] = plain * 1000;
  state.counters["ratio_to_cairo"] = ours / plain;
}
BENCHMARK(DragRepaint)->Unit(benchmark::kMillisecond);

void SaveAndWearFortyEightFrames(benchmark::State& state) {
  // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X's. A
  // failure returns before UserSupport is swapped, so there is nothing to put back.
  char folder[] = "/tmp/kc-bench-decoeditor-XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
  const fw::FolderItem saved = Globals::App.UserSupport;
  Globals::App.UserSupport = fw::FolderItem(folder);
  Design d;
  d.mBgMode = 3;
  for (int i = 0; i < 48; ++i) {
    // The last frame, i = 47, has 235, 141 and 47 in red, green and blue, all under 256, so no
    // channel spills into the next.
    d.mBgFrames.push_back(Sticker(512, 128, 0xFF000000u | uint32_t(i) * 0x050301u));
    d.mBgDelays.push_back(40);
  }
  d.mBgPic = d.mBgFrames.front();
  d.mLayers.resize(3);  // the three texts
  d.mLayers[0]->decoEffect = 4;
  int64_t id = 0;
  for (auto _ : state) {
    DecorationManager::ResetForTests();
    std::vector<std::shared_ptr<MyPicture>> frames;
    std::vector<int64_t> delays;
    DD::buildAnimatedFrames(d, 7, 1, frames, delays);
    const std::string bytes = WebPCodec::EncodeAnimated(frames, delays, 85.0f, 0);
    id = DecorationManager::ImportPNG("My decoration", bytes);
    // An id of 0 means the import was refused, so no project is written for it. The id outlives
    // the loop, and the check below judges the last pass.
    if (id) DD::writeProjectFile(d, id);
    state.counters["bytes"] = double(bytes.size());
  }
  if (!id) state.SkipWithError("the store refused the decoration (over its cap, or no WebP bridge)");
  DecorationManager::ResetForTests();
  Globals::App.UserSupport = saved;
  std::filesystem::remove_all(folder);
}
BENCHMARK(SaveAndWearFortyEightFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
