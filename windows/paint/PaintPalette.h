#pragma once
// The paint palette without a window: its element rectangles and hit test, tooltips, the
// sliders' conversions, the kept text and stamp settings, the stamp shapes and how a trail
// of stamps becomes one polygon within the room's byte budget, and the capacity meter's
// figures. The paint tools window draws and acts on what these answer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Color.h"

namespace fw {
class Graphics;
}

namespace paintpal {

struct Rect {
  int64_t left = 0, top = 0, width = 0, height = 0;
  bool Contains(int64_t x, int64_t y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  bool operator==(const Rect&) const = default;
};

// Element numbers (no element is 0).
enum : int64_t {
  kPen = 1, kFill = 2, kPicker = 3, kUndo = 4, kClear = 5, kText = 6, kStamp = 7,
  kPenSwatch = 11, kPenOpacity = 12, kThickness = 13, kFillSwatch = 14, kFillOpacity = 15,
  kOverProps = 21, kUnderProps = 22,
  kFontChip = 31, kBold = 32, kItalic = 33, kUnderline = 34, kTextSize = 35,
  kShapeFirst = 41, kShapeLast = 50,
  kStampSize = 51, kRotation = 52, kSpacing = 53, kFollow = 54,
  kValueBox = 100,  // a slider's value box is the slider's number plus this
};

// Height of the tool's option area: 0 pen or fill, 106 text, 170 stamps.
int64_t OptionHeight(bool textTool, bool stampTool);

// The element's rectangle on a canvas `width` wide; none for a number that is no element.
std::optional<Rect> ElemRect(int64_t element, int64_t width, int64_t optH);
// The element under the point among those the tool shows, -1 for none.
int64_t HitTest(int64_t x, int64_t y, int64_t width, bool textTool, bool stampTool);
std::string TipFor(int64_t element);
bool IsSlider(int64_t element);

// ---- settings the sliders reach
struct Settings {
  uint8_t penAlpha = 255, fillAlpha = 255;
  int64_t paintsize = 1;
  std::string font = "Arial";
  int64_t textSize = 24;
  bool bold = false, italic = false, underline = false;
  int64_t shape = 2, stampSize = 40, angle = 0, spacing = 140;
  bool follow = false;
};
const std::vector<std::string>& PaintFonts();
// Whole number nearest v, halves away from zero.
int64_t Nearest(double v);
// A slider set from its track position t (0 left, 1 right).
void SetFromT(Settings& s, int64_t slider, double t);
// The value box's number.
int64_t ValueFor(const Settings& s, int64_t slider);
// The number with its unit, as the palette shows it beside the slider.
std::string ValueText(const Settings& s, int64_t slider);
// A typed number stored for the slider (rounded, then clamped or wrapped).
void ApplyValue(Settings& s, int64_t slider, double value);
// The track position of canvas x on the slider, none when the track is empty.
std::optional<double> TrackT(int64_t slider, int64_t x, int64_t width, int64_t optH);
// What a typed text gives: digits, and a minus only before any digit; none when no number.
std::optional<double> TypedNumber(const std::string& text);

// The kept text and stamp settings as the store holds them, and back with bounds.
void KeepPaintSettings(const Settings& s);
void RestorePaintSettings(Settings& s);

// ---- stamp shapes
std::vector<double> ShapeUnit(int64_t shape);
std::string ShapeName(int64_t shape);
// The shape centred at (cx, cy), size wide, turned by angle degrees; whole room pixels.
std::vector<int64_t> StampPolygon(int64_t shape, double cx, double cy, double size, double angle);
// Bytes of the 'draw' message a chain of n stamps of the shape makes.
int64_t ChainBytes(int64_t shape, int64_t n);

// A trail of stamps being dragged.
struct StampTrail {
  static constexpr int64_t kMaxStamps = 60;
  std::vector<double> xs, ys, angles;
  int64_t budget = 0;
  bool dirSet = false;
  void Clear() { xs.clear(), ys.clear(), angles.clear(); }
  // Places stamps at spacing steps towards the pointer, within the cap and the budget.
  void DragTo(const Settings& s, int64_t x, int64_t y);
  // One polygon through every stamp and back along the connecting lines.
  std::vector<int64_t> ChainPoints(const Settings& s) const;
};

// The shape as a closed outline, unrounded, with the graphics' pen; and every stamp of a
// trail so, at the room's zoom (the stamp ghost).
void DrawShapeOutline(fw::Graphics& g, int64_t shape, double cx, double cy, double size, double angle);
void DrawTrailOutlines(fw::Graphics& g, const Settings& s, const StampTrail& trail, double zoom);

// ---- the capacity meter
constexpr int64_t kMaxStrokes = 128, kMaxBytes = 12000;
double MeterFraction(int64_t strokes, int64_t bytes);
std::string MeterPercent(bool haveRoom, int64_t strokes, int64_t bytes);
std::string MeterDetails(bool haveRoom, int64_t strokes, int64_t bytes);
// The bar's theme slot, or "" for the fixed amber.
std::string MeterColourSlot(double fraction);
constexpr fw::Color kMeterAmber { 0xE0, 0xA0, 0x30 };

}  // namespace paintpal
