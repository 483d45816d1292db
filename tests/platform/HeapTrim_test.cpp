// The trimming at rest gives the pages of freed memory back to the system, and trims again
// only once the program has grown by enough, so that a heap of holes is not walked and
// madvised at every check; memory taken again and freed again between two checks counts.
#include "platform/loop/HeapTrim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/TestEnv.h"

namespace {

// Blocks of 100 KiB (below the allocator's threshold for mapping a block of its own), each
// followed by one as large that is kept (a small one could come from a hole elsewhere), so
// that freeing them leaves holes amid the heap that the allocator never gives back itself.
struct Holes {
  std::vector<void*> blocks, fences;
  explicit Holes(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      blocks.push_back(std::malloc(100 << 10));
      std::memset(blocks.back(), 1, 100 << 10);
      fences.push_back(std::malloc(100 << 10));
    }
  }
  void FreeBlocks() {
    for (void*& b : blocks) std::free(b);
    blocks.clear();
  }
  ~Holes() {
    FreeBlocks();
    for (void* f : fences) std::free(f);
  }
};

TEST(HeapTrim, FreedPagesGoBackOnceEnoughIsFreed) {
  if (!kc_test::kResidentSizeMeaningful) GTEST_SKIP() << "the sanitizer has an allocator of its own";
  constexpr size_t kMinimum = size_t(4) << 20;
  fw::TrimHeapIfFreed(kMinimum);  // what earlier tests freed
  fw::TrimHeapIfFreed(kMinimum);
  EXPECT_FALSE(fw::TrimHeapIfFreed(kMinimum)) << "nothing freed since the last check";

  // A room's pictures held, with some garbage beside: trimmed while they are held.
  Holes held(300);  // 30 MiB
  Holes garbage(60);
  garbage.FreeBlocks();
  EXPECT_TRUE(fw::TrimHeapIfFreed(kMinimum));
  // The room left: what it held goes back, though the program has not grown since.
  held.FreeBlocks();
  const double holding = kc_test::ResidentMiB();
  EXPECT_GE(fw::HeapFreeBytes(), size_t(29) << 20);
  EXPECT_TRUE(fw::TrimHeapIfFreed(kMinimum));
  EXPECT_LT(kc_test::ResidentMiB(), holding - 20) << "the holes' pages stayed resident";
  EXPECT_FALSE(fw::TrimHeapIfFreed(kMinimum)) << "the same holes trimmed twice";

  // Less than the minimum taken and freed since: left for a later check.
  {
    Holes few(10);  // 1 MiB taken from the holes and freed, 1 MiB kept
    few.FreeBlocks();
  }
  EXPECT_FALSE(fw::TrimHeapIfFreed(kMinimum));
  // Taken again and freed again between two checks: the free bytes as they were, the
  // pages resident again, and trimmed.
  Holes again(300);
  again.FreeBlocks();
  EXPECT_TRUE(fw::TrimHeapIfFreed(kMinimum));
}

}  // namespace
