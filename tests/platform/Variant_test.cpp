/*
 * Pins down how a variant converts between kinds, compares with other variants and holds shared
 * objects.
 */
#include "platform/base/Variant.h"

#include <gtest/gtest.h>

using fw::Variant;

TEST(Variant, ConversionsBetweenKinds) {
  // The leading number is read, the trailing letters are ignored, and the fraction is cut: 12.7
  // gives 12.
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
  // Numbers compare by value across kinds and text ignores case, but text and a number stay
  // unequal even when they read alike.
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_TRUE(Variant("abc") == Variant("ABC"));
  EXPECT_FALSE(Variant("abc").StrictlyEquals(Variant("ABC")));
  EXPECT_FALSE(Variant("3") == Variant(3));

  struct Thing { int n = 7; };
  auto thing = std::make_shared<Thing>();
  Variant v = Variant::FromObject(thing);
  EXPECT_EQ(v.GetType(), Variant::Type::Object);
  EXPECT_EQ(v.ObjectValue<Thing>()->n, 7);
  // Asking for the wrong class yields null instead of throwing.
  EXPECT_EQ(v.ObjectValue<std::string>(), nullptr);
  EXPECT_TRUE(v == Variant::FromObject(thing));
}
