#include "script/engine/ZirnCode.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/base/String.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnOperators.h"
#include "script/engine/ZirnParserTokens.h"
#include "script/engine/ZirnTokenStack.h"
#include "script/engine/ZirnUtil.h"
#include "script/engine/ZirnVariable.h"

// Whether the text is plain ASCII, noted on the token once a short text has been looked at:
// the operands of a loop's text tests are mostly the same tokens pass after pass. Long
// texts are left to the general helpers, which walk them anyway.
static bool asciiText(const StringToken& t) {
  if (t.knownAscii()) return true;
  if (t.data.size() > 64) return false;
  for (unsigned char c : t.data)
    if (c >= 0x80) return false;
  t.noteAscii(true);
  return true;
}

static bool equalTexts(const StringToken& l, const StringToken& r) {
  if (asciiText(l) && asciiText(r)) {
    // Charged as plain ASCII texts are, without walking them again to find that out.
    ZirnMemory::addReading(l.data.size() + r.data.size());
    return fw::String::EqualsAscii(l.data, r.data);
  }
  ZirnUtil::chargeComparing(l.data, r.data);
  return fw::String::Equals(l.data, r.data);
}

bool ZirnCode::textsEqual(const StringToken& l, const StringToken& r) { return equalTexts(l, r); }

// Inline in the step loop's fused test.
[[gnu::always_inline]] static inline bool holdsPart(const StringToken& text, const StringToken& part) {
  return ZirnUtil::holdsText(text.data, part.data, asciiText(text) && asciiText(part));
}

bool ZirnCode::textHolds(const StringToken& text, const StringToken& part) { return holdsPart(text, part); }

namespace {


using Binary = ZirnOperatorWork::Binary;
using Compound = ZirnOperatorWork::Compound;
// A compound operator's work is that of the arithmetic operator of the same number.
static_assert(uint8_t(Compound::Mod) == uint8_t(Binary::Mod));
using ZirnConstants::IntegerType;
using ZirnConstants::StringType;

bool isName(const ZirnToken* t) { return t->isName(); }
// A literal a fused form may read: an integer or a text, never a block or a mark.
bool isLiteral(const ZirnToken* t) {
  return !t->isCommand() && (t->tokenType() == IntegerType || t->tokenType() == StringType);
}
bool isOperand(const ZirnToken* t) { return isName(t) || isLiteral(t); }

// The operator a command token is, by its class.
enum class Form : uint8_t { Other, Binary, Compound, Increment, Decrement, Assign, Contains, Join, JoinTo };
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
      {"SUBSTRCommand", {Form::Contains, 0}},
      {"ConcatOperator", {Form::Join, 0}},
      {"ConcatAssignmentOperator", {Form::JoinTo, 0}},
  };
  if (!t->isCommand() || t->isName()) return {Form::Other, 0};
  const char* name = t->className();
  for (const auto& row : kTable)
    if (std::strcmp(row.name, name) == 0) return row.form;
  return {Form::Other, 0};
}

// IF and IFELSE, which the step loop takes itself in their plain case; any other command.
ZirnOp::Kind commandKind(const ZirnToken* t) {
  const char* name = t->className();
  if (std::strcmp(name, "IFCommand") == 0) return ZirnOp::Kind::If;
  if (std::strcmp(name, "IFELSECommand") == 0) return ZirnOp::Kind::IfElse;
  if (std::strcmp(name, "GETCommand") == 0) return ZirnOp::Kind::Get;
  return ZirnOp::Kind::Command;
}

ZirnVariable* variableOf(ZirnToken* name, ZirnExecutionContext& ctx) {
  return static_cast<VariableToken*>(name)->variableIn(ctx);
}

// What an unset variable reads as.
const IntegerToken kZero(int64_t(0), int64_t(-1));

// What a variable linked to a global reads as, without making the fresh 0 an unset one
// reads as (kZero then). False for a chain of links too long to follow here.
[[gnu::noinline]] bool linkedValue(const ZirnVariable* v, const ZirnToken*& value) {
  for (int links = 0; v->_globalized; ++links) {
    if (links == 8) return false;
    v = v->_globalVariable.get();
  }
  value = v->_value.get();
  if (!value) value = &kZero;
  return true;
}

// The value an operand of a fused form reads as: a literal itself (`var` null), a name its
// variable's.
[[gnu::always_inline]] inline bool operandValue(const ZirnToken* t, const ZirnVariable* var, const ZirnToken*& value) {
  if (!var) {
    value = t;
    return true;
  }
  if (var->_globalized) [[unlikely]]
    return linkedValue(var, value);
  value = var->_value.get();
  if (!value) value = &kZero;
  return true;
}

bool roomFor(ZirnExecutionContext& ctx, size_t pushes) {
  return ctx.stack->stack.size() + pushes <= ZirnTokenStack::kMaxEntries;
}

// Pushes an integer result; a shared small one without a temporary reference (the step
// loop pushes one for most of its steps).
[[gnu::always_inline]] inline void pushInteger(ZirnStackEntries& stack, int64_t value) {
  if (ZirnToken* shared = ZirnUtil::smallInteger(value)) [[likely]]
    stack.emplace_back(shared);
  else
    stack.emplace_back(ZirnUtil::newIntegerResult(value));
}

int64_t integerOf(const ZirnToken* t) { return static_cast<const IntegerToken*>(t)->data; }

// `a b op` of two integers; a comparison gives its truth as 1 or 0, as the comparisons of
// two integers do.
[[gnu::always_inline]] inline int64_t integerBinary(Binary b, int64_t x, int64_t y) {
  switch (b) {
    case Binary::Less: return x < y;
    case Binary::LessEq: return x <= y;
    case Binary::Greater: return x > y;
    case Binary::GreaterEq: return x >= y;
    case Binary::Equal: return x == y;
    case Binary::NotEqual: return x != y;
    default: return ZirnOperatorWork::integers(b, x, y);
  }
}

// The comparisons of a text with a number, or of texts by their order.
[[gnu::noinline]] bool binaryText(Binary b, const ZirnToken* l, const ZirnToken* r, int64_t& value) {
  // Texts take part only in comparisons (a sum of texts joins them).
  if (b <= Binary::Mod) return false;
  if ((l->tokenType() != IntegerType && l->tokenType() != StringType) ||
      (r->tokenType() != IntegerType && r->tokenType() != StringType))
    return false;
  value = ZirnOperatorWork::compares(b, *l, *r) ? 1 : 0;
  return true;
}

[[gnu::noinline]] bool setLinkedInteger(ZirnVariable& var, Binary op, int64_t by) {
  ZirnRef<ZirnToken> current = var.value();
  if (current->tokenType() != IntegerType) return false;
  ZirnOperatorWork::setInteger(var, current, ZirnOperatorWork::integers(op, integerOf(current.get()), by));
  return true;
}

// `var` set to `var by op` (unset reads as 0); false, changing nothing, when it holds no
// integer.
[[gnu::always_inline]] inline bool updateInteger(ZirnVariable& var, Binary op, int64_t by) {
  if (var._globalized) [[unlikely]]
    return setLinkedInteger(var, op, by);
  const ZirnToken* current = var._value.get();
  if (!current) current = &kZero;
  if (current->tokenType() != IntegerType) return false;
  ZirnOperatorWork::setPlainInteger(var, ZirnOperatorWork::integers(op, integerOf(current), by));
  return true;
}

// The values of a two-operand form's operands (`A`, `B`: whether each is a name), where the
// stack has room for their pushes.
template <bool A, bool B>
[[gnu::always_inline]] inline bool twoOperands(const ZirnOp& op, ZirnExecutionContext& ctx, const ZirnToken*& l,
                                               const ZirnToken*& r) {
  if (!roomFor(ctx, 2)) return false;
  // Names are found in the order their pushes would find them.
  const ZirnVariable* va = A ? variableOf(op.a, ctx) : nullptr;
  const ZirnVariable* vb = B ? variableOf(op.b, ctx) : nullptr;
  return operandValue(op.a, va, l) && operandValue(op.b, vb, r);
}

// Each fused form, its common case (integers, unlinked variables) inline and without a change
// of reference counts; one runner for each shape of operands, so that each has only the
// branches and registers it needs.
// The result of `a b op`, without pushing it.
template <bool A, bool B>
[[gnu::always_inline]] inline bool binaryValue(const ZirnOp& op, ZirnExecutionContext& ctx, int64_t& value) {
  const ZirnToken *l, *r;
  if (!twoOperands<A, B>(op, ctx, l, r)) return false;
  const Binary b = Binary(op.oper);
  if (l->tokenType() == IntegerType && r->tokenType() == IntegerType) [[likely]] {
    value = integerBinary(b, integerOf(l), integerOf(r));
    return true;
  }
  // Texts tested for equality, as in a script's test of a name or a command word.
  if ((b == Binary::Equal || b == Binary::NotEqual) && l->tokenType() == StringType && r->tokenType() == StringType) {
    const bool same = equalTexts(*static_cast<const StringToken*>(l), *static_cast<const StringToken*>(r));
    value = same == (b == Binary::Equal);
    return true;
  }
  return binaryText(b, l, r, value);
}

// A form whose result is an integer, pushed.
template <bool (*Value)(const ZirnOp&, ZirnExecutionContext&, int64_t&)>
bool pushing(const ZirnOp& op, ZirnExecutionContext& ctx) {
  int64_t value;
  if (!Value(op, ctx, value)) return false;
  pushInteger(ctx.stack->stack, value);
  return true;
}

bool stepName(const ZirnOp& op, ZirnExecutionContext& ctx) {
  if (!roomFor(ctx, 1)) return false;
  return updateInteger(*variableOf(op.b, ctx), Binary::Add, op.oper ? 1 : -1);
}

// The operand and the variable of an `a name op=` form, found in the order their pushes
// would find them, where the stack has room for the pushes; null otherwise.
template <bool A>
[[gnu::always_inline]] inline ZirnVariable* compoundOperands(const ZirnOp& op, ZirnExecutionContext& ctx,
                                                             const ZirnToken*& operand) {
  if (!roomFor(ctx, 2)) return nullptr;
  const ZirnVariable* va = A ? variableOf(op.a, ctx) : nullptr;
  ZirnVariable* var = variableOf(op.b, ctx);
  return operandValue(op.a, va, operand) ? var : nullptr;
}

template <bool A>
bool compoundName(const ZirnOp& op, ZirnExecutionContext& ctx) {
  const ZirnToken* operand;
  ZirnVariable* var = compoundOperands<A>(op, ctx, operand);
  if (!var || operand->tokenType() != IntegerType) return false;
  // The operand is read before the variable changes: it may be the variable's value itself.
  return updateInteger(*var, Binary(op.oper), integerOf(operand));
}

template <bool A>
bool assign(const ZirnOp& op, ZirnExecutionContext& ctx) {
  if (!roomFor(ctx, 2)) return false;
  ZirnVariable* va = A ? variableOf(op.a, ctx) : nullptr;
  ZirnVariable* var = variableOf(op.b, ctx);
  var->setValue(va ? va->value() : ZirnRef<ZirnToken>(op.a));
  return true;
}

bool compoundTop(const ZirnOp& op, ZirnExecutionContext& ctx) {
  auto& stack = ctx.stack->stack;
  if (!roomFor(ctx, 1) || stack.empty()) return false;
  const ZirnToken* operand = stack.back().get();
  if (!operand || operand->tokenType() != IntegerType) return false;
  const int64_t by = integerOf(operand);
  ZirnVariable* var = variableOf(op.b, ctx);
  const ZirnToken* current;
  if (!operandValue(nullptr, var, current) || current->tokenType() != IntegerType) return false;
  // The operand goes before the variable is set: it may be the value itself, and it must
  // not count as a holder of it.
  stack.pop_back();
  return updateInteger(*var, Binary(op.oper), by);
}

// SUBSTR of two texts: whether the first holds the second, as the command answers.
template <bool A, bool B>
[[gnu::always_inline]] inline bool containsValue(const ZirnOp& op, ZirnExecutionContext& ctx, int64_t& value) {
  const ZirnToken *text, *part;
  if (!twoOperands<A, B>(op, ctx, text, part)) return false;
  if (text->tokenType() != StringType || part->tokenType() != StringType) return false;
  const auto &t = *static_cast<const StringToken*>(text), &p = *static_cast<const StringToken*>(part);
  value = holdsPart(t, p);
  return true;
}

// Two texts joined as the operator joins them, where the result is short enough that making
// it counts no memory (so nothing can fail).
template <bool A, bool B>
bool join(const ZirnOp& op, ZirnExecutionContext& ctx) {
  const ZirnToken *l, *r;
  if (!twoOperands<A, B>(op, ctx, l, r)) return false;
  if (l->tokenType() != StringType || r->tokenType() != StringType) return false;
  const auto &left = *static_cast<const StringToken*>(l), &right = *static_cast<const StringToken*>(r);
  if (left.data.size() + right.data.size() >= StringToken::kCountedLength) return false;
  ctx.stack->stack.emplace_back(ZirnUtil::stringResult(ZirnUtil::joinedText(left, right)));
  return true;
}

// A text added to the text a name holds and nothing else holds, in place as the operator adds
// it, where the text has room for it or stays short: no memory is counted, nothing can fail.
template <bool A>
bool joinTo(const ZirnOp& op, ZirnExecutionContext& ctx) {
  const ZirnToken* operand;
  ZirnVariable* var = compoundOperands<A>(op, ctx, operand);
  if (!var || operand->tokenType() != StringType || var->_globalized) return false;
  ZirnToken* current = var->_value.get();
  if (!current || current->tokenType() != StringType || current->refCount() != 1 || current == operand) return false;
  auto& text = static_cast<StringToken&>(*current);
  const std::string& more = static_cast<const StringToken*>(operand)->data;
  if (more.size() > ZirnUtil::kMaxTextResult - text.data.size()) return false;
  const size_t need = text.data.size() + more.size();
  if (need > text.data.capacity() && std::max(need, text.data.capacity() * 2) >= StringToken::kCountedLength)
    return false;
  text.appendInPlace(more);
  return true;
}

bool assignTop(const ZirnOp& op, ZirnExecutionContext& ctx) {
  auto& stack = ctx.stack->stack;
  if (!roomFor(ctx, 1) || stack.empty()) return false;
  ZirnVariable* var = variableOf(op.b, ctx);
  ZirnRef<ZirnToken> value = std::move(stack.back());
  stack.pop_back();
  if (!value) return true;
  // Only a variable reads as something other than itself.
  if (value->tokenType() == ZirnConstants::VariableType) value = value->dereference();
  var->setValue(std::move(value));
  return true;
}

bool none(const ZirnOp&, ZirnExecutionContext&) { return false; }
bool noValue(const ZirnOp&, ZirnExecutionContext&, int64_t&) { return false; }

// The runners by number: a fused form's number is its first runner's plus its shape's.
enum Runner : uint8_t {
  kNone = 0,
  kBinary = 1,     // + 2 * (a is a name) + (b is a name)
  kContains = 5,   // the same
  kCompound = 9,   // + (a is a name)
  kAssign = 11,    // the same
  kStep = 13,
  kAssignTop = 14,
  kCompoundTop = 15,
  kJoin = 16,    // + 2 * (a is a name) + (b is a name)
  kJoinTo = 20,  // + (a is a name)
};

}  // namespace

const ZirnCode::Runner ZirnCode::kRunners[] = {
    none,
    pushing<binaryValue<false, false>>, pushing<binaryValue<false, true>>,
    pushing<binaryValue<true, false>>, pushing<binaryValue<true, true>>,
    pushing<containsValue<false, false>>, pushing<containsValue<false, true>>,
    pushing<containsValue<true, false>>, pushing<containsValue<true, true>>,
    compoundName<false>, compoundName<true>,
    assign<false>, assign<true>,
    stepName, assignTop, compoundTop,
    join<false, false>, join<false, true>, join<true, false>, join<true, true>,
    joinTo<false>, joinTo<true>,
};
static_assert(std::size(ZirnCode::kRunners) == kJoinTo + 2);

const ZirnCode::TestRunner ZirnCode::kTests[] = {
    noValue,
    binaryValue<false, false>, binaryValue<false, true>, binaryValue<true, false>, binaryValue<true, true>,
    containsValue<false, false>, containsValue<false, true>, containsValue<true, false>, containsValue<true, true>,
};
static_assert(std::size(ZirnCode::kTests) == kContains + 4);

std::vector<ZirnOp> ZirnCode::compile(const std::vector<ZirnRef<ZirnToken>>& tokens) {
  std::vector<ZirnOp> code(tokens.size() + 1);
  const size_t n = tokens.size();
  // The step loop meets the list's end as an entry of its own.
  code[n].kind = ZirnOp::Kind::End;
  for (size_t i = 0; i < n; ++i) {
    ZirnToken* t = tokens[i].get();
    ZirnOp& op = code[i];
    op.token = t;
    if (t->isName()) op.kind = ZirnOp::Kind::Name;
    else if (t->isCommand()) op.kind = commandKind(t);
    else if (t->tokenType() == ZirnConstants::TokenListType) op.kind = ZirnOp::Kind::Block;
    else op.kind = ZirnOp::Kind::Value;

    if (!isOperand(t)) continue;
    ZirnToken* u = i + 1 < n ? tokens[i + 1].get() : nullptr;
    ZirnToken* w = i + 2 < n ? tokens[i + 2].get() : nullptr;
    if (u && w && isOperand(u)) {
      const OperatorForm f = formOf(w);
      const bool named = isName(u);
      if (f.form == Form::Binary || f.form == Form::Contains || f.form == Form::Join ||
          (named && (f.form == Form::Compound || f.form == Form::Assign || f.form == Form::JoinTo))) {
        op.fused = f.form == Form::Binary     ? ZirnOp::Fused::Binary
                   : f.form == Form::Contains ? ZirnOp::Fused::Contains
                   : f.form == Form::Join     ? ZirnOp::Fused::Join
                   : f.form == Form::JoinTo   ? ZirnOp::Fused::JoinTo
                   : f.form == Form::Compound ? ZirnOp::Fused::Compound
                                              : ZirnOp::Fused::Assign;
        op.width = 3;
        op.oper = f.oper;
        op.a = t;
        op.aName = isName(t);
        op.b = u;
        op.bName = named;
        const uint8_t shape = uint8_t(op.aName ? 2 : 0) + uint8_t(named ? 1 : 0);
        op.runner = f.form == Form::Binary     ? kBinary + shape
                    : f.form == Form::Contains ? kContains + shape
                    : f.form == Form::Join     ? kJoin + shape
                    : f.form == Form::JoinTo   ? kJoinTo + (op.aName ? 1 : 0)
                    : f.form == Form::Compound ? kCompound + (op.aName ? 1 : 0)
                                               : kAssign + (op.aName ? 1 : 0);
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
        op.runner = f.form == Form::Assign ? kAssignTop : f.form == Form::Compound ? kCompoundTop : kStep;
      }
    }
  }
  // Literal blocks that IF or IFELSE takes right after a fused test of two operands: the
  // step loop may take them as one, pushing no copy of a block.
  for (size_t i = 0; i < n; ++i) {
    for (uint8_t blocks = 1; blocks <= 2; ++blocks) {
      const size_t test = i + blocks, command = test + 3;
      if (command >= n) continue;
      bool all = true;
      for (size_t k = i; k < test; ++k) all = all && code[k].kind == ZirnOp::Kind::Block;
      const ZirnOp& t = code[test];
      if (all && (t.fused == ZirnOp::Fused::Binary || t.fused == ZirnOp::Fused::Contains) && t.width == 3 &&
          code[command].kind == (blocks == 1 ? ZirnOp::Kind::If : ZirnOp::Kind::IfElse)) {
        code[i].fused = ZirnOp::Fused::Conditional;
        code[i].width = uint8_t(blocks + 4);
        code[i].conditional = blocks;
      }
    }
  }
  return code;
}

ZirnHash::KeyRef ZirnCode::hashKey(const ZirnToken& key) {
  if (key.tokenType() == ZirnConstants::IntegerType) return ZirnHash::KeyRef::Integer(zirnIntegerOf(key));
  return ZirnHash::KeyRef::Text(static_cast<const StringToken&>(key).data);
}

ZirnToken* ZirnCode::heldValue(ZirnToken* entry) {
  if (entry->tokenType() != ZirnConstants::VariableType) return entry;
  const auto* v = static_cast<const ZirnVariable*>(entry);
  return v->_globalized ? nullptr : v->_value.get();
}

// The element GET answers for a key and container read in place, when it is a plain token
// that can go on the stack as it is; null where the general path must act (a wrong type, a
// missing index, an empty or hash element, which are copied or made).
static ZirnToken* plainElement(ZirnToken* container, ZirnToken* key) {
  if (container->tokenType() == ZirnConstants::ArrayType) {
    if (key->tokenType() != ZirnConstants::IntegerType) return nullptr;
    const auto& elements = static_cast<ArrayToken*>(container)->data->elements;
    const uint64_t index = uint64_t(zirnIntegerOf(*key));
    ZirnToken* element = index < elements.size() ? elements[size_t(index)].get() : nullptr;
    return element && element->tokenType() != ZirnConstants::HashType ? element : nullptr;
  }
  if (container->tokenType() == ZirnConstants::HashType && (key->tokenType() == ZirnConstants::IntegerType || key->tokenType() == ZirnConstants::StringType)) {
    const ZirnHash* h = static_cast<HashToken*>(container)->data.get();
    const ZirnRef<ZirnToken>* found =
        !h ? nullptr
           : key->tokenType() == ZirnConstants::StringType ? h->Find(static_cast<const StringToken&>(*key))
                                                          : h->Find(ZirnCode::hashKey(*key));
    if (!found) return ZirnUtil::integerResult(0).get();  // the shared zero, held for good
    return *found && (*found)->tokenType() != ZirnConstants::HashType ? found->get() : nullptr;
  }
  return nullptr;
}

bool ZirnCode::getInPlace(ZirnStackEntries& entries) {
  if (entries.size() < 2) return false;
  ZirnToken* key = heldValue(entries.back().get());
  ZirnToken* container = heldValue(entries[entries.size() - 2].get());
  ZirnToken* element = key && container ? plainElement(container, key) : nullptr;
  if (!element) return false;
  // The container (and so the element) is still held by the entry under the key.
  entries.pop_back();
  entries.back() = ZirnRef<ZirnToken>(element);
  return true;
}
