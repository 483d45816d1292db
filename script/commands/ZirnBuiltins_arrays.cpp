// ARRAY, GET, PUT and LENGTH: making arrays and reading, writing and counting the elements
// of arrays and hashes. Arrays and hashes change in place for every holder.
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnCode.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"
#include "script/engine/ZirnVariable.h"

namespace {

using ZirnConstants::ArrayType;
using ZirnConstants::HashType;
using ZirnConstants::IntegerType;
using ZirnConstants::StringType;

ZIRN_SIMPLE_COMMAND(ARRAYCommand)
ZIRN_SIMPLE_COMMAND(GETCommand)
ZIRN_SIMPLE_COMMAND(PUTCommand)
ZIRN_SIMPLE_COMMAND(LENGTHCommand)

std::string name(const ZirnRef<ZirnToken>& t) { return ZirnUtil::className(t.get()); }

[[noreturn]] void containerError(const ZirnRef<ZirnToken>& c) {
  throw ZirnError("Expected ArrayToken or HashToken element.  Got " + name(c) + " element instead.", -1);
}

using ZirnCode::hashKey;
using ZirnCode::heldValue;

ZirnRef<ZirnToken> oneLevelCopyOfHash(ZirnRef<ZirnToken> t) { return t && t->tokenType() == HashType ? t->clone() : t; }

void ARRAYCommand::execute(ZirnExecutionContext& ctx) {
  int64_t count = ctx.stack->popType(IntegerType)->toInteger();
  if (count < 0) {
    ctx.stack->Push(ZirnUtil::integerResult(0));
    return;
  }
  if (count > ZirnUtil::kMaxArrayElements) throw ZirnError(ZirnUtil::arraySizeError(count), -1);
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  // Counted before the slots are made; the zeros are the one shared zero, which no script
  // can tell from new ones.
  array->data->accountSlots(size_t(count));
  array->data->elements.assign(size_t(count), ZirnUtil::integerResult(0));
  ZirnMemory::addWork(count * int64_t(sizeof(ZirnRef<ZirnToken>)));
  ctx.stack->Push(ZirnRef<ZirnToken>(array));
}

// Everything but an element read in place; a call of its own keeps the fast path lean.
[[gnu::noinline]] void getGeneral(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> key = ctx.stack->popValue();
  ZirnRef<ZirnToken> container = ctx.stack->popValue();
  if (container->tokenType() == ArrayType) {
    if (key->tokenType() != IntegerType)
      throw ZirnError("Expected Integertoken element since an ArrayToken was passed.  Got " + name(key) + " element instead.",
                      -1);
    const auto& elements = static_cast<ArrayToken*>(container.get())->data->elements;
    int64_t index = key->toInteger();
    if (index < 0 || index >= int64_t(elements.size()))
      throw ZirnError("Attempted to fetch nonexistant array item at index " + std::to_string(index) + ".", -1);
    ZirnRef<ZirnToken> element = elements[size_t(index)];
    ctx.stack->Push(element ? oneLevelCopyOfHash(element) : ZirnUtil::integerResult(0));
    return;
  }
  if (container->tokenType() == HashType) {
    if (key->tokenType() != IntegerType && key->tokenType() != StringType)
      throw ZirnError("Expected StringToken or IntegerToken element.  Got " + name(key) + " element instead.", -1);
    const ZirnHash* h = static_cast<HashToken*>(container.get())->data.get();
    const ZirnRef<ZirnToken>* found = h ? h->Find(hashKey(*key)) : nullptr;
    ctx.stack->Push(found && *found ? oneLevelCopyOfHash(*found) : ZirnUtil::integerResult(0));
    return;
  }
  containerError(container);
}

void GETCommand::execute(ZirnExecutionContext& ctx) {
  if (!ZirnManager::stepByStep && ZirnCode::getInPlace(ctx.stack->stack)) return;
  getGeneral(ctx);
}

// Everything but an element written in place.
[[gnu::noinline]] void putGeneral(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> key = ctx.stack->popValue();
  ZirnRef<ZirnToken> container = ctx.stack->popValue();
  ZirnRef<ZirnToken> value = ctx.stack->popValue();
  if (container->tokenType() == ArrayType) {
    if (key->tokenType() != IntegerType)
      throw ZirnError("Expected IntegerToken element since an ArrayToken was passed.  Got " + name(key) + " element instead.",
                      -1);
    auto& elements = static_cast<ArrayToken*>(container.get())->data->elements;
    int64_t index = key->toInteger();
    if (index < 0 || index >= int64_t(elements.size()))
      throw ZirnError("Array index " + std::to_string(index) + " out of range", -1);
    // A changed array joins the running scripts' list, where a cycle it closes is found.
    static_cast<ArrayToken*>(container.get())->data->adopt();
    elements[size_t(index)] = value;
    return;
  }
  if (container->tokenType() == HashType) {
    if (key->tokenType() != IntegerType && key->tokenType() != StringType)
      throw ZirnError("Expected IntegerToken or StringToken element since an HashToken was passed.  Got " + name(key) +
                          " element instead.",
                      -1);
    auto& hash = *static_cast<HashToken*>(container.get());
    if (!hash.data) hash.data = zirnMake<ZirnHash>();
    hash.data->Put(hashKey(*key), std::move(value));
    return;
  }
  containerError(container);
}

void PUTCommand::execute(ZirnExecutionContext& ctx) {
  // An integer index in range of a counted array, read on the stack itself: nothing can
  // fail, so it happens in place; everything else (and every hash) takes the path below.
  auto& entries = ctx.stack->stack;
  if (const size_t n = entries.size(); n >= 3 && !ZirnManager::stepByStep) {
    ZirnToken* key = heldValue(entries[n - 1].get());
    ZirnToken* container = heldValue(entries[n - 2].get());
    ZirnToken* value = heldValue(entries[n - 3].get());
    if (key && container && value && container->tokenType() == ArrayType && key->tokenType() == IntegerType) {
      ZirnArray& array = *static_cast<ArrayToken*>(container)->data;
      const uint64_t index = uint64_t(zirnIntegerOf(*key));
      // An array not yet counted joins the scripts' memory there, which may refuse it.
      if (index < array.elements.size() && array.adopted()) {
        array.elements[size_t(index)] = ZirnRef<ZirnToken>(value);
        entries.resize(n - 3);
        return;
      }
    }
  }
  putGeneral(ctx);
}

void LENGTHCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> container = ctx.stack->popValue();
  if (container->tokenType() == ArrayType) {
    ctx.stack->Push(ZirnUtil::integerResult(int64_t(static_cast<ArrayToken*>(container.get())->data->elements.size())));
  } else if (container->tokenType() == HashType) {
    const ZirnHash* h = static_cast<HashToken*>(container.get())->data.get();
    ctx.stack->Push(ZirnUtil::integerResult(h ? h->Count() : 0));
  } else {
    containerError(container);
  }
}

}  // namespace

void ZirnCommandFamilies::registerArrayCommands() {
  ZirnCommands::Register("ARRAYCommand", zirnFactory<ARRAYCommand>());
  ZirnCommands::Register("GETCommand", zirnFactory<GETCommand>());
  ZirnCommands::Register("PUTCommand", zirnFactory<PUTCommand>());
  ZirnCommands::Register("LENGTHCommand", zirnFactory<LENGTHCommand>());
}
