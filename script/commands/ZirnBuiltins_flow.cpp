// Conditionals, calls and exits (IF, IFELSE, EXEC, STRTOATOM, BREAK, EXIT, RETURN) and the
// cooperative loops WHILE and FOREACH. None of them runs code itself: they start lists on
// the manager's call stack or set requests that the running lists and loops honour.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/commands/ZirnIntegerPass.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnConstants::TokenListType;

ZirnTokenList& asList(const ZirnRef<ZirnToken>& t) { return *static_cast<ZirnTokenList*>(t.get()); }

// Starts the list as its `execute` does, without the call where no error can come of it.
void start(ZirnTokenList& list, ZirnExecutionContext& ctx) {
  ZirnManager* m = ctx.manager;
  if (m && m->callStack.size() <= ZirnManager::kMaxCallDepth) m->startList(list, ctx);
  else list.execute(ctx);  // raises its error
}

ZIRN_SIMPLE_COMMAND(IFCommand)
ZIRN_SIMPLE_COMMAND(IFELSECommand)
ZIRN_SIMPLE_COMMAND(EXECCommand)
ZIRN_SIMPLE_COMMAND(STRTOATOMCommand)
ZIRN_SIMPLE_COMMAND(BREAKCommand)
ZIRN_SIMPLE_COMMAND(EXITCommand)
ZIRN_SIMPLE_COMMAND(RETURNCommand)

void IFCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> condition = ctx.stack->popValue();
  ZirnRef<ZirnToken> list = ctx.stack->popType(TokenListType);
  if (IntegerToken::truthOf(*condition)) start(asList(list), ctx);
}

void IFELSECommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> condition = ctx.stack->popValue();
  ZirnRef<ZirnToken> whenFalse = ctx.stack->popType(TokenListType);
  ZirnRef<ZirnToken> whenTrue = ctx.stack->popType(TokenListType);
  start(asList(IntegerToken::truthOf(*condition) ? whenTrue : whenFalse), ctx);
}

void EXECCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> t = ctx.stack->popValue();
  if (t->tokenType() == ZirnConstants::IntegerType && t->toInteger() == 0) return;
  if (t->tokenType() != TokenListType)
    throw ZirnError("Expected an ZirnTokenList object.  Got a " + ZirnUtil::className(t.get()), -1);
  start(asList(t), ctx);
}

void STRTOATOMCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> text = ctx.stack->popType(ZirnConstants::StringType);
  // Tokenizing walks the text character by character.
  ZirnMemory::addReading(static_cast<StringToken*>(text.get())->data.size(), ZirnMemory::kCharacterWalk);
  ZirnRef<ZirnTokenList> list =
      ctx.manager->parser->tokenize(static_cast<StringToken*>(text.get())->data, text->scriptCharacterOffset + 1, false);
  ctx.stack->Push(ZirnRef<ZirnToken>(list));
}

void BREAKCommand::execute(ZirnExecutionContext& ctx) { ctx.breakRequested = true; }
void EXITCommand::execute(ZirnExecutionContext& ctx) { ctx.exitRequested = true; }
void RETURNCommand::execute(ZirnExecutionContext& ctx) { ctx.returnRequested = true; }

// Passes the whole-pass form could not take are tried again ever more rarely (at most one
// in 64 passes): a loop whose names hold texts or hashes would otherwise have them all looked
// up before every pass. The token lists take the passes skipped, with the same outcome.
class RetryBackoff {
public:
  bool skipping() {
    if (skip_ == 0) return false;
    --skip_;
    return true;
  }
  void note(int64_t steps) {
    if (steps > 0) {
      wait_ = 0;
      return;
    }
    wait_ = std::min(wait_ * 2 + 1, 63);
    skip_ = wait_;
  }

private:
  int skip_ { 0 }, wait_ { 0 };
};

// A loop puts itself on the call stack and is stepped by the manager; each step starts its
// condition or body (which then runs above it), tests a result, or ends the loop.
class LoopCommand : public ZirnCommand {
public:
  bool running() const override { return _running; }
  void _end() override {
    _running = false;
    conditionAhead = nullptr;
    context = nullptr;
  }

protected:
  void enter(ZirnExecutionContext& ctx) {
    context = ZirnRef<ZirnExecutionContext>(&ctx);
    ctx.manager->callStack.push_back(ZirnCallItem(this));
    _running = true;
  }
  ZirnRef<ZirnExecutionContext> context;
  bool _running { false };
};

class WHILECommand final : public LoopCommand {
public:
  const char* className() const override { return "WHILECommand"; }

  void execute(ZirnExecutionContext& ctx) override {
    enter(ctx);
    checkingCondition = true;
    conditionTokenList = ctx.stack->popType(TokenListType);
    executeTokenList = ctx.stack->popType(TokenListType);
    hasFastSteps = fast_ = integerPass_.compile(*conditionTokenList, *executeTokenList, &ctx);
    _step();
  }

  void _conditionRan() override {
    checkingCondition = false;
    conditionAhead = nullptr;
  }

  int64_t _fastSteps(int64_t budget, int64_t esc) override {
    // Only from where a pass begins: the step that starts the condition.
    if (!fast_ || !checkingCondition || !_running || retry_.skipping()) return 0;
    ZirnRef<ZirnExecutionContext> ctx = context;
    if (!ctx || ctx->anyRequest()) return 0;
    const int64_t steps = integerPass_.run(*ctx, budget, esc);
    retry_.note(steps);
    return steps;
  }

  void _step() override {
    // Not held: the context is used only before `_end` drops the field, and a list started
    // here holds it.
    ZirnExecutionContext* ctx = context.get();
    if (ctx->returnRequested || ctx->exitRequested) {
      _end();
      return;
    }
    if (checkingCondition) {
      _conditionRan();
      start(asList(conditionTokenList), *ctx);
      return;
    }
    if (ctx->breakRequested) {
      ctx->breakRequested = false;
      _end();
      return;
    }
    ZirnRef<ZirnToken> result;
    try {
      result = ctx->stack->pop();
    } catch (const ZirnError& e) {
      throw ZirnError("Unable to get result of condition clause from stack: " + e.Message(), -1);
    }
    if (!IntegerToken::truthOf(*result)) {
      _end();
      return;
    }
    checkingCondition = true;
    conditionAhead = &asList(conditionTokenList);
    conditionContext = ctx;  // held by the loop while it runs
    start(asList(executeTokenList), *ctx);
  }

private:
  bool checkingCondition { false };
  ZirnRef<ZirnToken> conditionTokenList;
  ZirnRef<ZirnToken> executeTokenList;
  ZirnIntegerPass integerPass_;
  RetryBackoff retry_;
  bool fast_ { false };
};

class FOREACHCommand final : public LoopCommand {
public:
  const char* className() const override { return "FOREACHCommand"; }

  void execute(ZirnExecutionContext& ctx) override {
    enter(ctx);
    ZirnRef<ZirnToken> collection = ctx.stack->popValue();
    if (collection->tokenType() == ZirnConstants::ArrayType) {
      _array = collection;
      _hash = nullptr;
    } else if (collection->tokenType() == ZirnConstants::HashType) {
      _hash = collection;
      _array = nullptr;
      _keys.clear();
      _values.clear();
      if (const ZirnHash* h = static_cast<HashToken*>(collection.get())->data.get()) {
        for (int64_t i = 0; i < h->Count(); ++i) {
          _keys.push_back(h->Key(i));
          _values.push_back(h->ValueAt(i));
        }
      }
    } else {
      throw ZirnError("Expected Hash or Array element.  Got " + ZirnUtil::className(collection.get()) + " element instead.",
                      -1);
    }
    tokenList = ctx.stack->popType(TokenListType);
    currentItemIndex = 0;
    hasFastSteps = fast_ = _array && integerPass_.compileEach(*tokenList, &ctx);
    _step();
  }

  int64_t _fastSteps(int64_t budget, int64_t esc) override {
    if (!fast_ || !_running || !_array || retry_.skipping()) return 0;
    ZirnRef<ZirnExecutionContext> ctx = context;
    if (!ctx || ctx->anyRequest()) return 0;
    ZirnRef<ZirnToken> array = _array;  // held: nothing the body does can drop it, but be sure
    const int64_t steps =
        integerPass_.runEach(*ctx, static_cast<ArrayToken*>(array.get())->data->elements, currentItemIndex, budget, esc);
    retry_.note(steps);
    return steps;
  }

  void _step() override {
    ZirnRef<ZirnExecutionContext> ctx = context;
    if (ctx->returnRequested || ctx->exitRequested || ctx->breakRequested) {
      ctx->breakRequested = false;
      _end();
      return;
    }
    if (_array) {
      const auto& elements = static_cast<ArrayToken*>(_array.get())->data->elements;
      if (currentItemIndex >= int64_t(elements.size())) {
        _end();
        return;
      }
      ZirnRef<ZirnToken> element = elements[size_t(currentItemIndex)];
      ctx->stack->Push(element ? element : ZirnUtil::integerResult(0));
    } else {
      const ZirnHash* h = static_cast<HashToken*>(_hash.get())->data.get();
      if (!h || currentItemIndex >= h->Count()) {
        _end();
        return;
      }
      // The count is the hash's own, the keys the copies taken at the start: a hash that
      // gained keys during the walk runs past the copies, a run-time fault that ends the run.
      if (currentItemIndex >= int64_t(_keys.size()))
        throw fw::OutOfBoundsException("hash walk index " + std::to_string(currentItemIndex) + " past its " +
                                       std::to_string(_keys.size()) + " copied keys");
      ctx->stack->Push(ZirnUtil::varToZirnToken(_keys[size_t(currentItemIndex)]));
      const ZirnRef<ZirnToken>& value = _values[size_t(currentItemIndex)];
      ctx->stack->Push(value ? value : ZirnUtil::integerResult(0));
    }
    ++currentItemIndex;
    start(asList(tokenList), *ctx);
  }

private:
  int64_t currentItemIndex { 0 };
  ZirnRef<ZirnToken> tokenList;
  ZirnRef<ZirnToken> _array;
  ZirnRef<ZirnToken> _hash;
  std::vector<fw::Variant> _keys;
  std::vector<ZirnRef<ZirnToken>> _values;
  ZirnIntegerPass integerPass_;
  RetryBackoff retry_;
  bool fast_ { false };
};

}  // namespace

void ZirnCommandFamilies::registerFlowCommands() {
  ZirnCommands::Register("IFCommand", zirnFactory<IFCommand>());
  ZirnCommands::Register("IFELSECommand", zirnFactory<IFELSECommand>());
  ZirnCommands::Register("EXECCommand", zirnFactory<EXECCommand>());
  ZirnCommands::Register("STRTOATOMCommand", zirnFactory<STRTOATOMCommand>());
  ZirnCommands::Register("BREAKCommand", zirnFactory<BREAKCommand>());
  ZirnCommands::Register("EXITCommand", zirnFactory<EXITCommand>());
  ZirnCommands::Register("RETURNCommand", zirnFactory<RETURNCommand>());
  ZirnCommands::Register("WHILECommand", zirnFactory<WHILECommand>());
  ZirnCommands::Register("FOREACHCommand", zirnFactory<FOREACHCommand>());
}
