#include "platform/Clipboard.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ClipboardTextRoundTrips) {
  for (const char* text : {"plain", "two\nlines", "\xC3\xA9t\xC3\xA9 \xE2\x98\x83"}) {
    fw::Clipboard::SetText(text);
    EXPECT_TRUE(fw::Clipboard::TextAvailable());
    EXPECT_EQ(fw::Clipboard::Text(), text);
  }
}

}  // namespace
