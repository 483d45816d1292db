#pragma once
// Reference counting for script objects. Tokens, lists, contexts and alarms never leave the
// loop thread, so the count is a plain integer: a copy costs one increment, where a
// shared_ptr copy would cost an atomic one on every push and pop of the operand stack.
#include <cstddef>
#include <cstdint>
#include <utility>

// Script objects come and go by the hundred thousand (a tokenized script, the results of
// a running loop); a free list per size class makes each one a few instructions instead
// of a trip through malloc. Loop-thread objects only, like the counts; sanitizer builds use
// the ordinary heap so that use after free is still caught.
namespace ZirnPool {
void* allocate(size_t bytes);
void release(void* p, size_t bytes) noexcept;
}  // namespace ZirnPool

class ZirnRefCounted {
public:
  static void* operator new(size_t bytes) { return ZirnPool::allocate(bytes); }
  static void operator delete(void* p, size_t bytes) noexcept { ZirnPool::release(p, bytes); }

  ZirnRefCounted() = default;
  ZirnRefCounted(const ZirnRefCounted&) = delete;
  ZirnRefCounted& operator=(const ZirnRefCounted&) = delete;
  virtual ~ZirnRefCounted() = default;

  void retain() const { ++refs_; }
  void release() const {
    if (--refs_ == 0) delete this;
  }
  uint32_t refCount() const { return refs_; }

private:
  mutable uint32_t refs_ { 0 };
};

// A strong reference; empty means "nothing".
template <class T>
class ZirnRef {
public:
  ZirnRef() = default;
  ZirnRef(std::nullptr_t) {}
  ZirnRef(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  ZirnRef(const ZirnRef& o) : p_(o.p_) {
    if (p_) p_->retain();
  }
  ZirnRef(ZirnRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  ZirnRef(const ZirnRef<U>& o) : p_(o.get()) {
    if (p_) p_->retain();
  }
  template <class U>
  ZirnRef(ZirnRef<U>&& o) noexcept : p_(o.detach()) {}
  ~ZirnRef() {
    if (p_) p_->release();
  }
  ZirnRef& operator=(ZirnRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const ZirnRef& o) const { return p_ == o.p_; }
  bool operator==(std::nullptr_t) const { return p_ == nullptr; }
  T* detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

private:
  T* p_ { nullptr };
};

template <class T, class... A>
ZirnRef<T> zirnMake(A&&... args) {
  return ZirnRef<T>(new T(std::forward<A>(args)...));
}
