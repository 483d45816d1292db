#pragma once
// The flat form of a token array that the manager's step loop runs, made at the first run of
// the array and kept with it: one entry per token, its kind read from the entry rather than
// from the token, and where a name or literal starts a short run that ends in an operator
// (`I 4 %`, `R ++`, `2 R +=`, `W "bob" ==`, `X =`, `W "." &`, `"+" S &=`) or in SUBSTR
// (`W "a" SUBSTR`), that run
// as one fused form. A fused form takes all its steps at once when its operands are plain
// integers or texts, and leaves everything untouched otherwise, so the tokens then run one
// by one as before. Each form has a runner of its own for its operator and the shape of its
// operands (names or literals), found by number.
#include <cstdint>
#include <vector>

#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnToken.h"

class ZirnExecutionContext;
class ZirnStackEntries;

struct ZirnOp {
  // End: past the last token; If, IfElse, Get: those commands, which the step loop takes in
  // their plain case without a call.
  enum class Kind : uint8_t { Value, Block, Name, Command, End, If, IfElse, Get };
  enum class Fused : uint8_t {
    None,
    Binary,     // a b op: an integer result or a comparison's truth
    Step,       // name ++ / name --
    Compound,   // a name += (and -=, *=, /=, %=) with integers
    Assign,     // a name =
    AssignTop,  // name = of the value on the stack
    CompoundTop,  // name += (and the others) of the integer on the stack
    Contains,   // a b SUBSTR with two texts
    Join,       // a b & of two texts that make a short one
    JoinTo,     // a name &= of two texts, the name's own text growing within its room
    Conditional,  // literal blocks, a fused test and IF or IFELSE (see `conditional`); no runner
  };
  Kind kind { Kind::Value };
  Fused fused { Fused::None };
  uint8_t width { 1 };     // the steps (tokens) the fused form stands for
  uint8_t runner { 0 };    // the fused form's runner for its operator and operands (0: none)
  uint8_t oper { 0 };      // ZirnOperatorWork::Binary or Compound; for Step 1 (++) or 0 (--)
  // On a literal block: the blocks (1 or 2) that IF or IFELSE takes right after a fused
  // test, from this one on (`{ R ++ } W "bob" == IF`); 0 otherwise.
  uint8_t conditional { 0 };
  bool aName { false };    // whether `a` is a name token (else a literal)
  bool bName { false };
  ZirnToken* token { nullptr };  // this entry's own token (held by the array)
  ZirnToken* a { nullptr };      // the fused form's operands; the name it writes is `b`
  ZirnToken* b { nullptr };
  // For a literal block: the copy pushed last, pushed again once nothing else holds it.
  mutable ZirnRef<ZirnToken> spare;
};

namespace ZirnCode {
// One entry per token of the array, and one past the last, of kind End.
std::vector<ZirnOp> compile(const std::vector<ZirnRef<ZirnToken>>& tokens);
using Runner = bool (*)(const ZirnOp&, ZirnExecutionContext&);
extern const Runner kRunners[];
// Takes the fused form's steps in the context and answers true, or answers false having
// changed nothing (the operands are not what the form covers, or the stack has no room).
// Inline, one indirect call: the step loop calls it for most of a loop's steps.
inline bool runFused(const ZirnOp& op, ZirnExecutionContext& ctx) { return kRunners[op.runner](op, ctx); }
// The same for a test (a Binary or Contains form), leaving its result in `value` instead of
// pushing it.
using TestRunner = bool (*)(const ZirnOp&, ZirnExecutionContext&, int64_t& value);
extern const TestRunner kTests[];
inline bool runTest(const ZirnOp& op, ZirnExecutionContext& ctx, int64_t& value) {
  return kTests[op.runner](op, ctx, value);
}

// `==` of two texts (letter case ignored) and SUBSTR of two texts, charged as the operators
// charge them.
bool textsEqual(const StringToken& l, const StringToken& r);
bool textHolds(const StringToken& text, const StringToken& part);
// The key as a hash compares it, read in place (an integer or a string token).
ZirnHash::KeyRef hashKey(const ZirnToken& key);
// What a stack entry stands for without going through references: the entry, or the value
// a variable holds itself; null for an unset or linked variable, which the general path reads.
ZirnToken* heldValue(ZirnToken* entry);
// GET where the element is a plain token read in place: it takes the container's entry and
// the key's goes, with no references passed around. False, changing nothing, elsewhere.
bool getInPlace(ZirnStackEntries& entries);
}  // namespace ZirnCode
