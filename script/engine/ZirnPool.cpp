/*
 * Hands out small memory blocks from per-thread free lists, one for each 16-byte step up to 256
 * bytes; other sizes go to the ordinary heap. allocate pops a block, refilling an empty list from
 * a new chunk, and release pushes it back. Both work out the list from the size, so release must
 * be given the size that allocate was.
 */
#include <memory>
#include <new>
#include <vector>

#include "script/engine/ZirnRef.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZIRN_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIRN_POOL_OFF 1
#endif
#endif

namespace ZirnPool {

#ifdef ZIRN_POOL_OFF

void* allocate(size_t bytes) { return ::operator new(bytes); }
void release(void* p, size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kClasses = 16;  // up to 256 bytes
constexpr size_t kChunk = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct Pools {
  FreeNode* free[kClasses] {};
  std::vector<std::unique_ptr<char[]>> chunks;

  void refill(size_t cls) {
    const size_t size = (cls + 1) * kGrain;
    chunks.emplace_back(new char[kChunk]);
    char* base = chunks.back().get();
    // For cls 2 the blocks are 48 bytes: 1365 fit and the chunk's last 16 bytes stay unused.
    for (size_t at = 0; at + size <= kChunk; at += size) {
      auto* n = reinterpret_cast<FreeNode*>(base + at);
      n->next = free[cls];
      free[cls] = n;
    }
  }
};

// Never destroyed: a token released during the program's exit (held by some static
// object) must still find its pool.
thread_local Pools* pools = nullptr;
Pools& myPools() {
  if (!pools) pools = new Pools();
  return *pools;
}

}  // namespace

void* allocate(size_t bytes) {
  if (bytes == 0 || bytes > kGrain * kClasses) return ::operator new(bytes);
  // 40 bytes give 39 / 16 = 2, the 48-byte class; 256 gives 15, the last.
  const size_t cls = (bytes - 1) / kGrain;
  Pools& p = myPools();
  if (!p.free[cls]) p.refill(cls);
  FreeNode* n = p.free[cls];
  p.free[cls] = n->next;
  return n;
}

void release(void* ptr, size_t bytes) noexcept {
  if (!ptr) return;
  if (bytes == 0 || bytes > kGrain * kClasses) {
    ::operator delete(ptr);
    return;
  }
  const size_t cls = (bytes - 1) / kGrain;
  auto* n = static_cast<FreeNode*>(ptr);
  Pools& p = myPools();
  n->next = p.free[cls];
  p.free[cls] = n;
}

#endif

}  // namespace ZirnPool
