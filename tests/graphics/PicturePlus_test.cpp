/*
 * Checks two wrappers that hold either a framework object or its MyPicture or MyGraphics
 * counterpart and report the live side through Type, which is true for the native one. Toggle
 * moves a PicturePlus between its sides, and the graphics it hands out is a GraphicsPlus on the
 * same side. Drawing needs the picture and the context to be on matching sides, and a mismatch
 * throws.
 */
#include "graphics/PicturePlus.h"

#include <gtest/gtest.h>

#include "graphics/GraphicsPlus.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "tests/graphics/PictureTestSupport.h"

TEST(PicturePlus, StatesAndToggles) {
  auto my = MyPicture::New(6, 4);
  auto native = pictest::Filled(3, 2, 0xFF0000FFu);

  PicturePlus h(my);
  EXPECT_FALSE(h.Type());
  EXPECT_EQ(h.AsPicture(), nullptr);
  EXPECT_EQ(h.Width(), 6);
  h.Toggle(false);
  EXPECT_TRUE(h.Type());
  EXPECT_EQ(h.gdi, my->mNativePic);
  // Switching to the native side keeps the MyPicture, so switching back returns the same object.
  EXPECT_EQ(h.gdiplus, my);
  h.Toggle(true);
  EXPECT_FALSE(h.Type());
  EXPECT_EQ(h.gdiplus, my);

  h = native;
  // Assigning a native picture drops the earlier MyPicture; the next switch wraps the new picture
  // and then keeps that wrapper.
  EXPECT_EQ(h.gdiplus, nullptr);
  h.Toggle(false);  // nothing behind it
  EXPECT_EQ(h.gdi, native);
  h.Toggle(true);
  auto made = h.gdiplus;
  ASSERT_TRUE(made);
  EXPECT_EQ(made->mNativePic, native);
  h.Toggle(true);
  EXPECT_EQ(h.gdiplus, made);

  PicturePlus zeroWidth(MyPicture::New(0, 4));
  zeroWidth.Toggle(false);
  // A picture of width 0 has no native picture to switch to, so the live side stays as it was.
  EXPECT_FALSE(zeroWidth.Type());

  PicturePlus empty;
  EXPECT_THROW(empty.Width(), fw::NilObjectException);
  EXPECT_THROW(empty.Toggle(true), fw::NilObjectException);
  empty.Toggle(false);
  EXPECT_EQ(empty.gdi, nullptr);
  EXPECT_EQ(PicturePlus(std::make_shared<PicturePlus>()).gdiplus, nullptr);
}

TEST(PicturePlus, GraphicsClearsTheBackground) {
  // The room clears its background holder to black through the holder's surface.
  for (bool native : {true, false}) {
    SCOPED_TRACE(native);
    auto my = pictest::Made(4, 3, std::vector<uint32_t>(12, 0xFF336699u));
    PicturePlus h(my);
    if (native) h.Toggle(false);
    auto g = h.Graphics();
    EXPECT_EQ(g->Type(), native);
    EXPECT_NE(h.Graphics(), g);
    g->SetForeColor(fw::Color::RGB(0, 0, 0, 128));
    g->FillRect(0, 0, h.Width(), h.Height());
    // A native context takes the colour as it is; the MyGraphics side fills opaque.
    uint32_t want = native ? 0xFF1A334Du : 0xFF000000u;
    uint32_t got = pictest::At(*my->mNativePic, 2, 2);
    EXPECT_NEAR(int(got >> 16 & 255), int(want >> 16 & 255), 1);
    EXPECT_NEAR(int(got & 255), int(want & 255), 1);
  }
  PicturePlus my(MyPicture::New(2, 2));
  // Each call gives a new wrapper, but both refer to the one MyGraphics that the picture keeps.
  EXPECT_EQ(my.Graphics()->gdiplus, my.Graphics()->gdiplus);
}

TEST(GraphicsPlus, DrawPictureGoesByThePicturesSide) {
  auto target = MyPicture::New(8, 8);
  auto src = pictest::Filled(2, 2, 0xFF00FF00u);
  GraphicsPlus native(target->mNativePic->Graphics());
  PicturePlus nativeSrc(src);
  // With 0 as the fifth argument the sevens after it have no effect: the 2 × 2 source lands at (1,
  // 1) in its own size, covering (2, 2) but not (3, 3).
  native.DrawPicture(true, &nativeSrc, 1, 1, 0, 7, 7, 7, 7, 7);
  EXPECT_EQ(pictest::At(*target->mNativePic, 2, 2), 0xFF00FF00u);
  EXPECT_EQ(pictest::At(*target->mNativePic, 3, 3), 0u);
  PicturePlus mySrc(MyPicture::New(src, GdiPlus::Format32bppARGB));
  EXPECT_THROW(native.DrawPicture(true, &mySrc, 0, 0, 0, 0, 0, 0, 0, 0), fw::NilObjectException);
  EXPECT_THROW(native.DrawPicture(true, nullptr, 0, 0, 0, 0, 0, 0, 0, 0), fw::NilObjectException);

  GraphicsPlus my(target->Graphics());
  my.DrawPicture(true, &mySrc, 5, 5, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pictest::At(*target->mNativePic, 6, 6), 0xFF00FF00u);
  EXPECT_THROW(my.DrawPicture(true, &nativeSrc, 0, 0, 0, 0, 0, 0, 0, 0), fw::NilObjectException);
  PicturePlus empty;
  // An empty wrapper is tolerated on this side, unlike one that holds only a native picture.
  EXPECT_NO_THROW(my.DrawPicture(true, &empty, 0, 0, 0, 0, 0, 0, 0, 0));
  my = target->mNativePic->Graphics();  // a native context given later becomes live
  EXPECT_TRUE(my.Type());
  EXPECT_TRUE(my.gdiplus);
  GraphicsPlus none;
  EXPECT_THROW(none.FillRect(0, 0, 1, 1), fw::NilObjectException);
  EXPECT_THROW(none.SetForeColor(fw::Color()), fw::NilObjectException);
}
