#include "script/commands/ZirnIntegerPass.h"

#include <algorithm>
#include <cstring>

#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnParserTokens.h"
#include "script/engine/ZirnTokenList.h"
#include "script/engine/ZirnTokenStack.h"
#include "script/engine/ZirnUtil.h"
#include "script/engine/ZirnVariable.h"

namespace {

constexpr int kMaxDepth = 32;  // deeper expressions run token by token

struct Entry {
  int64_t value;
  int32_t slot;  // a variable (its value read when used), or -1 for a plain value
};

int64_t tokenCount(const ZirnToken& list) { return int64_t(static_cast<const ZirnTokenList&>(list).tokenList->tokens.size()); }

}  // namespace

bool ZirnIntegerPass::compileList(const ZirnToken& listToken, std::vector<Ins>& out, int resultDepth, bool pure,
                                  int startDepth) {
  if (listToken.tokenType() != ZirnConstants::TokenListType) return false;
  const auto& tokens = static_cast<const ZirnTokenList&>(listToken).tokenList->tokens;
  // What each stack entry is, checked as the operators will check it: a variable where an
  // assignment needs one, never fewer entries than an operator takes.
  std::vector<int32_t> isName(size_t(startDepth), -1);  // per entry: the variable's slot, or -1 for a value
  auto pop = [&isName, this](bool needName) {
    if (isName.empty() || (needName && isName.back() < 0)) return false;
    if (needName) slots_[size_t(isName.back())].written = true;
    isName.pop_back();
    return true;
  };
  struct Known { const char* className; Op op; int operands; bool assigns; };
  static const Known known[] = {
      {"AdditionOperator", Op::Add, 2, false},       {"SubtractionOperator", Op::Sub, 2, false},
      {"MultiplicationOperator", Op::Mul, 2, false}, {"LessThanOperator", Op::Less, 2, false},
      {"LessThanOrEqualToOperator", Op::LessEq, 2, false}, {"GreaterThanOperator", Op::Greater, 2, false},
      {"GreaterThanOrEqualToOperator", Op::GreaterEq, 2, false}, {"UnaryIncrementOperator", Op::Inc, 1, true},
      {"UnaryDecrementOperator", Op::Dec, 1, true},  {"AdditionAssignmentOperator", Op::AddTo, 2, true},
      {"SubtractionAssignmentOperator", Op::SubFrom, 2, true}, {"AssignOperator", Op::Assign, 2, true},
  };
  for (const auto& ref : tokens) {
    const ZirnToken& t = *ref;
    if (!t.isCommand()) {
      if (t.tokenType() != ZirnConstants::IntegerType || std::strcmp(t.className(), "IntegerToken") != 0) return false;
      Ins ins{Op::Literal};
      ins.a.value = static_cast<const IntegerToken&>(t).data;
      out.push_back(ins);
      isName.push_back(-1);
    } else if (std::strcmp(t.className(), "VariableToken") == 0) {
      const std::string& name = static_cast<const VariableToken&>(t).name;
      if (name == "CHATSTR") return false;  // always a string
      size_t slot = 0;
      while (slot < slots_.size() && slots_[slot].name != name) ++slot;
      if (slot == slots_.size()) slots_.push_back({name});
      Ins ins{Op::Name};
      ins.a.slot = int32_t(slot);
      out.push_back(ins);
      isName.push_back(int32_t(slot));
    } else {
      const Known* k = nullptr;
      for (const Known& candidate : known)
        if (std::strcmp(t.className(), candidate.className) == 0) k = &candidate;
      if (!k || (pure && k->assigns)) return false;
      // Assignments take the variable from the top; the rest take values.
      if (!pop(k->assigns)) return false;
      if (k->operands == 2 && !pop(false)) return false;
      if (!k->assigns) isName.push_back(-1);
      out.push_back(Ins{k->op});
    }
    if (int(isName.size()) > kMaxDepth) return false;
    maxDepth_ = std::max(maxDepth_, int(isName.size()));
  }
  if (int(isName.size()) != resultDepth) return false;
  fuse(out);
  return true;
}

void ZirnIntegerPass::fuse(std::vector<Ins>& code) {
  auto operand = [](const Ins& i) { return i.op == Op::Literal || i.op == Op::Name; };
  auto binary = [](Op op) { return op >= Op::Add && op <= Op::GreaterEq; };
  std::vector<Ins> out;
  for (size_t i = 0; i < code.size(); ++i) {
    const Ins& x = code[i];
    // A name the next instruction increments or decrements.
    if (x.op == Op::Name && i + 1 < code.size() && (code[i + 1].op == Op::Inc || code[i + 1].op == Op::Dec)) {
      Ins f{code[i + 1].op == Op::Inc ? Op::IncSlot : Op::DecSlot};
      f.target = x.a.slot;
      out.push_back(f);
      ++i;
      continue;
    }
    if (operand(x) && i + 2 < code.size() && operand(code[i + 1])) {
      const Ins& y = code[i + 1];
      const Op op = code[i + 2].op;
      // A value, a name, and an assignment to that name.
      if (y.op == Op::Name && (op == Op::AddTo || op == Op::SubFrom || op == Op::Assign)) {
        Ins f{Op::SetSlot, op, y.a.slot};
        f.a = x.a;
        out.push_back(f);
        i += 2;
        continue;
      }
      if (binary(op)) {
        Ins f{Op::BinaryOf, op};
        f.a = x.a;
        f.b = y.a;
        out.push_back(f);
        i += 2;
        continue;
      }
    }
    // A name assigned the value under it.
    if (x.op == Op::Name && i + 1 < code.size() &&
        (code[i + 1].op == Op::AddTo || code[i + 1].op == Op::SubFrom || code[i + 1].op == Op::Assign)) {
      Ins f{Op::SetSlotFromStack, code[i + 1].op, x.a.slot};
      out.push_back(f);
      ++i;
      continue;
    }
    out.push_back(x);
  }
  code = std::move(out);
}

bool ZirnIntegerPass::compile(const ZirnToken& condition, const ZirnToken& body) {
  condition_.clear();
  body_.clear();
  slots_.clear();
  maxDepth_ = 0;
  stepsPerPass_ = 0;
  // The condition may not change anything: a failing one is left to the token lists.
  if (!compileList(condition, condition_, 1, true) || !compileList(body, body_, 0, false)) {
    slots_.clear();
    return false;
  }
  // The condition's tokens and end, the test that starts the body, the body's tokens and
  // end, and the step that starts the condition again.
  stepsPerPass_ = tokenCount(condition) + tokenCount(body) + 4;
  return true;
}

bool ZirnIntegerPass::bind(ZirnExecutionContext& ctx) {
  if (!ctx.variableStore) return false;
  values_.assign(slots_.size(), 0);
  auto& variables = ctx.variableStore->variables;
  for (Slot& s : slots_) {
    auto it = variables.find(s.name);
    if (it == variables.end()) return false;  // the name token makes it: leave that to it
    ZirnVariable* v = it->second.get();
    while (v->_globalized) v = v->_globalVariable.get();
    ZirnRef<ZirnToken> value = v->value();
    if (value->tokenType() != ZirnConstants::IntegerType) return false;
    s.variable = v;
    values_[size_t(&s - slots_.data())] = zirnIntegerOf(*value);
  }
  // Two names sharing one global cell would each keep a copy.
  for (size_t i = 0; i < slots_.size(); ++i)
    for (size_t j = i + 1; j < slots_.size(); ++j)
      if (slots_[i].variable == slots_[j].variable) return false;
  return true;
}

void ZirnIntegerPass::writeBack() {
  for (Slot& s : slots_)
    if (s.written) s.variable->setValue(ZirnUtil::integerResult(values_[size_t(&s - slots_.data())]));
}

int64_t ZirnIntegerPass::evaluate(const std::vector<Ins>& code, int seeds, int64_t seed) {
  Entry stack[kMaxDepth];
  int top = 0;
  while (top < seeds) stack[top++] = {seed, -1};
  int64_t* values = values_.data();
  auto val = [values](const Entry& e) { return e.slot < 0 ? e.value : values[e.slot]; };
  auto read = [values](const Operand& o) { return o.slot < 0 ? o.value : values[o.slot]; };
  // Sums wrap as the operators' do: computed unsigned.
  auto apply = [](Op op, int64_t l, int64_t r) -> int64_t {
    switch (op) {
      case Op::Add: return int64_t(uint64_t(l) + uint64_t(r));
      case Op::Sub: return int64_t(uint64_t(l) - uint64_t(r));
      case Op::Mul: return int64_t(uint64_t(l) * uint64_t(r));
      case Op::Less: return l < r;
      case Op::LessEq: return l <= r;
      case Op::Greater: return l > r;
      case Op::GreaterEq: return l >= r;
      case Op::AddTo: return int64_t(uint64_t(l) + uint64_t(r));
      case Op::SubFrom: return int64_t(uint64_t(l) - uint64_t(r));
      default: return r;  // Assign
    }
  };
  for (const Ins& i : code) {
    switch (i.op) {
      case Op::Literal: stack[top++] = {i.a.value, -1}; break;
      case Op::Name: stack[top++] = {0, i.a.slot}; break;
      case Op::BinaryOf: stack[top++] = {apply(i.sub, read(i.a), read(i.b)), -1}; break;
      case Op::IncSlot: values[i.target] = int64_t(uint64_t(values[i.target]) + 1u); break;
      case Op::DecSlot: values[i.target] = int64_t(uint64_t(values[i.target]) - 1u); break;
      case Op::SetSlot: values[i.target] = apply(i.sub, values[i.target], read(i.a)); break;
      case Op::SetSlotFromStack: --top; values[i.target] = apply(i.sub, values[i.target], val(stack[top])); break;
      case Op::Inc:
      case Op::Dec: {
        int64_t& v = values[stack[--top].slot];
        v = int64_t(uint64_t(v) + (i.op == Op::Inc ? 1u : ~uint64_t(0)));
        break;
      }
      case Op::AddTo:
      case Op::SubFrom:
      case Op::Assign: {
        int64_t& v = values[stack[--top].slot];
        int64_t operand = val(stack[--top]);
        v = apply(i.op, v, operand);
        break;
      }
      default: --top; stack[top - 1] = {apply(i.op, val(stack[top - 1]), val(stack[top])), -1}; break;
    }
  }
  return top > 0 ? val(stack[top - 1]) : 0;
}

int64_t ZirnIntegerPass::run(ZirnExecutionContext& ctx, int64_t budget, int64_t esc) {
  if (!enabled || stepsPerPass_ == 0 || budget < stepsPerPass_) return 0;
  // The token lists would push onto the real stack: where it could fill, they must run.
  if (ctx.stack->stack.size() + size_t(maxDepth_) > ZirnTokenStack::kMaxEntries) return 0;
  if (!bind(ctx)) return 0;
  int64_t steps = 0;
  while (steps + stepsPerPass_ <= budget) {
    if (steps > 0 && esc != 0 && ZirnManager::escapeKeyDown(esc)) break;
    if (evaluate(condition_) == 0) break;  // the last pass runs as tokens
    evaluate(body_);
    steps += stepsPerPass_;
  }
  if (steps > 0) writeBack();
  return steps;
}

bool ZirnIntegerPass::compileEach(const ZirnToken& body) {
  condition_.clear();
  body_.clear();
  slots_.clear();
  maxDepth_ = 0;
  stepsPerPass_ = 0;
  if (!compileList(body, body_, 0, false, 1)) {
    slots_.clear();
    return false;
  }
  // The step that pushes the element and starts the body, the body's tokens and its end.
  stepsPerPass_ = tokenCount(body) + 2;
  return true;
}

int64_t ZirnIntegerPass::runEach(ZirnExecutionContext& ctx, const std::vector<ZirnRef<ZirnToken>>& elements,
                                 int64_t& index, int64_t budget, int64_t esc) {
  if (!enabled || stepsPerPass_ == 0 || budget < stepsPerPass_) return 0;
  if (ctx.stack->stack.size() + size_t(maxDepth_) > ZirnTokenStack::kMaxEntries) return 0;
  if (!bind(ctx)) return 0;
  int64_t steps = 0;
  while (steps + stepsPerPass_ <= budget && index < int64_t(elements.size())) {
    if (steps > 0 && esc != 0 && ZirnManager::escapeKeyDown(esc)) break;
    const ZirnToken* element = elements[size_t(index)].get();
    // An empty element is pushed as 0; anything but an integer runs as tokens.
    if (element && (element->tokenType() != ZirnConstants::IntegerType || element->isCommand())) break;
    evaluate(body_, 1, element ? zirnIntegerOf(*element) : 0);
    ++index;
    steps += stepsPerPass_;
  }
  if (steps > 0) writeBack();
  return steps;
}
