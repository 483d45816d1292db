#include "platform/Dictionary.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"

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
  d.SetValue("k1", 99);
  EXPECT_EQ(d.Key(3).StringValue(), "k4");
  EXPECT_EQ(d.Key(4).StringValue(), "k1");
  EXPECT_THROW(d.Value("nope"), fw::KeyNotFoundException);
  EXPECT_THROW(d.Remove("nope"), fw::KeyNotFoundException);
  EXPECT_THROW(d.Key(5), fw::OutOfBoundsException);
  EXPECT_EQ(d.Lookup("nope", -1).IntegerValue(), -1);
  d.SetValue(2, "two");
  EXPECT_EQ(d.Value(2.0).StringValue(), "two");  // numeric keys by value
  EXPECT_FALSE(d.HasKey("2"));                   // a text is not a number key
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
}

TEST(Variant, ConversionsBetweenKinds) {
  EXPECT_EQ(Variant("12.7abc").IntegerValue(), 12);
  EXPECT_DOUBLE_EQ(Variant("-2.5").DoubleValue(), -2.5);
  EXPECT_EQ(Variant(-3.9).IntegerValue(), -3);
  EXPECT_EQ(Variant(int64_t{42}).StringValue(), "42");
  EXPECT_EQ(Variant(0.25).StringValue(), "0.25");
  EXPECT_EQ(Variant(true).StringValue(), "True");
  EXPECT_TRUE(Variant("true").BooleanValue());
  EXPECT_FALSE(Variant("0").BooleanValue());
  EXPECT_EQ(Variant(fw::Color::RGB(1, 2, 3)).StringValue(), "&h00010203");
  EXPECT_TRUE(Variant().IsNil());
  EXPECT_EQ(Variant().StringValue(), "");
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_TRUE(Variant("abc") == Variant("ABC"));
  EXPECT_FALSE(Variant("abc").StrictlyEquals(Variant("ABC")));
  EXPECT_FALSE(Variant("3") == Variant(3));

  struct Thing { int n = 7; };
  auto thing = std::make_shared<Thing>();
  Variant v = Variant::FromObject(thing);
  EXPECT_EQ(v.GetType(), Variant::Type::Object);
  EXPECT_EQ(v.ObjectValue<Thing>()->n, 7);
  EXPECT_EQ(v.ObjectValue<std::string>(), nullptr);
  EXPECT_TRUE(v == Variant::FromObject(thing));
}
