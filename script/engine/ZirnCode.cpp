#include "script/engine/ZirnCode.h"

#include <cstring>

#include "platform/base/String.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnOperators.h"
#include "script/engine/ZirnParserTokens.h"
#include "script/engine/ZirnUtil.h"

namespace {

using Binary = ZirnOperatorWork::Binary;
using Compound = ZirnOperatorWork::Compound;
using ZirnConstants::IntegerType;
using ZirnConstants::StringType;

bool isName(const ZirnToken* t) { return t->isName(); }
// A literal a fused form may read: an integer or a text, never a block or a mark.
bool isLiteral(const ZirnToken* t) {
  return !t->isCommand() && (t->tokenType() == IntegerType || t->tokenType() == StringType);
}
bool isOperand(const ZirnToken* t) { return isName(t) || isLiteral(t); }

// The operator a command token is, by its class.
enum class Form : uint8_t { Other, Binary, Compound, Increment, Decrement, Assign };
struct OperatorForm {
  Form form;
  uint8_t oper;
};
OperatorForm formOf(const ZirnToken* t) {
  static const struct {
    const char* name;
    OperatorForm form;
  } kTable[] = {
      {"AdditionOperator", {Form::Binary, uint8_t(Binary::Add)}},
      {"SubtractionOperator", {Form::Binary, uint8_t(Binary::Sub)}},
      {"MultiplicationOperator", {Form::Binary, uint8_t(Binary::Mul)}},
      {"DivisionOperator", {Form::Binary, uint8_t(Binary::Div)}},
      {"ModuloOperator", {Form::Binary, uint8_t(Binary::Mod)}},
      {"LessThanOperator", {Form::Binary, uint8_t(Binary::Less)}},
      {"LessThanOrEqualToOperator", {Form::Binary, uint8_t(Binary::LessEq)}},
      {"GreaterThanOperator", {Form::Binary, uint8_t(Binary::Greater)}},
      {"GreaterThanOrEqualToOperator", {Form::Binary, uint8_t(Binary::GreaterEq)}},
      {"EqualityOperator", {Form::Binary, uint8_t(Binary::Equal)}},
      {"InequalityOperator", {Form::Binary, uint8_t(Binary::NotEqual)}},
      {"AdditionAssignmentOperator", {Form::Compound, uint8_t(Compound::Add)}},
      {"SubtractionAssignmentOperator", {Form::Compound, uint8_t(Compound::Sub)}},
      {"MultiplicationAssignmentOperator", {Form::Compound, uint8_t(Compound::Mul)}},
      {"DivisionAssignmentOperator", {Form::Compound, uint8_t(Compound::Div)}},
      {"ModuloAssignmentOperator", {Form::Compound, uint8_t(Compound::Mod)}},
      {"UnaryIncrementOperator", {Form::Increment, 1}},
      {"UnaryDecrementOperator", {Form::Decrement, 0}},
      {"AssignOperator", {Form::Assign, 0}},
  };
  if (!t->isCommand() || t->isName()) return {Form::Other, 0};
  const char* name = t->className();
  for (const auto& row : kTable)
    if (std::strcmp(row.name, name) == 0) return row.form;
  return {Form::Other, 0};
}

ZirnVariable* variableOf(ZirnToken* name, ZirnExecutionContext& ctx) {
  return static_cast<VariableToken*>(name)->variableIn(ctx);
}

// What the variable reads as, without making the fresh 0 an unset one reads as (null then).
// False for a chain of links too long to follow here.
[[gnu::always_inline]] inline bool peek(const ZirnVariable* v, const ZirnToken*& value) {
  for (int links = 0; v->_globalized; ++links) {
    if (links == 8) return false;
    v = v->_globalVariable.get();
  }
  value = v->_value.get();
  return true;
}

// What an unset variable reads as.
const IntegerToken kZero(int64_t(0), int64_t(-1));

// The value an operand of a fused form reads as: a literal itself, a name its variable's.
[[gnu::always_inline]] inline bool operandValue(ZirnToken* t, bool name, ZirnVariable* var, const ZirnToken*& value) {
  if (!name) {
    value = t;
    return true;
  }
  if (!peek(var, value)) return false;
  if (!value) value = &kZero;
  return true;
}

bool roomFor(ZirnExecutionContext& ctx, size_t pushes) {
  return ctx.stack->stack.size() + pushes <= ZirnTokenStack::kMaxEntries;
}

}  // namespace

std::vector<ZirnOp> ZirnCode::compile(const std::vector<ZirnRef<ZirnToken>>& tokens) {
  std::vector<ZirnOp> code(tokens.size());
  const size_t n = tokens.size();
  for (size_t i = 0; i < n; ++i) {
    ZirnToken* t = tokens[i].get();
    ZirnOp& op = code[i];
    op.token = t;
    if (t->isName()) op.kind = ZirnOp::Kind::Name;
    else if (t->isCommand()) op.kind = ZirnOp::Kind::Command;
    else if (t->tokenType() == ZirnConstants::TokenListType) op.kind = ZirnOp::Kind::Block;
    else op.kind = ZirnOp::Kind::Value;

    if (!isOperand(t)) continue;
    ZirnToken* u = i + 1 < n ? tokens[i + 1].get() : nullptr;
    ZirnToken* w = i + 2 < n ? tokens[i + 2].get() : nullptr;
    if (u && w && isOperand(u)) {
      const OperatorForm f = formOf(w);
      const bool named = isName(u);
      if (f.form == Form::Binary || (named && (f.form == Form::Compound || f.form == Form::Assign))) {
        op.fused = f.form == Form::Binary     ? ZirnOp::Fused::Binary
                   : f.form == Form::Compound ? ZirnOp::Fused::Compound
                                              : ZirnOp::Fused::Assign;
        op.width = 3;
        op.oper = f.oper;
        op.a = t;
        op.aName = isName(t);
        op.b = u;
        op.bName = named;
        continue;
      }
    }
    if (u && isName(t)) {
      const OperatorForm f = formOf(u);
      if (f.form == Form::Increment || f.form == Form::Decrement || f.form == Form::Assign || f.form == Form::Compound) {
        op.fused = f.form == Form::Assign     ? ZirnOp::Fused::AssignTop
                   : f.form == Form::Compound ? ZirnOp::Fused::CompoundTop
                                              : ZirnOp::Fused::Step;
        op.width = 2;
        op.oper = f.oper;
        op.b = t;
        op.bName = true;
      }
    }
  }
  return code;
}

bool ZirnCode::runFused(const ZirnOp& op, ZirnExecutionContext& ctx) {
  auto& stack = ctx.stack->stack;
  switch (op.fused) {
    case ZirnOp::Fused::None: return false;
    case ZirnOp::Fused::Binary: {
      if (!roomFor(ctx, 2)) return false;
      // Names are found in the order their pushes would find them.
      ZirnVariable* va = op.aName ? variableOf(op.a, ctx) : nullptr;
      ZirnVariable* vb = op.bName ? variableOf(op.b, ctx) : nullptr;
      const ZirnToken *l, *r;
      if (!operandValue(op.a, op.aName, va, l) || !operandValue(op.b, op.bName, vb, r)) return false;
      const Binary b = Binary(op.oper);
      if (l->tokenType() == IntegerType && r->tokenType() == IntegerType) {
        const int64_t x = static_cast<const IntegerToken*>(l)->data, y = static_cast<const IntegerToken*>(r)->data;
        int64_t result;
        switch (b) {
          // Two integers compare as numbers, as the comparisons compare them.
          case Binary::Less: result = x < y; break;
          case Binary::LessEq: result = x <= y; break;
          case Binary::Greater: result = x > y; break;
          case Binary::GreaterEq: result = x >= y; break;
          case Binary::Equal: result = x == y; break;
          case Binary::NotEqual: result = x != y; break;
          default: result = ZirnOperatorWork::integers(b, x, y); break;
        }
        stack.emplace_back(ZirnUtil::integerResult(result));
        return true;
      }
      // Texts take part only in comparisons (a sum of texts joins them).
      if (b <= Binary::Mod) return false;
      if ((b == Binary::Equal || b == Binary::NotEqual) && l->tokenType() == StringType && r->tokenType() == StringType) {
        const bool same = fw::String::Equals(static_cast<const StringToken*>(l)->data, static_cast<const StringToken*>(r)->data);
        stack.emplace_back(ZirnUtil::integerResult(same == (b == Binary::Equal) ? 1 : 0));
        return true;
      }
      if ((l->tokenType() != IntegerType && l->tokenType() != StringType) ||
          (r->tokenType() != IntegerType && r->tokenType() != StringType))
        return false;
      stack.emplace_back(ZirnUtil::integerResult(ZirnOperatorWork::compares(b, *l, *r) ? 1 : 0));
      return true;
    }
    case ZirnOp::Fused::Step: {
      if (!roomFor(ctx, 1)) return false;
      ZirnVariable* var = variableOf(op.b, ctx);
      ZirnRef<ZirnToken> value = var->value();
      if (value->tokenType() != IntegerType) return false;
      const int64_t v = static_cast<const IntegerToken*>(value.get())->data;
      ZirnOperatorWork::setInteger(*var, value, ZirnOperatorWork::integers(Binary::Add, v, op.oper ? 1 : -1));
      return true;
    }
    case ZirnOp::Fused::Compound: {
      if (!roomFor(ctx, 2)) return false;
      ZirnVariable* va = op.aName ? variableOf(op.a, ctx) : nullptr;
      ZirnVariable* var = variableOf(op.b, ctx);
      const ZirnToken* operand;
      if (!operandValue(op.a, op.aName, va, operand) || operand->tokenType() != IntegerType) return false;
      const int64_t by = static_cast<const IntegerToken*>(operand)->data;
      ZirnRef<ZirnToken> current = var->value();
      if (current->tokenType() != IntegerType) return false;
      const int64_t v = static_cast<const IntegerToken*>(current.get())->data;
      ZirnOperatorWork::setInteger(*var, current, ZirnOperatorWork::compound(Compound(op.oper), v, by));
      return true;
    }
    case ZirnOp::Fused::Assign: {
      if (!roomFor(ctx, 2)) return false;
      ZirnVariable* va = op.aName ? variableOf(op.a, ctx) : nullptr;
      ZirnVariable* var = variableOf(op.b, ctx);
      var->setValue(va ? va->value() : ZirnRef<ZirnToken>(op.a));
      return true;
    }
    case ZirnOp::Fused::CompoundTop: {
      if (!roomFor(ctx, 1) || stack.empty()) return false;
      const ZirnToken* operand = stack.back().get();
      if (!operand || operand->tokenType() != IntegerType) return false;
      const int64_t by = static_cast<const IntegerToken*>(operand)->data;
      ZirnVariable* var = variableOf(op.b, ctx);
      ZirnRef<ZirnToken> current = var->value();
      if (current->tokenType() != IntegerType) return false;
      // The operand goes before the variable is set: it may be the value itself.
      stack.pop_back();
      const int64_t v = static_cast<const IntegerToken*>(current.get())->data;
      ZirnOperatorWork::setInteger(*var, current, ZirnOperatorWork::compound(Compound(op.oper), v, by));
      return true;
    }
    case ZirnOp::Fused::AssignTop: {
      if (!roomFor(ctx, 1) || stack.empty()) return false;
      ZirnVariable* var = variableOf(op.b, ctx);
      ZirnRef<ZirnToken> value = std::move(stack.back());
      stack.pop_back();
      if (value) var->setValue(value->dereference());
      return true;
    }
  }
  return false;
}
