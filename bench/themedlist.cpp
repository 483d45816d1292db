// The themed list's hot paths: a full sort of 10,000 rows by a text column (next to
// std::stable_sort over keys folded beforehand, the floor any list sort can reach), one
// filter keystroke over 10,000 rows, and a paint of a 30-row viewport over 100 and over
// 10,000 rows, which should cost the same. Run under an X display (xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "ui/themedlist/ThemedList.h"

namespace {

const char* const kNames[] = {"Sorvelina", "Carlos", "Mika", "Zed", "luna", "Pixel",
                              "Guest", "Kiko", "Nova", "Amber", "Orjan", "Taro"};

std::vector<std::string> Names(int64_t n) {
  std::mt19937 random(42);
  std::vector<std::string> out;
  for (int64_t i = 0; i < n; ++i)
    out.push_back(std::string(kNames[random() % 12]) + " " + std::to_string(random() % 100000));
  return out;
}

std::shared_ptr<ThemedList> MakeList(int64_t rows) {
  fw::Application::StartForTests();
  auto list = std::make_shared<ThemedList>();
  list->SetBounds(0, 0, 420, 24 * 31);  // header and 30 rows
  list->SetColumns({"#", "Name", "Room"}, {30, 0, -40});
  int64_t i = 0;
  for (const auto& name : Names(rows)) {
    list->AddRow(std::to_string(i % 4), name, i % 2 ? "Pool" : "Main Gate");
    ++i;
  }
  list->RowCount();
  return list;
}

void BM_SortTextColumn10000(benchmark::State& state) {
  auto list = MakeList(10000);
  bool ascending = true;
  for (auto _ : state) {
    // Every rebuild sorts from model order, which is random here.
    list->SortBy(1, ascending);
    ascending = !ascending;
    benchmark::DoNotOptimize(list->RowAt(0));
  }
}
BENCHMARK(BM_SortTextColumn10000)->Unit(benchmark::kMillisecond);

void BM_StableSortPrefoldedKeys10000(benchmark::State& state) {
  std::vector<std::string> keys;
  for (const auto& name : Names(10000)) keys.push_back(fw::String::CaseFold(name));
  std::vector<int64_t> order(keys.size());
  bool ascending = true;
  for (auto _ : state) {
    for (size_t i = 0; i < order.size(); ++i) order[i] = int64_t(i);
    std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
      return ascending ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(b)] < keys[size_t(a)];
    });
    ascending = !ascending;
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_StableSortPrefoldedKeys10000)->Unit(benchmark::kMillisecond);

void BM_FilterKeystroke10000(benchmark::State& state) {
  auto list = MakeList(10000);
  list->SetFilterColumn(1);
  const char* texts[] = {"m", "mi", "mik", "mi"};
  size_t k = 0;
  for (auto _ : state) {
    list->SetFilterText(texts[k++ % 4]);
    benchmark::DoNotOptimize(list->RowCount());
  }
}
BENCHMARK(BM_FilterKeystroke10000)->Unit(benchmark::kMillisecond);

void BM_PaintViewport(benchmark::State& state) {
  auto list = MakeList(state.range(0));
  list->ScrollTo(list->MaxTop() / 2);
  auto pic = fw::Picture::New(list->Width(), list->Height());
  for (auto _ : state) list->Event_Paint(*pic->Graphics(), {});
}
BENCHMARK(BM_PaintViewport)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
