#pragma once
// What a cache keyed by texts from outside may hold in bytes. The texts a room or another
// user sends are endless and of any length, so a count of entries bounds nothing: each entry
// is charged its bytes, one over a sixteenth of the bound is not kept at all (a long text is
// rarely asked again), and when a new one would pass the bound the cache is emptied whole,
// so that texts asked often are soon found again. The bound is for the program's life.
#include <cstddef>

namespace fw {

class TextCacheBytes {
public:
  static constexpr size_t kDefaultBound = size_t(8) << 20;
  explicit constexpr TextCacheBytes(size_t bound = kDefaultBound) : bound_(bound) {}

  // Whether an entry of these bytes may be kept: false leaves the cache as it was.
  // Otherwise dropAll (which empties the cache, calling Release for what it held) runs first
  // when the entry would pass the bound, and the entry is counted in.
  template <class DropAll>
  bool Admit(size_t bytes, DropAll&& dropAll) {
    if (bytes > bound_ / 16) return false;
    if (held_ + bytes > bound_) dropAll();
    held_ += bytes;
    return true;
  }
  void Release(size_t bytes) { held_ -= bytes < held_ ? bytes : held_; }
  size_t Held() const { return held_; }
  size_t Bound() const { return bound_; }

private:
  size_t bound_;
  size_t held_ = 0;
};

}  // namespace fw
