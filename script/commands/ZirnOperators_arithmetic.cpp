// Arithmetic, concatenation, increment and the assignment operators. The integer work is
// the fused forms' own (ZirnOperators.h), so the two always agree.
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "script/engine/ZirnError.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnOperators.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnConstants::IntegerType;
using ZirnConstants::StringType;
using ZirnConstants::TokenType;
using ZirnConstants::VariableType;

using Op = ZirnOperatorWork::Binary;
using ZirnOperatorWork::setInteger;

int64_t compute(Op op, int64_t a, int64_t b) { return ZirnOperatorWork::integers(op, a, b); }

ZirnRef<ZirnToken> popValue(ZirnTokenStack& s) { return s.popValue(); }

void binaryInteger(ZirnExecutionContext& ctx, Op op) {
  ZirnTokenStack& s = *ctx.stack;
  int64_t right = zirnIntegerOf(*s.popType(IntegerType));
  int64_t left = zirnIntegerOf(*s.popType(IntegerType));
  s.Push(ZirnUtil::integerResult(compute(op, left, right)));
}

// The twins of +=: the current value must be a plain value (tested before the operand is
// taken), the operand is popped as an integer or a string.
void compoundAssign(ZirnExecutionContext& ctx, Op op) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> holder = s.popType(VariableType);
  auto& var = *static_cast<ZirnVariable*>(holder.get());
  if (!var.value()->isVariant()) throw ZirnError("Variable '" + var.name() + "' does not contain a number.", -1);
  int64_t operand = zirnIntegerOf(*s.popType(IntegerType));
  ZirnRef<ZirnToken> current = var.value();
  setInteger(var, current, compute(op, zirnIntegerOf(*current), operand));
}

// Sets the variable to its text followed by the operand's. A text that only this variable
// holds (its cell and `current`) grows in place, so a loop of appends costs the bytes
// appended, not a copy of the whole text at every step.
void appendText(ZirnVariable& var, const ZirnRef<ZirnToken>& current, const ZirnToken& operand) {
  if (current->tokenType() == StringType && current->refCount() == 2) {
    auto& text = static_cast<StringToken&>(*current);
    std::string converted;
    const std::string& more =
        operand.tokenType() == StringType ? static_cast<const StringToken&>(operand).data : (converted = operand.toString());
    if (more.size() > ZirnUtil::kMaxTextResult - text.data.size()) throw ZirnError("Text too long", -1);
    text.appendInPlace(more);
    return;
  }
  var.setValue(ZirnUtil::stringResult(ZirnUtil::joinedText(*current, operand)));
}

}  // namespace

void AdditionOperator::execute(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> right = popValue(s);
  ZirnRef<ZirnToken> left = popValue(s);
  if (!left->isVariant() || !right->isVariant()) throw ZirnError("Argument type mismatch.", -1);
  if (left->tokenType() == StringType || right->tokenType() == StringType) {
    s.Push(ZirnUtil::stringResult(ZirnUtil::joinedText(*left, *right)));
    return;
  }
  s.Push(ZirnUtil::integerResult(compute(Op::Add, zirnIntegerOf(*left), zirnIntegerOf(*right))));
}

void SubtractionOperator::execute(ZirnExecutionContext& ctx) { binaryInteger(ctx, Op::Sub); }
void MultiplicationOperator::execute(ZirnExecutionContext& ctx) { binaryInteger(ctx, Op::Mul); }
void DivisionOperator::execute(ZirnExecutionContext& ctx) { binaryInteger(ctx, Op::Div); }
void ModuloOperator::execute(ZirnExecutionContext& ctx) { binaryInteger(ctx, Op::Mod); }

void ConcatOperator::execute(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> right = s.popType(StringType);
  ZirnRef<ZirnToken> left = s.popType(StringType);
  // A short right text that only this step holds (a command's fresh result, as in
  // `"k" I ITOA &`) takes the left text in front of its own: no token is made. Longer
  // results are made anew, where their memory and copying are counted.
  const ZirnToken& rightToken = *right;
  if (!ZirnManager::stepByStep && right->refCount() == 1 && typeid(rightToken) == typeid(StringToken) &&
      right->scriptCharacterOffset == -1 && !right->isSharedConstant()) {
    auto& r = static_cast<StringToken&>(*right);
    const std::string& l = static_cast<const StringToken&>(*left).data;
    if (const size_t ln = l.size(), rn = r.data.size(); ln + rn < StringToken::kCountedLength) {
      r.data.resize(ln + rn);  // within the text's own small buffer
      char* p = r.data.data();
      std::memmove(p + ln, p, rn);
      std::memcpy(p, l.data(), ln);
      r.noteAscii(false);  // not known any more
      r.keepKeyHash(0);
      s.Push(std::move(right));
      return;
    }
  }
  s.Push(ZirnUtil::stringResult(ZirnUtil::joinedText(*left, *right)));
}

namespace {
void step(ZirnExecutionContext& ctx, int64_t by) {
  ZirnRef<ZirnToken> holder = ctx.stack->popType(VariableType);
  auto& var = *static_cast<ZirnVariable*>(holder.get());
  ZirnRef<ZirnToken> value = var.value();
  if (!value->isVariant()) throw ZirnError("Variable '" + var.name() + "' does not contain a number.", -1);
  setInteger(var, value, compute(Op::Add, zirnIntegerOf(*value), by));
}
}  // namespace

void UnaryIncrementOperator::execute(ZirnExecutionContext& ctx) { step(ctx, 1); }
void UnaryDecrementOperator::execute(ZirnExecutionContext& ctx) { step(ctx, -1); }

void AssignOperator::execute(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> holder = s.popType(VariableType);
  ZirnRef<ZirnToken> value = s.pop();
  if (!value) return;
  static_cast<ZirnVariable*>(holder.get())->setValue(value->dereference());
}

void AdditionAssignmentOperator::execute(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> holder = s.popType(VariableType);
  auto& var = *static_cast<ZirnVariable*>(holder.get());
  ZirnRef<ZirnToken> operand = s.popType(TokenType);
  ZirnRef<ZirnToken> current = var.value();
  if (!operand->isVariant() || !current->isVariant())
    throw ZirnError("Variable type mismatch or incompatible data type.   Variable '" + var.name() + "' contains type " +
                        ZirnUtil::className(current.get()) + ", and the supplied argument is type " +
                        ZirnUtil::className(operand.get()) + ".",
                    -1);
  if (operand->tokenType() == StringType || current->tokenType() == StringType) {
    appendText(var, current, *operand);
    return;
  }
  const int64_t sum = compute(Op::Add, zirnIntegerOf(*current), zirnIntegerOf(*operand));
  operand = nullptr;  // it may be the current value itself (R R +=)
  setInteger(var, current, sum);
}

void SubtractionAssignmentOperator::execute(ZirnExecutionContext& ctx) { compoundAssign(ctx, Op::Sub); }
void MultiplicationAssignmentOperator::execute(ZirnExecutionContext& ctx) { compoundAssign(ctx, Op::Mul); }
void DivisionAssignmentOperator::execute(ZirnExecutionContext& ctx) { compoundAssign(ctx, Op::Div); }
void ModuloAssignmentOperator::execute(ZirnExecutionContext& ctx) { compoundAssign(ctx, Op::Mod); }

void ConcatAssignmentOperator::execute(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> holder = s.popType(VariableType);
  auto& var = *static_cast<ZirnVariable*>(holder.get());
  ZirnRef<ZirnToken> current = var.value();
  if (!current->isVariant()) throw ZirnError("Variable '" + var.name() + "' does not contain a string.", -1);
  ZirnRef<ZirnToken> operand = s.popType(StringType);
  appendText(var, current, *operand);
}
