#pragma once
// The operand stack: at most 15049 entries (the message names 15048, as scripts know it),
// with the typed pop through which every command receives its operands.
#include <cstdint>
#include <new>
#include <utility>

#include "script/engine/ZirnToken.h"
#include "script/engine/ZirnVariable.h"

// The entries, bottom first: a vector whose push stays inline in the step loop; only growing
// is a call.
class ZirnStackEntries {
public:
  using Entry = ZirnRef<ZirnToken>;
  ZirnStackEntries() = default;
  ZirnStackEntries(const ZirnStackEntries&) = delete;
  ZirnStackEntries& operator=(const ZirnStackEntries&) = delete;
  ~ZirnStackEntries() {
    clear();
    ::operator delete(begin_);
  }

  size_t size() const { return size_t(end_ - begin_); }
  size_t capacity() const { return size_t(cap_ - begin_); }
  bool empty() const { return end_ == begin_; }
  Entry* begin() { return begin_; }
  Entry* end() { return end_; }
  const Entry* begin() const { return begin_; }
  const Entry* end() const { return end_; }
  Entry& operator[](size_t i) { return begin_[i]; }
  const Entry& operator[](size_t i) const { return begin_[i]; }
  Entry& back() { return end_[-1]; }
  const Entry& back() const { return end_[-1]; }

  template <class... A>
  Entry& emplace_back(A&&... a) {
    if (end_ == cap_) [[unlikely]]
      grow(capacity() == 0 ? 16 : capacity() * 2);
    new (end_) Entry(std::forward<A>(a)...);
    return *end_++;
  }
  void push_back(Entry e) { emplace_back(std::move(e)); }
  void pop_back() { (--end_)->~Entry(); }
  void resize(size_t n) {  // shrinking only, as the stack is only ever cut back
    while (size() > n) pop_back();
  }
  void clear() { resize(0); }
  void reserve(size_t n) {
    if (n > capacity()) grow(n);
  }

private:
  void grow(size_t n);

  Entry* begin_ = nullptr;
  Entry* end_ = nullptr;
  Entry* cap_ = nullptr;
};

class ZirnTokenStack : public ZirnRefCounted {
public:
  static constexpr size_t kMaxEntries = 15049;

  ZirnTokenStack() { stack.reserve(64); }

  int64_t depth() const { return int64_t(stack.size()); }
  void Push(ZirnRef<ZirnToken> token) {
    if (stack.size() >= kMaxEntries) throwDepthError();
    stack.push_back(std::move(token));
  }
  void Push(ZirnToken* token) {
    if (stack.size() >= kMaxEntries) throwDepthError();
    stack.emplace_back(token);
  }
  ZirnRef<ZirnToken> pop() {
    if (stack.empty()) throwEmptyError();
    ZirnRef<ZirnToken> t = std::move(stack.back());
    stack.pop_back();
    return t;
  }
  // Pops the top, a variable read to its value.
  ZirnRef<ZirnToken> popValue() {
    ZirnRef<ZirnToken> t = pop();
    if (t->tokenType() == ZirnConstants::VariableType) return static_cast<ZirnVariable*>(t.get())->value();
    return t;
  }
  // n places below the top (0 is the top), without removing it.
  ZirnRef<ZirnToken> pick(uint32_t n) const;
  void duplicate() { Push(pick(0)); }
  // Pops the top and answers it as the wanted type: a variable is read (unless a variable
  // is wanted), a string, integer, file or sound converts to a string or integer.
  ZirnRef<ZirnToken> popType(int64_t type) {
    // The common case inline: the top already is what is wanted.
    if (!stack.empty() && stack.back()->tokenType() == type) {
      ZirnRef<ZirnToken> t = std::move(stack.back());
      stack.pop_back();
      return t;
    }
    return popConverted(type);
  }

  ZirnStackEntries stack;

private:
  ZirnRef<ZirnToken> popConverted(int64_t type);
  [[noreturn]] static void throwDepthError();
  [[noreturn]] static void throwEmptyError();
};
