/*
 * Checks which drawing surfaces a room holds after a rebuild and after a paint, in what size and
 * form. resetBufferGraphics remakes the buffer and leaves no frame behind, while PAINTROOM makes
 * the frame on demand, so the tests call them in turn and look at bufferDbl after each step.
 */
#include "graphics/MyPicture.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

TEST_F(PaintTest, RebuildWithoutBackgroundMakesTheDefaultRoom) {
  room->resetBufferGraphics();
  ASSERT_TRUE(room->CurrentBG);
  EXPECT_EQ(room->CurrentBG->Width(), 512);
  EXPECT_EQ(room->CurrentBG->Height(), 384);
  EXPECT_EQ(room->CurrentBGWidth, 512) << "the model's size follows";
  ASSERT_TRUE(room->buffer);
  EXPECT_EQ(room->buffer->Width(), 512);
  EXPECT_TRUE(room->g);
  EXPECT_FALSE(room->bufferDbl) << "the frame is made at the next paint";
}

TEST_F(PaintTest, ZoomQueriesAndRebuildForms) {
  struct Case {
    float zoom;
    bool toggle;
    // The width is 512 times the zoom with the fraction cut off, not rounded: 0.99 gives 506.88
    // and so 506, 0.4 gives 204.8 and so 204.
    int64_t width;
  } cases[] = { { 1.0f, false, 512 }, { 1.01f, true, 517 }, { 0.99f, true, 506 }, { 0.4f, true, 204 },
                { 2.0f, true, 1024 } };
  EXPECT_EQ(room->roomDisplayWidth(), 0) << "no background";
  Background(512, 384);
  for (const auto& c : cases) {
    room->zoom = c.zoom;
    EXPECT_EQ(room->GraphicsToggleWanted(), c.toggle) << c.zoom;
    EXPECT_EQ(room->roomDisplayWidth(), c.width) << c.zoom;
    room->GraphicsToggle = room->GraphicsToggleWanted();
    room->PAINTROOM();
    room->resetBufferGraphics();
    EXPECT_FALSE(room->bufferDbl) << "no zoomed frame is allocated at " << c.zoom;
    // Type() is the reverse of the toggle: true at zoom 1, false at the four other zooms.
    EXPECT_EQ(room->buffer->Type(), !c.toggle) << "buffer form at " << c.zoom;
    EXPECT_EQ(room->SharpScaleWanted(), 1.0);
    EXPECT_EQ(room->effRenderScale(), 1.0);
  }
  EXPECT_TRUE(room->CurrentBG->AsMyPicture()) << "back at zoom 1 the background keeps its picture-model form";
}

TEST_F(PaintTest, FrameIsReusedBySizeAndReplacedOnAnotherSize) {
  Background(100, 80);
  room->PAINTROOM();
  ASSERT_TRUE(room->bufferDbl);
  auto first = room->bufferDbl;
  EXPECT_EQ(first->Width(), 100);
  EXPECT_EQ(first->Depth(), 32);
  room->PAINTROOM();
  EXPECT_EQ(room->bufferDbl, first);
  // The height stays 80, so a change of width alone has to be enough to replace the frame.
  room->CurrentBG = std::make_shared<PicturePlus>(MyPicture::New(Solid(120, 80, fw::Color::RGB(0, 0, 255)), 925707));
  room->PAINTROOM();
  EXPECT_NE(room->bufferDbl, first);
  EXPECT_EQ(room->bufferDbl->Width(), 120);
}
