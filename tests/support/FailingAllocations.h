#pragma once
// Memory running out beside the loop, for the tests of work done on a worker thread. This
// header replaces the test program's operator new and delete (include it in one file of a
// test program only): while a FailingAllocations lives, every allocation of at least its
// size made on another thread than the one that made it fails with std::bad_alloc. Made
// with Exactly, it fails one allocation of exactly its size on any thread, the one after
// the first `kept` of that size: the pixels of a picture of a size nothing else asks for.
// Outside one, allocations are malloc and free. Another file of the same test program
// defines KC_FAILING_ALLOCATIONS_CONTROL_ONLY before including it: it gets the control alone.
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace kc_test {

namespace failing_allocations {
inline std::atomic<size_t> from {0};
inline std::atomic<std::thread::id> owner {};
inline std::atomic<size_t> exact {0};
inline std::atomic<int64_t> before {0};  // allocations of that size still to pass; at 0 the one that fails
inline void* Allocate(size_t n) noexcept {
  const size_t limit = from.load(std::memory_order_acquire);
  if (limit && n >= limit && std::this_thread::get_id() != owner.load(std::memory_order_relaxed)) return nullptr;
  if (n && n == exact.load(std::memory_order_acquire) && before.fetch_sub(1, std::memory_order_acq_rel) == 0)
    return nullptr;
  return std::malloc(n ? n : 1);
}
}  // namespace failing_allocations

class FailingAllocations {
public:
  explicit FailingAllocations(size_t bytes) {
    failing_allocations::owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    failing_allocations::from.store(bytes, std::memory_order_release);
  }
  struct Exactly {};
  FailingAllocations(Exactly, size_t bytes, int64_t kept = 0) {
    failing_allocations::before.store(kept, std::memory_order_relaxed);
    failing_allocations::exact.store(bytes, std::memory_order_release);
  }
  ~FailingAllocations() {
    failing_allocations::from.store(0, std::memory_order_release);
    failing_allocations::exact.store(0, std::memory_order_release);
  }
  // Whether the allocation of exactly the size has failed.
  static bool Failed() { return failing_allocations::before.load(std::memory_order_acquire) < 0; }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace kc_test

#ifndef KC_FAILING_ALLOCATIONS_CONTROL_ONLY
void* operator new(size_t n) {
  if (void* p = kc_test::failing_allocations::Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = kc_test::failing_allocations::Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return kc_test::failing_allocations::Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return kc_test::failing_allocations::Allocate(n); }
// Out of line: a free inlined after a new reads to the compiler as a mismatched pair.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
