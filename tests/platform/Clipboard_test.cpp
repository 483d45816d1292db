#include "platform/gui/Clipboard.h"

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"
#include "tests/platform/GuiTestSupport.h"

namespace {

class ClipboardTest : public kc_test::GuiTest {
  kc_test::DisplayClipboardLock lock_;
};

TEST_F(ClipboardTest, ClipboardTextRoundTrips) {
  for (const char* text : {"plain", "two\nlines", "\xC3\xA9t\xC3\xA9 \xE2\x98\x83"}) {
    fw::Clipboard::SetText(text);
    EXPECT_TRUE(fw::Clipboard::TextAvailable());
    EXPECT_EQ(fw::Clipboard::Text(), text);
  }
}

TEST_F(ClipboardTest, ClipboardPicturesRoundTrip) {
  auto pic = fw::Picture::New(6, 4, 24);
  auto g = pic->Graphics();
  g->SetForeColor(fw::Color::RGB(0, 200, 0));
  g->FillRect(0, 0, 6, 4);
  fw::Clipboard::SetPicture(pic);
  EXPECT_TRUE(fw::Clipboard::PictureAvailable());
  auto back = fw::Clipboard::GetPicture();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 6);
  EXPECT_EQ(back->Height(), 4);
  EXPECT_EQ(back->RGBSurface()->Pixel(3, 2), fw::Color::RGB(0, 200, 0));
}

}  // namespace
