/*
 * Checks the operand stack's limits, its exact error texts and the conversions of a typed pop,
 * then how a cloned execution context shares that stack. The stack holds references, so the tests
 * compare pointers to tell the same object from a newly made one.
 */
#include "script/engine/ZirnTokenStack.h"

#include <gtest/gtest.h>

#include "script/engine/ZirnError.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnTokenList.h"

namespace {

// Answers the message of the ZirnError that fn throws, or a fixed text if nothing is thrown. Stack
// errors must carry offset -1, because that is what lets the running list fill in the failing
// command's place. Any other exception passes through and fails the test.
std::string messageOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.characterOffset, -1);
    return e.Message();
  }
  return "(no error)";
}

ZirnRef<ZirnToken> integer(int64_t v) { return zirnMake<IntegerToken>(v, int64_t(-1)); }

// The limit is checked before the push: 15049 entries fit, one more than the number in the
// message, and the refused push leaves the depth unchanged. One object can fill the whole stack,
// since entries are references.
TEST(ZirnTokenStack, HoldsAtMost15049Entries) {
  ZirnTokenStack s;
  auto one = integer(1);
  for (int i = 0; i < 15048; ++i) s.Push(one);
  s.Push(one);
  EXPECT_EQ(s.depth(), 15049);
  EXPECT_EQ(messageOf([&] { s.Push(one); }), "Stack depth of 15048 exceeded.");
  EXPECT_EQ(s.depth(), 15049);
}

// Positions count from the top, starting at 0: after pushing 1, 2 and 3, pick(2) is the 1 and
// pick(0) the 3. duplicate fails with pick's message, while pop and popType share another.
TEST(ZirnTokenStack, PickPopAndDuplicate) {
  ZirnTokenStack s;
  EXPECT_EQ(messageOf([&] { s.pick(0); }),
            "You requested element #0 from the top of the stack, but there are only 0 element(s) available.");
  EXPECT_EQ(messageOf([&] { s.pop(); }), "Cannot pop from an empty stack.");
  EXPECT_EQ(messageOf([&] { s.popType(1); }), "Cannot pop from an empty stack.");
  EXPECT_EQ(messageOf([&] { s.duplicate(); }),
            "You requested element #0 from the top of the stack, but there are only 0 element(s) available.");
  auto a = integer(1), b = integer(2), c = integer(3);
  s.Push(a);
  s.Push(b);
  s.Push(c);
  EXPECT_EQ(s.pick(2).get(), a.get());
  EXPECT_EQ(s.pick(0).get(), c.get());
  EXPECT_EQ(messageOf([&] { s.pick(3); }),
            "You requested element #3 from the top of the stack, but there are only 3 element(s) available.");
  // The largest unsigned 32-bit index must be compared and printed as such; read as a signed
  // 32-bit number it would be -1 and could slip under a check against the depth.
  EXPECT_EQ(messageOf([&] { s.pick(4294967295u); }),
            "You requested element #4294967295 from the top of the stack, but there are only 3 element(s) available.");
  s.duplicate();
  EXPECT_EQ(s.depth(), 4);
  EXPECT_EQ(s.pop().get(), c.get());
  EXPECT_EQ(s.pop().get(), c.get());
}

// Integers and strings convert into each other, and a variable gives its value unless a variable
// (2) is wanted. Type 0 takes an integer or a variable's value without converting it. Everything
// else must match exactly or fails, naming both the wanted and the found class.
TEST(ZirnTokenStack, TypedPopConvertsOnlyVariantTokens) {
  auto variable = zirnMake<ZirnVariable>("X", integer(9));
  auto unset = zirnMake<ZirnVariable>("U", nullptr);
  struct Case {
    ZirnRef<ZirnToken> entry;
    int64_t wanted;
    const char* result;  // "same", "value", "string:<text>", "integer:<n>" or the error
  } cases[] = {
      {integer(5), 4, "string:5"},
      {zirnMake<StringToken>("42abc", -1), 1, "integer:42"},
      {zirnMake<StringToken>("x", -1), 4, "same"},
      {integer(5), 0, "same"},
      {variable, 1, "value"},
      {variable, 0, "value"},
      {variable, 2, "same"},
      {unset, 1, "integer:0"},
      {integer(5), 2, "Expected ZirnVariable element.  Got IntegerToken element instead."},
      {zirnMake<ZirnTokenList>(), 4, "Expected StringToken element.  Got ZirnTokenList element instead."},
      {zirnMake<ArrayToken>(nullptr, -1), 1, "Expected IntegerToken element.  Got ArrayToken element instead."},
      {zirnMake<ArrayMarkToken>(), 4, "Expected StringToken element.  Got ArrayMarkToken element instead."},
      {integer(5), 6, "Expected ArrayToken element.  Got IntegerToken element instead."},
      {zirnMake<StringToken>("s", -1), 3, "Expected ZirnTokenList element.  Got StringToken element instead."},
  };
  for (const auto& c : cases) {
    ZirnTokenStack s;
    s.Push(c.entry);
    std::string got;
    try {
      ZirnRef<ZirnToken> t = s.popType(c.wanted);
      // Identity is tested first, so "string:" and "integer:" are reported only for an object that
      // the pop created: the integer 5 wanted as a string gives "string:5", while the string "x"
      // gives "same".
      if (t.get() == c.entry.get()) got = "same";
      else if (t.get() == variable->_value.get()) got = "value";
      else if (t->tokenType() == 4) got = "string:" + t->toString();
      else if (t->tokenType() == 1) got = "integer:" + t->toString();
      // A token made by conversion comes from no place in a script, so its offset must be -1.
      EXPECT_EQ(t->scriptCharacterOffset == -1 || got == "same" || got == "value", true);
    } catch (const ZirnError& e) {
      got = e.Message();
    }
    EXPECT_EQ(got, c.result) << c.entry->className() << " as " << c.wanted;
    EXPECT_EQ(s.depth(), 0);  // a failed pop has removed the entry
  }
}

// A clone works on the same stack and variables but starts with its own clear request flags, so a
// BREAK pending in one context does not stop the other.
TEST(ZirnExecutionContext, CloneSharesStackAndStore) {
  ZirnManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  ctx->breakRequested = true;
  auto copy = ctx->clone();
  copy->stack->Push(integer(1));
  EXPECT_EQ(ctx->stack->depth(), 1);
  EXPECT_EQ(copy->variableStore.get(), ctx->variableStore.get());
  EXPECT_FALSE(copy->breakRequested);
  EXPECT_FALSE(ctx->contextInUse());
  ctx->resetExecutionControls();
  EXPECT_FALSE(ctx->anyRequest());
  ctx->Destructor();
  EXPECT_EQ(ctx->manager, nullptr);
  // Destructor has dropped the manager, so this question must be answered without one.
  EXPECT_FALSE(ctx->contextInUse());
}

}  // namespace
