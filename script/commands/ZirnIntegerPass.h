#pragma once
// A WHILE loop whose condition and body are only integer literals, variable names, integer
// arithmetic and comparisons, GET and PUT of integers in arrays, and IF / IFELSE of literal
// blocks made of the same (a block of anything else hands a pass that starts it to the token
// lists), compiled to flat arrays over fixed variable slots. Texts take part where their use
// is plain from the code: text literals, names given and tested as texts, `==` / `!=`, SUBSTR
// and STRLEN of texts, elements read by GET from arrays and hashes (by integer or text keys)
// as the texts or integers their use wants; a pass that meets anything else, or whose reading
// of texts is charged steps among which a limit falls, is handed to the token lists. Passes of
// such a loop run here without pushing a token, each counted as the very steps the token lists
// would take, so step limits, the hot-loop line and the abort fall on the same step.
#include <cstdint>
#include <string>
#include <vector>

#include "script/engine/ZirnRef.h"

class ZirnExecutionContext;
class ZirnMemory;
class ZirnToken;
class ZirnTokenList;
class ZirnVariable;

class ZirnIntegerPass {
public:
  // Compiles the pair; false when a token falls outside what the flat form covers (the
  // loop then runs token by token).
  // `ctx` (where the loop starts) names the lists that EXEC may start from variables.
  bool compile(const ZirnToken& condition, const ZirnToken& body, ZirnExecutionContext* ctx = nullptr);
  // Runs whole passes whose condition holds while `budget` leaves room for a pass with all
  // its blocks; stops before a pass whose condition fails, so the token lists run that last
  // one, and before a pass that meets an element or index the token lists must handle (what
  // it changed is put back). Answers the steps taken (0 when the names do not all hold
  // integers, or arrays where GET and PUT want them, now).
  int64_t run(ZirnExecutionContext& ctx, int64_t budget, int64_t esc);

  // The same for a FOREACH body over an array: the body starts with the element on the
  // stack and must take it.
  bool compileEach(const ZirnToken& body, ZirnExecutionContext* ctx = nullptr);
  // Runs the body for elements from `index` on while they are integers (or empty) and
  // `budget` leaves room; advances `index`; answers the steps taken.
  int64_t runEach(ZirnExecutionContext& ctx, const std::vector<ZirnRef<ZirnToken>>& elements, int64_t& index,
                  int64_t budget, int64_t esc);

  // Off makes every loop run token by token (the tests compare both ways).
  static inline bool enabled = true;

private:
  enum class Op : uint8_t {
    Literal, Name, Add, Sub, Mul, Div, Mod, Equal, NotEqual, Less, LessEq, Greater, GreaterEq,
    // Tests of two texts: their operands are the texts' tokens.
    TextEqual, TextNotEqual, Contains,
    Inc, Dec, AddTo,
    SubFrom, MulBy, DivBy, ModBy, Assign,
    // A literal block (its index in blocks_), and the conditionals that start one.
    Block, If, IfElse,
    // The list a name holds, started by EXEC (its index in blocks_): it works on the
    // entries of the list that starts it.
    Call,
    // An integer element read from or written to the array of a slot.
    Get, Put,
    // Fused forms of the frequent runs: both operands of a binary operator at hand, a name
    // that an increment or an assignment takes straight away, and a result of the first that
    // a second operator takes with an operand at hand (`I 3 % 1 ==`).
    BinaryOf, IncSlot, DecSlot, SetSlot, SetSlotFromStack, BinaryOfThen,
    // Two such results joined by a third operator (`I 7 % I 3 / +`).
    BinaryPair,
    // GET and PUT with the array's name and the index at hand (PUT's value on the stack).
    GetOf, PutOf,
    // GET with the array's name at hand and the index one operator on operands at hand.
    GetAt,
    // STRLEN of the text on top.
    Length,
    // IF and IFELSE whose blocks the instruction holds instead of the stack, for a
    // condition that one instruction pushes right after the blocks.
    IfHeld, IfElseHeld,
    // Those with a condition of one or two operators on operands at hand, computed in
    // place (`{ R ++ } I 3 % 0 == IF`).
    IfOf, IfElseOf, IfOfThen, IfElseOfThen
  };
  // What a value is: an integer, or a token (its address in the value's place) that is a text,
  // or either (a key). OfSlot: what the slot `wantSlot` / `keySlot` turns out to be.
  enum Kind : uint8_t { kInt, kText, kToken, kOfSlot };
  struct Operand {
    int64_t value { 0 };  // the literal
    int32_t slot { -1 };  // or the variable's slot; a literal gets one among the constants
  };
  struct Ins {
    explicit Ins(Op o = Op::Literal, Op s = Op::Literal, int32_t t = -1) : op(o), sub(s), target(t) {}
    Op op;
    Op sub { Op::Literal };   // the operator a fused form stands for
    int32_t target { -1 };    // the slot an assignment writes
    Operand a, b, c, d;
    Op then { Op::Literal };  // the operator that takes a fused result
    Op join { Op::Literal };  // the one that joins two fused results
    int32_t whenTrue { -1 }, whenFalse { -1 };  // the blocks of a conditional with its condition in it
    // GET: what the element must be, and what its key is.
    Kind want { kInt }, keyKind { kInt };
    int32_t wantSlot { -1 }, keySlot { -1 };
  };
  struct Slot {
    std::string name;  // upper-case, as the store keys it
    ZirnVariable* variable { nullptr };
    bool written { false };  // some instruction assigns it
    bool integer { false };  // some instruction reads it as a number
    bool array { false };    // it names the array of a GET or PUT
    const void* callee { nullptr };  // the token array of the list EXEC starts from it
    bool text { false };        // it holds a text throughout
    bool keyUse { false };      // it is the key of a GET
    bool token { false };       // only given elements and used as a key: a text or an integer
    bool intWritten { false };  // some instruction gives it an integer
    bool put { false };         // it names the container of a PUT
    bool hash { false };        // while passes run: its container is a hash
    ZirnRef<ZirnToken> arrayToken;  // that array, while passes run
  };
  // An element a pass replaced, put back when the pass cannot finish.
  struct Undo {
    ZirnToken* array;
    size_t index;
    ZirnRef<ZirnToken> old;
  };
  // A literal block an IF or IFELSE starts: its code, and the steps it takes at most (its
  // tokens, its end and those of the blocks it starts in turn).
  struct Code {
    std::vector<Ins> ins;
    int64_t tokens { 0 };
    int64_t worstSteps { 0 };
    bool opaque { false };  // outside the flat form: a pass that starts it is handed back
  };
  // What each stack entry is while a list compiles: a slot, a plain value or a block.
  struct Entries {
    std::vector<int32_t> names;
    std::vector<int64_t> blocks;
  };
  struct Entry {
    int64_t value;
    int32_t slot;  // a variable (its value read when used), or -1 for a plain value
  };
  bool compileList(const ZirnToken& list, std::vector<Ins>& out, int resultDepth, bool pure, int startDepth = 0,
                   int64_t* worstSteps = nullptr, int nesting = 0, Entries* caller = nullptr);
  static bool callable(const ZirnTokenList& list);
  const ZirnTokenList* calleeOf(const std::string& name) const;
  static void fuse(std::vector<Ins>& code);
  // Gives every literal operand a slot past the variables' that holds its value, so that
  // an operand is read the same way whatever it is.
  void placeConstants();
  bool bind(ZirnExecutionContext& ctx);
  void writeBack();
  void save();
  // The value a condition leaves on top, or 0 for none, run on a stack of its own.
  int64_t evaluate(const std::vector<Ins>& code, int64_t& steps);
  // Runs the code on the entries from `stack` up, `top` of them in use; blocks it starts
  // run above them. Adds the steps of those blocks to `steps`.
  void evaluateOn(const std::vector<Ins>& code, int64_t& steps, Entry* stack, int& top);
  bool fits(ZirnExecutionContext& ctx, int64_t budget) const;
  static bool countCharge(ZirnMemory* memory, int64_t through, int64_t budget, int64_t& pass);
  // An element read or written for GET or PUT; false (the pass marked bailed) where the
  // token lists must take the pass.
  bool getElement(int32_t array, int64_t key, Kind keyKind, Kind want, Entry& into);
  bool getValue(const Slot& container, int64_t key, Kind keyKind, Kind want, Entry& into);
  // What the kinds of the slots decide, once the whole loop is compiled.
  void resolveKinds(std::vector<Ins>& code);
  bool putElement(int32_t array, int64_t key, int64_t value);
  static int64_t apply(Op op, int64_t l, int64_t r);
  // Takes back what the pass under way changed (it met an element or an index that the
  // token lists must handle: the pass then runs as tokens, from its start).
  void rollBack();
  void release();
  bool slotsSound();

  ZirnExecutionContext* compiling_ { nullptr };  // while compile runs
  std::vector<Ins> condition_, body_;
  std::vector<Code> blocks_;
  int nesting_ { 0 };  // blocks within blocks, at most
  std::vector<Slot> slots_;
  std::vector<int64_t> constants_;  // the literal operands' values, after the slots'
  std::vector<int32_t> writtenSlots_;  // the slots some instruction assigns
  std::vector<int64_t> values_;  // the slots' values while passes run, then the constants
  std::vector<int64_t> saved_;   // the written slots' values at the start of the pass under way
  std::vector<Undo> undo_;
  bool touchesArrays_ { false };
  bool hasPut_ { false };   // some instruction is a PUT
  bool charges_ { false };  // some instruction reads texts, which is charged to the steps
  bool hasOpaque_ { false };  // some block is outside the flat form
  bool bailed_ { false };
  int64_t stepsPerPass_ { 0 };  // a pass that starts no block
  int64_t worstPerPass_ { 0 };  // one that starts every block
  int maxDepth_ { 0 };
};
