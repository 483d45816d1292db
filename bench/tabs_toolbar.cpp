// The two strips at the top of the main window: a paint of the tab strip with 12 tabs
// (target ≤ 1.5 ms), the toolbar's reDraw at 900 × 42 with 17 icons (target ≤ 1 ms, as the
// hover animation repaints at 125 Hz), and, for comparison in the same run, cairo filling
// the same gradient and drawing the same 17 icons scaled (reDraw within 3× of it).
// Run under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "ui/Theme.h"
#include "ui/tabs/CustomTabPanelTabs.h"
#include "ui/toolbar/MainToolbar.h"

namespace {

void useProgramArt() {
  fw::Application::StartForTests();
  static bool done = false;
  if (done) return;
  done = true;
  Globals::App.ResourceFiles = fw::FolderItem(
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Interface Graphics").string());
  Globals::InitInterfaceResources();
}

void BM_TabStripPaint12(benchmark::State& state) {
  useProgramArt();
  auto strip = std::make_shared<CustomTabPanelTabs>();
  strip->SetWidth(900);
  strip->SetHeight(22);
  strip->Event_Open();
  for (int i = 0; i < 12; ++i) strip->appendTab("Server number " + std::to_string(i), strip->tab_active, i > 0);
  strip->tabs[3].pendingShown = 4;
  strip->tabs[7].pendingShown = 12;
  auto target = fw::Picture::New(900, 22, 32);
  auto g = target->Graphics();
  strip->Event_Paint(*g, {});
  for (auto _ : state) strip->Event_Paint(*g, {});
}
BENCHMARK(BM_TabStripPaint12)->Unit(benchmark::kMicrosecond);

std::shared_ptr<MainToolbar> toolbar17() {
  auto bar = std::make_shared<MainToolbar>();
  bar->SetWidth(900);
  bar->SetHeight(42);
  for (const char* id : {"back", "forward", "userlist", "roomlist", "browser", "sounds", "paint", "door", "nametagson",
                         "smiley", "propbag", "decos", "preferences", "logicon", "author", "home", "translate"})
    bar->AppendItem(id, id);
  bar->ResetBuffer();
  bar->reDraw();
  return bar;
}

void BM_ToolbarReDraw(benchmark::State& state) {
  useProgramArt();
  auto bar = toolbar17();
  bar->buttons[4]->highLightOpacity = 70;  // one hover under way
  for (auto _ : state) bar->reDraw();
}
BENCHMARK(BM_ToolbarReDraw)->Unit(benchmark::kMicrosecond);

// What the same face costs drawn straight with cairo: 42 bands of the gradient and the
// 17 icons scaled to 32.
void BM_CairoSameFace(benchmark::State& state) {
  useProgramArt();
  auto bar = toolbar17();
  auto target = fw::Picture::New(900, 42, 32);
  auto g = target->Graphics();
  const fw::Color top = Theme::GetColor("bg_toolbar"), bottom = Theme::GetColor("bg_chrome");
  for (auto _ : state) {
    for (int y = 0; y < 42; ++y) {
      auto mix = [y](uint8_t a, uint8_t b) { return uint8_t(a + (b - a) * y / 41); };
      g->SetForeColor(fw::Color::RGB(mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue)));
      g->FillRect(0, y, 900, 1);
    }
    int64_t x = 5;
    for (const auto& b : bar->buttons) {
      if (auto pic = b->icon ? b->icon->RBPicture() : nullptr) g->DrawPicture(*pic, double(x), 5, 32, 32);
      x += 42;
    }
  }
}
BENCHMARK(BM_CairoSameFace)->Unit(benchmark::kMicrosecond);

}  // namespace
