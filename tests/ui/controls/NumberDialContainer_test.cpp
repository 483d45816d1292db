/*
 * Checks how the dial turns typed text into a number within minlimit and maxlimit, and how its
 * arrows step. The tests write to the embedded text field directly to make its text differ from
 * the value the dial has stored, then read or step and compare both. A read also rewrites the
 * field, so what is shown and what is returned agree afterwards. One test sends real key events to
 * cover the filter on typing, which SetText is not used to check.
 */
#include "platform/gui/TextField.h"
#include "platform/gui/UpDownArrows.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/ui/controls/ControlsTestSupport.h"
#include "ui/controls/NumberDialContainer.h"

namespace {

struct NumberDialTest : kc_test::ControlsTest {
  std::shared_ptr<NumberDialContainer> dial;
  std::shared_ptr<fw::Window> win;
  void SetUp() override {
    ControlsTest::SetUp();
    win = NewWindow();
    dial = std::make_shared<NumberDialContainer>();
    dial->EmbedWithin(*win, 10, 10, 50, 27);
  }
  // Sets the limits without a read, so text already in the field stays as it is until intValue or
  // a step looks at it.
  void Limits(int64_t lo, int64_t hi) {
    dial->minlimit = lo;
    dial->maxlimit = hi;
  }
};

TEST_F(NumberDialTest, AReadHoldsTheTextWithinTheLimits) {
  EXPECT_EQ(dial->efield().Left(), 3);
  EXPECT_EQ(dial->UpDownArrows1().Left(), 34);
  const struct {
    int64_t lo, hi;
    const char* typed;
    int value;
    const char* shown;
  } cases[] = {
      {0, 255, "42", 42, "42"},   {0, 255, "07", 7, "07"},     {1, 100, "300", 100, "100"},
      {0, 255, "300", 255, "255"}, {1, 100, "0", 1, "1"},       {0, 255, "3.5", 3, "3"},
      {1, 100, "1e400", 100, "100"},                           // infinite: held, not truncated
      {0, 255, "9999999999999999999999999", 255, "255"},       // beyond 64 bits
      {0, 255, "-1e400", 0, "0"},
      {5, 255, "abc", 5, "5"},                                 // no number: 0, held at the minimum
      {50, 20, "30", 50, "50"},                                // crossed limits give minlimit
  };
  for (const auto& c : cases) {
    // The read writes its result back: "07" becomes "7", and "3.5" loses its fraction and becomes
    // "3".
    Limits(c.lo, c.hi);
    dial->efield().SetText(c.typed);
    EXPECT_EQ(int(dial->intValue()), c.value) << c.typed;
    EXPECT_EQ(dial->efield().Text(), c.shown) << c.typed;
  }
}

// Typed keys reach the field only as three digits: letters and a fourth digit are refused.
TEST_F(NumberDialTest, TypingTakesThreeDigitsAndNothingElse) {
  kc_test::ShowAndSettle(*win);
  dial->efield().SetText("");
  dial->efield().SetFocus();
  // Of these six keys 1, 2 and 5 get in. The letter and the minus are refused as characters, the 7
  // because three digits are already there.
  for (guint k : {GDK_KEY_1, GDK_KEY_a, GDK_KEY_2, GDK_KEY_minus, GDK_KEY_5, GDK_KEY_7}) kc_test::SendKey(*win, k, true);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return dial->efield().Text() == "125"; }, 5000)) << dial->efield().Text();
  // The text is "125" before the 7 has been handled, so the loop runs on to give a wrongly
  // accepted fourth digit time to appear.
  fw::DoEvents(50);
  EXPECT_EQ(dial->efield().Text(), "125");
  // Typed over a selection, the digits that replace it fit.
  dial->efield().SelectAll();
  kc_test::SendKey(*win, GDK_KEY_9, true);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return dial->efield().Text() == "9"; }, 5000)) << dial->efield().Text();
}

TEST_F(NumberDialTest, WritesAndArrowsStopAtTheLimits) {
  Limits(1, 100);
  dial->SetIntValue(200);
  EXPECT_EQ(dial->efield().Text(), "100");
  dial->SetIntValue(0);
  EXPECT_EQ(dial->efield().Text(), "1");
  EXPECT_EQ(int(dial->intValue()), 1);

  dial->SetIntValue(99);
  dial->UpDownArrows1().Event_Up();
  EXPECT_EQ(dial->efield().Text(), "100");
  // SetText changes the field but not the stored 100. Up compares that 100 with the maximum and
  // stops; Down passes its guard and steps from the text, 50 to 49.
  dial->efield().SetText("50");
  dial->UpDownArrows1().Event_Up();
  EXPECT_EQ(dial->efield().Text(), "50") << "the guard sees the stored 100";
  dial->UpDownArrows1().Event_Down();
  EXPECT_EQ(dial->efield().Text(), "49");
  dial->SetIntValue(1);
  dial->UpDownArrows1().Event_Down();
  EXPECT_EQ(dial->efield().Text(), "1");

  Limits(0, 255);
  dial->SetIntValue(10);
  // Here the stored 10 lets the step through while the text already stands at the limit, so the
  // result itself has to be held at 255. The Down case below mirrors it at 0.
  dial->efield().SetText("255");
  dial->UpDownArrows1().Event_Up();
  EXPECT_EQ(dial->efield().Text(), "255") << "no wrap to 0";
  dial->SetIntValue(10);
  dial->efield().SetText("0");
  dial->UpDownArrows1().Event_Down();
  EXPECT_EQ(dial->efield().Text(), "0") << "no wrap to 255";

  dial->SetIntValue(40);
  Limits(50, 60);
  EXPECT_EQ(dial->efield().Text(), "40") << "a new limit waits for the next read";
  EXPECT_EQ(int(dial->intValue()), 50);
}

}  // namespace
