/*
 * Slow paths behind the inline operand stack: moving the entries to larger storage, raising the
 * depth and empty errors, reading below the top, and converting an operand when popType finds the
 * top is not already of the wanted type.
 */
#include "script/engine/ZirnTokenStack.h"

#include "script/engine/ZirnError.h"
#include "script/engine/ZirnUtil.h"
#include "script/engine/ZirnVariable.h"

// Needs n to be at least size(). The entry count is taken while begin_ and end_ still describe the
// old block, and the three pointers switch only after every entry has moved.
void ZirnStackEntries::grow(size_t n) {
  auto* fresh = static_cast<Entry*>(::operator new(n * sizeof(Entry)));
  const size_t count = size();
  for (size_t i = 0; i < count; ++i) {
    new (fresh + i) Entry(std::move(begin_[i]));
    begin_[i].~Entry();
  }
  ::operator delete(begin_);
  begin_ = fresh;
  end_ = fresh + count;
  cap_ = fresh + n;
}

void ZirnTokenStack::throwDepthError() { throw ZirnError("Stack depth of 15048 exceeded.", -1); }
void ZirnTokenStack::throwEmptyError() { throw ZirnError("Cannot pop from an empty stack.", -1); }

ZirnRef<ZirnToken> ZirnTokenStack::pick(uint32_t n) const {
  // Checked before the unsigned subtraction, which would wrap: with 3 entries, n = 2 reads index 0
  // and n = 3 throws.
  if (uint64_t(n) >= stack.size())
    throw ZirnError("You requested element #" + std::to_string(n) + " from the top of the stack, but there are only " +
                        std::to_string(stack.size()) + " element(s) available.",
                    -1);
  return stack[stack.size() - 1 - n];
}

// The operand has already left the stack when the type error is thrown.
ZirnRef<ZirnToken> ZirnTokenStack::popConverted(int64_t type) {
  ZirnRef<ZirnToken> e = pop();
  if (e->tokenType() == ZirnConstants::VariableType && type != ZirnConstants::VariableType) e = e->dereference();
  if (type == ZirnConstants::TokenType || e->tokenType() == type) return e;
  if (e->isVariant()) {
    if (type == ZirnConstants::StringType) return zirnMake<StringToken>(e->toString(), -1);
    if (type == ZirnConstants::IntegerType) return zirnMake<IntegerToken>(e->toInteger(), int64_t(-1));
  }
  throw ZirnError("Expected " + ZirnUtil::tokenName(type) + " element.  Got " + ZirnUtil::className(e.get()) +
                      " element instead.",
                  -1);
}
