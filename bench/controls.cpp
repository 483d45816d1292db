// The custom controls' hot paths: the skin clock's quiet synchronisation, and laying out a
// tool tip. Run under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Window.h"
#include "ui/controls/MacTooltipWin.h"
#include "ui/controls/ScrollSkin.h"
#include "ui/controls/ToolTip2.h"

namespace {

// The skin clock runs every 100 ms for the program's life: 100 unchanged skins should
// take no more than 20 µs.
void BM_SyncUnchangedSkins(benchmark::State& state) {
  fw::Application::StartForTests();
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 800, 600);
  std::vector<std::shared_ptr<ScrollSkin>> skins;
  for (int i = 0; i < 100; ++i) {
    auto bar = std::make_shared<fw::ScrollBar>();
    bar->SetBounds(i * 8, 0, 14, 300);
    w->AddControl(bar, "bar" + std::to_string(i));
    bar->SetMaximum(1000);
    bar->SetPageStep(50);
    auto skin = std::make_shared<ScrollSkin>();
    skin->Attach(*bar, true, ScrollSkin::kBar);
    skins.push_back(skin);
  }
  for (auto _ : state)
    for (auto& s : skins) s->Sync(false);
  state.SetItemsProcessed(state.iterations() * 100);
  w->Close();
}
BENCHMARK(BM_SyncUnchangedSkins)->Unit(benchmark::kMicrosecond);

// A 30-line text measured, wrapped and placed; should stay under 1 ms.
void BM_ShowThirtyLines(benchmark::State& state) {
  fw::Application::StartForTests();
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Line " + std::to_string(i) + " of a tool tip that describes a server\n";
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  tip->SetText(text);
  tip->Show();
  int64_t round = 0;
  for (auto _ : state) {
    // A new text each round, so that it is laid out and placed anew.
    tip->SetText(text + std::to_string(++round));
  }
  MacTooltipWin::Instance().HideNow();
}
BENCHMARK(BM_ShowThirtyLines)->Unit(benchmark::kMicrosecond);

}  // namespace
