/*
 * Runs short scripts and compares the stack they leave, written out as text by outcome(), with
 * tables of expected strings. Plain tables go through check(); tests that build their scripts or
 * expect several results per row loop over a row type of their own. A failing script yields its
 * error message in the same text form, so success and failure share a table. No variable carries
 * over between rows: N is raised to 1 in one row and starts at 0 again in a later one.
 */
#include <gtest/gtest.h>

#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

struct Case {
  const char* script;
  // The final stack from bottom to top, strings in quotes and integers bare, or "error: " and the
  // message.
  const char* result;
};

// EXPECT lets the remaining rows run after a mismatch, and the streamed script tells which row
// failed.
void check(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(outcome(c->script), c->result) << c->script;
}
#define CHECK_TABLE(t) check(std::begin(t), std::end(t))

// The operand pushed first is the left one. Division cuts toward zero and the remainder takes the
// left sign, so -7 / 2 is -3 with remainder -1; a zero divisor gives 0 for both. One string
// operand turns + into joining, while - reads "5" as a number. A name never assigned counts as 0.
TEST(ZirnOperators, ArithmeticAndConcatenation) {
  const Case cases[] = {
      {"7 2 -", "5"},
      {"2 7 -", "-5"},
      {"7 2 /", "3"},
      {"-7 2 /", "-3"},
      {"7 -2 /", "-3"},
      {"7 2 %", "1"},
      {"-7 2 %", "-1"},
      {"7 -2 %", "1"},
      {"-7 -2 %", "-1"},
      {"7 0 /", "0"},
      {"7 0 %", "0"},
      {"2147483647 1 +", "2147483648"},
      {"65536 65536 * 65536 *", "281474976710656"},
      {"65536 65536 * 65536 * 65536 *", "0"},
      {"\"5\" 3 +", "\"53\""},
      {"3 \"5\" +", "\"35\""},
      {"\"5\" 3 -", "2"},
      {"\"a\" \"b\" +", "\"ab\""},
      {"\"a\" \"b\" &", "\"ab\""},
      {"1 2 &", "\"12\""},
      {"\"\" 5 +", "\"5\""},
      {"5 V +", "5"},
      {"\"a\" V +", "\"a0\""},
      {"V 1 -", "-1"},
      {"[ 1 ] 2 +", "error:   AdditionOperator:\nArgument type mismatch."},
      {"1 [ 1 ] -", "error:   SubtractionOperator:\nExpected IntegerToken element.  Got ArrayToken element instead."},
      {"1 [ 1 ] &", "error:   ConcatOperator:\nExpected StringToken element.  Got ArrayToken element instead."},
      {"{ } 2 *", "error:   MultiplicationOperator:\nExpected IntegerToken element.  Got ZirnTokenList element instead."},
      {"5 *", "error:   MultiplicationOperator:\nCannot pop from an empty stack."},
  };
  CHECK_TABLE(cases);
}

// -2^31 times 2^31 is -2^62, and doubling gives -2^63. Its quotient by -1 does not fit in 64 bits,
// which is undefined in plain C++ and can trap, so / and % must treat that divisor apart. Adding 0
// turns the name X, which stays a reference on the stack, into its value.
TEST(ZirnOperators, WrapAndDivideAtThe64BitEnds) {
  // The ends are reached through arithmetic (literals are 32-bit): MIN is -2^63.
  const std::string MIN = "-2147483648 2147483648 * 2 * ";
  struct Row {
    std::string script;
    const char* result;
  } rows[] = {
      {MIN + "-1 /", "-9223372036854775808"},
      {MIN + "-1 %", "0"},
      {MIN + "1 -", "9223372036854775807"},
      {MIN + "1 - 1 +", "-9223372036854775808"},
      {MIN + "1 - X = X ++ X 0 +", "-9223372036854775808"},
      {MIN + "X = X -- X 0 +", "9223372036854775807"},
      {MIN + "1 - X = 1 X += X 0 +", "-9223372036854775808"},
      {MIN + "X = -1 X /= X 0 + " + MIN + "Y = -1 Y %= Y 0 +", "-9223372036854775808 0"},
  };
  for (const auto& r : rows) EXPECT_EQ(outcome(r.script), r.result) << r.script;
}

// Loose equality compares a number and a string as text, so 5 equals "5" but 0 does not equal
// "abc", and [ 1 2 ] equals "12" as joined text. Letter case matters only to the exact pair, which
// also tells 5 from "5".
TEST(ZirnOperators, Equality) {
  // Left, right, then the results of ==, !=, ===, !==.
  struct Row {
    const char* left;
    const char* right;
    const char* results;
  } rows[] = {
      {"5", "5", "1 0 1 0"},
      {"5", "6", "0 1 0 1"},
      {"5", "\"5\"", "1 0 0 1"},
      {"\"5\"", "5", "1 0 0 1"},
      {"5", "\"5abc\"", "0 1 0 1"},
      {"0", "\"abc\"", "0 1 0 1"},
      {"5", "[ 5 ]", "0 1 0 1"},
      {"[ 1 2 ]", "\"12\"", "1 0 0 1"},
      {"V", "0", "1 0 1 0"},
      {"{ 1 }", "{ 2 }", "0 1 1 0"},
      {"\"5\"", "\"5.0\"", "0 1 0 1"},
      {"\"\"", "\"\"", "1 0 1 0"},
      {"\"Ab\"", "\"aB\"", "1 0 0 1"},
  };
  for (const auto& r : rows) {
    std::string s;
    // Each operator consumes its operands, so the pair is written again for each one; 5 and "5"
    // leave 1 0 0 1 in that order.
    for (const char* op : {"==", "!=", "===", "!=="}) s += std::string(r.left) + " " + r.right + " " + op + " ";
    EXPECT_EQ(outcome(s), r.results) << s;
    EXPECT_EQ(outcome(std::string(r.left) + " " + r.right + " <>"), outcome(std::string(r.left) + " " + r.right + " !="));
  }
  const Case cases[] = {
      {"[ 1 ] A = A A ===", "1"},  // one array held twice is exactly itself
      {"[ 1 ] [ 1 ] ===", "0"},     // two arrays are two containers
      {"1 ==", "error:   EqualityOperator:\nCannot pop from an empty stack."},
  };
  CHECK_TABLE(cases);
}

// AND and OR work on truth, not bits: 1 2 AND is 1. Strings count as true even when empty or "0".
// Two strings are ordered as text, so "10" < "9" holds; against a number a string is read as an
// integer, "2.9" as 2. Text that is no number makes both < and >= false, so neither is the
// negation of the other.
TEST(ZirnOperators, LogicAndOrdering) {
  const Case cases[] = {
      {"1 2 AND", "1"},
      {"7 0 OR", "1"},
      {"0 0 OR", "0"},
      {"0 \"\" OR", "1"},
      {"0 \"x\" and", "0"},
      {"0 NOT 5 NOT -1 !", "1 0 0"},
      {"\"\" NOT \"0\" not [ ] NOT { } NOT", "0 0 0 0"},
      {"V NOT 3 W = W NOT", "1 0"},
      {"7 NOT NOT", "1"},
      {"1 AND", "error:   LogicalAndOperator:\nCannot pop from an empty stack."},
      {"3 5 < 5 3 < 5 5 < 5 5 <= 5 5 >=", "1 0 0 1 1"},
      {"-1 0 <", "1"},
      {"\"12\" 9 > \"2.9\" 2 > \"2.9\" 2 >=", "1 0 1"},
      {"\"10\" \"9\" < 10 9 < \"10\" 9 <", "1 0 0"},
      {"5 \"abc\" < 5 \"abc\" >= \"abc\" 5 >", "0 0 0"},
      {"\"apple\" \"banana\" < \"apple\" \"banana\" >=", "1 0"},
      {"\"APPLE\" \"apple\" <=", "1"},
      {"V 1 <", "1"},
      {"[ 1 ] 1 <",
       "error:   LessThanOperator:\nType mismatch or incompatible data type.  argument 1 is type ArrayToken, and argument 2 is "
       "type IntegerToken."},
  };
  CHECK_TABLE(cases);
}

// The variable is on top and the value below it. Y keeps 5 when X, its source, goes on to 6. +=
// joins as soon as one side is a string, old value first, so "10" and 3 give "103", whereas -=
// gives 7. In the last row the second = takes X as its target and finds no value under it.
TEST(ZirnOperators, IncrementAndAssignment) {
  const Case cases[] = {
      {"5 X = X ++ X 0 + X -- X 0 +", "6 5"},
      {"N ++ N 0 + M -- M 0 +", "1 -1"},
      {"\"41\" X = X ++ X 42 ===", "1"},
      {"5 ++", "error:   UnaryIncrementOperator:\nExpected ZirnVariable element.  Got IntegerToken element instead."},
      {"[ 1 ] arr = arr ++", "error:   UnaryIncrementOperator:\nVariable 'ARR' does not contain a number."},
      {"5 X = X Y = 1 X += X 0 + Y 0 +", "6 5"},
      {"7 X DEF X 0 + 8 Y def Y 0 +", "7 8"},
      {"3 N += N 0 + 2 M -= M 0 +", "3 -2"},
      {"\"a\" N += N \"\" & \"a\" M &= M \"\" &", "\"0a\" \"0a\""},
      {"\"10\" X = 3 X += X \"\" & \"10\" Y = 3 Y -= Y 0 +", "\"103\" 7"},
      {"\"abc\" X = 3 X -= X 0 +", "-3"},
      {"3 X = \"4\" X *= X 0 + 3 Y = \"abc\" Y *= Y 0 +", "12 0"},
      {"5 X = 2 X &= X \"\" &", "\"52\""},
      {"\"t\" X = 0 X /= X 0 + \"t\" Y = 0 Y %= Y 0 +", "0 0"},
      {"-7 X = 2 X /= X 0 + -7 Y = 2 Y %= Y 0 +", "-3 -1"},
      {"7 X = -2 X /= X 0 + 7 Y = -2 Y %= Y 0 +", "-3 1"},
      {"X 5 =", "error:   AssignOperator:\nExpected ZirnVariable element.  Got IntegerToken element instead."},
      {"[ 1 ] X = 1 X -=", "error:   SubtractionAssignmentOperator:\nVariable 'X' does not contain a number."},
      {"[ 1 ] X = 1 X +=",
       "error:   AdditionAssignmentOperator:\nVariable type mismatch or incompatible data type.   Variable 'X' contains type "
       "ArrayToken, and the supplied argument is type IntegerToken."},
      {"1 X = [ 1 ] X -=", "error:   SubtractionAssignmentOperator:\nExpected IntegerToken element.  Got ArrayToken element instead."},
      {"1 X = [ 1 ] X &=", "error:   ConcatAssignmentOperator:\nExpected StringToken element.  Got ArrayToken element instead."},
      {"{ 1 } P = 1 P +=",
       "error:   AdditionAssignmentOperator:\nVariable type mismatch or incompatible data type.   Variable 'P' contains type "
       "ZirnTokenList, and the supplied argument is type IntegerToken."},
      {"1 X = X =", "error:   AssignOperator:\nCannot pop from an empty stack."},
  };
  CHECK_TABLE(cases);
}

// A counter only its variable holds is updated in place; a value another variable, an
// array or a hash also holds, or that is its own operand, keeps what they see.
TEST(ZirnOperators, ACounterChangedInPlaceLeavesItsOtherHoldersAlone) {
  // Row one takes X through 2001, 2002, 2007 and 4014 while Y stays 2001. Where X is its own
  // operand, both sides must be read before the write: 2001 + 2001 is 4002, and 4002 * 4002 is
  // 16016004. In the loop Y takes X on each pass, so X is shared again by the next ++.
  const Case cases[] = {
      {"2000 1 + X = X Y = X ++ 5 X += 2 X *= X 0 + Y 0 +", "4014 2001"},
      {"2000 1 + X = X ++ X Y = X -- 3 X -= X 0 + Y 0 +", "1998 2002"},
      {"3000 1 + X = [ 0 ] A = X A 0 PUT X ++ A 0 GET X 0 +", "3001 3002"},
      {"NEWHASH H = 3000 1 + X = X H \"k\" PUT 7 X += H \"k\" GET X 0 +", "3001 3008"},
      {"2000 1 + X = X X += X 0 + X X *= X 0 +", "4002 16016004"},
      {"2000 X = 0 I = { X ++ X Y = I ++ } { I 5 < } WHILE X 0 + Y 0 + I 0 +", "2005 2005 5"},
      {"2000 1 + X = { X ++ } F = X Y = F EXEC F EXEC X 0 + Y 0 +", "2003 2001"},
  };
  CHECK_TABLE(cases);
}

}  // namespace
