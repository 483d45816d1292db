/*
 * Parses JSON text into a tree and reads it by name and index, builds another tree by hand and
 * compares its written form, then feeds the parser malformed and overly nested text. A child taken
 * with Child or stored with SetChild shares its data with the parent, so the tests change the
 * child and look for the change in the parent's text. Misuse is expected as exceptions of distinct
 * types: a missing name, a value of the wrong type, an index past the end, unreadable text.
 */
#include "platform/data/JSONItem.h"

#include <gtest/gtest.h>

using fw::JSONItem;

TEST(JSONItem, ParseReadAndWriteBack) {
  JSONItem j = JSONItem::Parse(R"({"name":"Ünï","n":-3,"big":18446744073709551615,"x":2.5,"ok":true,
                                   "none":null,"list":[1,"two",{"three":3}],"name2":"a\"b"})");
  // A name whose value is null counts too: without "none" the total would be 7.
  EXPECT_EQ(j.Count(), 8);
  EXPECT_EQ(j.Value("name").StringValue(), "Ünï");
  EXPECT_EQ(j.TypeOf("n"), JSONItem::Type::Integer);
  EXPECT_EQ(j.Value("n").IntegerValue(), -3);
  // 18446744073709551615 is 2^64 - 1, above the int64_t maximum of 9223372036854775807, so the
  // number is held as a Double instead of wrapping or being refused.
  EXPECT_EQ(j.TypeOf("big"), JSONItem::Type::Double);
  EXPECT_DOUBLE_EQ(j.Value("x").DoubleValue(), 2.5);
  EXPECT_TRUE(j.Value("ok").BooleanValue());
  EXPECT_TRUE(j.Value("none").IsNil());
  JSONItem list = j.Child("list");
  ASSERT_TRUE(list.IsArray());
  EXPECT_EQ(list.ValueAt(1).StringValue(), "two");
  EXPECT_EQ(list.ChildAt(2).Value("three").IntegerValue(), 3);
  EXPECT_EQ(j.Value("list").ObjectValue<JSONItem>()->Count(), 3);
  EXPECT_EQ(j.Names().front(), "name");
  EXPECT_FALSE(j.HasName("NAME"));  // JSON names are exact
  EXPECT_THROW(j.Value("missing"), fw::KeyNotFoundException);
  EXPECT_THROW(j.Child("n"), fw::TypeMismatchException);
  EXPECT_THROW(list.ValueAt(3), fw::OutOfBoundsException);
  EXPECT_EQ(j.Lookup("missing", "d").StringValue(), "d");

  // Children are shared: a change through the child shows in the parent's text.
  list.Add(4);
  JSONItem again = JSONItem::Parse(j.ToString());
  EXPECT_EQ(again.Child("list").Count(), 4);
  EXPECT_EQ(again.Value("name2").StringValue(), "a\"b");
  EXPECT_EQ(again.ToString(), j.ToString());
}

TEST(JSONItem, BuildAndSerialiseInOrder) {
  JSONItem root;
  root.SetValue("b", 1);
  root.SetValue("a", "x");
  JSONItem arr = JSONItem::NewArray();
  arr.Add(true);
  arr.AddNull();
  arr.Add(0.5);
  root.SetChild("arr", arr);
  root.SetValue("b", 2);  // keeps its place
  EXPECT_EQ(root.ToString(), R"({"b":2,"a":"x","arr":[true,null,0.5]})");
  EXPECT_EQ(root.ToString(true), "{\n  \"b\": 2,\n  \"a\": \"x\",\n  \"arr\": [\n    true,\n    null,\n    0.5\n  ]\n}");
  root.Remove("a");
  // The handle still refers to the array stored under "arr", so dropping its first element turns
  // [true,null,0.5] into [null,0.5] in the root's text.
  arr.RemoveAt(0);
  EXPECT_EQ(root.ToString(), R"({"b":2,"arr":[null,0.5]})");
  root.SetValue("bad", "\xFF");  // damaged text is written as U+FFFD, never as invalid JSON
  EXPECT_NO_THROW(JSONItem::Parse(root.ToString()));
}

TEST(JSONItem, RejectsBadTextAndDeepNesting) {
  const char* bad[] = {"", "{", "[1,]", "{\"a\":}", "42", "\"text\"", "{\"a\":1} x", "nul"};
  for (const char* text : bad) EXPECT_THROW(JSONItem::Parse(text), fw::JSONException) << text;
  // At this depth a parser that recurses per level without a limit could exhaust the stack; the
  // nesting must end in a JSONException instead.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(JSONItem::Parse(deep), fw::JSONException);
  std::string nested = std::string(10, '[') + std::string(10, ']');
  // The limit is inclusive: ten nested arrays pass with a limit of 10 and fail with 9.
  EXPECT_NO_THROW(JSONItem::Parse(nested, 10));
  try {
    JSONItem::Parse(nested, 9);
    FAIL();
  } catch (const fw::JSONException& e) {
    EXPECT_NE(e.Message().find("deeper"), std::string::npos);
  }
}
