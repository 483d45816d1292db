/*
 * Builds variable tokens that remember the variable they looked up, and gathers the values above
 * the nearest array mark on the stack into one array token.
 */
#include "script/engine/ZirnParserTokens.h"

#include <algorithm>

#include "script/engine/ZirnExecutionContext.h"

VariableToken::VariableToken(std::string upperName, int64_t offset)
    : ZirnCommand(offset), name(std::move(upperName)), alwaysLookUp_(name == "CHATSTR") {
  markName();
}

void VariableToken::lookUp(ZirnVariableStore& store) {
  cached_ = store.getVariable(name);
  cachedSerial_ = alwaysLookUp_ ? 0 : store.serial();
}

void ArrayParseToken::execute(ZirnExecutionContext& ctx) {
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  auto& stack = ctx.stack->stack;
  // With 5, mark, 1, 2 on the stack the scan stops at i = 2: the array takes 1 and 2, the mark is
  // dropped and 5 stays. Without a mark i reaches 0 and the array takes the whole stack.
  size_t i = stack.size();
  while (i > 0 && stack[i - 1]->tokenType() != ZirnConstants::ArrayMarkType) --i;
  auto& elements = array->data->elements;
  array->data->accountSlots(i > 0 ? stack.size() - i : stack.size());
  if (i > 0) {
    array->scriptCharacterOffset = stack[i - 1]->scriptCharacterOffset;
    elements.assign(std::make_move_iterator(stack.begin() + std::ptrdiff_t(i)), std::make_move_iterator(stack.end()));
    stack.resize(i - 1);
  } else {
    elements.assign(std::make_move_iterator(stack.begin()), std::make_move_iterator(stack.end()));
    stack.clear();
  }
  ctx.stack->Push(ZirnRef<ZirnToken>(array));
}
