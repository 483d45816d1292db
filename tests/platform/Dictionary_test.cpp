/*
 * Exercises a map that keeps insertion order and takes texts or numbers as keys. Value, Remove and
 * Key throw for what is not there, while Lookup answers with the given fallback.
 */
#include "platform/base/Dictionary.h"

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"

using fw::Dictionary;
using fw::Variant;

TEST(Dictionary, TextKeysIgnoreCaseByDefault) {
  Dictionary d;
  d.SetValue("Name", "first");
  d.SetValue("NAME", "second");
  d.SetValue("ÄRA", 1);
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d.Value("name").StringValue(), "second");
  EXPECT_EQ(d.Key(0).StringValue(), "Name");  // the first spelling stays
  // Ignoring case goes beyond ASCII: Ä and ä are the same key.
  EXPECT_TRUE(d.HasKey("ära"));

  Dictionary exact(true);
  exact.SetValue("Name", 1);
  exact.SetValue("name", 2);
  EXPECT_EQ(exact.Count(), 2);
  EXPECT_FALSE(exact.HasKey("NAME"));
}

TEST(Dictionary, OrderRemovalAndMissingKeys) {
  Dictionary d;
  for (int i = 0; i < 5; ++i) d.SetValue("k" + std::to_string(i), i * 10);
  d.Remove("K1");
  ASSERT_EQ(d.Count(), 4);
  EXPECT_EQ(d.Key(1).StringValue(), "k2");
  EXPECT_EQ(d.Value("k4").IntegerValue(), 40);  // positions after the removed one still found
  // A removed key that is set again counts as new and goes to the end, behind k4.
  d.SetValue("k1", 99);
  EXPECT_EQ(d.Key(3).StringValue(), "k4");
  EXPECT_EQ(d.Key(4).StringValue(), "k1");
  EXPECT_THROW(d.Value("nope"), fw::KeyNotFoundException);
  EXPECT_THROW(d.Remove("nope"), fw::KeyNotFoundException);
  // With five entries the positions run from 0 to 4, so 5 is the first one outside.
  EXPECT_THROW(d.Key(5), fw::OutOfBoundsException);
  EXPECT_EQ(d.Lookup("nope", -1).IntegerValue(), -1);
  d.SetValue(2, "two");
  EXPECT_EQ(d.Value(2.0).StringValue(), "two");  // numeric keys by value
  EXPECT_FALSE(d.HasKey("2"));                   // a text is not a number key
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
}
