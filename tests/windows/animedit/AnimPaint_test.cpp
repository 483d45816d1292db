// The animation editor's paint mode: settings and the panes' entry points, brush,
// eraser, fill and clear on the frames, and the bounded undo store.
#include <gtest/gtest.h>

#include "tests/windows/animedit/AnimRecordingView.h"

namespace {
using namespace animtest;

constexpr uint32_t kWhite = 0xFFFFFFFF;

struct Painting : testing::Test {
  Editor e;
  void Load(std::vector<std::shared_ptr<MyPicture>> frames) {
    e.LoadFrames(frames, std::vector<int64_t>(frames.size(), 100), true, 100);
    e.PaintEnter();
  }
  int64_t Cleared(const std::shared_ptr<MyPicture>& p) {
    int64_t n = 0;
    const uint32_t* px = p->mNativePic->Pixels();
    for (int64_t i = 0; i < p->Width * p->Height; ++i) n += (px[i] >> 24) == 0;
    return n;
  }
};

TEST_F(Painting, EnteringLeavingAndTheSettings) {
  e.PaintEnter();
  EXPECT_FALSE(e.paintMode) << "no frames";
  EXPECT_EQ(e.rec.paintPaneShows, 0);

  e.LoadFrames(Solids({kWhite, kWhite}, 220, 220), {100, 100}, true, 100);
  e.ctl.sldZoom2 = 150;
  e.selectedOverlay = 0;
  e.PaintEnter();
  EXPECT_TRUE(e.paintMode);
  EXPECT_EQ(e.rec.Text("lblInfo"), "Paint: Brush  size 4px");
  EXPECT_EQ(e.rec.values["sldZoom2"], 100);
  EXPECT_FALSE(e.rec.Enabled("sldZoom2"));
  EXPECT_EQ(e.selectedOverlay, -1);
  EXPECT_EQ(e.rec.paintPaneShows, 1);

  for (int64_t bad : {3, -1}) {
    e.PaintSetToolPublic(bad);
    EXPECT_EQ(e.PaintGetTool(), 0);
  }
  e.PaintSetToolPublic(1);
  EXPECT_EQ(e.rec.Text("lblInfo"), "Paint: Eraser  size 4px");
  e.PaintSetSizePublic(0);
  EXPECT_EQ(e.PaintGetSize(), 1);
  e.PaintSetSizePublic(99);
  EXPECT_EQ(e.rec.Text("lblInfo"), "Paint: Eraser  size 60px");
  e.rec.chosenColour = fw::Color::RGB(1, 2, 3);
  e.PaintPickColorPublic();
  EXPECT_EQ(e.PaintGetColor(), fw::Color::RGB(1, 2, 3));
  e.rec.chosenColour.reset();
  e.PaintPickColorPublic();
  EXPECT_EQ(e.PaintGetColor(), fw::Color::RGB(1, 2, 3)) << "cancelled: unchanged";
  // While the pane is open its box decides; the stored setting waits for its close.
  e.PaintSetAllFramesPublic(true);
  EXPECT_FALSE(e.IsPaintAllFramesActive());
  e.rec.paintPaneOpen = false;
  EXPECT_TRUE(e.IsPaintAllFramesActive());

  e.currentFrame = -1;
  EXPECT_FALSE(e.GetCurrentFramePicture());
  e.currentFrame = 2;
  EXPECT_FALSE(e.GetCurrentFramePicture());
  e.currentFrame = 1;
  EXPECT_EQ(e.GetCurrentFramePicture(), e.allFrames[1]);

  e.rec.paintPaneOpen = true;
  e.PaintExitPublic();
  EXPECT_FALSE(e.paintMode);
  EXPECT_EQ(e.rec.Text("lblInfo"), "");
  EXPECT_FALSE(e.rec.paintPaneOpen) << "the pane is hidden";
  EXPECT_TRUE(e.rec.Enabled("sldZoom2"));
  const int64_t repaints = e.rec.previewRepaints;
  e.PaintExitPublic();
  EXPECT_EQ(e.rec.previewRepaints, repaints) << "off already: nothing";
}

TEST_F(Painting, ThePaneClosingTheEditorStopsTheEntry) {
  e.LoadFrames(Solids({kWhite}, 220, 220), {100}, true, 100);
  e.rec.duringPaintPane = [&] { e.windowClosed = true; };
  const int64_t repaints = e.rec.previewRepaints;
  e.PaintEnter();
  EXPECT_EQ(e.rec.previewRepaints, repaints + 1) << "no drawing after the modal pane returns into a closed editor";
}

TEST_F(Painting, EraserDiscsAndTheCanvasMapping) {
  Load(Solids({kWhite}, 220, 220));
  e.PaintSetToolPublic(1);
  e.PaintBeginStrokePublic(50, 60);
  EXPECT_EQ(Cleared(e.allFrames[0]), 13) << "a click clears the disc of radius 2";
  e.PaintEndStrokePublic();

  struct Map {
    int64_t w, h, size, cx, cy, fx, fy, farX;
  } maps[] = {{440, 440, 1, 110, 55, 220, 110, 223}, {100, 50, 4, 110, 55, 50, 12, 53}};
  for (const auto& m : maps) {
    Editor s;
    s.LoadFrames({Solid(m.w, m.h, kWhite)}, {100}, true, 100);
    s.allFrames[0] = Solid(m.w, m.h, kWhite);  // unfitted
    s.PaintEnter();
    s.PaintSetToolPublic(1);
    s.PaintSetSizePublic(m.size);
    s.PaintBeginStrokePublic(m.cx, m.cy);
    EXPECT_EQ(At(s.allFrames[0], m.fx, m.fy), 0u) << m.w;
    EXPECT_EQ(At(s.allFrames[0], m.farX, m.fy), kWhite) << m.w;
  }
}

TEST_F(Painting, BrushStrokesContinuationsAndAllFrames) {
  Load(Solids({kWhite, kWhite, kWhite}, 220, 220));
  e.PaintSetColorPublic(fw::Color::RGB(255, 0, 0));
  // A continuation without a begin only stores its point, with no undo group.
  e.PaintContinueStrokePublic(20, 20);
  EXPECT_EQ(At(e.allFrames[0], 20, 20), kWhite);
  EXPECT_EQ(e.UndoGroupCount(), 0);
  e.PaintContinueStrokePublic(40, 20);
  EXPECT_EQ(At(e.allFrames[0], 30, 20), 0xFFFF0000u);
  e.PaintEndStrokePublic();
  // After leaving the canvas on the left, drawing resumes with the next point.
  e.PaintBeginStrokePublic(100, 100);
  e.PaintContinueStrokePublic(-5, 100);
  e.paintLastX = -5;
  e.PaintContinueStrokePublic(10, 150);
  EXPECT_EQ(e.paintLastX, 10);
  EXPECT_EQ(At(e.allFrames[0], 5, 150), kWhite) << "from a negative point: stored, not drawn";
  e.PaintEndStrokePublic();
  EXPECT_EQ(e.paintLastX, -1);
  // All frames: the same relative place on each, scaled by its own size.
  e.rec.paintPaneAllFrames = true;
  e.allFrames[2] = Solid(440, 440, kWhite);
  e.PaintBeginStrokePublic(110, 180);
  EXPECT_EQ(At(e.allFrames[1], 110, 180), 0xFFFF0000u);
  EXPECT_EQ(At(e.allFrames[2], 220, 360), 0xFFFF0000u);
  EXPECT_EQ(e.UndoGroupCount(), 2);
  // The fill tool fills on a press and ignores drags.
  e.PaintEndStrokePublic();
  e.rec.paintPaneAllFrames = false;
  e.PaintSetToolPublic(2);
  e.PaintContinueStrokePublic(5, 5);
  EXPECT_EQ(At(e.allFrames[0], 5, 5), kWhite);
  e.PaintBeginStrokePublic(5, 5);
  EXPECT_EQ(At(e.allFrames[0], 5, 5), 0xFFFF0000u);
}

TEST_F(Painting, FillRegionsAndClear) {
  auto f = Solid(220, 220, kWhite);
  for (int64_t y = 0; y < 220; ++y) f->mNativePic->PixelsForWriting()[y * 220 + 100] = 0xFFFFFFFE;
  Load({f, Solid(220, 220, kWhite)});
  e.PaintSetColorPublic(fw::Color::RGB(0, 0, 255));
  e.PaintSetToolPublic(2);
  e.PaintBeginStrokePublic(10, 10);
  EXPECT_EQ(At(e.allFrames[0], 99, 50), 0xFF0000FFu);
  EXPECT_EQ(At(e.allFrames[0], 100, 50), 0xFFFFFFFEu) << "off by one in blue bounds the region";
  EXPECT_EQ(At(e.allFrames[0], 150, 50), kWhite);
  e.PaintBeginStrokePublic(300, 10);  // beyond the canvas: the last column
  EXPECT_EQ(At(e.allFrames[0], 219, 10), 0xFF0000FFu);
  const int64_t groups = e.UndoGroupCount();
  e.PaintBeginStrokePublic(10, 10);  // already that colour: still one more group
  EXPECT_EQ(e.UndoGroupCount(), groups + 1);

  // Clearing every frame, then one undo puts them all back.
  e.rec.paintPaneAllFrames = true;
  auto keep0 = e.allFrames[0], keep1 = e.allFrames[1];
  e.PaintClearFramePublic();
  EXPECT_EQ(e.allFrames.size(), 2u);
  EXPECT_NE(e.allFrames[0], keep0);
  EXPECT_EQ(At(e.allFrames[0], 10, 10), 0u);
  EXPECT_EQ(At(e.allFrames[1], 10, 10), 0u);
  EXPECT_EQ(e.allDelays, (std::vector<int64_t>{100, 100}));
  EXPECT_TRUE(e.PaintUndoPublic());
  EXPECT_EQ(At(e.allFrames[0], 10, 10), 0xFF0000FFu);
  EXPECT_EQ(At(e.allFrames[1], 10, 10), kWhite);
}

TEST_F(Painting, UndoGroupsTheirLimitAndTheirReach) {
  Load(Solids({kWhite, kWhite, kWhite}, 220, 220));
  e.PaintBeginStrokePublic(50, 50);
  e.PaintEndStrokePublic();
  EXPECT_TRUE(e.PaintUndoPublic());
  EXPECT_EQ(At(e.allFrames[0], 50, 50), kWhite);
  EXPECT_FALSE(e.PaintUndoPublic());

  // 21 strokes, 21 undos: the first stroke is beyond reach.
  for (int i = 0; i < 21; ++i) {
    e.PaintBeginStrokePublic(10 + i * 9, 100);
    e.PaintEndStrokePublic();
  }
  EXPECT_EQ(e.UndoGroupCount(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(e.PaintUndoPublic()) << i;
  EXPECT_FALSE(e.PaintUndoPublic());
  EXPECT_EQ(At(e.allFrames[0], 10, 100), 0xFF000000u) << "the first stroke stays";
  EXPECT_EQ(At(e.allFrames[0], 19, 100), kWhite);

  // A group recorded at an invalid position records nothing but uses its number.
  const int64_t next = e.paintNextGroupId;
  e.currentFrame = -1;
  e.PaintSnapshotPush();
  EXPECT_EQ(e.UndoGroupCount(), 0);
  EXPECT_EQ(e.paintNextGroupId, next + 1);
  e.currentFrame = 0;

  // Twelve frames filled at once: one group of twelve; copies of frames gone are dropped.
  Editor many;
  many.LoadFrames(Solids(std::vector<uint32_t>(12, kWhite), 50, 50), std::vector<int64_t>(12, 100), true, 100);
  many.PaintEnter();
  many.rec.paintPaneAllFrames = true;
  many.PaintSetToolPublic(2);
  many.PaintBeginStrokePublic(5, 5);
  EXPECT_EQ(many.UndoGroupCount(), 1);
  EXPECT_EQ(many.paintSnapshot.size(), 12u);
  many.allFrames.resize(5);
  EXPECT_TRUE(many.PaintUndoPublic());
  EXPECT_EQ(many.allFrames.size(), 5u);
  EXPECT_EQ(At(many.allFrames[4], 5, 5), kWhite);
  // Leaving and entering again empties the store; the numbers keep growing.
  many.PaintBeginStrokePublic(5, 5);
  const int64_t id = many.paintNextGroupId;
  many.PaintExit();
  many.PaintEnter();
  EXPECT_FALSE(many.PaintUndoPublic());
  many.PaintBeginStrokePublic(5, 5);
  EXPECT_EQ(many.paintSnapshotGroup.front(), id);
}

TEST_F(Painting, TheStoreIsBoundedInBytesOldestFirst) {
  // Eight frames of 1024 × 1024: 32 MiB a whole-animation group, four fit in 128 MiB.
  Editor big;
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int i = 0; i < 8; ++i) frames.push_back(Solid(1024, 1024, kWhite));
  big.LoadFrames(frames, std::vector<int64_t>(8, 100), true, 100);
  big.allFrames = frames;
  big.PaintEnter();
  big.rec.paintPaneAllFrames = true;
  for (int i = 0; i < 6; ++i) {
    big.PaintClearFramePublic();
    EXPECT_LE(big.UndoBytes(), AnimFramesState::kUndoByteLimit);
  }
  EXPECT_EQ(big.UndoGroupCount(), 4);
  EXPECT_EQ(big.paintSnapshotGroup.front(), 3) << "the two oldest went";
}

TEST_F(Painting, AStrokeKeepsToItsFramesWhilePlaybackMoves) {
  Load(Solids({kWhite, kWhite, kWhite}, 220, 220));
  e.PaintBeginStrokePublic(20, 50);
  e.currentFrame = 1;  // a playback tick between two drags
  e.PaintContinueStrokePublic(120, 50);
  e.PaintEndStrokePublic();
  EXPECT_EQ(At(e.allFrames[0], 100, 50), 0xFF000000u);
  EXPECT_EQ(At(e.allFrames[1], 100, 50), kWhite) << "the stroke stays on the frame it began on";
  e.currentFrame = 2;
  EXPECT_TRUE(e.PaintUndoPublic());
  EXPECT_EQ(At(e.allFrames[0], 100, 50), kWhite) << "and its undo covers all of it";
  // The next stroke takes the frame current at its own begin.
  e.PaintBeginStrokePublic(20, 50);
  e.PaintEndStrokePublic();
  EXPECT_EQ(At(e.allFrames[2], 20, 50), 0xFF000000u);
}

}  // namespace
