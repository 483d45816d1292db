#pragma once
// The 26 operator classes: the tokenizer makes 24 of them from the 25 operator symbols
// ("<>" and "!=" share a class), the keyword table the logical AND and OR (and NOT, DEF).
// Their work is defined with the rest of the vocabulary (script/commands).
#include <cstdint>

#include "script/engine/ZirnCommand.h"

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

class ZirnVariable;

// What the operators do to plain integers and texts, for the step loop's fused runs of a
// name or literal and an operator: the same code the operators run, without the stack.
namespace ZirnOperatorWork {
enum class Binary : uint8_t { Add, Sub, Mul, Div, Mod, Less, LessEq, Greater, GreaterEq, Equal, NotEqual };
enum class Compound : uint8_t { Add, Sub, Mul, Div, Mod };
// The integer result of `a b op` for two integers.
int64_t integers(Binary op, int64_t a, int64_t b);
// The truth of a comparison of two plain values (texts or integers).
bool compares(Binary op, const ZirnToken& a, const ZirnToken& b);
// `var` set to the integer, its `current` value taking it in place when nothing else holds it.
void setInteger(ZirnVariable& var, const ZirnRef<ZirnToken>& current, int64_t value);
int64_t compound(Compound op, int64_t current, int64_t operand);
}  // namespace ZirnOperatorWork
