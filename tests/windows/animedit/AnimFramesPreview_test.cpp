// The animation editor's preview composition, timeline strip and seeking, burn-in of
// the layers, and the layer panel's list and controls.
#include <gtest/gtest.h>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "tests/windows/animedit/AnimRecordingView.h"

namespace {
using namespace animtest;

// The tests set an Editor's frames, layers and control values directly, call one drawing or
// refresh method, and then read the outcome. Preview cases sample pixels of displaypic after
// showFrame, timeline cases sample a picture handed to drawTimeline, and burn-in cases sample the
// frames themselves, which are changed in place. The panel cases read what the editor told its
// recording view: texts, list rows, and which controls are enabled or visible. Frames are mostly
// solid colours, so a single pixel tells which frame or layer was drawn there.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kGround = 0xFFC0C0C0;

struct PreviewCase : testing::Test {
  Editor e;
  void SetUp() override { e.ctl.chkHead = false; }
  // Reads the picture left by the last showFrame, so a changed field shows up only after another
  // call.
  uint32_t Shown(int64_t x, int64_t y) { return At(e.displaypic, x, y); }
};

TEST_F(PreviewCase, PositionWrapsIntoTheTrimRangeAndTheCounterCountsFromItsStart) {
  e.LoadFrames(Solids({kRed, kGreen, kBlue, kRed, kGreen}, 220, 220), {100, 100, 100, 100, 100}, true, 100);
  // The trim keeps frames 1 to 3. The counter is the frame less the trim start plus one, over the
  // three frames kept, so frame 1 reads 1/3 and frame 3 reads 3/3.
  e.TrimStartSliderChanged(1);
  e.TrimEndSliderChanged(3);
  e.currentFrame = 4;
  e.showFrame();
  EXPECT_EQ(e.currentFrame, 1) << "past the end wraps to the start";
  EXPECT_EQ(e.rec.Text("lblCurrentFrame"), "1/3");
  EXPECT_EQ(Shown(110, 110), kGreen);
  // A position before the trim start is moved to the start as well, not to the end.
  e.currentFrame = 0;
  e.showFrame();
  EXPECT_EQ(e.currentFrame, 1);
  e.currentFrame = 3;
  e.showFrame();
  EXPECT_EQ(e.rec.Text("lblCurrentFrame"), "3/3");
  // The black border.
  EXPECT_EQ(Shown(0, 100), 0xFF000000u);
  EXPECT_EQ(Shown(219, 100), 0xFF000000u);
  // Without frames showFrame returns with no picture made.
  Editor empty;
  empty.showFrame();
  EXPECT_FALSE(empty.displaypic);
}

TEST_F(PreviewCase, ZoomPanOffsetAndBaseOpacity) {
  e.LoadFrames(Solids({kRed}, 220, 220), {100}, true, 100);
  // At 50 % the 220-pixel frame is 110 wide and centred: (220 - 110) / 2 = 55, so it covers 55 to
  // 164. The offset of 10 below moves its left edge to 65.
  e.ctl.sldZoom2 = 50;
  e.showFrame();
  EXPECT_EQ(Shown(54, 110), kGround);
  EXPECT_EQ(Shown(55, 110), kRed);
  EXPECT_EQ(Shown(164, 164), kRed);
  EXPECT_EQ(Shown(165, 110), kGround);
  e.mBaseOffsetX = 10;
  e.showFrame();
  EXPECT_EQ(Shown(64, 110), kGround);
  EXPECT_EQ(Shown(65, 110), kRed);
  // Base opacity 20 %: red at a fifth over the grey ground.
  e.ctl.sldZoom2 = 100;
  e.mBaseOffsetX = 0;
  e.ctl.sldOpacityBase = 20;
  e.showFrame();
  const uint32_t c = Shown(110, 110);
  // Red comes to 51 + 153.6 = 204.6 and green to 153.6, as the ground is 192 in each channel; the
  // margin of 2 takes up rounding.
  EXPECT_NEAR(double((c >> 16) & 255), 0.2 * 255 + 0.8 * 192, 2);
  EXPECT_NEAR(double((c >> 8) & 255), 0.8 * 192, 2);
  // A frame larger than the square: pan 0 shows its top left, pan 100 its bottom right.
  auto big = Solid(440, 440, kRed);
  for (int64_t y = 0; y < 220; ++y)
    for (int64_t x = 0; x < 220; ++x) big->mNativePic->PixelsForWriting()[y * 440 + x] = kBlue;
  e.LoadFrames({big}, {100}, true, 100);  // fitted to 220: the blue quarter is 110 a side
  // LoadFrames has already shrunk its frame, which would leave nothing to pan, so the full
  // 440-pixel picture is put back in its place.
  e.allFrames[0] = big;
  e.ctl.sldOpacityBase = 100;
  e.ctl.sldPanX2 = e.ctl.sldPanY2 = 0;
  e.showFrame();
  EXPECT_EQ(Shown(110, 110), kBlue);
  // The picture overhangs the square by 440 - 220 = 220 pixels. At pan 100 the centre therefore
  // shows picture pixel 330, beyond the blue quarter that ends at 219; at pan 0 it showed pixel
  // 110, inside it.
  e.ctl.sldPanX2 = e.ctl.sldPanY2 = 100;
  e.showFrame();
  EXPECT_EQ(Shown(110, 110), kRed);
}

TEST_F(PreviewCase, OnionSkinWrapsWithinTheTrimRange) {
  e.LoadFrames(Solids({kRed, kGreen, kBlue}, 220, 220), {100, 100, 100}, true, 100);
  e.showOnion = true;
  e.currentFrame = 0;
  e.showFrame();
  // Red under green (the next frame) and blue (the previous one: the trim end) at 0.3.
  uint32_t c = Shown(110, 110);
  // Two layers at 0.3 leave red at 255 * 0.7 * 0.7, about 125, and the lower of the two tints at
  // 255 * 0.3 * 0.7, about 54. The bounds hold whichever neighbour is drawn first.
  EXPECT_GT((c >> 8) & 255, 40u);
  EXPECT_GT(c & 255, 40u);
  EXPECT_GT((c >> 16) & 255, 100u);
  // One frame in range: no onion skin.
  e.TrimEndSliderChanged(0);
  e.showFrame();
  EXPECT_EQ(Shown(110, 110), kRed);
}

TEST_F(PreviewCase, GuidesAndTheSelectionBox) {
  e.LoadFrames(Solids({0xFFFFFFFF}, 220, 220), {100}, true, 100);
  e.showGrid = e.showThirds = e.showSafeArea = true;
  auto layer = std::make_shared<OverlayItem>(2);  // no picture: draws nothing, half size 24
  e.overlays = {layer};
  e.selectedOverlay = 0;
  e.showFrame();
  // The sampled positions follow from the side of 220: a tenth is 22 for the grid and the safe
  // area, and a third is 73 in whole pixels.
  EXPECT_EQ(Shown(22, 5) & 0xFFFFFF, 0x808080u) << "grid line";
  EXPECT_EQ(Shown(110, 106) & 0xFFFFFF, 0xFF0000u) << "centre cross";
  EXPECT_EQ(Shown(73, 40) & 0xFFFFFF, 0x00CCCCu) << "thirds";
  EXPECT_EQ(Shown(30, 22) & 0xFFFFFF, 0xFFAA00u) << "safe area";
  // The box: half size 24 + 4 around (110, 110), two pixels wide.
  EXPECT_EQ(Shown(82, 100) & 0xFFFFFF, 0x00AAFFu);
  // The lower edge lies at 110 + 28 = 138, so row 137 belongs to the box and row 139 is white
  // again.
  EXPECT_EQ(Shown(100, 137) & 0xFFFFFF, 0x00AAFFu);
  EXPECT_EQ(Shown(100, 139) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Shown(100, 100) & 0xFFFFFF, 0xFFFFFFu);
}

// The strip drawn into a picture of the canvas's size.
std::shared_ptr<fw::Picture> Strip(Editor& e, int64_t w = 640, int64_t h = 65) {
  auto p = fw::Picture::New(w, h);
  e.drawTimeline(*p->Graphics());
  return p;
}
// Drops the alpha, so an unpainted pixel and a black one read alike; the check for an empty strip
// looks at the alpha itself.
uint32_t Px(const std::shared_ptr<fw::Picture>& p, int64_t x, int64_t y) {
  return p->Pixels()[y * p->Width() + x] & 0xFFFFFF;
}

TEST(AnimTimeline, CellsTrimMarksPositionAndKeyframes) {
  Editor e;
  // Ten frames on 640 pixels give cells of 64: a block of 63 and a gap of one. Frame 2 starts at
  // 128, where the trim start mark stands, and the end mark stands behind frame 5, at 6 * 64 =
  // 384.
  e.LoadFrames(Solids(std::vector<uint32_t>(10, kRed)), std::vector<int64_t>(10, 100), true, 100);
  e.trimStart = 2;
  e.trimEnd = 5;
  e.currentFrame = 3;
  auto layer = std::make_shared<OverlayItem>(0);
  layer->SetKeyframeAt(0);
  e.overlays = {layer};
  e.selectedOverlay = 0;
  auto p = Strip(e);
  EXPECT_EQ(Px(p, 10, 30), 0x888888u) << "frame 0, outside the trim";
  EXPECT_EQ(Px(p, 63, 30), 0xE0E0E0u) << "the gap after a 63-pixel block";
  EXPECT_EQ(Px(p, 140, 30), 0x4488CCu) << "frame 2, inside";
  // The position frame spans the whole cell of frame 3, from 192 to 255, and so covers the gap
  // too; 256 is already frame 4.
  EXPECT_EQ(Px(p, 192, 30), 0xFF0000u);
  EXPECT_EQ(Px(p, 255, 30), 0xFF0000u);
  EXPECT_EQ(Px(p, 256, 30), 0x4488CCu);
  EXPECT_EQ(Px(p, 128, 30), 0x00CC00u);
  EXPECT_EQ(Px(p, 384, 30), 0x00CC00u);
  EXPECT_EQ(Px(p, 32, 0) & 0xFF0000, 0xFF0000u) << "the diamond's top at the cell's centre";
  EXPECT_EQ(Px(p, 32, 20), 0x888888u);
  // 1000 frames: one-pixel blocks.
  Editor many;
  many.LoadFrames(Solids(std::vector<uint32_t>(1000, kRed), 2, 2), std::vector<int64_t>(1000, 20), true, 100);
  // A cell is only 0.64 pixels wide here, so frame 500 falls at 320, and its mark still takes two
  // pixels.
  many.currentFrame = 500;
  auto q = Strip(many);
  EXPECT_EQ(Px(q, 320, 30), 0xFF0000u);
  EXPECT_EQ(Px(q, 321, 30), 0xFF0000u);
  EXPECT_EQ(Px(q, 100, 30), 0x4488CCu);
  // No frames: nothing drawn.
  Editor none;
  auto blank = fw::Picture::New(640, 65);
  none.drawTimeline(*blank->Graphics());
  EXPECT_EQ(blank->Pixels()[100] >> 24, 0u);
}

TEST(AnimTimeline, VideoStepRulerAndSegment) {
  Editor e;
  e.videoMode = true;
  // 25 s on 500 pixels is 20 pixels a second. The segment starts at 20 s, pixel 400, and its 10 s
  // are cut at the end of the video, so pixel 300 (15 s) is outside and pixel 450 (22.5 s) inside.
  e.videoDurationMs = 25000;
  e.videoWindowMs = 10000;
  e.ctl.sldVideoWindow = 200;  // 20 s: the segment runs to the end only
  auto p = Strip(e, 500, 65);
  EXPECT_EQ(Px(p, 300, 30), 0x888888u);
  EXPECT_EQ(Px(p, 450, 30), 0x4488CCu);
  EXPECT_EQ(Px(p, 100, 62), 0xFFFFFFu) << "the tick at 5 s";
  EXPECT_EQ(Px(p, 100, 50), 0x888888u);
  e.ctl.chkFitToDuration = true;
  p = Strip(e, 500, 65);
  EXPECT_EQ(Px(p, 50, 30), 0x4488CCu);
  // A duration of zero leaves the strip grey even with the fit to the duration still switched on.
  e.videoDurationMs = 0;
  p = Strip(e, 500, 65);
  EXPECT_EQ(Px(p, 50, 30), 0x888888u);
}

TEST(AnimTimeline, SeekMapsPixelsToFramesAndStopsPlayback) {
  struct Case {
    // The frame is the pixel divided by the cell width of 64, rounded down, then held to 0 to 9:
    // 900 would be frame 14 and becomes 9.
    int64_t x, frame;
  } cases[] = {{0, 0}, {63, 0}, {64, 1}, {639, 9}, {-40, 0}, {900, 9}};
  for (const auto& c : cases) {
    Editor e;
    e.LoadFrames(Solids(std::vector<uint32_t>(10, kRed)), std::vector<int64_t>(10, 100), true, 100);
    e.seekFromTimelineX(c.x);
    EXPECT_EQ(e.currentFrame, c.frame) << c.x;
    EXPECT_FALSE(e.rec.timerRunning);
    EXPECT_EQ(e.rec.timerPeriod, 100) << "the period is left as it was";
  }
  Editor t;
  t.LoadFrames(Solids(std::vector<uint32_t>(10, kRed)), std::vector<int64_t>(10, 100), true, 100);
  t.trimStart = 2;
  t.trimEnd = 5;
  // Pixel 517 is frame 8, past the trim end of 5, so the position goes back to 2.
  t.seekFromTimelineX(8 * 64 + 5);
  EXPECT_EQ(t.currentFrame, 2) << "a frame past the trim shows the trim start";
  // A strip without width gives no scale to divide by, and the position stays.
  t.rec.timelineWidth = 0;
  t.seekFromTimelineX(400);
  EXPECT_EQ(t.currentFrame, 2);
}

TEST(AnimBurnIn, LayersDrawnAtEachFramesPose) {
  Editor e;
  auto frames = Solids({kRed, kRed, kRed, kRed}, 110, 110);
  e.burnOverlaysIntoFrames(frames, {0, 1, 2, 3});
  EXPECT_EQ(At(frames[0], 55, 55), kRed) << "no layers: untouched";

  auto sticker = std::make_shared<OverlayItem>(2);
  sticker->stickerImage = Solid(10, 10, kBlue);
  auto hidden = std::make_shared<OverlayItem>(2);
  hidden->stickerImage = Solid(10, 10, kGreen);
  hidden->visible = false;
  hidden->x = hidden->y = 0.1f;
  e.overlays = {sticker, hidden};
  // The second argument gives each picture its frame number for the keyframes. With two numbers
  // for four pictures, the last two are still drawn on.
  e.burnOverlaysIntoFrames(frames, {5, 5});
  EXPECT_EQ(At(frames[0], 55, 55), kBlue) << "centred on the 110-pixel picture";
  EXPECT_EQ(At(frames[0], 11, 11), kRed) << "a hidden layer leaves no trace";
  EXPECT_EQ(At(frames[2], 55, 55), kBlue) << "past the index list: the base pose";

  auto keyed = Solids({kRed, kRed, kRed}, 110, 110);
  // Between the keyframes x runs from 0.1 to 0.9, so frame 5 gives 0.5, pixel 55 of 110, and pixel
  // 11, the place at frame 0, stays red.
  sticker->SetKeyframeAtPose(0, 0.1f, 0.5f, 0, 100, 1, 0);
  sticker->SetKeyframeAtPose(10, 0.9f, 0.5f, 0, 100, 1, 0);
  // A null picture is skipped but keeps its place in the list. If the numbers slipped by one, the
  // last picture would get 0 instead of -1 and its sticker would sit at pixel 11.
  e.burnOverlaysIntoFrames({keyed[0], keyed[1], nullptr, keyed[2]}, {5, 5, 0, -1});
  for (int i : {0, 1}) {
    EXPECT_EQ(At(keyed[size_t(i)], 55, 55), kBlue) << "frame 5: halfway";
    EXPECT_EQ(At(keyed[size_t(i)], 11, 55), kRed);
  }
  EXPECT_EQ(At(keyed[2], 55, 55), kBlue) << "index −1: the base pose";
}

TEST(AnimLayerPanel, ListRowsCounterAndButtons) {
  Editor e;
  e.refreshOverlayList();
  EXPECT_TRUE(e.rec.listRows.empty());
  EXPECT_EQ(e.rec.Text("lblEmoCount"), "0/5");
  for (const char* b : {"btnAddText", "btnAddEmoticon", "btnAddSticker"}) EXPECT_TRUE(e.rec.Enabled(b)) << b;
  for (const char* b : {"btnDeleteOverlay", "btnOverlayUp", "btnOverlayDown", "sldOvScale"})
    EXPECT_FALSE(e.rec.Enabled(b)) << b;
  EXPECT_FALSE(e.rec.Visible("txtOverlayText"));

  // Type 1 is a text layer. In the rows H stands for hidden and L for locked, H first, and the tag
  // is the layer's index.
  for (int i = 0; i < 3; ++i) e.overlays.push_back(std::make_shared<OverlayItem>(1));
  e.overlays[0]->visible = false;
  e.overlays[0]->locked = true;
  e.overlays[1]->locked = true;
  e.overlays[2]->visible = false;
  e.selectedOverlay = 0;
  e.refreshOverlayList();
  ASSERT_EQ(e.rec.listRows.size(), 3u);
  EXPECT_EQ(e.rec.listRows[0].text, "[HL] Text");
  EXPECT_EQ(e.rec.listRows[1].text, "[L] Text");
  EXPECT_EQ(e.rec.listRows[2].text, "[H] Text");
  EXPECT_EQ(e.rec.listRows[2].tag, 2);
  EXPECT_EQ(e.rec.listSelected, 0);
  EXPECT_FALSE(e.rec.Enabled("btnAddText")) << "three text layers";
  // A locked text layer shows its values, its controls disabled but the colour well.
  EXPECT_TRUE(e.rec.Visible("txtOverlayText"));
  EXPECT_FALSE(e.rec.Enabled("txtOverlayText"));
  EXPECT_FALSE(e.rec.Enabled("btnDeleteOverlay"));
  // Counts the entry rather than asking for its state: the view was never told to enable or
  // disable the colour well.
  EXPECT_EQ(e.rec.enabled.count("canvasOvColor"), 0u);

  Editor six;
  // The layers are pushed past the limit of five, which only the add button enforces; the counter
  // shows the real number. Up is off for the first layer and Down for the last.
  for (int i = 0; i < 6; ++i) six.overlays.push_back(std::make_shared<OverlayItem>(0));
  six.selectedOverlay = 0;
  six.refreshOverlayList();
  EXPECT_EQ(six.rec.Text("lblEmoCount"), "6/5");
  EXPECT_FALSE(six.rec.Enabled("btnAddEmoticon"));
  EXPECT_FALSE(six.rec.Enabled("btnOverlayUp"));
  EXPECT_TRUE(six.rec.Enabled("btnOverlayDown"));
  six.selectedOverlay = 5;
  six.updateOverlayControls();
  EXPECT_TRUE(six.rec.Enabled("btnOverlayUp"));
  EXPECT_FALSE(six.rec.Enabled("btnOverlayDown"));
  six.selectedOverlay = 9;
  six.updateOverlayControls();
  EXPECT_FALSE(six.rec.Enabled("btnDeleteOverlay")) << "beyond the last: no selection";
  // The index out of range is treated as no selection but is not corrected.
  EXPECT_EQ(six.selectedOverlay, 9);
}

TEST(AnimLayerPanel, ControlsLoadedFromTheSelectedLayer) {
  Editor e;
  auto t = std::make_shared<OverlayItem>(1);
  // The float 0.29f lies just under 0.29, so a hundred times it in double is a little less than 29
  // and is cut to 28; in float arithmetic it would round to 29. The angle is cut in the same way,
  // from 45.9 to 45.
  t->opacity = 0.29f;
  t->angle = 45.9f;
  t->fontName = "Papyrus";
  t->fontSize = 33;
  e.overlays = {t};
  e.selectedOverlay = 0;
  e.updateOverlayControls();
  EXPECT_EQ(e.rec.values["sldOvOpacity"], 28);
  EXPECT_EQ(e.rec.Text("lblOvOpacity"), "Overlay Opacity: 28%");
  EXPECT_EQ(e.rec.values["sldOvRotation"], 45);
  EXPECT_EQ(e.rec.Text("lblOvRotation"), "Overlay Rotate: 45");
  EXPECT_EQ(e.rec.Text("lblOvFontSize"), "Font: 33");
  // A font missing from the list is added at its end and selected there; the second call has to
  // find that row.
  EXPECT_EQ(e.ctl.popOvFontRows.back(), "Papyrus");
  const size_t rows = e.ctl.popOvFontRows.size();
  e.updateOverlayControls();
  EXPECT_EQ(e.ctl.popOvFontRows.size(), rows) << "found again, not added twice";
  EXPECT_EQ(e.ctl.popOvFontIndex, int64_t(rows) - 1);
  EXPECT_TRUE(e.rec.Visible("chkOvOutline"));
  e.showOverlayPanel(false);
  EXPECT_FALSE(e.rec.Visible("chkOvOutline"));
  EXPECT_FALSE(e.rec.Visible("lstOverlays"));
  // Showing the panel brings back the list but not the controls that depend on the layer's type;
  // updateOverlayControls has to follow for those.
  e.showOverlayPanel(true);
  EXPECT_TRUE(e.rec.Visible("lstOverlays"));
  EXPECT_FALSE(e.rec.Visible("chkOvOutline")) << "until the controls are loaded again";
}

}  // namespace
