#pragma once
// The operand stack: at most 15049 entries (the message names 15048, as scripts know it),
// with the typed pop through which every command receives its operands.
#include <cstdint>
#include <vector>

#include "script/engine/ZirnToken.h"
#include "script/engine/ZirnVariable.h"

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

  std::vector<ZirnRef<ZirnToken>> stack;  // bottom first

private:
  ZirnRef<ZirnToken> popConverted(int64_t type);
  [[noreturn]] static void throwDepthError();
  [[noreturn]] static void throwEmptyError();
};
