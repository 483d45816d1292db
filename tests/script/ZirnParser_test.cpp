/*
 * Checks how text becomes nested token lists, how event headers become a table of such lists, and
 * where faults in either are placed. shape() and offsets() flatten a list into a line of text, so
 * a whole parse is compared at once. tokenize() takes the text, the base for its offsets, and a
 * flag that lets ';' start a comment at the top level. Arrays are only built when the tokens run,
 * so the array test executes them.
 */
#include "script/engine/ZirnParser.h"

#include <gtest/gtest.h>

#include "script/engine/ZirnOperators.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

// Class names of the top-level tokens, numbers and strings by value.
std::string shape(const ZirnTokenList& list) {
  std::string s;
  for (const auto& t : list.tokenList->tokens) {
    std::string one;
    // The type tag is what makes the cast to a list valid. Blocks are walked recursively, so an
    // empty one comes out as {}.
    switch (t->tokenType()) {
      case ZirnConstants::IntegerType: one = t->toString(); break;
      case ZirnConstants::StringType: one = "\"" + t->toString() + "\""; break;
      case ZirnConstants::TokenListType: one = "{" + shape(*static_cast<ZirnTokenList*>(t.get())) + "}"; break;
      default:
        one = t->className();
        if (one == "VariableToken") one = "V:" + t->toString();
    }
    s += (s.empty() ? "" : " ") + one;
  }
  return s;
}

// Does not descend into blocks, whose inner offsets count from their own text and are checked
// separately.
std::string offsets(const ZirnTokenList& list) {
  std::string s;
  for (const auto& t : list.tokenList->tokens) s += (s.empty() ? "" : " ") + std::to_string(t->scriptCharacterOffset);
  return s;
}

// The longest operator wins, so ==== is === followed by =. A minus directly before a digit belongs
// to the number, even in 5-3, but a plus does not. Integer literals wrap at 32 bits: 4294967297 is
// 2^32 + 1 and becomes 1. A dot that starts no token is dropped, which splits 1.5 in two, and ';'
// opens a comment inside a block even with the flag off.
TEST(ZirnTokenizer, TokensOfText) {
  struct Case {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"", ""},
      {"  # only a comment\n\t", ""},
      {"5-3", "5 -3"},
      {"5 - 3", "5 SubtractionOperator 3"},
      {"X-1", "V:X -1"},
      {"--5", "UnaryDecrementOperator 5"},
      {"+5", "AdditionOperator 5"},
      {"====", "ExactEqualityOperator AssignOperator"},
      {"<> != !== !", "InequalityOperator InequalityOperator ExactInequalityOperator LogicalNotOperator"},
      {"&&", "ConcatOperator ConcatOperator"},
      {"++ += -= *= * /= / &= %= % <= < >= >",
       "UnaryIncrementOperator AdditionAssignmentOperator SubtractionAssignmentOperator MultiplicationAssignmentOperator "
       "MultiplicationOperator DivisionAssignmentOperator DivisionOperator ConcatAssignmentOperator ModuloAssignmentOperator "
       "ModuloOperator LessThanOrEqualToOperator LessThanOperator GreaterThanOrEqualToOperator GreaterThanOperator"},
      {"2147483648 4294967296 -2147483648 4294967297", "-2147483648 0 -2147483648 1"},
      {"1.5", "1 5"},
      {"foo A.B x:1 _u", "V:FOO V:A.B V:X:1 V:_U"},
      {"(),?@$^|~\\'` \x80\xff", ""},
      {"\"caf\xc3\xa9\"", "\"caf\xc3\xa9\""},
      {"{}", "{}"},
      {"{ 1 { 2 } # } \n 3 }", "{1 {2} 3}"},
      {"{ 1 ; 2\n 3 }", "{1 3}"},
      {"1 ; 2", "1 2"},
  };
  for (const auto& c : cases) {
    ZirnParser p(nullptr);
    std::string text(c.text);
    ZirnRef<ZirnTokenList> list = p.tokenize(text, 0, false);
    EXPECT_EQ(shape(*list), c.tokens) << c.text;
    EXPECT_EQ(list->sourceScript(), text);
    EXPECT_EQ(list->characterOffsetCompensation, 0);
  }
}

TEST(ZirnTokenizer, AByteZeroEndsTheText) {
  ZirnParser p(nullptr);
  // The length is passed because the constructor from a C string would stop at the zero byte. The
  // tokens end there, yet the source keeps all six bytes.
  std::string text("1 2\0 3", 6);
  auto list = p.tokenize(text, 0, false);
  EXPECT_EQ(shape(*list), "1 2");
  EXPECT_EQ(list->sourceScript(), text);
}

// \x reads at most two hex digits, so \x4142 is A followed by 42; with no digit it gives a zero
// byte and keeps the g. In \n the backslash is just removed, leaving the letter n.
TEST(ZirnTokenizer, StringEscapes) {
  ZirnParser p(nullptr);
  auto list = p.tokenize("\"\\x41\" \"\\x4142\" \"\\xg\" \"\\n\\\"\\\\\"", 0, false);
  ASSERT_EQ(list->tokenList->tokens.size(), 4u);
  EXPECT_EQ(list->tokenList->tokens[0]->toString(), "A");
  EXPECT_EQ(list->tokenList->tokens[1]->toString(), "A42");
  EXPECT_EQ(list->tokenList->tokens[2]->toString(), std::string("\0g", 2));
  EXPECT_EQ(list->tokenList->tokens[3]->toString(), "n\"\\");
}

TEST(ZirnTokenizer, SemicolonCommentsAndOffsets) {
  ZirnParser p(nullptr);
  EXPECT_EQ(shape(*p.tokenize("1 ; 2\n3", 0, true)), "1 3");
  auto list = p.tokenize("A { B }", 0, false);
  EXPECT_EQ(offsets(*list), "0 2");
  // Offsets in a block count from the character after its brace, plus the base, so B is at 1 here
  // and not at 4.
  auto* block = static_cast<ZirnTokenList*>(list->tokenList->tokens[1].get());
  EXPECT_EQ(offsets(*block), "1");
  EXPECT_EQ(block->characterOffsetCompensation, 0);
  EXPECT_EQ(block->sourceScript(), " B ");
  // A removed comment shifts later positions of the body back.
  auto shifted = p.tokenize("{ #c\nX }", 10, false);
  // X is at index 2 of the shortened body, so its offset is 10 + 2, although it stands at 5 in the
  // full text.
  auto* body = static_cast<ZirnTokenList*>(shifted->tokenList->tokens[0].get());
  EXPECT_EQ(body->sourceScript(), " \nX ");
  EXPECT_EQ(offsets(*body), "12");
  EXPECT_EQ(shifted->characterOffsetCompensation, 10);
  EXPECT_EQ(offsets(*shifted), "10");
  // A block without its "}" takes the rest.
  EXPECT_EQ(shape(*p.tokenize("1 { 2 3", 0, false)), "1 {2 3}");
}

TEST(ZirnTokenizer, ParseErrors) {
  struct Case {
    const char* text;
    // Added for a stray '}', as in 2 + 5 = 7, but not for an unclosed string, which is placed at
    // the length of the text.
    int64_t base;
    const char* message;
    int64_t offset;
  } cases[] = {
      {"1 }", 0, "Parse error: unexpected '}' encountered", 2},
      {"1 }", 5, "Parse error: unexpected '}' encountered", 7},
      {"1 ]", 0, "Parse error: encountered a ']' without a matching '['.", 2},
      {"[ { ] }", 0, "Parse error: encountered a ']' without a matching '['.", 1},
      {"x \"abc", 4, "End of string not found.", 6},
      {"\"abc\\", 0, "End of string not found.", 5},
      {"{ \"abc }", 0, "End of string not found.", 8},
  };
  for (const auto& c : cases) {
    ZirnParser p(nullptr);
    try {
      p.tokenize(c.text, c.base, false);
      ADD_FAILURE() << c.text;
    } catch (const ZirnError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
      EXPECT_EQ(e.characterOffset, c.offset) << c.text;
    }
  }
  ZirnParser p(nullptr);
  // An unclosed [ is no parse error, since the elements are gathered at run time.
  EXPECT_NO_THROW(p.tokenize("[ 1", 0, false));
}

TEST(ZirnTokenizer, DeepNestingIsRefusedAtTheBrace) {
  ZirnParser p(nullptr);
  std::string ok = std::string(256, '{') + "1" + std::string(256, '}');
  EXPECT_NO_THROW(p.tokenize(ok, 0, false));
  // At this depth one native call per block would risk running out of stack, so the refusal has to
  // come on the way down.
  std::string deep = std::string(100000, '{') + std::string(100000, '}');
  try {
    p.tokenize(deep, 0, false);
    FAIL();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.Message(), "Parse error: blocks nested deeper than 256 levels");
    EXPECT_EQ(e.characterOffset, 0);  // nested lists keep their base, the brace is the 257th
  }
}

TEST(ZirnTokenizer, ArrayLiteralsAtRunTime) {
  struct Case {
    const char* script;
    const char* stack;
  } cases[] = {
      {"[ 1 \"a\" [ 2 ] ]", "[1 \"a\" [2]]"},
      {"[ X ]", "[X]"},  // a name stays a variable reference
  };
  for (const auto& c : cases) {
    RecordingManager m;
    EXPECT_EQ(runText(m, c.script), c.stack) << c.script;
  }
  ZirnManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  // Without a mark the whole stack goes into the array; an empty stack gives an empty one.
  ArrayParseToken close;
  close.execute(*ctx);
  EXPECT_EQ(describe(*ctx->stack), "[]");
  ctx->stack->Push(zirnMake<IntegerToken>(int64_t(2), int64_t(-1)));
  // This close takes everything on the stack, so the empty array from the first one becomes an
  // element, ahead of the 2 pushed after it.
  close.execute(*ctx);
  EXPECT_EQ(describe(*ctx->stack), "[[] 2]");
  EXPECT_EQ(ctx->stack->pick(0)->scriptCharacterOffset, -1);
  ctx->stack->stack.clear();
  auto list = m.parser->tokenize("  [ 5 ]", 0, false);
  m.executeTokenListWithContext(*list, *ctx);
  // With a mark the array takes the offset of its [, here 2, not that of the closing bracket.
  EXPECT_EQ(ctx->stack->pick(0)->scriptCharacterOffset, 2);
  ctx->Destructor();
}

// ON must be in capitals with white space after it. Words between the event name and the brace are
// skipped, as is a brace inside a comment. Names compare without case and the first handler wins,
// keeping its spelling. An unclosed body takes the rest, later headers included.
TEST(ZirnHandlerParser, HandlersByEventName) {
  struct Case {
    const char* script;
    const char* handlers;  // name=body shape; ...
  } cases[] = {
      {"", ""},
      {"no headers here { 1 }", ""},
      {"on ENTER { 1 } ON{ 2 } ONENTER { 3 }", ""},
      {"BUTTON ENTER { 1 }", "ENTER=1"},
      {"ON ENTER FOO { 1 }", "ENTER=1"},
      {"ON ENTER ON LEAVE { 1 }", "ENTER=1"},
      {"ON ENTER # { not this\n { 2 }", "ENTER=2"},
      {"ON { X } { 5 }", "X=5"},
      {"ON enter { 1 } ON ENTER { 2 }", "enter=1"},
      {"ON A { 1 } ON A { \"ON B { 9 }\" }", "A=1;B=9"},
      {"ON A { 1 ON B { 2 }", "A=1 V:ON V:B {2}"},
      {"ON 7.x { 1 }", "7.x=1"},
  };
  for (const auto& c : cases) {
    ZirnParser p(nullptr);
    auto table = p.parseEventHandlers(c.script);
    std::string got;
    for (int64_t i = 0; i < table->Count(); ++i)
      got += (got.empty() ? "" : ";") + table->Key(i) + "=" + shape(*table->ValueAt(i));
    EXPECT_EQ(got, c.handlers) << c.script;
  }
}

TEST(ZirnHandlerParser, LookupsIgnoreCaseAndUsermoveOverflows) {
  ZirnParser p(nullptr);
  auto table = p.parseEventHandlers("ON enter {  X }\nON usermove { 1 }");
  auto enter = table->Lookup("ENTER");
  ASSERT_TRUE(enter);
  EXPECT_FALSE(enter->_isOverFlowEvent);
  // A handler body counts from 1 wherever its header stands, so X at index 2 of the body gets
  // offset 3.
  EXPECT_EQ(enter->characterOffsetCompensation, 1);
  EXPECT_EQ(enter->sourceScript(), "  X ");
  EXPECT_EQ(offsets(*enter), "3");
  EXPECT_TRUE(table->Lookup("USERMOVE")->_isOverFlowEvent);
  EXPECT_FALSE(table->Lookup("LEAVE"));
}

TEST(ZirnHandlerParser, OneFaultyBodyLosesEveryHandler) {
  ZirnParser p(nullptr);
  try {
    p.parseEventHandlers("ON A { 1 }\nON B { ] }");
    FAIL();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.Message(), "Parse error: encountered a ']' without a matching '['.");
    // Index 1 in the body of B plus the base of 1; the place of the header in the script is not
    // counted.
    EXPECT_EQ(e.characterOffset, 2);
  }
}

}  // namespace
