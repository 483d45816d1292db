#include "script/commands/ZirnIntegerPass.h"

#include <algorithm>
#include <cstring>

#include "script/engine/ZirnCode.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnParserTokens.h"
#include "script/engine/ZirnTokenList.h"
#include "script/engine/ZirnTokenStack.h"
#include "script/engine/ZirnUtil.h"
#include "script/engine/ZirnVariable.h"

namespace {

constexpr int kMaxDepth = 32;   // deeper expressions run token by token
constexpr int kMaxNesting = 8;  // and so do blocks in blocks deeper than this
// The entries of a body and of the blocks it starts, each list holding at most kMaxDepth.
constexpr int kStackEntries = kMaxDepth * (kMaxNesting + 2);


// A token in the place of a value (a text, or a key that may be either), and back.
int64_t bitsOf(const ZirnToken* t) { return int64_t(reinterpret_cast<intptr_t>(t)); }
const ZirnToken* tokenAt(int64_t bits) { return reinterpret_cast<const ZirnToken*>(intptr_t(bits)); }
const StringToken& textAt(int64_t bits) { return *static_cast<const StringToken*>(tokenAt(bits)); }
bool isText(const ZirnToken* t) { return t->tokenType() == ZirnConstants::StringType && !t->isCommand(); }

// A test of two texts, charged as the operators charge it.
[[gnu::noinline]] int64_t textTest(bool contains, bool equal, int64_t l, int64_t r) {
  if (contains) return ZirnCode::textHolds(textAt(l), textAt(r));
  return ZirnCode::textsEqual(textAt(l), textAt(r)) == equal;
}

int64_t tokenCount(const ZirnToken& list) { return int64_t(static_cast<const ZirnTokenList&>(list).tokenList->tokens.size()); }

}  // namespace

bool ZirnIntegerPass::compileList(const ZirnToken& listToken, std::vector<Ins>& out, int resultDepth, bool pure,
                                  int startDepth, int64_t* worstSteps, int nesting, Entries* caller) {
  if (listToken.tokenType() != ZirnConstants::TokenListType) return false;
  const auto& tokens = static_cast<const ZirnTokenList&>(listToken).tokenList->tokens;
  // kTextEntry: a text; kAnyEntry: an element GET reads (`blockOf` holds that GET's place in `out`),
  // whose kind its use decides.
  constexpr int32_t kValue = -1, kBlock = -2, kTextEntry = -3, kAnyEntry = -4;
  // What each stack entry is, checked as the operators will check it: a variable where an
  // assignment needs one, a block where a conditional takes one, never fewer entries than
  // an operator takes.
  // A list that EXEC starts works on its caller's entries.
  Entries own { std::vector<int32_t>(size_t(startDepth), kValue), std::vector<int64_t>(size_t(startDepth), -1) };
  std::vector<int32_t>& isName = caller ? caller->names : own.names;  // per entry: the variable's slot, or a kind
  std::vector<int64_t>& blockOf = caller ? caller->blocks : own.blocks;  // per entry: the block's index
  auto pop = [&isName, &blockOf, this](bool needName) {
    if (isName.empty() || isName.back() == kBlock || isName.back() == kTextEntry || (needName && isName.back() < 0))
      return false;
    if (needName) slots_[size_t(isName.back())].written = true;
    else if (isName.back() >= 0) slots_[size_t(isName.back())].integer = true;
    isName.pop_back();
    blockOf.pop_back();
    return true;
  };
  auto popArray = [&isName, &blockOf, this] {
    if (isName.empty() || isName.back() < 0) return false;
    slots_[size_t(isName.back())].array = true;
    isName.pop_back();
    blockOf.pop_back();
    return true;
  };
  auto popBlock = [&isName, &blockOf](int64_t& block) {
    if (isName.empty() || isName.back() != kBlock) return false;
    block = blockOf.back();
    isName.pop_back();
    blockOf.pop_back();
    return true;
  };
  struct Known { const char* className; Op op; int operands; bool assigns; };
  static const Known known[] = {
      {"AdditionOperator", Op::Add, 2, false},       {"SubtractionOperator", Op::Sub, 2, false},
      {"MultiplicationOperator", Op::Mul, 2, false}, {"DivisionOperator", Op::Div, 2, false},
      {"ModuloOperator", Op::Mod, 2, false},         {"EqualityOperator", Op::Equal, 2, false},
      {"InequalityOperator", Op::NotEqual, 2, false}, {"LessThanOperator", Op::Less, 2, false},
      {"LessThanOrEqualToOperator", Op::LessEq, 2, false}, {"GreaterThanOperator", Op::Greater, 2, false},
      {"GreaterThanOrEqualToOperator", Op::GreaterEq, 2, false}, {"UnaryIncrementOperator", Op::Inc, 1, true},
      {"UnaryDecrementOperator", Op::Dec, 1, true},  {"AdditionAssignmentOperator", Op::AddTo, 2, true},
      {"SubtractionAssignmentOperator", Op::SubFrom, 2, true}, {"MultiplicationAssignmentOperator", Op::MulBy, 2, true},
      {"DivisionAssignmentOperator", Op::DivBy, 2, true}, {"ModuloAssignmentOperator", Op::ModBy, 2, true},
      {"AssignOperator", Op::Assign, 2, true},
  };
  // Compiles a list that this one starts (a block, or the list EXEC takes) into blocks_;
  // answers its index, or -1 when it falls outside the flat form.
  auto addBlock = [&](const ZirnToken& list, Entries* on) -> int64_t {
    Code block;
    block.tokens = tokenCount(list);
    int64_t inner = 0;
    if (!compileList(list, block.ins, 0, false, 0, &inner, nesting + 1, on)) return -1;
    block.worstSteps = block.tokens + 1 + inner;
    nesting_ = std::max(nesting_, nesting + 1);
    blocks_.push_back(std::move(block));
    return int64_t(blocks_.size()) - 1;
  };
  int depth = 0;
  for (const auto& ref : tokens) {
    const ZirnToken& t = *ref;
    if (!t.isCommand() && t.tokenType() == ZirnConstants::TokenListType) {
      // A block: compiled on its own, run only by a conditional of this list.
      if (pure || !worstSteps || nesting >= kMaxNesting) return false;
      Ins ins{Op::Block};
      // A block outside the flat form (a command it does not cover, a BREAK) leaves what it
      // compiled as it was, and hands a pass that starts it to the token lists.
      const std::vector<Slot> slots = slots_;
      const size_t blocks = blocks_.size();
      const int nestingBefore = nesting_, depthBefore = maxDepth_;
      const bool putBefore = hasPut_, chargesBefore = charges_;
      ins.a.value = addBlock(t, nullptr);
      if (ins.a.value < 0) {
        slots_ = slots;
        blocks_.resize(blocks);
        nesting_ = nestingBefore;
        maxDepth_ = depthBefore;
        hasPut_ = putBefore;
        charges_ = chargesBefore;
        Code opaque;
        opaque.opaque = hasOpaque_ = true;
        opaque.tokens = tokenCount(t);
        opaque.worstSteps = opaque.tokens + 1;
        blocks_.push_back(std::move(opaque));
        ins.a.value = int64_t(blocks_.size()) - 1;
      }
      out.push_back(ins);
      isName.push_back(kBlock);
      blockOf.push_back(ins.a.value);
    } else if (!t.isCommand()) {
      const bool text = t.tokenType() == ZirnConstants::StringType && std::strcmp(t.className(), "StringToken") == 0;
      if (!text && (t.tokenType() != ZirnConstants::IntegerType || std::strcmp(t.className(), "IntegerToken") != 0))
        return false;
      Ins ins{Op::Literal};
      // A text literal is its token, which the list holds.
      ins.a.value = text ? bitsOf(&t) : static_cast<const IntegerToken&>(t).data;
      out.push_back(ins);
      isName.push_back(text ? kTextEntry : kValue);
      blockOf.push_back(-1);
    } else if (std::strcmp(t.className(), "VariableToken") == 0) {
      const std::string& name = static_cast<const VariableToken&>(t).name;
      if (name == "CHATSTR") return false;  // always a string
      size_t slot = 0;
      while (slot < slots_.size() && slots_[slot].name != name) ++slot;
      if (slot == slots_.size()) {
        slots_.emplace_back();
        slots_.back().name = name;
      }
      Ins ins{Op::Name};
      ins.a.slot = int32_t(slot);
      out.push_back(ins);
      isName.push_back(int32_t(slot));
      blockOf.push_back(-1);
    } else if (std::strcmp(t.className(), "GETCommand") == 0 || (!pure && std::strcmp(t.className(), "PUTCommand") == 0)) {
      // The key on top, the array under it, and for PUT the value under that.
      const bool put = t.className()[0] == 'P';
      Ins ins{put ? Op::Put : Op::Get};
      if (put) {
        if (!pop(false) || isName.empty() || isName.back() < 0) return false;
        slots_[size_t(isName.back())].put = hasPut_ = true;
        if (!popArray() || !pop(false)) return false;
      } else {
        // The key: an integer, a text, another element (either), or a name that is either.
        if (isName.empty() || isName.back() == kBlock) return false;
        const int32_t key = isName.back();
        if (key == kTextEntry) {
          ins.keyKind = kText;
        } else if (key == kAnyEntry) {
          ins.keyKind = kToken;
          out[size_t(blockOf.back())].want = kToken;
        } else if (key >= 0) {
          ins.keyKind = kOfSlot;
          ins.keySlot = key;
          slots_[size_t(key)].keyUse = true;
        }
        // A text key is charged as it is read.
        charges_ |= ins.keyKind == kText || ins.keyKind == kToken;
        isName.pop_back();
        blockOf.pop_back();
        if (!popArray()) return false;
        isName.push_back(kAnyEntry);
        blockOf.push_back(int64_t(out.size()));
      }
      out.push_back(ins);
    } else if (!pure && (std::strcmp(t.className(), "IFCommand") == 0 || std::strcmp(t.className(), "IFELSECommand") == 0)) {
      const bool withElse = t.className()[2] == 'E';
      int64_t whenTrue = -1, whenFalse = -1;
      // The condition on top (a name is read), then the block or blocks.
      if (!pop(false)) return false;
      if (withElse ? !(popBlock(whenFalse) && popBlock(whenTrue)) : !popBlock(whenTrue)) return false;
      Ins ins{withElse ? Op::IfElse : Op::If};
      ins.a.value = whenTrue;
      ins.b.value = whenFalse;
      out.push_back(ins);
      *worstSteps += withElse ? blocks_[size_t(whenTrue)].worstSteps + blocks_[size_t(whenFalse)].worstSteps
                              : blocks_[size_t(whenTrue)].worstSteps;
    } else if (!pure && compiling_ && std::strcmp(t.className(), "EXECCommand") == 0) {
      // A name on top whose variable holds a list now: compiled here, on this list's entries;
      // each pass first checks that the name still holds that very list.
      if (isName.empty() || isName.back() < 0 || nesting >= kMaxNesting) return false;
      // An element's kind is decided by its use within its own list.
      if (std::find(isName.begin(), isName.end(), kAnyEntry) != isName.end()) return false;
      const int32_t slot = isName.back();
      const ZirnTokenList* callee = calleeOf(slots_[size_t(slot)].name);
      if (!callee) return false;
      slots_[size_t(slot)].callee = callee->tokenList.get();
      isName.pop_back();
      blockOf.pop_back();
      Entries entries { isName, blockOf };
      Ins ins{Op::Call};
      ins.a.value = addBlock(*callee, &entries);
      if (ins.a.value < 0) return false;
      isName = std::move(entries.names);
      blockOf = std::move(entries.blocks);
      *worstSteps += blocks_[size_t(ins.a.value)].worstSteps;
      out.push_back(ins);
    } else {
      const Known* k = nullptr;
      for (const Known& candidate : known)
        if (std::strcmp(t.className(), candidate.className) == 0) k = &candidate;
      if (!k && std::strcmp(t.className(), "STRLENCommand") == 0) {
        // The characters of a text.
        if (isName.empty() || isName.back() == kBlock || isName.back() == kValue) return false;
        if (isName.back() == kAnyEntry) out[size_t(blockOf.back())].want = kText;
        else if (isName.back() >= 0) slots_[size_t(isName.back())].text = true;
        isName.back() = kValue;
        blockOf.back() = -1;
        out.push_back(Ins{Op::Length});
        charges_ = true;
        continue;
      }
      const bool contains = !k && std::strcmp(t.className(), "SUBSTRCommand") == 0;
      if ((!k && !contains) || (k && pure && k->assigns) || isName.size() < (k ? size_t(k->operands) : 2)) return false;
      const int32_t first = isName.back(), second = k && k->operands == 1 ? kValue : isName[isName.size() - 2];
      // A text entry, or a name some test or assignment already takes as a text.
      auto textual = [this](int32_t e) { return e == kTextEntry || (e >= 0 && slots_[size_t(e)].text); };
      // An operand a test of texts may take: it is then a text.
      auto takeText = [&](int32_t e) {
        if (e == kAnyEntry) out[size_t(blockOf.back())].want = kText;
        else if (e >= 0) slots_[size_t(e)].text = true;
        else if (e != kTextEntry) return false;
        isName.pop_back();
        blockOf.pop_back();
        return true;
      };
      if (contains || ((k->op == Op::Equal || k->op == Op::NotEqual) && (textual(first) || textual(second)))) {
        if (!takeText(first) || !takeText(second)) return false;
        isName.push_back(kValue);
        blockOf.push_back(-1);
        out.push_back(Ins{contains ? Op::Contains : k->op == Op::Equal ? Op::TextEqual : Op::TextNotEqual});
        charges_ = true;
        if (int(isName.size()) > kMaxDepth) return false;
        depth = std::max(depth, int(isName.size()));
        continue;
      }
      if (k->op == Op::Assign) {
        // The name on top takes the kind of what is given to it; an element, the name's kind.
        if (first < 0) return false;
        Slot& target = slots_[size_t(first)];
        if (second == kTextEntry || (second >= 0 && slots_[size_t(second)].text)) {
          target.text = true;
        } else if (second == kAnyEntry) {
          Ins& get = out[size_t(blockOf[blockOf.size() - 2])];
          get.want = kOfSlot;
          get.wantSlot = first;
        } else {
          target.intWritten = true;
        }
        target.written = true;
        isName.pop_back();
        blockOf.pop_back();
        if (second >= 0 && !slots_[size_t(second)].text) slots_[size_t(second)].integer = true;
        if (second == kBlock) return false;
        isName.pop_back();
        blockOf.pop_back();
        out.push_back(Ins{Op::Assign});
        if (int(isName.size()) > kMaxDepth) return false;
        depth = std::max(depth, int(isName.size()));
        continue;
      }
      if (k->assigns && first >= 0) slots_[size_t(first)].intWritten = true;
      // Assignments take the variable from the top; the rest take values.
      if (!pop(k->assigns)) return false;
      if (k->operands == 2 && !pop(false)) return false;
      if (!k->assigns) {
        isName.push_back(kValue);
        blockOf.push_back(-1);
      }
      out.push_back(Ins{k->op});
    }
    if (int(isName.size()) > kMaxDepth) return false;
    depth = std::max(depth, int(isName.size()));
  }
  // Every list's entries may stand on the real stack at once (a block runs above the list
  // that started it).
  maxDepth_ += depth;
  if (caller) {
    fuse(out);
    return true;
  }
  if (int(isName.size()) != resultDepth) return false;
  for (int32_t entry : isName) {
    if (entry == kTextEntry) return false;
    if (entry >= 0) slots_[size_t(entry)].integer = true;
  }
  fuse(out);
  return true;
}

void ZirnIntegerPass::fuse(std::vector<Ins>& code) {
  auto operand = [](const Ins& i) { return i.op == Op::Literal || i.op == Op::Name; };
  auto binary = [](Op op) { return op >= Op::Add && op <= Op::Contains; };
  auto assigns = [](Op op) { return op >= Op::AddTo && op <= Op::Assign; };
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
      // An array's name and an index that GET or PUT takes.
      if (x.op == Op::Name && (op == Op::Get || op == Op::Put)) {
        Ins f = code[i + 2];
        f.op = op == Op::Get ? Op::GetOf : Op::PutOf;
        f.a = x.a;
        f.b = y.a;
        out.push_back(f);
        i += 2;
        continue;
      }
      // A value, a name, and an assignment to that name.
      if (y.op == Op::Name && assigns(op)) {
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
    if (x.op == Op::Name && i + 1 < code.size() && assigns(code[i + 1].op)) {
      Ins f{Op::SetSlotFromStack, code[i + 1].op, x.a.slot};
      out.push_back(f);
      ++i;
      continue;
    }
    out.push_back(x);
  }
  // A binary result that the next operator takes with a value or a name, or with another
  // such result.
  code.clear();
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].op == Op::BinaryOf && i + 2 < out.size() && out[i + 1].op == Op::BinaryOf && binary(out[i + 2].op)) {
      Ins f = out[i];
      f.op = Op::BinaryPair;
      f.then = out[i + 1].sub;
      f.c = out[i + 1].a;
      f.d = out[i + 1].b;
      f.join = out[i + 2].op;
      code.push_back(f);
      i += 2;
      continue;
    }
    if (out[i].op == Op::Name && i + 2 < out.size() && out[i + 1].op == Op::BinaryOf && out[i + 2].op == Op::Get) {
      Ins f = out[i + 2];
      f.op = Op::GetAt;
      f.a = out[i].a;
      f.sub = out[i + 1].sub;
      f.b = out[i + 1].a;
      f.c = out[i + 1].b;
      code.push_back(f);
      i += 2;
      continue;
    }
    if (out[i].op == Op::BinaryOf && i + 2 < out.size() && operand(out[i + 1]) && binary(out[i + 2].op)) {
      Ins f = out[i];
      f.op = Op::BinaryOfThen;
      f.then = out[i + 2].op;
      f.c = out[i + 1].a;
      code.push_back(f);
      i += 2;
      continue;
    }
    code.push_back(out[i]);
  }
  // Blocks pushed only for the conditional that follows the one instruction pushing its
  // condition stay in the conditional.
  auto pushesOne = [](Op op) {
    return op == Op::Literal || op == Op::Name || op == Op::BinaryOf || op == Op::BinaryOfThen ||
           op == Op::BinaryPair || op == Op::GetOf || op == Op::GetAt;
  };
  // The number of blocks (one for IF, two for IFELSE) held from i on, or 0.
  auto heldBlocks = [&](size_t i) -> size_t {
    for (size_t blocks : {1, 2}) {
      const size_t at = i + blocks;  // the condition's instruction
      if (at + 1 >= code.size() || code[at + 1].op != (blocks == 1 ? Op::If : Op::IfElse)) continue;
      bool all = pushesOne(code[at].op);
      for (size_t k = i; k < at && all; ++k) all = code[k].op == Op::Block;
      if (all) return blocks;
    }
    return 0;
  };
  out.clear();
  for (size_t i = 0; i < code.size(); ++i) {
    if (const size_t blocks = heldBlocks(i)) {
      out.push_back(code[i + blocks]);
      Ins f = code[i + blocks + 1];
      f.op = blocks == 1 ? Op::IfHeld : Op::IfElseHeld;
      out.push_back(f);
      i += blocks + 1;
      continue;
    }
    out.push_back(code[i]);
  }
  // A conditional holding its blocks whose condition is one or two operators on operands
  // at hand takes the condition in.
  code.clear();
  for (size_t i = 0; i < out.size(); ++i) {
    const Op c = out[i].op;
    if ((c == Op::BinaryOf || c == Op::BinaryOfThen) && i + 1 < out.size() &&
        (out[i + 1].op == Op::IfHeld || out[i + 1].op == Op::IfElseHeld)) {
      const bool withElse = out[i + 1].op == Op::IfElseHeld;
      Ins f = out[i];
      f.op = c == Op::BinaryOf ? (withElse ? Op::IfElseOf : Op::IfOf) : (withElse ? Op::IfElseOfThen : Op::IfOfThen);
      f.whenTrue = int32_t(out[i + 1].a.value);
      f.whenFalse = int32_t(out[i + 1].b.value);
      code.push_back(f);
      ++i;
      continue;
    }
    code.push_back(out[i]);
  }
}

void ZirnIntegerPass::placeConstants() {
  constants_.clear();
  writtenSlots_.clear();
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].written) writtenSlots_.push_back(int32_t(i));
  auto place = [this](Operand& o) {
    if (o.slot >= 0) return;
    auto at = std::find(constants_.begin(), constants_.end(), o.value);
    if (at == constants_.end()) at = constants_.insert(constants_.end(), o.value);
    o.slot = int32_t(slots_.size() + size_t(at - constants_.begin()));
  };
  auto placeAll = [&place](std::vector<Ins>& code) {
    for (Ins& i : code) {
      place(i.a);
      place(i.b);
      place(i.c);
      place(i.d);
    }
  };
  placeAll(condition_);
  placeAll(body_);
  for (Code& block : blocks_) placeAll(block.ins);
}

// A list EXEC may take as whole passes: one that runs like a literal block (no ending hook,
// not running now, not ending the run when it stops).
bool ZirnIntegerPass::callable(const ZirnTokenList& list) {
  return !list.finish && !list._running && !list._isOverFlowEvent;
}

const ZirnTokenList* ZirnIntegerPass::calleeOf(const std::string& name) const {
  if (!compiling_ || !compiling_->variableStore) return nullptr;
  auto& variables = compiling_->variableStore->variables;
  auto it = variables.find(name);
  if (it == variables.end()) return nullptr;
  const ZirnVariable* v = it->second.get();
  while (v->_globalized) v = v->_globalVariable.get();
  ZirnRef<ZirnToken> value = v->value();
  if (value->tokenType() != ZirnConstants::TokenListType) return nullptr;
  const auto* list = static_cast<const ZirnTokenList*>(value.get());
  return callable(*list) ? list : nullptr;  // the variable holds it
}

void ZirnIntegerPass::resolveKinds(std::vector<Ins>& code) {
  auto kindOf = [](const Slot& s) { return s.text ? kText : s.token ? kToken : kInt; };
  for (Ins& i : code) {
    if (i.want == kOfSlot) i.want = kindOf(slots_[size_t(i.wantSlot)]);
    if (i.keyKind == kOfSlot) {
      Slot& key = slots_[size_t(i.keySlot)];
      i.keyKind = kindOf(key);
      if (i.keyKind == kInt) key.integer = true;
      charges_ |= i.keyKind != kInt;
    }
  }
}

// A name is a number, a text or a container throughout, never two of them. A text a name
// holds is held by a container or the code while passes run: no PUT replaces it.
bool ZirnIntegerPass::slotsSound() {
  // A name given only elements and read only as a key holds whichever they are.
  for (Slot& s : slots_)
    s.token = s.keyUse && !s.text && !s.integer && !s.intWritten && !s.array && !s.callee;
  resolveKinds(condition_);
  resolveKinds(body_);
  for (Code& block : blocks_) resolveKinds(block.ins);
  touchesArrays_ = false;
  for (const Slot& slot : slots_) {
    if ((slot.array && (slot.integer || slot.written)) || (slot.callee && (slot.integer || slot.written || slot.array)) ||
        (slot.text && (slot.integer || slot.intWritten || slot.array || slot.callee || hasPut_)) ||
        (slot.token && hasPut_)) {
      stepsPerPass_ = 0;
      return false;
    }
    touchesArrays_ |= slot.array;
  }
  return true;
}

bool ZirnIntegerPass::compile(const ZirnToken& condition, const ZirnToken& body, ZirnExecutionContext* ctx) {
  compiling_ = ctx;
  struct Done {
    ZirnExecutionContext*& c;
    ~Done() { c = nullptr; }
  } done { compiling_ };
  condition_.clear();
  body_.clear();
  blocks_.clear();
  slots_.clear();
  maxDepth_ = nesting_ = 0;
  stepsPerPass_ = worstPerPass_ = 0;
  hasPut_ = charges_ = hasOpaque_ = false;
  int64_t inner = 0;
  // The condition may not change anything: a failing one is left to the token lists.
  if (!compileList(condition, condition_, 1, true) || !compileList(body, body_, 0, false, 0, &inner)) {
    slots_.clear();
    return false;
  }
  // The condition's tokens and end, the test that starts the body, the body's tokens and
  // end, and the step that starts the condition again; then the blocks the body starts.
  stepsPerPass_ = tokenCount(condition) + tokenCount(body) + 4;
  worstPerPass_ = stepsPerPass_ + inner;
  placeConstants();
  return slotsSound();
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
    s.variable = v;
    if (s.callee) {
      if (value->tokenType() != ZirnConstants::TokenListType || !callable(static_cast<const ZirnTokenList&>(*value)) ||
          static_cast<const ZirnTokenList&>(*value).tokenList.get() != s.callee)
        return false;
      continue;
    }
    if (s.array) {
      // A hash only for GET.
      s.hash = value->tokenType() == ZirnConstants::HashType && !s.put;
      if (value->tokenType() != ZirnConstants::ArrayType && !s.hash) return false;
      s.arrayToken = value;
      continue;
    }
    if (s.text || s.token) {
      // The variable holds it until the passes write back.
      if (!isText(value.get()) && (s.text || value->tokenType() != ZirnConstants::IntegerType)) return false;
      values_[size_t(&s - slots_.data())] = bitsOf(value.get());
      continue;
    }
    if (value->tokenType() != ZirnConstants::IntegerType) return false;
    values_[size_t(&s - slots_.data())] = zirnIntegerOf(*value);
  }
  // Two names sharing one global cell would each keep a copy.
  for (size_t i = 0; i < slots_.size(); ++i)
    for (size_t j = i + 1; j < slots_.size(); ++j)
      if (slots_[i].variable == slots_[j].variable) return false;
  values_.insert(values_.end(), constants_.begin(), constants_.end());
  saved_.resize(writtenSlots_.size());
  return true;
}

// Only assigned slots change in a pass; the rest are read as bound.
void ZirnIntegerPass::save() {
  for (size_t i = 0; i < writtenSlots_.size(); ++i) saved_[i] = values_[size_t(writtenSlots_[i])];
}

void ZirnIntegerPass::writeBack() {
  // The texts are held first: a text one name holds may be the one another lets go of.
  std::vector<ZirnRef<ZirnToken>> texts;
  for (Slot& s : slots_)
    if (s.written && (s.text || s.token)) texts.emplace_back(const_cast<ZirnToken*>(tokenAt(values_[size_t(&s - slots_.data())])));
  size_t next = 0;
  for (Slot& s : slots_) {
    if (!s.written) continue;
    s.variable->setValue(s.text || s.token ? texts[next++] : ZirnUtil::integerResult(values_[size_t(&s - slots_.data())]));
  }
}

void ZirnIntegerPass::rollBack() {
  for (size_t i = 0; i < writtenSlots_.size(); ++i) values_[size_t(writtenSlots_[i])] = saved_[i];
  for (size_t i = undo_.size(); i-- > 0;)
    static_cast<ArrayToken*>(undo_[i].array)->data->elements[undo_[i].index] = std::move(undo_[i].old);
  undo_.clear();
}

// The passes let go of the arrays and of the elements they replaced: a run holds nothing
// the token lists would not.
void ZirnIntegerPass::release() {
  undo_.clear();
  for (Slot& s : slots_) s.arrayToken = nullptr;
}

// Sums wrap as the operators' do: computed unsigned; division and remainder as theirs.
[[gnu::always_inline]] inline int64_t ZirnIntegerPass::apply(Op op, int64_t l, int64_t r) {
  switch (op) {
    case Op::Add:
    case Op::AddTo: return int64_t(uint64_t(l) + uint64_t(r));
    case Op::Sub:
    case Op::SubFrom: return int64_t(uint64_t(l) - uint64_t(r));
    case Op::Mul:
    case Op::MulBy: return int64_t(uint64_t(l) * uint64_t(r));
    case Op::Div:
    case Op::DivBy: return r == 0 ? 0 : (l == INT64_MIN && r == -1) ? INT64_MIN : l / r;
    case Op::Mod:
    case Op::ModBy: return (r == 0 || r == -1) ? 0 : l % r;
    case Op::Equal: return l == r;
    case Op::NotEqual: return l != r;
    case Op::Less: return l < r;
    case Op::LessEq: return l <= r;
    case Op::Greater: return l > r;
    case Op::GreaterEq: return l >= r;
    case Op::TextEqual: return textTest(false, true, l, r);
    case Op::TextNotEqual: return textTest(false, false, l, r);
    case Op::Contains: return textTest(true, false, l, r);
    default: return r;  // Assign
  }
}

// Past the end, or an element that is no number: the token lists take the pass.
inline bool ZirnIntegerPass::getElement(int32_t array, int64_t key, Kind keyKind, Kind want, Entry& into) {
  if (keyKind != kInt || slots_[size_t(array)].hash) [[unlikely]]
    return getValue(slots_[size_t(array)], key, keyKind, want, into);
  const auto& elements = static_cast<ArrayToken*>(slots_[size_t(array)].arrayToken.get())->data->elements;
  const ZirnToken* e = uint64_t(key) < elements.size() ? elements[size_t(key)].get() : nullptr;
  if (want == kInt) {
    if (uint64_t(key) >= elements.size() || (e && e->tokenType() != ZirnConstants::IntegerType)) return !(bailed_ = true);
    into = {e ? zirnIntegerOf(*e) : 0, -1};
    return true;
  }
  // A text, or a key (an integer too); an empty element is left to the token lists.
  if (!e || (!isText(e) && (want == kText || e->tokenType() != ZirnConstants::IntegerType))) return !(bailed_ = true);
  into = {bitsOf(e), -1};
  return true;
}

// GET of a hash, by a text key, or of a text: as the command reads it in place (a missing key
// reads as 0), where the element is of the kind its use wants; else the token lists take
// the pass.
[[gnu::noinline]] bool ZirnIntegerPass::getValue(const Slot& container, int64_t key, Kind keyKind, Kind want,
                                                 Entry& into) {
  const ZirnToken* keyToken = keyKind == kInt ? nullptr : tokenAt(key);
  if (keyToken && keyToken->tokenType() == ZirnConstants::IntegerType) {
    key = zirnIntegerOf(*keyToken);
    keyToken = nullptr;
  } else if (keyToken && !isText(keyToken)) {
    return !(bailed_ = true);
  }
  const ZirnToken* e;
  if (container.hash) {
    const ZirnHash* h = static_cast<HashToken*>(container.arrayToken.get())->data.get();
    const ZirnRef<ZirnToken>* found = !h         ? nullptr
                                      : keyToken ? h->Find(*static_cast<const StringToken*>(keyToken))
                                                 : h->Find(ZirnHash::KeyRef::Integer(key));
    e = found ? found->get() : ZirnUtil::integerResult(0).get();  // the shared zero, held for good
    if (!e || e->tokenType() == ZirnConstants::HashType) return !(bailed_ = true);
  } else {
    const auto& elements = static_cast<ArrayToken*>(container.arrayToken.get())->data->elements;
    if (keyToken || uint64_t(key) >= elements.size()) return !(bailed_ = true);
    e = elements[size_t(key)].get();
    if (!e) {
      if (want != kInt) return !(bailed_ = true);
      into = {0, -1};
      return true;
    }
  }
  if (want == kInt ? e->tokenType() != ZirnConstants::IntegerType
                   : !isText(e) && (want == kText || e->tokenType() != ZirnConstants::IntegerType))
    return !(bailed_ = true);
  into = {want == kInt ? zirnIntegerOf(*e) : bitsOf(e), -1};
  return true;
}

// Past the end, or an array the scripts' memory does not count yet (it joins it through
// the token lists): the token lists take the pass. What is replaced is kept for a pass
// handed back later on.
bool ZirnIntegerPass::putElement(int32_t array, int64_t key, int64_t value) {
  ArrayToken* token = static_cast<ArrayToken*>(slots_[size_t(array)].arrayToken.get());
  auto& elements = token->data->elements;
  if (uint64_t(key) >= elements.size() || !token->data->adopted()) return !(bailed_ = true);
  undo_.push_back({token, size_t(key), std::move(elements[size_t(key)])});
  elements[size_t(key)] = ZirnUtil::newIntegerResult(value);
  return true;
}

// The passes' own code starts a cache line: where it fell in a line followed whatever code
// was linked before it, and the same loop took up to half again as long in one build as in
// another.
#define KC_PASS_CODE [[gnu::aligned(64)]]

KC_PASS_CODE int64_t ZirnIntegerPass::evaluate(const std::vector<Ins>& code, int64_t& steps) {
  Entry stack[kMaxDepth];
  int top = 0;
  evaluateOn(code, steps, stack, top);
  return top > 0 ? (stack[top - 1].slot < 0 ? stack[top - 1].value : values_[size_t(stack[top - 1].slot)]) : 0;
}

KC_PASS_CODE void ZirnIntegerPass::evaluateOn(const std::vector<Ins>& code, int64_t& steps, Entry* stack, int& top) {
  int64_t* values = values_.data();
  auto val = [values](const Entry& e) { return e.slot < 0 ? e.value : values[e.slot]; };
  auto read = [values](const Operand& o) { return values[o.slot]; };

  auto start = [this, &steps, stack, &top](int64_t block) {
    const Code& c = blocks_[size_t(block)];
    if (c.opaque) [[unlikely]] {
      bailed_ = true;
      return;
    }
    steps += c.tokens + 1;
    // Above the entries of the lists that started it, as on the real stack.
    int above = 0;
    evaluateOn(c.ins, steps, stack + top, above);
  };
  for (const Ins& i : code) {
    switch (i.op) {
      case Op::Literal: stack[top++] = {i.a.value, -1}; break;
      case Op::Name: stack[top++] = {0, i.a.slot}; break;
      case Op::Block: stack[top++] = {i.a.value, -1}; break;
      case Op::If: {
        const bool holds = val(stack[top - 1]) != 0;
        top -= 2;
        if (holds) start(i.a.value);
        if (bailed_) return;
        break;
      }
      case Op::IfElse: {
        const bool holds = val(stack[top - 1]) != 0;
        top -= 3;
        start(holds ? i.a.value : i.b.value);
        if (bailed_) return;
        break;
      }
      case Op::IfHeld: {
        if (val(stack[--top]) != 0) start(i.a.value);
        if (bailed_) return;
        break;
      }
      case Op::IfElseHeld: {
        start(val(stack[--top]) != 0 ? i.a.value : i.b.value);
        if (bailed_) return;
        break;
      }
      case Op::IfOf:
        if (apply(i.sub, read(i.a), read(i.b)) != 0) start(i.whenTrue);
        if (bailed_) return;
        break;
      case Op::IfElseOf:
        start(apply(i.sub, read(i.a), read(i.b)) != 0 ? i.whenTrue : i.whenFalse);
        if (bailed_) return;
        break;
      case Op::IfOfThen:
        if (apply(i.then, apply(i.sub, read(i.a), read(i.b)), read(i.c)) != 0) start(i.whenTrue);
        if (bailed_) return;
        break;
      case Op::IfElseOfThen:
        start(apply(i.then, apply(i.sub, read(i.a), read(i.b)), read(i.c)) != 0 ? i.whenTrue : i.whenFalse);
        if (bailed_) return;
        break;
      case Op::Call: {
        --top;  // the name
        const Code& c = blocks_[size_t(i.a.value)];
        steps += c.tokens + 1;
        evaluateOn(c.ins, steps, stack, top);
        if (bailed_) return;
        break;
      }
      case Op::Get: {
        const int64_t key = val(stack[top - 1]);
        const int32_t array = stack[top - 2].slot;
        top -= 2;
        if (!getElement(array, key, i.keyKind, i.want, stack[top++])) return;
        break;
      }
      case Op::Length: stack[top - 1] = {ZirnUtil::textLength(textAt(val(stack[top - 1]))), -1}; break;
      case Op::GetAt:
        if (!getElement(i.a.slot, apply(i.sub, read(i.b), read(i.c)), i.keyKind, i.want, stack[top++])) return;
        break;
      case Op::GetOf:
        if (!getElement(i.a.slot, read(i.b), i.keyKind, i.want, stack[top++])) return;
        break;
      case Op::PutOf:
        --top;
        if (!putElement(i.a.slot, read(i.b), val(stack[top]))) return;
        break;
      case Op::Put: {
        const int64_t key = val(stack[top - 1]);
        const int32_t array = stack[top - 2].slot;
        const int64_t value = val(stack[top - 3]);
        top -= 3;
        if (!putElement(array, key, value)) return;
        break;
      }
      case Op::BinaryOf: stack[top++] = {apply(i.sub, read(i.a), read(i.b)), -1}; break;
      case Op::BinaryOfThen: stack[top++] = {apply(i.then, apply(i.sub, read(i.a), read(i.b)), read(i.c)), -1}; break;
      case Op::BinaryPair:
        stack[top++] = {apply(i.join, apply(i.sub, read(i.a), read(i.b)), apply(i.then, read(i.c), read(i.d))), -1};
        break;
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
      case Op::MulBy:
      case Op::DivBy:
      case Op::ModBy:
      case Op::Assign: {
        int64_t& v = values[stack[--top].slot];
        int64_t operand = val(stack[--top]);
        v = apply(i.op, v, operand);
        break;
      }
      default: --top; stack[top - 1] = {apply(i.op, val(stack[top - 1]), val(stack[top])), -1}; break;
    }
  }
}

// The steps a pass's reading of texts was charged (a step per 1024 bytes, the rest carried
// on, as the run loop counts them), added to the pass where no limit falls among its steps,
// which the token lists would have counted inside it; false (nothing counted) otherwise.
bool ZirnIntegerPass::countCharge(ZirnMemory* memory, int64_t through, int64_t budget, int64_t& pass) {
  if (!memory || memory->work < ZirnMemory::kWorkBytesPerStep) return true;
  const int64_t charged = memory->work / ZirnMemory::kWorkBytesPerStep;
  if (through + charged >= budget) return false;
  memory->work %= ZirnMemory::kWorkBytesPerStep;
  pass += charged;
  return true;
}

// Whether the token lists would meet no limit of the stack or the call depth in a pass.
bool ZirnIntegerPass::fits(ZirnExecutionContext& ctx, int64_t budget) const {
  if (!enabled || stepsPerPass_ == 0 || budget < worstPerPass_) return false;
  if (ctx.stack->stack.size() + size_t(maxDepth_) > ZirnTokenStack::kMaxEntries) return false;
  // The body above the loop, the blocks above the body.
  return !ctx.manager || ctx.manager->callStack.size() + size_t(nesting_) + 2 < 250;
}

KC_PASS_CODE int64_t ZirnIntegerPass::run(ZirnExecutionContext& ctx, int64_t budget, int64_t esc) {
  if (!fits(ctx, budget) || !bind(ctx)) return release(), 0;
  int64_t steps = 0, none = 0;
  Entry stack[kStackEntries];  // the body's entries, pass after pass, and its blocks' above them
  const bool simpleCondition = condition_.size() == 1 && condition_.front().op == Op::BinaryOf;
  // Reading texts is charged: a pass whose charge would make a step of its own is handed to
  // the token lists, which count that step where it falls.
  ZirnMemory* const memory = charges_ ? ZirnMemory::current() : nullptr;
  // A pass is taken only when it fits whatever blocks it starts.
  while (steps + worstPerPass_ <= budget) {
    if (steps > 0 && esc != 0 && ZirnManager::escapeKeyDown(esc)) break;
    if (touchesArrays_ || charges_ || hasOpaque_) {
      save();
      undo_.clear();
    }
    const int64_t work = memory ? memory->work : 0;
    bailed_ = false;
    // The usual condition, one comparison of two operands at hand, without a call.
    const Ins& c = condition_.front();
    const int64_t holds = simpleCondition ? apply(c.sub, values_[size_t(c.a.slot)], values_[size_t(c.b.slot)])
                                          : evaluate(condition_, none);
    if (bailed_ || holds == 0) {  // the last pass runs as tokens (the condition changes nothing)
      if (memory) memory->work = work;
      break;
    }
    int64_t pass = stepsPerPass_;
    int top = 0;
    evaluateOn(body_, pass, stack, top);
    if (bailed_ || !countCharge(memory, steps + pass, budget, pass)) {
      rollBack();
      if (memory) memory->work = work;
      break;
    }
    steps += pass;
  }
  if (steps > 0) writeBack();
  release();
  return steps;
}

bool ZirnIntegerPass::compileEach(const ZirnToken& body, ZirnExecutionContext* ctx) {
  compiling_ = ctx;
  struct Done {
    ZirnExecutionContext*& c;
    ~Done() { c = nullptr; }
  } done { compiling_ };
  condition_.clear();
  body_.clear();
  blocks_.clear();
  slots_.clear();
  maxDepth_ = nesting_ = 0;
  stepsPerPass_ = worstPerPass_ = 0;
  hasPut_ = charges_ = hasOpaque_ = false;
  int64_t inner = 0;
  if (!compileList(body, body_, 0, false, 1, &inner)) {
    slots_.clear();
    return false;
  }
  // The step that pushes the element and starts the body, the body's tokens and its end.
  stepsPerPass_ = tokenCount(body) + 2;
  worstPerPass_ = stepsPerPass_ + inner;
  placeConstants();
  return slotsSound();
}

KC_PASS_CODE int64_t ZirnIntegerPass::runEach(ZirnExecutionContext& ctx, const std::vector<ZirnRef<ZirnToken>>& elements,
                                 int64_t& index, int64_t budget, int64_t esc) {
  if (!fits(ctx, budget) || !bind(ctx)) return release(), 0;
  int64_t steps = 0;
  Entry stack[kStackEntries];  // the element, then the body's entries and its blocks'
  ZirnMemory* const memory = charges_ ? ZirnMemory::current() : nullptr;
  while (steps + worstPerPass_ <= budget && index < int64_t(elements.size())) {
    if (steps > 0 && esc != 0 && ZirnManager::escapeKeyDown(esc)) break;
    const ZirnToken* element = elements[size_t(index)].get();
    // An empty element is pushed as 0; anything but an integer runs as tokens.
    if (element && (element->tokenType() != ZirnConstants::IntegerType || element->isCommand())) break;
    if (touchesArrays_ || charges_ || hasOpaque_) {
      save();
      undo_.clear();
    }
    const int64_t work = memory ? memory->work : 0;
    bailed_ = false;
    int64_t pass = stepsPerPass_;
    stack[0] = {element ? zirnIntegerOf(*element) : 0, -1};
    int top = 1;
    evaluateOn(body_, pass, stack, top);
    if (bailed_ || !countCharge(memory, steps + pass, budget, pass)) {
      rollBack();
      if (memory) memory->work = work;
      break;
    }
    ++index;
    steps += pass;
  }
  if (steps > 0) writeBack();
  release();
  return steps;
}
