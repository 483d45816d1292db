// One slider step of each prop editor dialog on a 220 x 220 prop, as a drag reports it:
// the brightness bake and the repaint request (target: under 2 ms), beside a plain loop
// doing the same arithmetic on the same buffer; the image size step, a resize from the
// saved copy and the full display update (under 2 ms). Runs under an X display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "ui/ThemedCheckBox.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorBrightnessContrast.h"
#include "windows/propeditor/PropEditorImageSize.h"

namespace {

std::shared_ptr<PropEditor> Editor() {
  fw::Application::StartForTests();
  auto w = PropEditor::Instance();
  std::vector<uint32_t> words(220 * 220);
  for (size_t i = 0; i < words.size(); ++i) words[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  w->prop = PropEditorState::FromWords(220, 220, words.data());
  w->UpdateDisplay(true);
  fw::DoEvents(10);
  return w;
}

}  // namespace

static void BM_BrightnessStep(benchmark::State& state) {
  auto w = Editor();
  auto d = PropEditorBrightnessContrast::Instance();
  d->Show();
  fw::DoEvents(10);
  int64_t v = 0;
  for (auto _ : state) d->brightness()->SetText(std::to_string(++v % 150));
  d->Close();
  w->Close();
}
BENCHMARK(BM_BrightnessStep)->Unit(benchmark::kMillisecond);

// The bake's arithmetic as a plain loop: each channel times the contrast plus the offset,
// held to 0..255, alpha kept.
static void BM_BrightnessStep_PlainLoop(benchmark::State& state) {
  std::vector<uint32_t> src(220 * 220), dst(220 * 220);
  for (size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  double v = 0;
  for (auto _ : state) {
    const double b = (v += 1) * 0.002 * 255 + 0.5, c = 1.1;
    for (size_t i = 0; i < src.size(); ++i) {
      const uint32_t p = src[i];
      const auto ch = [&](int shift) {
        const double x = double((p >> shift) & 255) * c + b;
        return x >= 255 ? 255u : x > 0 ? uint32_t(x) : 0u;
      };
      dst[i] = (p & 0xFF000000u) | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_BrightnessStep_PlainLoop)->Unit(benchmark::kMillisecond);

static void BM_ImageSizeStep(benchmark::State& state) {
  auto w = Editor();
  auto d = PropEditorImageSize::Instance();
  d->Show();
  fw::DoEvents(10);
  d->constrain()->SetValue(false);
  int64_t k = 0;
  for (auto _ : state) {
    d->Slider1()->SetValue(120 + (k++ % 100));
    d->update(false);
  }
  d->Close();
  w->Close();
}
BENCHMARK(BM_ImageSizeStep)->Unit(benchmark::kMillisecond);
