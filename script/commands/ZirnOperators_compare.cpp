// Equality, ordering and the logical operators. Texts compare with the framework's
// ordinary comparison (letter case ignored), one comparison for "==", "!=", "<>" and the
// ordering operators, as the rest of the program compares text.
#include "platform/base/String.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnOperators.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnConstants::IntegerType;

struct Operands {
  ZirnRef<ZirnToken> left, right;
};

// The right operand was pushed last, so it comes off first; swapping the two pops would turn 3 < 5
// into 5 < 3. The references keep both tokens alive while they are compared.
Operands popTwo(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  Operands o;
  o.right = s.popValue();
  o.left = s.popValue();
  return o;
}

void pushTruth(ZirnExecutionContext& ctx, bool truth) { ctx.stack->Push(ZirnUtil::integerResult(truth ? 1 : 0)); }

// The text of a value, read in place when it is a text token (a comparison in a loop must
// not copy both sides at every step).
struct TextOf {
  // The view points either into the token's own text or into this object's copy, so the token must
  // outlive it and the object must not be copied or moved.
  explicit TextOf(const ZirnToken& t) {
    if (t.tokenType() == ZirnConstants::StringType) {
      view = static_cast<const StringToken&>(t).data;
    } else {
      copy = t.toString();
      view = copy;
    }
  }
  std::string copy;
  std::string_view view;
};

int compareTexts(const ZirnToken& l, const ZirnToken& r) {
  const TextOf a(l), b(r);
  ZirnUtil::chargeComparing(a.view, b.view, ZirnMemory::kOrdering);
  return fw::String::Compare(a.view, b.view);
}

// Two integers compare directly. With one integer, both sides must be numeric, so 0 never equals
// "abc", whatever number that text converts to. Two texts compare as text even when both look like
// numbers: "05" and "5" differ.
bool looseEqual(const ZirnToken& l, const ZirnToken& r) {
  if (l.tokenType() == IntegerType && r.tokenType() == IntegerType) return zirnIntegerOf(l) == zirnIntegerOf(r);
  if (l.tokenType() == IntegerType || r.tokenType() == IntegerType)
    return l.toInteger() == r.toInteger() && l.isNumerical() && r.isNumerical();
  if (l.tokenType() == ZirnConstants::StringType && r.tokenType() == ZirnConstants::StringType) {
    const std::string &a = static_cast<const StringToken&>(l).data, &b = static_cast<const StringToken&>(r).data;
    ZirnUtil::chargeComparing(a, b);
    return fw::String::Equals(a, b);
  }
  const TextOf a(l), b(r);
  ZirnUtil::chargeComparing(a.view, b.view);
  return fw::String::Equals(a.view, b.view);
}

// No conversion takes place, so 5 and "5" differ here although they are loosely equal.
bool exactEqual(const ZirnToken& l, const ZirnToken& r) {
  return l.tokenType() == r.tokenType() && l.dataValue() == r.dataValue();
}

// -1, 0, 1 for an ordered pair, or 2 when a numeric comparison has a side that is no number
// (then no relation holds).
int order(const ZirnToken& l, const ZirnToken& r) {
  if (l.tokenType() == IntegerType && r.tokenType() == IntegerType) {
    int64_t a = zirnIntegerOf(l), b = zirnIntegerOf(r);
    // Compared rather than subtracted, as the difference of two distant 64-bit values can
    // overflow.
    return a < b ? -1 : a > b ? 1 : 0;
  }
  // Equality has no such check: only an ordering raises this error, and by then both operands are
  // off the stack.
  if (!l.isVariant() || !r.isVariant())
    throw ZirnError("Type mismatch or incompatible data type.  argument 1 is type " + ZirnUtil::className(&l) +
                        ", and argument 2 is type " + ZirnUtil::className(&r) + ".",
                    -1);
  if (l.tokenType() == IntegerType || r.tokenType() == IntegerType) {
    // Integer 5 against "abc" ends here, so <, <=, > and >= all answer 0 while the inequality
    // operator answers 1.
    if (!l.isNumerical() || !r.isNumerical()) return 2;
    int64_t a = l.toInteger(), b = r.toInteger();
    return a < b ? -1 : a > b ? 1 : 0;
  }
  int c = compareTexts(l, r);
  // Reduced to its sign, because a raw result of 2 would be taken for the answer that no relation
  // holds.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

void EqualityOperator::execute(ZirnExecutionContext& ctx) {
  Operands o = popTwo(ctx);
  pushTruth(ctx, looseEqual(*o.left, *o.right));
}
void InequalityOperator::execute(ZirnExecutionContext& ctx) {
  Operands o = popTwo(ctx);
  pushTruth(ctx, !looseEqual(*o.left, *o.right));
}
void ExactEqualityOperator::execute(ZirnExecutionContext& ctx) {
  Operands o = popTwo(ctx);
  pushTruth(ctx, exactEqual(*o.left, *o.right));
}
void ExactInequalityOperator::execute(ZirnExecutionContext& ctx) {
  Operands o = popTwo(ctx);
  pushTruth(ctx, !exactEqual(*o.left, *o.right));
}

// Gives the same answers as the operator classes, for two tokens at hand, without touching the
// stack.
bool ZirnOperatorWork::compares(Binary op, const ZirnToken& a, const ZirnToken& b) {
  switch (op) {
    case Binary::Equal: return looseEqual(a, b);
    case Binary::NotEqual: return !looseEqual(a, b);
    default: break;
  }
  const int c = order(a, b);
  // Must come before the relations: 2 is above zero, so Greater and the default case would
  // otherwise hold.
  if (c == 2) return false;
  switch (op) {
    case Binary::Less: return c < 0;
    case Binary::LessEq: return c <= 0;
    case Binary::Greater: return c > 0;
    default: return c >= 0;
  }
}

// The relation of an ordering operator, from the order of its operands.
template <class Holds>
void ordering(ZirnExecutionContext& ctx, Holds holds) {
  // Serves the four ordering operators, which differ only in the test they pass; the test is not
  // asked when the order is 2.
  Operands o = popTwo(ctx);
  int c = order(*o.left, *o.right);
  pushTruth(ctx, c != 2 && holds(c));
}

void LessThanOperator::execute(ZirnExecutionContext& ctx) { ordering(ctx, [](int c) { return c < 0; }); }
void LessThanOrEqualToOperator::execute(ZirnExecutionContext& ctx) { ordering(ctx, [](int c) { return c <= 0; }); }
void GreaterThanOperator::execute(ZirnExecutionContext& ctx) { ordering(ctx, [](int c) { return c > 0; }); }
void GreaterThanOrEqualToOperator::execute(ZirnExecutionContext& ctx) { ordering(ctx, [](int c) { return c >= 0; }); }

// Both operands are popped before either is tested, so the stack ends up the same whatever the
// left one is. The short circuit skips only the right token's conversion to a boolean.
void LogicalAndOperator::execute(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> right = s.popType(ZirnConstants::TokenType);
  ZirnRef<ZirnToken> left = s.popType(ZirnConstants::TokenType);
  pushTruth(ctx, left->toBoolean() && right->toBoolean());
}
void LogicalOrOperator::execute(ZirnExecutionContext& ctx) {
  ZirnTokenStack& s = *ctx.stack;
  ZirnRef<ZirnToken> right = s.popType(ZirnConstants::TokenType);
  ZirnRef<ZirnToken> left = s.popType(ZirnConstants::TokenType);
  pushTruth(ctx, left->toBoolean() || right->toBoolean());
}
void LogicalNotOperator::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> v = ctx.stack->popValue();
  pushTruth(ctx, !v->toBoolean());
}
