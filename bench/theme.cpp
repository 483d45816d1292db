// Theme lookups, theming a window, and painting a themed button. Run under a display
// (xvfb-run) for the window and paint cases.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Window.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"

namespace {

// Should reach 5 million a second and more.
void BM_GetColor(benchmark::State& state) {
  Theme::EnsurePalettesLoaded();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Theme::GetColor("accent"));
    benchmark::DoNotOptimize(Theme::GetColor("bg_window"));
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GetColor);

// A window of 40 controls of mixed kinds; should stay under 2 ms.
void BM_ApplyWindow(benchmark::State& state) {
  fw::Application::StartForTests();
  auto w = std::make_shared<fw::Window>();
  for (int i = 0; i < 40; ++i) {
    std::shared_ptr<fw::Control> c;
    switch (i % 5) {
      case 0: c = std::make_shared<fw::Label>(); break;
      case 1: c = std::make_shared<fw::TextField>(); break;
      case 2: c = std::make_shared<ThemedButton>(); break;
      case 3: c = std::make_shared<ThemedCheckBox>(); break;
      default: c = std::make_shared<fw::PushButton>(); break;
    }
    c->SetBounds(5 + (i % 8) * 70, 5 + (i / 8) * 30, 64, 24);
    w->AddControl(c, "control", i);
  }
  for (auto _ : state) Theme::Apply(w.get());
  w->Close();
}
BENCHMARK(BM_ApplyWindow)->Unit(benchmark::kMicrosecond);

// One paint of a captioned button; should stay under 50 µs.
void BM_ThemedButtonPaint(benchmark::State& state) {
  ThemedButton b;
  b.SetBounds(0, 0, 90, 26);
  b.SetCaption("Cancel");
  b.SetDefault(true);
  auto pic = fw::Picture::New(90, 26);
  auto g = pic->Graphics();
  for (auto _ : state) b.Event_Paint(*g, {});
}
BENCHMARK(BM_ThemedButtonPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
