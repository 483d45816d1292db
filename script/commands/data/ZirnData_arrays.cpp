// ARRAYAPPEND, ARRAYINSERT, ARRAYREMOVE and ARRAYSEARCH: arrays changed in place, for
// every holder of the array at once.
#include "script/commands/data/ZirnDataFamily.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnDataFamily::popInteger;

ZIRN_SIMPLE_COMMAND(ARRAYAPPENDCommand)
ZIRN_SIMPLE_COMMAND(ARRAYINSERTCommand)
ZIRN_SIMPLE_COMMAND(ARRAYREMOVECommand)
ZIRN_SIMPLE_COMMAND(ARRAYSEARCHCommand)

ZirnArray& popArray(ZirnExecutionContext& ctx, ZirnRef<ZirnToken>& holder) {
  holder = ctx.stack->popType(ZirnConstants::ArrayType);
  return *static_cast<ArrayToken&>(*holder).data;
}

[[noreturn]] void outOfBounds(int64_t index) {
  throw ZirnError("Out of bounds: index " + std::to_string(index) + " doesn't exist in the provided array.", -1);
}

// Counted before the array grows, so one past the scripts' memory stays as it was.
void insertAt(ZirnArray& array, size_t at, ZirnRef<ZirnToken> value) {
  array.accountSlots(array.elements.size() + 1);
  array.elements.insert(array.elements.begin() + std::ptrdiff_t(at), std::move(value));
  array.accountSlots();
  ZirnMemory::addWork(int64_t((array.elements.size() - at) * sizeof(array.elements[0])));
}

void ARRAYAPPENDCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> holder;
  ZirnArray& array = popArray(ctx, holder);
  ZirnRef<ZirnToken> value = ctx.stack->pop();  // a variable stays the variable itself
  insertAt(array, array.elements.size(), std::move(value));
}

void ARRAYINSERTCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t index = popInteger(ctx);
  ZirnRef<ZirnToken> holder;
  ZirnArray& array = popArray(ctx, holder);
  ZirnRef<ZirnToken> value = ZirnUtil::integerResult(popInteger(ctx));
  if (index < 0 || index > int64_t(array.elements.size())) outOfBounds(index);
  insertAt(array, size_t(index), std::move(value));
}

void ARRAYREMOVECommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> holder;
  ZirnArray& array = popArray(ctx, holder);
  const int64_t index = popInteger(ctx);
  if (index < 0 || index >= int64_t(array.elements.size())) outOfBounds(index);
  // Released after the array is whole again: the element may be what holds the array.
  ZirnRef<ZirnToken> gone = std::move(array.elements[size_t(index)]);
  array.elements.erase(array.elements.begin() + std::ptrdiff_t(index));
  ZirnMemory::addWork(int64_t((array.elements.size() - size_t(index)) * sizeof(array.elements[0])));
}

void ARRAYSEARCHCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> holder;
  ZirnArray& array = popArray(ctx, holder);
  const std::string wanted = ctx.stack->pop()->toString();
  int64_t found = 0;
  size_t read = 0;  // bytes compared: texts of the wanted length are compared in full
  size_t i = 0;
  for (; i < array.elements.size() && !found; ++i) {
    // An empty entry (a JSON null) matches nothing, not even the empty text.
    const ZirnToken* e = array.elements[i].get();
    if (!e) continue;
    const bool text = e->tokenType() == ZirnConstants::StringType;
    if (text && static_cast<const StringToken*>(e)->data.size() == wanted.size()) read += wanted.size();
    const bool same = text ? static_cast<const StringToken*>(e)->data == wanted : e->toString() == wanted;
    if (same) found = int64_t(i) + 1;
  }
  ZirnMemory::addReading(read);
  ZirnMemory::addElementsRead(i);
  ctx.stack->Push(ZirnUtil::integerResult(found));
}

}  // namespace

void ZirnDataFamily::registerArrayCommands() {
  ZirnCommands::Register("ARRAYAPPENDCommand", zirnFactory<ARRAYAPPENDCommand>());
  ZirnCommands::Register("ARRAYINSERTCommand", zirnFactory<ARRAYINSERTCommand>());
  ZirnCommands::Register("ARRAYREMOVECommand", zirnFactory<ARRAYREMOVECommand>());
  ZirnCommands::Register("ARRAYSEARCHCommand", zirnFactory<ARRAYSEARCHCommand>());
}
