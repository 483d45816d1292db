#pragma once
// The animation editor's frame work that needs no window: where a frame lands on the
// 220-pixel preview and in a cropped video frame, the video decode side and extraction
// rate, the fit-to-duration delays, quarter turns, mirrors and square crops of a frame
// list, the grey image and block match of tracking, and the eraser's walk.
//
// Pixels go through fw::Picture's 32-bit word buffers (0xAARRGGBB, straight alpha); a
// frame's separate grey mask, when it has one, is turned and mirrored with it.
#include <cstdint>
#include <memory>
#include <vector>

class MyPicture;

namespace AnimFrames {

constexpr int64_t kPreviewSide = 220;

// A frame's scaled size and top-left corner.
struct Placement {
  int64_t x { 0 }, y { 0 }, w { 1 }, h { 1 };
};

// The preview's rule: zoom in percent (0 or less counts as 100), integer pans in percent
// multiplying (220 − side) before the division, plus the free-move offset.
Placement PreviewPlacement(int64_t frameW, int64_t frameH, int64_t zoomPercent, int64_t panX, int64_t panY,
                           int64_t offsetX, int64_t offsetY);
// The frame placed by that rule on a new transparent 220 × 220 picture; the frame itself
// when no picture can be made.
std::shared_ptr<MyPicture> ApplyFrameZoomPan(const std::shared_ptr<MyPicture>& frame, int64_t zoomPercent,
                                             int64_t panX, int64_t panY, int64_t offsetX, int64_t offsetY);
// The shape crop's rule: zoom a factor, pans fractions (0.5 centres) of (side − size).
Placement RenderPlacement(int64_t frameW, int64_t frameH, int64_t side, double zoom, double panX, double panY);
std::shared_ptr<MyPicture> RenderFrameWithZoomPan(const std::shared_ptr<MyPicture>& source, int64_t side, double zoom,
                                                  double panX, double panY);

// The video crop: the longer side fills 220 at zoom 0, magnified 1 + 0.09 × zoom; the pan
// picks the part of an overflowing side, a fitting side is centred.
Placement CropPlacement(int64_t frameW, int64_t frameH, int64_t zoom, int64_t panX, int64_t panY);
std::shared_ptr<MyPicture> CropFrame(const std::shared_ptr<MyPicture>& picture, int64_t zoom, int64_t panX,
                                     int64_t panY);
int64_t VideoSourceSide(int64_t zoom);
// Frames per second for a segment of lengthMs at fps: at most 180 frames and 30 a second,
// a whole step of the source rate; 0 leaves the spacing to the codec.
double VideoExtractFps(int64_t lengthMs, double fps);
// Frames asked for when the whole video is fitted into targetSeconds.
int64_t FitFrameCount(int64_t targetSeconds);
// n delays ending at the rounded marks (i + 1) × total ÷ n, each at least 20 ms.
std::vector<int64_t> FitDelays(int64_t n, int64_t targetSeconds);

// --- whole frame lists, in place; empty slots are skipped
void RotateFrame(MyPicture& frame, bool clockwise);
void FlipFrame(MyPicture& frame, bool horizontal);
void RotateFrames(const std::vector<std::shared_ptr<MyPicture>>& frames, bool clockwise);
void FlipFrames(const std::vector<std::shared_ptr<MyPicture>>& frames, bool horizontal);
// The centred square of frame 0's shorter side cut from every frame (new pictures).
struct SquareCut {
  int64_t offX { 0 }, offY { 0 }, side { 0 };
};
bool SquareCutFor(int64_t w, int64_t h, SquareCut& cut);
void CropFramesToSquare(std::vector<std::shared_ptr<MyPicture>>& frames, const SquareCut& cut);

// --- tracking
// (30 R + 59 G + 11 B) / 100 of every pixel, row by row.
std::vector<uint8_t> GrayImage(MyPicture& picture);
// The 32 × 32 template around the anchor (columns ax − 16 .. ax + 15).
std::vector<uint8_t> CutTemplate(const std::vector<uint8_t>& gray, int64_t width, int64_t ax, int64_t ay);
struct Match {
  int64_t x { 0 }, y { 0 };
  int64_t sum { 0 };
};
// The best anchor within radius of (px, py), anchors kept 16 .. side − 17; candidates row
// by row, the first of equal sums winning; a candidate is given up after any row whose
// running sum reaches the best so far.
Match BlockMatch(const std::vector<uint8_t>& gray, int64_t width, int64_t height, const std::vector<uint8_t>& templ,
                 int64_t px, int64_t py, int64_t radius);

// --- the eraser: n + 1 disc centres from (x1, y1) to (x2, y2), n = max(|dx|, |dy|, 1)
struct Point {
  int64_t x, y;
};
std::vector<Point> EraserCentres(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
// Discs of radius r (at least 1) made fully transparent along the walk; returns the
// number of pixels written.
int64_t EraseLine(MyPicture& picture, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t radius);

}  // namespace AnimFrames
