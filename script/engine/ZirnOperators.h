#pragma once
// The 26 operator classes: the tokenizer makes 24 of them from the 25 operator symbols
// ("<>" and "!=" share a class), the keyword table the logical AND and OR (and NOT, DEF).
// Their work is defined with the rest of the vocabulary (script/commands).
#include <cstdint>

#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnUtil.h"
#include "script/engine/ZirnVariable.h"

#define ZIRN_OPERATORS(X)              \
  X(ExactInequalityOperator)           \
  X(InequalityOperator)                \
  X(LogicalNotOperator)                \
  X(ExactEqualityOperator)             \
  X(EqualityOperator)                  \
  X(AssignOperator)                    \
  X(UnaryIncrementOperator)            \
  X(AdditionAssignmentOperator)        \
  X(AdditionOperator)                  \
  X(UnaryDecrementOperator)            \
  X(SubtractionAssignmentOperator)     \
  X(SubtractionOperator)               \
  X(LessThanOrEqualToOperator)         \
  X(LessThanOperator)                  \
  X(GreaterThanOrEqualToOperator)      \
  X(GreaterThanOperator)               \
  X(MultiplicationAssignmentOperator)  \
  X(MultiplicationOperator)            \
  X(DivisionAssignmentOperator)        \
  X(DivisionOperator)                  \
  X(ConcatAssignmentOperator)          \
  X(ConcatOperator)                    \
  X(ModuloAssignmentOperator)          \
  X(ModuloOperator)                    \
  X(LogicalAndOperator)                \
  X(LogicalOrOperator)

#define ZIRN_DECLARE_OPERATOR(Name)                                  \
  class Name final : public ZirnCommand {                            \
  public:                                                            \
    explicit Name(int64_t offset = -1) : ZirnCommand(offset) {}      \
    void execute(ZirnExecutionContext& context) override;            \
    const char* className() const override { return #Name; }         \
  };
ZIRN_OPERATORS(ZIRN_DECLARE_OPERATOR)
#undef ZIRN_DECLARE_OPERATOR

// What the operators do to plain integers and texts, for the step loop's fused runs of a
// name or literal and an operator: the same code the operators run, without the stack.
// Integer sums, differences and products wrap around: they are computed in unsigned 64-bit
// arithmetic, where wrapping is defined (a signed overflow would be undefined behaviour).
// The most negative integer divided by -1 gives itself, remainder 0, instead of trapping;
// by 0 gives 0.
namespace ZirnOperatorWork {
enum class Binary : uint8_t { Add, Sub, Mul, Div, Mod, Less, LessEq, Greater, GreaterEq, Equal, NotEqual };
enum class Compound : uint8_t { Add, Sub, Mul, Div, Mod };
// The integer result of `a b op` for two integers (op one of the five arithmetic ones).
inline int64_t integers(Binary op, int64_t a, int64_t b) {
  const uint64_t ua = uint64_t(a), ub = uint64_t(b);
  switch (op) {
    case Binary::Add: return int64_t(ua + ub);
    case Binary::Sub: return int64_t(ua - ub);
    case Binary::Mul: return int64_t(ua * ub);
    case Binary::Div:
      if (b == 0) return 0;
      if (a == INT64_MIN && b == -1) return INT64_MIN;
      return a / b;
    case Binary::Mod:
      if (b == 0 || b == -1) return 0;
      return a % b;
    default: return 0;
  }
}
inline int64_t compound(Compound op, int64_t current, int64_t operand) { return integers(Binary(op), current, operand); }
// The truth of a comparison of two plain values (texts or integers).
bool compares(Binary op, const ZirnToken& a, const ZirnToken& b);
// Whether an integer value may take a new value in place: held by `holders` references
// alone (the variable's cell and those its caller keeps), none of the shared small integers
// and none written in the script (offset -1), so that no one can tell it from a new token.
inline bool takesValueInPlace(const ZirnToken& t, uint32_t holders) {
  return t.tokenType() == ZirnConstants::IntegerType && t.refCount() == holders && !t.isSharedConstant() &&
         t.scriptCharacterOffset == -1;
}
// `var` set to the integer, its `current` value (read by the caller, who holds it) taking it
// in place when nothing else holds it.
inline void setInteger(ZirnVariable& var, const ZirnRef<ZirnToken>& current, int64_t value) {
  if (!var._globalized && var._value == current && takesValueInPlace(*current, 2)) {
    static_cast<IntegerToken*>(current.get())->data = value;
    return;
  }
  var.setValue(ZirnUtil::integerResult(value));
}
// The same for a variable not linked to a global whose value the caller does not hold: a
// counter costs neither an allocation nor a change of counts per step.
[[gnu::always_inline]] inline void setPlainInteger(ZirnVariable& var, int64_t value) {
  ZirnToken* t = var._value.get();
  if (t && takesValueInPlace(*t, 1)) {
    static_cast<IntegerToken*>(t)->data = value;
    return;
  }
  var.setValue(ZirnUtil::integerResult(value));
}
}  // namespace ZirnOperatorWork
