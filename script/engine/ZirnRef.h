#pragma once
// Reference counting for script objects. Tokens, lists, contexts and alarms never leave the
// loop thread, so the count is a plain integer: a copy costs one increment, where a
// shared_ptr copy would cost an atomic one on every push and pop of the operand stack.
#include <cstdint>
#include <utility>

class ZirnRefCounted {
public:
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
