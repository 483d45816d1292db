#pragma once
// What the prop editor edits and the rules it edits by, apart from its window: the picture
// with its offsets, flags and undo copy, the zoom and the canvas geometry, the selection
// and its floating picture, the brush, the fill, crop and the whole-picture transforms,
// the title, the 8-bit snapping and the choice of cursor. The window holds one (it
// inherits it) and adds the controls, repaints and timers around these calls.
//
// The edited picture is kept with its mask in step with its alpha (mask level = 255 −
// alpha) by every operation here, so that drawing, encoding and pixel reads agree.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Color.h"

class MyPicture;
namespace fw {
class Picture;
}

struct PropEditorState {
  // --- the prop
  std::shared_ptr<MyPicture> prop;
  int64_t propx { 22 }, propy { 22 };
  int64_t propflag { 0 };
  int64_t favpropID { 0 };
  bool legacyprop { false };
  bool legacy8bit { false };
  // The bag index and category of the opening, for the save's hand-over of the old id.
  int64_t openedIndex { -1 };
  int64_t openedCategory { -1 };
  int32_t openedPropID { 0 };

  // --- view
  uint8_t magnify { 4 };
  uint8_t tool { 1 };
  fw::Color checker1 { fw::Color::RGB(0xCC, 0xCC, 0xCC) };
  fw::Color checker2 { fw::Color::RGB(0xFF, 0xFF, 0xFF) };
  bool dontupdate { false };

  // --- drags
  int64_t lastx { -10000 }, lasty { -10000 };
  int64_t lastSH { 0 }, lastSV { 0 };
  bool straightlineMode { false };
  int64_t straightLineX { 0 }, straightLineY { 0 };
  // The pen a pencil or eraser press sets on the picture's drawing surface; the surface's
  // own smoothing setting is not honoured by the native context, so it is kept here.
  bool penAntiAlias { false };

  // --- selection; selectionOn stands for the selection timer running in repeating mode
  int64_t selectionx1 { 0 }, selectionx2 { 0 }, selectiony1 { 0 }, selectiony2 { 0 };
  std::shared_ptr<MyPicture> selectionpic;
  uint8_t selectinc { 0 };
  bool selectionOn { false };

  // --- undo
  std::shared_ptr<MyPicture> undoprop;
  int64_t undopropx { 0 }, undopropy { 0 };

  // ---- geometry (canvas points, scroll values and buffer sides in canvas pixels)
  static constexpr int64_t kMaxBufferSide = 4096;
  static int64_t Origin(int64_t canvasSide, int64_t bufferSide);
  static int64_t ScrollMax(int64_t bufferSide, int64_t canvasSide);
  static uint8_t ZoomIn(uint8_t z);
  static uint8_t ZoomOut(uint8_t z);
  // The zoom a picture of that size shows at: z, or the largest step whose buffer side
  // stays within kMaxBufferSide (at least 1).
  static uint8_t FitZoom(uint8_t z, int64_t width, int64_t height);
  int64_t PW() const;
  int64_t PH() const;
  int64_t RelativeX(int64_t x, int64_t canvasWidth, int64_t scrollH) const;
  int64_t RelativeY(int64_t y, int64_t canvasHeight, int64_t scrollV) const;
  int64_t boundryX(int64_t x) const;
  int64_t boundryY(int64_t y) const;
  void boundryOffset(int64_t& x, int64_t& y, int64_t px, int64_t py) const;
  // Zoom in (no further once the buffer would pass kMaxBufferSide) or out.
  void Zoom(bool in);

  // ---- pixels
  // The mask beside the picture's pixels (the stored one, else the framework picture's
  // own), only when it is the picture's size; never made.
  static std::shared_ptr<fw::Picture> MaskOf(MyPicture& picture);
  // A picture of those words (0xAARRGGBB), its mask made from the alpha.
  static std::shared_ptr<MyPicture> FromWords(int64_t width, int64_t height, const uint32_t* words);
  // One pixel, and its mask pixel when there is a mask; outside the picture nothing.
  void PutPixel(int64_t x, int64_t y, bool erase, fw::Color colour);
  // The disc brush along the line from the anchor to (x, y) in the pen colour, or erasing.
  void Stroke(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t penSize, bool erase, fw::Color colour);
  // The pen on the picture's drawing surface: width, opaque colour (or clear when erasing),
  // smoothing, square ends.
  void PreparePen(int64_t penSize, bool erase, fw::Color colour, bool antiAlias);
  // A line of the prepared pen drawn on the picture's drawing surface, clipped to the
  // picture; the mask follows the pixels it changed.
  void StraightLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  void MacFloodFillPaint(int64_t x, int64_t y, bool erase, int64_t tolerance, fw::Color colour);
  void MacRebuildPropMask();
  void snapTo8Bit();

  // ---- undo
  void saveundo();
  bool Undo();  // false without an undo copy

  // ---- selection
  int64_t SelL() const;
  int64_t SelR() const;
  int64_t SelT() const;
  int64_t SelB() const;
  bool InSelection(int64_t x, int64_t y) const;
  std::shared_ptr<MyPicture> PicFromSelection(bool cut);
  void PicClearSelection();
  // Drops (commit) or throws away the floating selection and ends the selection.
  void EndSelection(bool commit);
  void SelectAll();
  void SetPasted(const std::shared_ptr<MyPicture>& picture);
  // Crop to the selection or the floating picture; false when nothing was done.
  bool Crop();

  // ---- whole-picture commands
  void RotateProp(bool clockwise);
  void FlipProp(bool horizontal);
  void InvertProp();

  // ---- colours, title, cursors, options
  fw::Color Get8BitColor(fw::Color c) const;
  // The format part of the title and the bytes it measures.
  struct Format {
    std::string text;
    bool legacy8bit = false;
    int64_t bytes = 0;
  };
  static Format MeasureFormat(int64_t flags, MyPicture& picture);
  static std::string TitleFor(const Format& f);
  enum class CursorKind { Keep, Pencil, Paintbrush, Eraser, Paintbucket, HandOpen, Crosshair, Eyedropper, Move,
                          ZoomIn, ZoomOut };
  CursorKind CursorFor(int64_t x, int64_t y, bool space, bool control, bool alt) const;
  struct Options {
    bool tolerance, antialias, size;
  };
  static Options OptionsFor(uint8_t tool);
  // An offset after an image size change: kept − (new − old) / 2, truncated toward zero.
  static int64_t ResizedOffset(int64_t kept, int64_t oldSide, int64_t newSide);
  // The dashes of one selection edge from a to b at the phase: calls line(from, to, white).
  template <class Line>
  static void DashedEdge(int64_t a, int64_t b, int64_t phase, Line&& line) {
    const int64_t q = phase >= 2 ? phase - 2 : 0;
    int64_t k = 0;
    for (int64_t u = a; u <= b; u += 4, ++k) {
      line(a, a + q, false);
      if (u + phase <= b - 4) line(u + phase, u + phase + 4, k % 2 == 0);
    }
  }
};
