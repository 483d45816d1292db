#pragma once
// The command tokens only the tokenizer makes: a name ("VariableToken") and the closing
// bracket of an array literal ("ArrayParseToken").
#include <cstdint>
#include <string>

#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnExecutionContext.h"

class ZirnVariable;

class VariableToken final : public ZirnCommand {
public:
  VariableToken(std::string upperName, int64_t offset);

  // Pushes the context's variable of this name (made when new), the variable itself.
  void execute(ZirnExecutionContext& context) override { pushInto(context); }
  void pushInto(ZirnExecutionContext& context) { context.stack->Push(variableIn(context)); }
  // The variable a push would push, found (or made) as the push finds it.
  ZirnVariable* variableIn(ZirnExecutionContext& context) {
    ZirnVariableStore& store = *context.variableStore;
    if (alwaysLookUp_ || store.serial() != cachedSerial_) lookUp(store);
    return cached_;
  }
  // The variable of the last lookup while it still is the one a push would find, else null.
  ZirnVariable* cachedIn(const ZirnExecutionContext& context) const {
    return !alwaysLookUp_ && context.variableStore->serial() == cachedSerial_ ? cached_ : nullptr;
  }
  std::string toString() const override { return name; }
  const char* className() const override { return "VariableToken"; }

  const std::string name;

private:
  void lookUp(ZirnVariableStore& store);
  // The variable found in the store of the last run: looked up by name only when the
  // context's store (or its serial) differs. CHATSTR is always looked up, for its rule.
  uint64_t cachedSerial_ { 0 };
  ZirnVariable* cached_ { nullptr };
  bool alwaysLookUp_;
};

class ArrayParseToken final : public ZirnCommand {
public:
  ArrayParseToken() : ZirnCommand(-1) {}
  // Collects the stack down to the nearest mark into a new array token.
  void execute(ZirnExecutionContext& context) override;
  const char* className() const override { return "ArrayParseToken"; }
};
