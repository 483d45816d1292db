// The animation editor's tracking, whole-animation transforms and preview dragging.
#include <gtest/gtest.h>

#include "tests/windows/animedit/AnimRecordingView.h"

namespace {
using namespace animtest;

// Opaque greys of 20 and 220. The wide gap makes a wrongly placed match cost far more than a right
// one.
constexpr uint32_t kDark = 0xFF141414, kBright = 0xFFDCDCDC;

// Frames of W × H dark ground with a bright 12-pixel square whose top left moves by
// (dx, dy) a frame from (x0, y0).
std::vector<std::shared_ptr<MyPicture>> Moving(int n, int64_t W, int64_t H, int64_t x0, int64_t y0, int64_t dx,
                                               int64_t dy) {
  // The square is written without clipping, so callers choose n, the start and the step so that
  // its 12 pixels stay inside the picture up to the last frame. With n = 8, W = 128, x0 = 26 and
  // dx = 3 the last square covers columns 47 to 58.
  std::vector<std::shared_ptr<MyPicture>> out;
  for (int i = 0; i < n; ++i) {
    auto p = Solid(W, H, kDark);
    uint32_t* px = p->mNativePic->PixelsForWriting();
    for (int64_t y = y0 + dy * i; y < y0 + dy * i + 12; ++y)
      for (int64_t x = x0 + dx * i; x < x0 + dx * i + 12; ++x) px[y * W + x] = kBright;
    out.push_back(p);
  }
  return out;
}

// One editor with a single selected layer, ready for tracking. The layer outlives each Load and
// keeps its keyframes, so a test that loads again clears them where a count matters.
struct Tracking : testing::Test {
  Editor e;
  std::shared_ptr<OverlayItem> layer = std::make_shared<OverlayItem>(1);
  void Load(std::vector<std::shared_ptr<MyPicture>> frames) {
    // Each frame gets 100 ms, so the duration in the summary is a tenth of a second per frame.
    e.LoadFrames(frames, std::vector<int64_t>(frames.size(), 100), true, 100);
    e.overlays = {layer};
    e.selectedOverlay = 0;
  }
  // The latest message shown, or an empty string when there was none, so a comparison fails
  // cleanly instead of reading an empty list.
  std::string Message() const { return e.rec.messages.empty() ? std::string() : e.rec.messages.back(); }
};

// Follows the count in the message when a run ends before the trim end.
const char* const kStopped =
    "\nStopped early \u2014 match confidence dropped below threshold. Existing keyframes were kept.";

TEST_F(Tracking, IdenticalFramesStayAtTheStart) {
  Load(Moving(10, 80, 80, 30, 30, 0, 0));
  layer->x = 0.375f;  // anchor 30
  layer->y = 0.5f;    // anchor 40
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(Message(), "Tracked 9 frame(s) for Text.");
  // Nine tracked frames plus the key set on the starting frame make ten.
  ASSERT_EQ(layer->keyframes.size(), 10u);
  // With nothing moving, each offset near the start is a candidate but the unmoved one matches
  // perfectly. A drift here would mean that ties or rounding push the layer away.
  for (const auto& k : layer->keyframes) {
    EXPECT_FLOAT_EQ(k.x, 0.375f) << k.frameIdx;
    EXPECT_FLOAT_EQ(k.y, 0.5f);
  }
  // Progress after frames 4 and 8 of 0..9, then the summary.
  std::vector<std::string> progress;
  for (const auto& t : e.rec.infoHistory)
    if (t.rfind("Tracking", 0) == 0) progress.push_back(t);
  EXPECT_EQ(progress, (std::vector<std::string>{"Tracking\u2026 frame 5/10 (mean |diff|=0)",
                                                "Tracking\u2026 frame 9/10 (mean |diff|=0)"}));
  EXPECT_EQ(e.rec.pumps, 2);
  // The progress text shares this label, so the normal summary has to be put back when the run
  // ends.
  EXPECT_EQ(e.rec.Text("lblInfo"), "Frames: 10/10   Duration: 1.0s");
}

TEST_F(Tracking, AMovingSquareIsFollowedExactly) {
  // The square starts at columns 26 to 37 and rows 30 to 41, and moves 3 right and 1 down per
  // frame.
  Load(Moving(8, 128, 96, 26, 30, 3, 1));
  layer->x = 0.25f;   // anchor 32, the square's centre
  layer->y = 0.375f;  // anchor 36
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(Message(), "Tracked 7 frame(s) for Text.");
  ASSERT_EQ(layer->keyframes.size(), 8u);
  for (const auto& k : layer->keyframes) {
    // Positions are stored as fractions of the frame, so multiplying by the size gives pixels. At
    // frame 7 the anchor must be at 32 + 21 = 53 across and 36 + 7 = 43 down.
    EXPECT_NEAR(double(k.x) * 128, 32 + 3 * k.frameIdx, 1e-3) << k.frameIdx;
    EXPECT_NEAR(double(k.y) * 96, 36 + k.frameIdx, 1e-3);
  }
}

TEST_F(Tracking, RefusalsAndEarlyStops) {
  // Too small, just large enough.
  Load(Moving(3, 33, 40, 0, 0, 0, 0));
  // One side below the limit is enough: the height of 40 does not make up for a width of 33. The
  // refusal comes before the starting keyframe is written.
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(Message(), "Frame too small for tracking (needs at least 34 px).");
  EXPECT_TRUE(layer->keyframes.empty());
  Load(Moving(3, 34, 34, 0, 0, 0, 0));
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(Message(), "Tracked 2 frame(s) for Text.");
  // Allows one pixel either way, so an anchor from 15 to 17 passes.
  for (const auto& k : layer->keyframes) EXPECT_NEAR(double(k.x) * 34, 16, 1.0);

  // At the end of the trim range; a locked layer says nothing.
  layer->ClearKeyframes();
  // Frame 2 is the last of three, so there is no later frame to follow the layer into.
  e.currentFrame = 2;
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(Message(), "Already at the last trimmed frame \u2014 nothing to track.");
  // Message() would still return the old text, so silence is shown by the number of messages
  // staying the same.
  const size_t told = e.rec.messages.size();
  e.currentFrame = 0;
  layer->locked = true;
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(e.rec.messages.size(), told);
  EXPECT_TRUE(layer->keyframes.empty());
  layer->locked = false;

  // A mean difference of 61 ends the run with only the start keyframe; 60 passes.
  for (auto [level, tracked] : {std::pair<uint32_t, int>{61, 0}, {60, 1}}) {
    // Both frames are flat, so the difference is the grey level itself at whatever offset the
    // search tries. That puts the mean at exactly 61 or 60 and tests the threshold without
    // depending on the match position.
    Load({Solid(40, 40, 0xFF000000), Solid(40, 40, 0xFF000000 | level << 16 | level << 8 | level)});
    layer->ClearKeyframes();
    e.TrackOverlayFromCurrentFrame();
    EXPECT_EQ(Message(), "Tracked " + std::to_string(tracked) + " frame(s) for Text." + (tracked ? "" : kStopped));
    EXPECT_EQ(layer->keyframes.size(), size_t(1 + tracked));
  }

  // A frame of another size stops the run there; later keyframes stay.
  auto frames = Moving(6, 60, 60, 20, 20, 0, 0);
  // One column wider than its neighbours. Frames 1 and 2 are tracked and frame 3 ends the run.
  frames[3] = Solid(61, 60, kDark);
  Load(frames);
  layer->ClearKeyframes();
  // A key beyond the stopping point, at a pose tracking would not produce. It must survive,
  // because the run writes only the frames it reaches.
  layer->SetKeyframeAtPose(5, 0.9f, 0.9f, 0, 100, 1, 0);
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(Message(), std::string("Tracked 2 frame(s) for Text.") + kStopped);
  EXPECT_TRUE(layer->HasKeyframeAt(5));
  EXPECT_FALSE(layer->HasKeyframeAt(3));
}

TEST_F(Tracking, TheLoopTurnCannotPullFramesOrTheLayerAway) {
  Load(Moving(12, 60, 60, 20, 20, 0, 0));
  // Whatever a handler tries while the run lets the loop turn is refused.
  e.rec.duringPump = [&] {
    e.DeleteCurrentFrame();
    e.RotateAllFrames(true);
    e.PaintEnter();
    e.StartBlankCanvas(2);
    EXPECT_FALSE(e.MayClose());
  };
  e.TrackOverlayFromCurrentFrame();
  EXPECT_EQ(e.allFrames.size(), 12u);
  EXPECT_EQ(e.allFrames[0]->Width, 60);
  EXPECT_FALSE(e.paintMode);
  EXPECT_EQ(Message(), "Tracked 11 frame(s) for Text.");
  // The handler asks at each turn, but the refused requests add up to one close.
  EXPECT_EQ(e.rec.closes, 1) << "the close asked for meanwhile happens at the end";
  EXPECT_TRUE(e.MayClose());

  // The layer deleted meanwhile: the run stops there.
  Editor other;
  auto l = std::make_shared<OverlayItem>(1);
  other.LoadFrames(Moving(12, 60, 60, 20, 20, 0, 0), std::vector<int64_t>(12, 100), true, 100);
  other.overlays = {l};
  other.selectedOverlay = 0;
  // Unlike the edits above, this changes the layer list directly, so the run itself must notice
  // that its layer is gone when control comes back.
  other.rec.duringPump = [&] { other.overlays.clear(); };
  other.TrackOverlayFromCurrentFrame();
  // The first turn of the loop comes after frame 4, so four frames are already tracked, and no
  // second turn follows.
  EXPECT_EQ(other.rec.messages.back(), std::string("Tracked 4 frame(s) for Text.") + kStopped);
  EXPECT_EQ(other.rec.pumps, 1);
}

TEST(AnimTransforms, TurnsMovePosesAndKeepKeyframes) {
  Editor e;
  auto f = Solid(100, 50, 0xFF000000);
  // Marks the top-left corner, so one pixel shows which way the picture turned.
  f->mNativePic->PixelsForWriting()[0] = 0xFFFF0000;
  e.LoadFrames({f}, {70}, true, 100);
  auto layer = std::make_shared<OverlayItem>(0);
  layer->x = 0.25f;
  layer->y = 0.1f;
  layer->SetKeyframeAtPose(3, 0.3f, 0.4f, 10, 100, 1, 0);
  e.overlays = {layer};
  e.RotateAllFrames(true);
  EXPECT_EQ(e.allFrames[0], f) << "turned in place";
  EXPECT_EQ(f->Width, 50);
  EXPECT_EQ(f->Height, 100);
  // A clockwise turn sends the top-left corner to the top right, column 49 of the new width 50.
  EXPECT_EQ(At(f, 49, 0), 0xFFFF0000u);
  // A clockwise turn maps (x, y) to (1 - y, x), so (0.25, 0.1) becomes (0.9, 0.25), and the angle
  // grows by 90.
  EXPECT_NEAR(layer->x, 0.9, 1e-6);
  EXPECT_NEAR(layer->y, 0.25, 1e-6);
  EXPECT_FLOAT_EQ(layer->angle, 90);
  // A keyframed layer's keys stay where they were (it leaves the spot it was on).
  EXPECT_FLOAT_EQ(layer->keyframes[0].x, 0.3f);
  EXPECT_FLOAT_EQ(layer->keyframes[0].angle, 10);
  // Three more quarter turns complete the circle, so the pixels and the layer's base position must
  // both return to the start.
  for (int i = 0; i < 3; ++i) e.RotateAllFrames(true);
  EXPECT_EQ(At(f, 0, 0), 0xFFFF0000u);
  EXPECT_NEAR(layer->x, 0.25, 1e-6);
  EXPECT_NEAR(layer->y, 0.1, 1e-6);
  EXPECT_EQ(e.allDelays, std::vector<int64_t>{70});

  // Each case applies one operation to one unkeyed layer. Angles stay within a full circle: 300 +
  // 90 = 390 becomes 30, and 0 - 90 becomes 270. Two clockwise turns take (0.25, 0.1) through
  // (0.9, 0.25) to (0.75, 0.9). A mirror replaces x with 1 - x and the angle with 360 - angle, so
  // 30 gives 330. A flip replaces y with 1 - y and the angle with 180 - angle, giving 150.
  struct Case {
    const char* what;
    float x, y, angle;
    std::function<void(Editor&)> op;
    float ex, ey, eangle;
  } cases[] = {
      {"counter-clockwise", 0.5f, 0.5f, 0, [](Editor& s) { s.RotateAllFrames(false); }, 0.5f, 0.5f, 270},
      {"clockwise past 360", 0.5f, 0.5f, 300, [](Editor& s) { s.RotateAllFrames(true); }, 0.5f, 0.5f, 30},
      {"180", 0.25f, 0.1f, 30, [](Editor& s) { s.RotateAllFrames(true); s.RotateAllFrames(true); }, 0.75f, 0.9f, 210},
      {"mirror", 0.2f, 0.3f, 30, [](Editor& s) { s.FlipAllFrames(true); }, 0.8f, 0.3f, 330},
      {"flip", 0.2f, 0.3f, 30, [](Editor& s) { s.FlipAllFrames(false); }, 0.2f, 0.7f, 150},
  };
  for (const auto& c : cases) {
    Editor s;
    s.LoadFrames(Solids({1}), {100}, true, 100);
    auto o = std::make_shared<OverlayItem>(1);
    o->x = c.x;
    o->y = c.y;
    o->angle = c.angle;
    s.overlays = {o};
    c.op(s);
    EXPECT_NEAR(o->x, c.ex, 1e-6) << c.what;
    EXPECT_NEAR(o->y, c.ey, 1e-6) << c.what;
    EXPECT_NEAR(o->angle, c.eangle, 1e-4) << c.what;
  }
  // With no frames loaded, the transforms must return before they touch a frame or ask for a
  // repaint.
  Editor none;
  none.RotateAllFrames(true);
  none.FlipAllFrames(true);
  none.CropAllFramesToSquare();
  EXPECT_EQ(none.rec.previewRepaints, 0);
}

TEST(AnimTransforms, SquareCropMapsLayersIntoTheSquare) {
  Editor e;
  auto wide = Solid(200, 100, 0xFF000000);
  // Column 50 is the first one kept: the square is cut from the middle, (200 - 100) / 2 = 50. The
  // green line must therefore end up in column 0.
  for (int64_t y = 0; y < 100; ++y) wide->mNativePic->PixelsForWriting()[y * 200 + 50] = 0xFF00FF00;
  e.LoadFrames({wide, Solid(200, 100, 0xFF0000FF)}, {10, 20}, true, 100);
  e.currentFrame = 1;
  auto a = std::make_shared<OverlayItem>(0), b = std::make_shared<OverlayItem>(0);
  a->x = 0.5f;
  b->x = 0.1f;
  b->y = 0.3f;
  e.overlays = {a, b};
  e.CropAllFramesToSquare();
  for (const auto& f : e.allFrames) {
    EXPECT_EQ(f->Width, 100);
    EXPECT_EQ(f->Height, 100);
  }
  EXPECT_EQ(At(e.allFrames[0], 0, 10), 0xFF00FF00u);
  // Layer positions go to pixels, lose the cut and are divided by the new side: 0.5 × 200 = 100,
  // less 50, over 100 is 0.5 again.
  EXPECT_FLOAT_EQ(a->x, 0.5f);
  EXPECT_FLOAT_EQ(b->x, 0.0f) << "(20 − 50) / 100 held at 0";
  // Only the width is cut, so the vertical position keeps its value.
  EXPECT_FLOAT_EQ(b->y, 0.3f);
  EXPECT_EQ(e.currentFrame, 1);
  EXPECT_EQ(e.allDelays, (std::vector<int64_t>{10, 20}));
  // Square already: nothing changes, nothing is drawn.
  const int64_t repaints = e.rec.previewRepaints;
  // Comparing pointers shows that a square frame is neither redrawn nor replaced by an equal copy.
  auto before = e.allFrames[0];
  e.CropAllFramesToSquare();
  EXPECT_EQ(e.allFrames[0], before);
  EXPECT_EQ(e.rec.previewRepaints, repaints);
  // 101 × 100: cut from column 0, the last column lost.
  Editor odd;
  auto p = Solid(101, 100, 0xFF000000);
  // Paints only the last column white. Half of the one spare pixel rounds down to 0, so columns 0
  // to 99 stay and column 99 must be black.
  for (int64_t y = 0; y < 100; ++y) p->mNativePic->PixelsForWriting()[y * 101 + 100] = 0xFFFFFFFF;
  odd.LoadFrames({p}, {100}, true, 100);
  odd.CropAllFramesToSquare();
  EXPECT_EQ(odd.allFrames[0]->Width, 100);
  EXPECT_EQ(At(odd.allFrames[0], 99, 50), 0xFF000000u);
}

TEST(AnimTransforms, PanePassesRunOnlyWhenAccepted) {
  Editor e;
  e.LoadFrames(Solids({0xFF808080, 0xFF808080}), {100, 100}, true, 100);
  auto before = e.allFrames[0];
  // The view's choice is not accepted by default, so this call acts as a cancelled pane.
  e.AdjustAllFramesColors();
  EXPECT_EQ(e.allFrames[0], before) << "cancelled";
  e.rec.colorChoice.accepted = true;
  e.AdjustAllFramesColors();
  EXPECT_EQ(e.allFrames[0], before) << "all four at 0";
  e.rec.colorChoice.brightness = 100;
  // Empties the history so that its first entry is the wait message of this pass.
  e.rec.infoHistory.clear();
  e.AdjustAllFramesColors();
  EXPECT_NE(e.allFrames[0], before);
  // 128 plus half of 255 is just over 255, so the channel has to stop at 255 rather than wrap
  // round.
  EXPECT_EQ((At(e.allFrames[1], 1, 1) >> 16) & 255, 255u) << "0.5 × 255 added";
  EXPECT_EQ(e.rec.infoHistory.front(), "Adjusting colors... Please wait!");
  EXPECT_EQ(e.rec.Text("lblInfo"), "");

  e.rec.bgChoice.accepted = true;
  e.RemoveBackgroundFromFrames();
  EXPECT_EQ(e.rec.chromaCalls, 0) << "no colour sampled";
  e.rec.bgChoice.hasPicked = true;
  // Limits the pass to the current frame. Frame 1 loses its colour while frame 0, of the same
  // colour, keeps it, which tells the two scopes apart.
  e.rec.bgChoice.applyToAll = false;
  e.currentFrame = 1;
  e.RemoveBackgroundFromFrames();
  EXPECT_EQ(e.rec.chromaCalls, 1);
  EXPECT_EQ(At(e.allFrames[1], 1, 1), 0u);
  EXPECT_NE(At(e.allFrames[0], 1, 1), 0u);

  // The shape crop renders every frame at 220 with the zoom and pan, then resets them.
  Editor s;
  s.LoadFrames({Solid(200, 200, 0xFF00FF00)}, {100}, true, 100);
  // Put in after loading because LoadFrames would have shrunk a picture 300 wide to 220.
  s.allFrames[0] = Solid(300, 200, 0xFF00FF00);
  s.rec.shapeChoice.accepted = true;
  s.rec.shapeChoice.x2 = 219;
  s.rec.shapeChoice.y2 = 219;
  s.ctl.sldPanX2 = 50;
  s.ShapeCropFrames();
  EXPECT_EQ(s.rec.maskCalls, 1);
  ASSERT_EQ(s.allFrames[0]->Width, 220);
  // The 200-row picture lies centred on the 220 canvas: (220 - 200) / 2 = 10 empty rows above it,
  // then picture from row 10 to row 209. It is wider than the canvas, so columns 0 and 219 are
  // both filled.
  EXPECT_EQ(At(s.allFrames[0], 0, 9), 0u);
  EXPECT_EQ(At(s.allFrames[0], 0, 10), 0xFF00FF00u);
  EXPECT_EQ(At(s.allFrames[0], 219, 209), 0xFF00FF00u);
  EXPECT_EQ(s.rec.values["sldZoom2"], 100);
  EXPECT_EQ(s.rec.values["sldPanX2"], 50);
  s.rec.shapeChoice.accepted = false;
  s.ShapeCropFrames();
  // The count stays at 1, so a cancelled pane builds no mask.
  EXPECT_EQ(s.rec.maskCalls, 1);
}

// The frames are 220 × 220, so preview coordinates and frame pixels are the same numbers. Layer a
// is centred at 110 and b at 0.55 × 220 = 121, close enough to overlap.
struct Dragging : testing::Test {
  Editor e;
  std::shared_ptr<OverlayItem> a = std::make_shared<OverlayItem>(0), b = std::make_shared<OverlayItem>(0);
  void SetUp() override {
    e.LoadFrames(Solids({1, 2, 3}, 220, 220), {100, 100, 100}, true, 100);
    b->x = 0.55f;
    e.overlays = {a, b};
  }
};

TEST_F(Dragging, PressesSelectTheTopmostAndAnswerWhetherTaken) {
  // Both layers cover this point, so the answer depends on the search running from the end of the
  // list.
  EXPECT_TRUE(e.CanvasMouseDownAt220(115, 110));
  EXPECT_EQ(e.selectedOverlay, 1) << "the later layer lies on top";
  EXPECT_EQ(e.rec.listSelected, 1);
  // A press on empty ground counts as taken even though it only clears the selection.
  EXPECT_TRUE(e.CanvasMouseDownAt220(5, 5));
  EXPECT_EQ(e.selectedOverlay, -1);
  // The presses from here on show when the canvas leaves the press to others: in the contextual
  // state, in video mode and with no layers. Paint mode does take the press but selects nothing.
  e.rec.contextual = true;
  EXPECT_FALSE(e.CanvasMouseDownAt220(110, 110));
  e.rec.contextual = false;
  e.videoMode = true;
  EXPECT_FALSE(e.CanvasMouseDownAt220(110, 110));
  e.videoMode = false;
  e.paintMode = true;
  EXPECT_TRUE(e.CanvasMouseDownAt220(110, 110));
  EXPECT_EQ(e.selectedOverlay, -1);
  e.paintMode = false;
  e.overlays.clear();
  EXPECT_FALSE(e.CanvasMouseDownAt220(110, 110));
}

TEST_F(Dragging, SnapsClampsLockedAndKeyframedLayers) {
  // With centre snapping, 112 is close enough to 110 to become 0.5. On the grid, 81 / 220 = 0.368
  // goes to 0.4. The last two cases leave the canvas on the right and left and are held at 1 and
  // 0; the first of them also shows that centre snapping does not reach that far.
  struct Case {
    bool centre, grid;
    int64_t toX;
    float x;
  } cases[] = {{true, false, 112, 0.5f}, {false, true, 81, 0.4f}, {true, false, 400, 1.0f}, {false, false, -30, 0.0f}};
  for (const auto& c : cases) {
    e.snapToCenter = c.centre;
    e.snapToGrid = c.grid;
    // The previous case moved the layer, and the press below only hits it when it is back at the
    // centre.
    a->x = a->y = 0.5f;
    ASSERT_TRUE(e.CanvasMouseDownAt220(90, 110));  // 20 pixels left of a's centre, outside b
    ASSERT_EQ(e.selectedOverlay, 0);
    // The press was 20 pixels left of the centre, and the drag keeps that distance instead of
    // jumping the layer's centre to the pointer.
    e.CanvasMouseDragAt220(c.toX - 20, 110);  // the centre lands at toX
    EXPECT_NEAR(a->x, c.x, 1e-6) << c.toX;
    e.CanvasMouseUpAt220(0, 0);
    EXPECT_FALSE(e.isDragging);
  }
  // Locked: selected but never moved.
  a->x = 0.5f;
  a->locked = true;
  e.CanvasMouseDownAt220(90, 110);
  EXPECT_EQ(e.selectedOverlay, 0);
  e.CanvasMouseDragAt220(60, 110);
  EXPECT_FLOAT_EQ(a->x, 0.5f);
  a->locked = false;
  // Keyframed: the drag writes the current frame's key, the base stays.
  a->SetKeyframeAtPose(0, 0.5f, 0.5f, 0, 100, 1, 3);
  e.currentFrame = 2;
  // Snapping is off so the new key holds the exact distance moved: 90 to 50 is 40 pixels, leaving
  // x at 0.5 - 40 / 220, about 0.318.
  e.snapToCenter = e.snapToGrid = false;
  e.CanvasMouseDownAt220(90, 110);
  const int64_t repaints = e.rec.timelineRepaints;
  e.CanvasMouseDragAt220(50, 60);
  ASSERT_TRUE(a->HasKeyframeAt(2));
  // Index 1 because the list is ordered by frame: the key at frame 0 comes first and the one for
  // frame 2 after it.
  EXPECT_NEAR(a->keyframes[1].x, 0.5 - 40.0 / 220, 1e-6);
  EXPECT_EQ(a->keyframes[1].easeType, 0);
  EXPECT_FLOAT_EQ(a->x, 0.5f);
  EXPECT_GT(e.rec.timelineRepaints, repaints);
}

TEST_F(Dragging, TheBaseMovesWithEveryLayerAndHoldsAt110) {
  e.ctl.chkFreeMoveBase = true;
  // No layer lies at this point. With free movement on, the press grabs the base itself.
  EXPECT_TRUE(e.CanvasMouseDownAt220(10, 10));
  e.CanvasMouseDragAt220(160, 10);
  // The pointer moved 150 pixels, but the base offset stops at 110. The layers take the full 150
  // and may leave the canvas: 0.5 + 150 / 220 is about 1.18, where a single dragged layer would be
  // held at 1.
  EXPECT_EQ(e.mBaseOffsetX, 110);
  EXPECT_NEAR(a->x, 0.5 + 150.0 / 220, 1e-6);
  EXPECT_NEAR(b->x, 0.55 + 150.0 / 220, 1e-6);
  // Dragging to the same point again must not add the distance a second time.
  e.CanvasMouseDragAt220(160, 10);
  EXPECT_EQ(e.mBaseOffsetX, 110);
  // In paint mode the release changes nothing.
  e.paintMode = true;
  e.CanvasMouseUpAt220(0, 0);
  EXPECT_TRUE(e.isDraggingBase);
  e.paintMode = false;
  // Outside paint mode the same release ends the base drag, so the earlier one left the drag state
  // intact.
  e.CanvasMouseUpAt220(0, 0);
  EXPECT_FALSE(e.isDraggingBase);
}

}  // namespace
