/*
 * Sets label texts holding ampersands and compares what Text returns, unchanged, with what the GTK
 * label really shows.
 */
#include "platform/gui/Label.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

// Set through its literal form, a text shows as written.
TEST_F(GuiTest, ALabelShowsEachDoubledAmpersandAsOne) {
  struct Case {
    const char* set;
    const char* shown;
  };
  // Pairs are taken from the left: in "&&&" the first two become one and the odd third stays,
  // which shows "&&".
  const Case cases[] = {{"Tom && Jerry", "Tom & Jerry"}, {"A & B", "A & B"}, {"&&&&", "&&"}, {"&&&", "&&"}, {"", ""}};
  fw::Label label;
  for (const Case& c : cases) {
    label.SetText(c.set);
    EXPECT_EQ(label.Text(), c.set);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label.Handle())), c.shown) << c.set;
    label.SetText(fw::Label::LiteralText(c.set));
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label.Handle())), c.set) << "literal " << c.set;
  }
}

}  // namespace
