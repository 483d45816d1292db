// The bag window's costs on a big bag: opening on 10,000 props in 50 categories to the first
// grid paint, switching the category, reordering 100 props in a category of 10,000, a drop
// of 100 props on a category with its flush, and locating props over the categories.
// Run under an X display.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "props/BagEdits.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropInfo.h"
#include "tests/support/BagFiles.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"

namespace {
namespace fs = std::filesystem;
namespace bf = kc_test::bagfiles;

// 10,000 props in the Bag and 50 user categories of 200 each.
void openBigBag(const char* name) {
  fw::Application::StartForTests();
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  PropM::ResetBagStore();
  BagThumbCache::Reset();
  Globals::App.UserSupport = fw::FolderItem(dir.string());
  std::vector<bf::Prop> props;
  std::vector<size_t> all;
  for (int i = 0; i < 10000; ++i) {
    props.push_back({"p" + std::to_string(i), 100000 + i, uint32_t(i * 7 + 1), uint8_t(i), 100, 50});
    props.back().data = std::string(200, char(i));  // small records: the index is what counts here
    all.push_back(size_t(i));
  }
  std::vector<bf::Category> cats {{"Trash.favs", {}}, {"KeldarChat.favs", all}};
  for (int c = 0; c < 50; ++c) {
    bf::Category cat {std::to_string(c + 2) + "-C" + std::to_string(c) + ".favs", {}};
    for (int k = 0; k < 200; ++k) cat.props.push_back(size_t(c * 200 + k));
    cats.push_back(cat);
  }
  bf::WriteBag(dir / "PropBag.bundle", props, cats);
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  PropM::CurrentCatagoryIndex = 1;
}

void BM_OpenToFirstGridPaint(benchmark::State& state) {
  openBigBag("kc-bench-bagwindow-open");
  auto pic = fw::Picture::New(300, 400, 32);
  for (auto _ : state) {
    auto w = std::make_shared<BagWindow>();
    w->Event_Open();
    w->grid()->PaintAll(*pic->Graphics());
    state.PauseTiming();
    w->Event_Close();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenToFirstGridPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CategorySwitch(benchmark::State& state) {
  openBigBag("kc-bench-bagwindow-switch");
  auto w = std::make_shared<BagWindow>();
  w->Event_Open();
  auto pic = fw::Picture::New(300, 400, 32);
  int64_t c = 2;
  for (auto _ : state) {
    w->PickCategory(c, true);
    w->grid()->PaintAll(*pic->Graphics());
    c = c == 1 ? 2 : 1;
  }
  w->Event_Close();
}
BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMillisecond);

void BM_MoveWithinCategory100Of10000(benchmark::State& state) {
  openBigBag("kc-bench-bagwindow-move");
  auto& bag = *PropM::PropCatagories[1];
  std::vector<int64_t> positions;
  for (int64_t k = 0; k < 100; ++k) positions.push_back(k * 50);
  for (auto _ : state) {
    const auto refs = PropM::RefsAt(bag, positions);
    benchmark::DoNotOptimize(PropM::MoveWithinCategory(bag, refs, 5000));
  }
}
BENCHMARK(BM_MoveWithinCategory100Of10000)->Unit(benchmark::kMillisecond);

void BM_Drop100OnACategoryWithFlush(benchmark::State& state) {
  openBigBag("kc-bench-bagwindow-drop");
  auto& bag = *PropM::PropCatagories[1];
  std::vector<int64_t> positions;
  for (int64_t k = 0; k < 100; ++k) positions.push_back(9000 + k);
  const auto refs = PropM::RefsAt(bag, positions);
  for (auto _ : state) {
    state.PauseTiming();
    auto target = PropM::AddCategory("Drop");
    state.ResumeTiming();
    benchmark::DoNotOptimize(PropM::CopyToCategory(refs, *target));
  }
}
BENCHMARK(BM_Drop100OnACategoryWithFlush)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LocatePropsOver50Categories(benchmark::State& state) {
  openBigBag("kc-bench-bagwindow-locate");
  auto w = std::make_shared<BagWindow>();
  w->Event_Open();
  // Props only the last user category holds: every category is searched on the way.
  std::vector<std::shared_ptr<PropInfo>> wanted;
  for (int k = 0; k < 9; ++k) wanted.push_back(std::make_shared<PropInfo>(100000 + 49 * 200 + k));
  for (auto _ : state) {
    PropM::CurrentCatagoryIndex = 0;
    w->LocateProps(wanted);
  }
  w->Event_Close();
}
BENCHMARK(BM_LocatePropsOver50Categories)->Unit(benchmark::kMillisecond);

}  // namespace
