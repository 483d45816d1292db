// ARRAY, GET, PUT and LENGTH: making arrays and reading, writing and counting the elements
// of arrays and hashes. Arrays and hashes change in place for every holder.
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnUtil.h"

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

fw::Variant hashKey(const ZirnRef<ZirnToken>& key) {
  if (key->tokenType() == IntegerType) return fw::Variant(key->toInteger());
  return fw::Variant(static_cast<StringToken*>(key.get())->data);
}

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

void GETCommand::execute(ZirnExecutionContext& ctx) {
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
    ZirnToken* element = elements[size_t(index)].get();
    if (element && element->tokenType() != HashType) ctx.stack->Push(element);
    else ctx.stack->Push(element ? element->clone() : ZirnUtil::integerResult(0));
    return;
  }
  if (container->tokenType() == HashType) {
    if (key->tokenType() != IntegerType && key->tokenType() != StringType)
      throw ZirnError("Expected StringToken or IntegerToken element.  Got " + name(key) + " element instead.", -1);
    const ZirnHash* h = static_cast<HashToken*>(container.get())->data.get();
    ZirnRef<ZirnToken> found = h ? h->Lookup(hashKey(key)) : ZirnRef<ZirnToken>();
    ctx.stack->Push(found ? oneLevelCopyOfHash(found) : ZirnUtil::integerResult(0));
    return;
  }
  containerError(container);
}

void PUTCommand::execute(ZirnExecutionContext& ctx) {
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
    fw::Variant k = hashKey(key);
    if (value->tokenType() == IntegerType && value->toInteger() == 0 && hash.data->HasKey(k)) hash.data->Remove(k);
    else hash.data->SetValue(k, value);
    return;
  }
  containerError(container);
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
