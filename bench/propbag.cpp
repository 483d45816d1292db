// The prop bag on disk: opening a bag of 10,000 props, filing a burst of new props, lookups.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "props/PropBagStore.h"

namespace {
namespace fs = std::filesystem;

std::string record(int32_t i, size_t size) {
  // The fill letter repeats every 26 ids: 1 and 27 both give 'b'. The fixed bytes below reach
  // index 43, so size must be at least 44.
  std::string r(size, char('a' + i % 26));
  r[0] = 3;
  r[42] = 0;
  r[43] = 0x40;
  return r;
}

// A data folder of its own holding a bag of `props` records, a fifth of them in each of
// three user categories and the rest in the Bag.
fs::path makeBag(const char* name, int32_t props) {
  fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The order matters: old state is dropped and the data folder redirected before the bag is
  // installed and opened, so that the bench works in its own folder.
  PropM::ResetBagStore();
  Globals::App.UserSupport = fw::FolderItem(dir.string());
  Pref::disableZirnPropNames = false;
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  for (int i = 0; i < 3; ++i) {
    PropM::PropCatagories.push_back(std::make_shared<PropM::PropCatagory>(
        "Cat" + std::to_string(i), PropM::TheBag.Child(std::to_string(i + 2) + "-Cat" + std::to_string(i) + ".favs"), 1,
        true));
  }
  for (int32_t i = 1; i <= props; ++i) {
    PropM::PropBagWrite(record(i, 500), i, uint32_t(i), 1000);
    // PropBagSaveFav takes no category, so the current index is set before each call; it runs 2,
    // 3, 4, 1 for i = 1 to 4 and then repeats.
    PropM::CurrentCatagoryIndex = 1 + i % 4;
    PropM::PropBagSaveFav(i, uint32_t(i), false);
  }
  PropM::FlushTimer t;
  // The timer's action is called by hand, as no event loop runs here to fire it, and before the
  // bag is closed.
  t.Event_Action();
  PropM::PropBagClose();
  return dir;
}
}  // namespace

static void BM_OpenBagOf10000Props(benchmark::State& state) {
  const fs::path dir = makeBag("kc-bench-bag-open", 10000);
  for (auto _ : state) {
    PropM::PropBagInitialize();
    benchmark::DoNotOptimize(PropM::PBid.size());
    state.PauseTiming();
    // Closed untimed, so that every round opens the bag from its closed state.
    PropM::PropBagClose();
    state.ResumeTiming();
  }
  PropM::ResetBagStore();
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenBagOf10000Props)->Unit(benchmark::kMillisecond);

static void BM_File1000NewPropsWithFlush(benchmark::State& state) {
  const fs::path dir = makeBag("kc-bench-bag-add", 0);
  PropM::PropBagInitialize();
  // Runs on across rounds, the second starting at 1001, so that every prop filed is new to the
  // bag.
  int32_t id = 1;
  for (auto _ : state) {
    for (int n = 0; n < 1000; ++n, ++id) {
      PropM::PropBagWrite(record(id, 5000), id, uint32_t(id), 1);
      PropM::PropBagSaveFav(id, uint32_t(id), false);
    }
    PropM::PropCatagories[1]->PropStream->Flush();
    // This flush is inside the timed part, along with the 1,000 writes of 5,000 bytes each.
    PropM::FlushTimer t;
    t.Event_Action();
  }
  PropM::ResetBagStore();
  fs::remove_all(dir);
}
BENCHMARK(BM_File1000NewPropsWithFlush)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FindBagPropOver10000Entries(benchmark::State& state) {
  PropM::ResetBagStore();
  // The index is filled directly, without a file. The four lists are parallel, so each entry must
  // push to all of them.
  for (int32_t i = 1; i <= 10000; ++i) {
    PropM::PBid.push_back(i);
    PropM::PBcrc.push_back(uint32_t(i));
    PropM::PBstart.push_back(0);
    PropM::PBlen.push_back(44);
  }
  int32_t probe = 0;
  for (auto _ : state) {
    // The oldest entries are the ones a checksum search reaches last.
    benchmark::DoNotOptimize(PropM::BagFindProp(1 + probe % 10, uint32_t(1 + probe % 10)));
    // Moves the lookups through ids 1 to 10, each of which is in the lists with a checksum equal
    // to its id.
    ++probe;
  }
  PropM::ResetBagStore();
}
BENCHMARK(BM_FindBagPropOver10000Entries)->Unit(benchmark::kMicrosecond);

static void BM_Purge10000PropsKeeping6000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // A purge uses up its bag, so each round builds a new one, untimed. It starts empty because
    // makeBag would save every prop to a category.
    const fs::path dir = makeBag("kc-bench-bag-purge", 0);
    PropM::PropBagInitialize();
    for (int32_t i = 1; i <= 10000; ++i) {
      PropM::PropBagWrite(record(i, 500), i, uint32_t(i), 1000);
      // Remainders 0, 1 and 2 of 5 are saved, 6,000 of the 10,000, spread evenly as 1,500 in each
      // of four categories. The other 4,000 are in no category.
      if (i % 5 < 3) PropM::PropCatagories[1 + i % 4]->SaveProp(i, uint32_t(i), false);
    }
    PropM::FlushTimer t;
    t.Event_Action();
    state.ResumeTiming();
    PropM::purgeprops();
    state.PauseTiming();
    PropM::ResetBagStore();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Purge10000PropsKeeping6000)->Unit(benchmark::kMillisecond)->Iterations(3);
