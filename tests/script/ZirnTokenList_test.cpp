/*
 * Runs small scripts through token lists one step at a time, to show when a list takes a token,
 * when it ends, and what it leaves on the operand stack. A list's execute puts it on the manager's
 * call stack; the steps then run whichever item is on top. The tests share a context between lists
 * and clear the call stack themselves where lists are left unfinished. Later tests cover how far
 * RETURN, EXIT and BREAK reach, the depth limit, and how errors leave a step.
 */
#include "script/engine/ZirnTokenList.h"

#include <gtest/gtest.h>

#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

TEST(ZirnTokenList, StepsOneTokenAtATime) {
  ZirnManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  auto empty = zirnMake<ZirnTokenList>();
  // length() is the index of the last token, not a count: -1 for no tokens, and 2 for the three
  // tokens of the list below.
  EXPECT_EQ(empty->length(), -1);
  empty->execute(*ctx);
  EXPECT_TRUE(empty->running());
  m._step();  // ends without taking a token, and is removed at once
  EXPECT_FALSE(empty->running());
  EXPECT_FALSE(m.moreToExecute());
  EXPECT_EQ(empty->context.get(), nullptr);

  ZirnRef<ZirnTokenList> list = parse(m, "7 { 1 2 } 3");
  EXPECT_EQ(list->length(), 2);
  ZirnToken* seven = list->tokenList->tokens[0].get();
  list->execute(*ctx);
  m._step();
  EXPECT_EQ(ctx->stack->pick(0).get(), seven);  // the same object
  m._step();
  // A block is pushed as a copy that has its own position and context but shares the token
  // container, so running it cannot disturb the block inside the parsed list.
  auto* block = static_cast<ZirnTokenList*>(ctx->stack->pick(0).get());
  EXPECT_NE(block, list->tokenList->tokens[1].get());
  EXPECT_EQ(block->tokenList.get(), static_cast<ZirnTokenList*>(list->tokenList->tokens[1].get())->tokenList.get());
  EXPECT_FALSE(block->running());
  EXPECT_EQ(block->position, -1);
  // The third step takes the last token, index 2, yet the list still counts as running; asking for
  // another token throws. Only the fourth step finds nothing left and ends the list.
  m._step();
  EXPECT_TRUE(list->running());
  EXPECT_EQ(list->getCurrentToken()->toInteger(), 3);
  EXPECT_THROW(list->getNextToken(), ZirnError);
  m._step();
  EXPECT_FALSE(list->running());
  EXPECT_FALSE(m.moreToExecute());
  EXPECT_EQ(describe(*ctx->stack), "7 { 1 2 } 3");
  ctx->Destructor();
}

TEST(ZirnTokenList, PopTokenAndCloneRefusals) {
  ZirnTokenList list;
  try {
    list.popToken();
    FAIL();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.Message(), "Unable to pop token, the stack is empty.");
  }
  // TestCommand has no clone of its own, so the refusal comes from what it inherits.
  TestCommand command("XCommand", [](ZirnExecutionContext&) {});
  try {
    command.clone();
    FAIL();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.Message(), "You cannot clone a command token.");
  }
}

// Every number that is reached pushes itself, so the expected stack shows which tokens ran. In the
// second case 4 is missing because the inner RETURN also ends the middle block, while the outer
// list goes on to 5.
TEST(ZirnTokenList, RequestsReachAsFarAsTheyShould) {
  struct Case {
    const char* script;
    const char* stack;
  } cases[] = {
      {"1 { 2 RETURN 3 } EXEC 4", "1 2 4"},                    // RETURN with tokens left ends only its block
      {"1 { 2 { 3 RETURN } EXEC 4 } EXEC 5", "1 2 3 5"},       // RETURN last in a block ends the enclosing one too
      {"1 { 2 { 3 { 4 EXIT } EXEC 5 } EXEC 6 } EXEC 7", "1 2 3 4"},  // EXIT ends every list of the context
      {"1 { 2 BREAK 3 } EXEC 4", "1 2"},                       // BREAK without a loop ends the lists too
      {"RETURN 1 2", ""},                                      // the list ends at the step after RETURN
  };
  for (const auto& c : cases) {
    RecordingManager m;
    EXPECT_EQ(runText(m, c.script), c.stack) << c.script;
  }
}

// The 257 lists and one_more make 258 items, the most the call stack accepts, although the message
// speaks of 256. The next list is refused and must not be left marked as running.
TEST(ZirnTokenList, CallDepthLimitIs258Items) {
  ZirnManager m;
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  std::vector<ZirnRef<ZirnTokenList>> lists;
  for (int i = 0; i < 257; ++i) {
    lists.push_back(zirnMake<ZirnTokenList>());
    lists.back()->execute(*ctx);
  }
  auto one_more = zirnMake<ZirnTokenList>();
  one_more->execute(*ctx);  // 258 items
  EXPECT_EQ(m.callStack.size(), 258u);
  auto refused = zirnMake<ZirnTokenList>();
  try {
    refused->execute(*ctx);
    FAIL();
  } catch (const ZirnError& e) {
    EXPECT_EQ(e.Message(), "Max call stack depth of 256 exceeded.");
  }
  EXPECT_FALSE(refused->running());
  m.clearCallStack();
  ctx->Destructor();
}

// The wrapper puts the command's class name on a line before the message and fills in the
// command's offset only where the error has none. FAIL throws with -1 and gets 4, its place in the
// text; FAILAT starts at 2 but keeps its own 3. TAKE fails inside a block started by EXEC, and
// still only one class name is added.
TEST(ZirnTokenList, CommandErrorsAreWrappedOnceWithTheCommandsOffset) {
  struct Case {
    const char* script;
    const char* message;
    int64_t offset;
  } cases[] = {
      {"1 2 FAIL", "  FAILCommand:\nboom", 4},
      {"  FAILAT", "  FAILATCommand:\nplaced", 3},
      {"{ TAKE } EXEC", "  TAKECommand:\nCannot pop from an empty stack.", 1},
  };
  for (const auto& c : cases) {
    ZirnManager m;
    auto list = parse(m, c.script);
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    list->execute(*ctx);
    try {
      for (int i = 0; i < 20 && m.moreToExecute(); ++i) {
        // A step can change the call stack, so the top item is copied out first. Stepping it
        // directly lets the error reach the catch below, and the bound of 20 stops a list that
        // never ends.
        ZirnCallItem top = m.callStack.back();
        top.runnable->_step();
        m.cleanupCurrentItem();
      }
      // ADD_FAILURE lets the cleanup and the remaining cases go on, where FAIL would return from
      // the test.
      ADD_FAILURE() << c.script;
    } catch (const ZirnError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.characterOffset, c.offset);
      EXPECT_FALSE(m.callStack.back().running());  // the failing list has ended
    }
    m.clearCallStack();
    ctx->Destructor();
  }
}

// Only a ZirnError gets the class name and ends the list. A framework exception leaves _step as it
// was thrown, with the list still on the call stack, so the test has to clear it.
TEST(ZirnTokenList, FrameworkFailuresPassUnwrappedAndLeaveTheListRunning) {
  ZirnManager m;
  auto list = parse(m, "THROW 1");
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  list->execute(*ctx);
  EXPECT_THROW(list->_step(), fw::OutOfBoundsException);
  EXPECT_TRUE(list->running());
  m.clearCallStack();
  ctx->Destructor();
}

}  // namespace
