/*
 * Checks how a variable store finds its variables and how a variable reads, writes and links to
 * another one. A linked local variable passes reads and writes on to the global cell, while its
 * own value stays underneath. The last tests cover the special handling of CHATSTR and which
 * values a store destroys when it is torn down.
 */
#include "script/engine/ZirnVariable.h"

#include <gtest/gtest.h>

#include "script/engine/ZirnExecutionContext.h"

namespace {

ZirnRef<ZirnToken> integer(int64_t v) { return zirnMake<IntegerToken>(v, int64_t(-1)); }

// Names are kept in upper case, so "foo" and "FOO" find the same cell. Reading an unset variable
// makes a new 0 each time and does not mark it as initialized.
TEST(ZirnVariables, NamesIgnoreCaseAndUnsetReadsAFreshZero) {
  ZirnVariableStore store(nullptr);
  ZirnVariable* v = store.getVariable("foo");
  EXPECT_EQ(store.getVariable("FOO"), v);
  EXPECT_EQ(v->name(), "FOO");
  ZirnRef<ZirnToken> a = v->value(), b = v->value();
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->toInteger(), 0);
  EXPECT_FALSE(v->initialized);
  EXPECT_EQ(v->toString(), "0");
  auto five = integer(5);
  v->setValue(five);
  // Setting null is ignored: the earlier 5 stays and the variable remains initialized.
  v->setValue(nullptr);
  EXPECT_EQ(v->value().get(), five.get());
  EXPECT_TRUE(v->initialized);
  EXPECT_EQ(v->dereference().get(), five.get());
}

TEST(ZirnVariables, GlobalLinkReadsAndWritesTheGlobalCell) {
  ZirnVariableStore local(nullptr), global(nullptr);
  ZirnVariable* l = local.getVariable("X");
  ZirnVariable* g = global.getVariable("X");
  auto own = integer(1);
  l->setValue(own);
  l->globalize(ZirnRef<ZirnVariable>(g));
  auto two = integer(2);
  l->setValue(two);
  EXPECT_EQ(g->value().get(), two.get());
  auto three = integer(3);
  g->setValue(three);
  EXPECT_EQ(l->value().get(), three.get());
  // The link leaves the local value 1 untouched under it. The clone takes over both, reading 3
  // through the link and still holding the 1.
  EXPECT_EQ(l->_value.get(), own.get());

  ZirnRef<ZirnToken> copy = l->clone();
  EXPECT_EQ(static_cast<ZirnVariable*>(copy.get())->value().get(), three.get());
  EXPECT_EQ(static_cast<ZirnVariable*>(copy.get())->_value.get(), own.get());
}

TEST(ZirnVariables, ChatstrIsAlwaysHandedOutAsAString) {
  ZirnVariableStore store(nullptr);
  EXPECT_EQ(store.getVariable("chatstr")->value()->tokenType(), ZirnConstants::StringType);
  EXPECT_EQ(store.getVariable("CHATSTR")->value()->toString(), "0");
  // The integer goes in as it is; the next lookup of the name replaces it by the string "42", and
  // further lookups then find a string and hand out that same object.
  store.getVariable("CHATSTR")->setValue(integer(42));
  ZirnRef<ZirnToken> s = store.getVariable("ChatStr")->value();
  EXPECT_EQ(s->tokenType(), ZirnConstants::StringType);
  EXPECT_EQ(s->toString(), "42");
  EXPECT_EQ(store.getVariable("CHATSTR")->value().get(), s.get());  // a string is kept as it is

  // Linked to a global: the new string goes to the global cell.
  ZirnVariableStore global(nullptr);
  ZirnVariable* g = global.getVariable("CHATSTR");
  g->setValue(integer(7));
  ZirnVariableStore other(nullptr);
  ZirnVariable* l = other.getVariable("CHATSTR");
  l->globalize(ZirnRef<ZirnVariable>(g));
  // Called only for its effect: looking the name up converts the value, here through the link, so
  // the global's 7 becomes a string.
  other.getVariable("CHATSTR");
  EXPECT_EQ(g->value()->tokenType(), ZirnConstants::StringType);
}

// Counts Destroy calls in a counter owned by the test, which can still be read once the token
// itself is gone.
class CountingToken : public IntegerToken {
public:
  explicit CountingToken(int* counter) : IntegerToken(int64_t(1), int64_t(-1)), counter_(counter) {}
  void Destroy() override { ++*counter_; }

private:
  int* counter_;
};

// The store destroys A's value but not G's, because G is linked and its value belongs to the
// global store.
TEST(ZirnVariables, StoreTeardownDestroysOnlyUnlinkedValues) {
  int destroyed = 0;
  ZirnVariableStore global(nullptr);
  global.getVariable("G")->setValue(zirnMake<CountingToken>(&destroyed));
  {
    ZirnVariableStore store(nullptr);
    store.getVariable("A")->setValue(zirnMake<CountingToken>(&destroyed));
    ZirnVariable* linked = store.getVariable("G");
    linked->globalize(ZirnRef<ZirnVariable>(global.getVariable("G")));
    uint64_t before = store.serial();
    store.Destructor();
    EXPECT_NE(store.serial(), before);
    EXPECT_TRUE(store.variables.empty());
  }
  // Checked after the inner store has gone out of scope, so a second Destroy of A's value by the
  // C++ destructor would show as 2. The global store is still alive, so its own token has not been
  // counted.
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
