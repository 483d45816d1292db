#pragma once
// The 24 operator classes the tokenizer makes for the 25 operator symbols ("<>" and "!="
// share a class). Their work belongs to the operator rules of the vocabulary.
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
  X(ModuloOperator)

#define ZIRN_DECLARE_OPERATOR(Name)                                  \
  class Name final : public ZirnCommand {                            \
  public:                                                            \
    explicit Name(int64_t offset = -1) : ZirnCommand(offset) {}      \
    void execute(ZirnExecutionContext& context) override;            \
    const char* className() const override { return #Name; }         \
  };
ZIRN_OPERATORS(ZIRN_DECLARE_OPERATOR)
#undef ZIRN_DECLARE_OPERATOR
