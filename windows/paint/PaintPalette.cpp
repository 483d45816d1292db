/*
 * Answers the palette's questions from plain numbers: where an element sits, what a point hits,
 * what a slider position or typed number does to a Settings, and which corners a stamp or trail
 * has. ElemRect is the one source of geometry; HitTest and TrackT both measure with it, so a moved
 * rectangle takes its clicks along. SetFromT and ApplyValue write the same fields and must agree
 * on their ranges. For stamps, ShapeUnit gives a unit outline, placed scales and turns it,
 * StampTrail joins the copies, and ChainBytes must predict the joined point count exactly.
 */
#include "windows/paint/PaintPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"

namespace paintpal {

namespace {

constexpr double kRad = 0.0174532925199433;
constexpr double kPi = 3.14159265358979;

// The tool row, left to right; 0 is the gap before undo.
constexpr int64_t kToolRow[] = {kPen, kFill, kStamp, kText, kPicker, 0, kUndo, kClear};
// Seven buttons of 32 make 224, five gaps of 5 make 25 and the gap before undo is 14: together
// 263. A changed row needs a new sum, or it is no longer centred.
constexpr int64_t kToolRowWidth = 263;

// Adds up widths from the row's left edge until the element turns up. At width 330 the row starts
// at (330 - 263) / 2 = 33, so the pen is at 33, the fill at 70 and undo at 33 + 180 + 14 = 227.
std::optional<Rect> toolRect(int64_t element, int64_t width) {
  int64_t x = (width - kToolRowWidth) / 2;
  bool first = true;
  for (int64_t e : kToolRow) {
    if (e == 0) {
      x += 14;
      // The wide gap replaces the usual 5 pixels, so the next button counts as a first one again.
      first = true;
      continue;
    }
    if (!first) x += 5;
    first = false;
    if (e == element) return Rect {x, 18, 32, 32};
    x += 32;
  }
  return std::nullopt;
}

// The slider's top, none for a number that is no slider.
std::optional<int64_t> sliderTop(int64_t slider) {
  switch (slider) {
    case kPenOpacity: return 78;
    case kThickness: return 108;
    case kFillOpacity: return 138;
    case kTextSize: return 250;
    case kStampSize: return 222;
    case kRotation: return 252;
    case kSpacing: return 282;
    default: return std::nullopt;
  }
}

int64_t clampI(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(hi, v)); }
// A C++ remainder keeps the sign of its left side: -90 % 360 is -90, so 360 is added to give 270,
// while 370 gives 10.
int64_t wrap360(int64_t v) {
  int64_t r = v % 360;
  return r < 0 ? r + 360 : r;
}
// Clamps while the value is still a double, so nothing out of range reaches the cast.
int64_t boundedD(double v, double lo, double hi) { return static_cast<int64_t>(std::max(lo, std::min(hi, v))); }

}  // namespace

int64_t OptionHeight(bool textTool, bool stampTool) { return stampTool ? 170 : textTool ? 106 : 0; }

// The options have fixed tops and only the over and under buttons move down by optH, so the caller
// must pass the height of the tool now shown. Rectangles of different tools overlap (text size at
// 250, rotation at 252); HitTest keeps them apart by the list it walks.
std::optional<Rect> ElemRect(int64_t n, int64_t W, int64_t optH) {
  // Half of what the two margins of 22 leave: 143 at width 330, so the buttons start at 22 and 165
  // and touch.
  const int64_t h = static_cast<int64_t>((double(W) - 44) / 2);
  if (n >= kPen && n <= kStamp) return toolRect(n, W);
  if (n == kPenSwatch) return Rect {96, 80, 20, 20};
  if (n == kFillSwatch) return Rect {96, 140, 20, 20};
  if (auto top = sliderTop(n)) return Rect {126, *top, W - 182, 24};
  if (n == kOverProps) return Rect {22, optH + 190, h, 26};
  if (n == kUnderProps) return Rect {static_cast<int64_t>(22 + (double(W) - 44) / 2), optH + 190, h, 26};
  if (n == kFontChip) return Rect {22, 220, 112, 24};
  if (n >= kBold && n <= kUnderline) return Rect {144 + 30 * (n - kBold), 220, 26, 24};
  // Ten cells of 26 at steps of 30 span 9 * 30 + 26 = 296; at width 330 they run from 17 to 313.
  if (n >= kShapeFirst && n <= kShapeLast) return Rect {Nearest((double(W) - 296) / 2) + 30 * (n - kShapeFirst), 188, 26, 26};
  if (n == kFollow) return Rect {22, 312, W - 44, 24};
  // A value box shares its slider's row: 112 belongs to slider 12 and, at width 330, starts at
  // 276, two pixels after the slider ends.
  if (n > kValueBox)
    if (auto top = sliderTop(n - kValueBox)) return Rect {W - 54, *top, 36, 24};
  return std::nullopt;
}

// Tries the elements common to the tools first, then the active tool's own list. An element added
// to ElemRect cannot be clicked until its number, and for a slider also the number plus 100,
// stands in one of these lists.
int64_t HitTest(int64_t x, int64_t y, int64_t W, bool textTool, bool stampTool) {
  static const std::vector<int64_t> always = {1, 2, 7, 6, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 112, 113, 115};
  static const std::vector<int64_t> text = {31, 32, 33, 34, 35, 135};
  static const std::vector<int64_t> stamps = {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 151, 152, 153};
  const int64_t optH = OptionHeight(textTool, stampTool);
  auto walk = [&](const std::vector<int64_t>& list) -> int64_t {
    for (int64_t e : list) {
      // The pen's thickness and the fill do not apply to text.
      if (textTool && (e == 13 || e == 14 || e == 15 || e == 113 || e == 115)) continue;
      if (auto r = ElemRect(e, W, optH); r && r->Contains(x, y)) return e;
    }
    return -1;
  };
  int64_t hit = walk(always);
  if (hit < 0 && textTool) hit = walk(text);
  if (hit < 0 && stampTool) hit = walk(stamps);
  return hit;
}

// A number without a tip, such as the -1 HitTest gives for a miss, falls through to an empty
// string.
std::string TipFor(int64_t n) {
  switch (n) {
    case kPen: return Strings::paintTipPen();
    case kFill: return Strings::paintTipFill();
    case kPicker: return Strings::paintTipPicker();
    case kUndo: return Strings::paintTipUndo();
    case kClear: return Strings::paintTipClear();
    case kText: return Strings::paintTipText();
    case kStamp: return Strings::paintTipStamp();
    case kPenSwatch: case kFillSwatch: return Strings::selectacolor();
    case kPenOpacity: case kFillOpacity: return Strings::opacity();
    case kThickness: return Strings::paintThickness();
    case kOverProps: return Strings::paintOverProps();
    case kUnderProps: return Strings::paintUnderProps();
    case kFontChip: return Strings::paintTextFont();
    case kBold: return Strings::paintBold();
    case kItalic: return Strings::paintItalic();
    case kUnderline: return Strings::paintUnderline();
    case kTextSize: case kStampSize: return Strings::paintTextSize();
    case kRotation: return Strings::paintStampAngle();
    case kSpacing: return Strings::paintStampSpacing();
    case kFollow: return Strings::paintStampFollow();
    default: break;
  }
  if (n >= kShapeFirst && n <= kShapeLast) return ShapeName(n - 40);
  if (n > kValueBox && IsSlider(n - kValueBox)) return Strings::paintTypeValue();
  return {};
}

bool IsSlider(int64_t n) { return sliderTop(n).has_value(); }

const std::vector<std::string>& PaintFonts() {
  static const std::vector<std::string> fonts = {"Arial", "Verdana", "Tahoma", "Trebuchet MS", "Georgia",
                                                 "Times New Roman", "Courier New", "Comic Sans MS", "Impact"};
  return fonts;
}

int64_t Nearest(double v) { return static_cast<int64_t>(std::round(v)); }

void SetFromT(Settings& s, int64_t slider, double t) {
  switch (slider) {
    case kPenOpacity: s.penAlpha = static_cast<uint8_t>(std::max<int64_t>(1, Nearest(255 * t))); break;
    case kFillOpacity: s.fillAlpha = static_cast<uint8_t>(std::max<int64_t>(1, Nearest(255 * t))); break;
    case kThickness: s.paintsize = clampI(Nearest(1 + 31 * t), 1, 32); break;
    case kTextSize: s.textSize = clampI(Nearest(8 + 64 * t), 8, 72); break;
    case kStampSize: s.stampSize = clampI(Nearest(12 + 108 * t), 12, 120); break;
    case kRotation: s.angle = clampI(Nearest(359 * t), 0, 359); break;
    case kSpacing: s.spacing = clampI(Nearest(100 + 200 * t), 100, 300); break;
    default: break;
  }
}

// Opacities are stored on a scale up to 255 and shown as percent: 128 is 50.2, shown as 50.
int64_t ValueFor(const Settings& s, int64_t slider) {
  switch (slider) {
    case kPenOpacity: return Nearest(s.penAlpha * 100.0 / 255);
    case kFillOpacity: return Nearest(s.fillAlpha * 100.0 / 255);
    case kThickness: return s.paintsize;
    case kTextSize: return s.textSize;
    case kStampSize: return s.stampSize;
    case kRotation: return s.angle;
    case kSpacing: return s.spacing;
    default: return 0;
  }
}

std::string ValueText(const Settings& s, int64_t slider) {
  const std::string n = std::to_string(ValueFor(s, slider));
  if (slider == kRotation) return n + "\xC2\xB0";
  if (slider == kPenOpacity || slider == kFillOpacity || slider == kSpacing) return n + " %";
  return n + " px";
}

// A typed 50 percent becomes 127.5, stored as 128, which ValueFor shows as 50 again. Angles wrap
// where the others clamp: 370 degrees becomes 10, but a thickness of 500 becomes 32.
void ApplyValue(Settings& s, int64_t slider, double value) {
  const int64_t n = Nearest(value);
  auto alpha = [&] { return static_cast<uint8_t>(std::max<int64_t>(1, Nearest(clampI(n, 1, 100) * 255.0 / 100))); };
  switch (slider) {
    case kPenOpacity: s.penAlpha = alpha(); break;
    case kFillOpacity: s.fillAlpha = alpha(); break;
    case kThickness: s.paintsize = clampI(n, 1, 32); break;
    case kTextSize: s.textSize = clampI(n, 8, 72); break;
    case kStampSize: s.stampSize = clampI(n, 12, 120); break;
    case kRotation: s.angle = wrap360(n); break;
    case kSpacing: s.spacing = clampI(n, 100, 300); break;
    default: break;
  }
}

// The usable track stops 7 pixels short of the rectangle at each end. At width 330 it runs from
// 133 to 267, so x = 200 gives 67 / 134 = 0.5. Positions beyond the ends are held at 0 or 1, so a
// drag may run past the slider.
std::optional<double> TrackT(int64_t slider, int64_t x, int64_t width, int64_t optH) {
  if (!IsSlider(slider)) return std::nullopt;
  // ElemRect has a rectangle for each number IsSlider accepts, so r holds a value here.
  const auto r = ElemRect(slider, width, optH);
  const int64_t a = r->left + 7, b = r->left + r->width - 7;
  if (b <= a) return std::nullopt;
  double t = double(x - a) / double(b - a);
  return std::max(0.0, std::min(1.0, t));
}

// Other characters are skipped, so a unit may stay in the text: "50 %" gives 50. A lone minus
// gives no number.
std::optional<double> TypedNumber(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
    else if (c == '-' && digits.empty()) digits += c;
  }
  if (digits.empty() || digits == "-") return std::nullopt;
  // Five characters at most reach here; a longer paste still gives a finite number.
  return std::strtod(digits.c_str(), nullptr);
}

// Pen opacity, fill opacity and thickness are left out; the paint window writes those to Pref
// itself.
void KeepPaintSettings(const Settings& s) {
  Pref::paintTextFontName = s.font;
  Pref::paintTextPoints = s.textSize;
  // One bit each, read back the same way by RestorePaintSettings: bold with underline is 1 + 4 =
  // 5.
  Pref::paintTextStyle = (s.bold ? 1 : 0) + (s.italic ? 2 : 0) + (s.underline ? 4 : 0);
  Pref::paintStampShape = s.shape;
  Pref::paintStampSize = s.stampSize;
  Pref::paintStampTurn = s.angle;
  Pref::paintStampSpacing = s.spacing;
  Pref::paintStampFollow = s.follow;
}

// Stored values are checked on the way in: an unknown font or shape leaves what s already had,
// sizes and spacing are clamped, and the angle wraps.
void RestorePaintSettings(Settings& s) {
  const auto& fonts = PaintFonts();
  if (std::find(fonts.begin(), fonts.end(), Pref::paintTextFontName) != fonts.end()) s.font = Pref::paintTextFontName;
  s.textSize = boundedD(double(Pref::paintTextPoints), 8, 72);
  s.bold = Pref::paintTextStyle & 1;
  s.italic = Pref::paintTextStyle & 2;
  s.underline = Pref::paintTextStyle & 4;
  if (Pref::paintStampShape >= 1 && Pref::paintStampShape <= 10) s.shape = Pref::paintStampShape;
  s.stampSize = boundedD(double(Pref::paintStampSize), 12, 120);
  s.angle = wrap360(Pref::paintStampTurn);
  s.spacing = boundedD(double(Pref::paintStampSpacing), 100, 300);
  s.follow = Pref::paintStampFollow;
}

// Corners are x, y pairs around (0, 0) between -1 and 1, with y growing downwards; an unknown
// shape gives an empty list. A changed corner count must also go into kPoints in ChainBytes.
std::vector<double> ShapeUnit(int64_t shape) {
  std::vector<double> p;
  auto add = [&](double x, double y) { p.push_back(x), p.push_back(y); };
  switch (shape) {
    case 1:
      // The curve's y is negated to stand upright on a downward axis, then shifted and scaled to
      // fit: j = 0 gives the notch at (0, -0.5), j = 12 the lower tip at y = 14.5 / 15.
      for (int j = 0; j < 24; ++j) {
        const double t = 2 * j * kPi / 24;
        add(16 * std::pow(std::sin(t), 3) / 16.5,
            (-(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) - 2.5) / 15);
      }
      break;
    case 2:
      // Even steps lie at radius 1 and odd ones at 0.42, which makes five tips; the -90 degrees
      // put the first at the top.
      for (int j = 0; j < 10; ++j) {
        const double a = (36 * j - 90) * kRad, r = j % 2 ? 0.42 : 1;
        add(r * std::cos(a), r * std::sin(a));
      }
      break;
    case 3: p = {0, -1, 0.95, 0.8, -0.95, 0.8}; break;
    case 4: p = {-0.85, -0.85, 0.85, -0.85, 0.85, 0.85, -0.85, 0.85}; break;
    case 5: p = {-1, -0.3, 0.2, -0.3, 0.2, -0.7, 1, 0, 0.2, 0.7, 0.2, 0.3, -1, 0.3}; break;
    case 6:
      for (int j = 0; j < 20; ++j) add(std::cos(18 * j * kRad), std::sin(18 * j * kRad));
      break;
    case 7: p = {0, -1, 0.7, 0, 0, 1, -0.7, 0}; break;
    case 8: {
      for (int a = 60; a <= 300; a += 20) add(std::cos(a * kRad), std::sin(a * kRad));
      const double dx = 0.5 - 0.55;
      // The inner edge lies on a circle around (0.55, 0) that meets both ends of the outer arc. S
      // is about 266.7 degrees and E about 93.3, so the angle falls through 180 and the edge
      // curves inwards. Steps 1 to 8 of 9 skip the ends, which the outer arc already has.
      const double S = 360 + std::atan2(-0.866, dx) / kRad, E = std::atan2(0.866, dx) / kRad;
      for (int j = 1; j <= 8; ++j) {
        const double h = (S - (S - E) * j / 9) * kRad;
        add(0.55 + 0.8675 * std::cos(h), 0.8675 * std::sin(h));
      }
      break;
    }
    case 9:
      p = {0, -1, 0.12, -1, 0.6, -0.65, 0.6, -0.4, 0.12, -0.68, 0.12, 0.62};
      // The head is an ellipse around (-0.2, 0.62), entered from the stem's right side at (0.12,
      // 0.62). The last point, at 309 degrees, lies at x = 0, so closing the outline draws the
      // stem's left side.
      for (int i = 1; i <= 11; ++i) {
        const double h = 309 * i / 12.0 * kRad;
        add(-0.2 + 0.32 * std::cos(h), 0.62 + 0.24 * std::sin(h));
      }
      add(0, 0.62 + 0.24 * std::sin(309 * kRad));
      break;
    case 10: p = {0.15, -1, -0.55, 0.1, -0.05, 0.1, -0.25, 1, 0.6, -0.2, 0.1, -0.2, 0.35, -1}; break;
    default: break;
  }
  return p;
}

std::string ShapeName(int64_t shape) {
  switch (shape) {
    case 1: return Strings::paintShapeHeart();
    case 2: return Strings::paintShapeStar();
    case 3: return Strings::paintShapeTriangle();
    case 4: return Strings::paintShapeSquare();
    case 5: return Strings::paintShapeArrow();
    case 6: return Strings::paintShapeCircle();
    case 7: return Strings::paintShapeDiamond();
    case 8: return Strings::paintShapeMoon();
    case 9: return Strings::paintShapeNote();
    case 10: return Strings::paintShapeBolt();
    default: return {};
  }
}

namespace {
// The unit outline placed: the centre, the size and the turn.
std::vector<int64_t> placed(const std::vector<double>& unit, double cx, double cy, double size, double angle) {
  // A positive angle turns clockwise, as y grows downwards. At size 40 around (100, 100) the
  // star's tip (0, -1) lands on (100, 80), and turned by 90 degrees on (120, 100).
  const double r = size / 2, a = angle * kRad, c = std::cos(a), s = std::sin(a);
  std::vector<int64_t> out;
  out.reserve(unit.size());
  for (size_t i = 0; i + 1 < unit.size(); i += 2) {
    const double ux = unit[i], uy = unit[i + 1];
    out.push_back(Nearest(ux * r * c + cx - uy * r * s));
    out.push_back(Nearest(ux * r * s + cy + uy * r * c));
  }
  return out;
}
}  // namespace

std::vector<int64_t> StampPolygon(int64_t shape, double cx, double cy, double size, double angle) {
  return placed(ShapeUnit(shape), cx, cy, size, angle);
}

int64_t ChainBytes(int64_t shape, int64_t n) {
  // Only the outline's point count matters here; the drag asks for it once per stamp.
  static constexpr int64_t kPoints[] = {0, 24, 10, 3, 4, 7, 20, 4, 21, 18, 7};
  const int64_t P = shape >= 1 && shape <= 10 ? kPoints[shape] : 0;
  const int64_t d = n * P;
  // In a chain each stamp repeats its first corner, and n - 1 points lead back, as ChainPoints
  // builds it. Two stars are 20 + 3 = 23 points, so 4 * 23 + 40 = 132 bytes; a single star is 80.
  const int64_t count = n > 1 ? d + 2 * n - 1 : d;
  return 4 * count + 40;
}

// Measures from the last stamp, not the last pointer position, so a rest shorter than a step
// carries over. Size 40 with spacing 140 gives a step of 56: a drag from 0 to 120 along x puts
// stamps at 56 and 112.
void StampTrail::DragTo(const Settings& s, int64_t x, int64_t y) {
  if (xs.empty()) return;
  double step = double(s.spacing * s.stampSize) / 100;
  if (step < 4) step = 4;
  double lx = xs.back(), ly = ys.back();
  double dx = x - lx, dy = y - ly, dist = std::sqrt(dx * dx + dy * dy);
  // The first stamp was placed before a direction was known, so it is turned once the pointer is
  // half a step away. This must come before the loop, which adds a second stamp and so ends the
  // chance.
  if (s.follow && xs.size() == 1 && !dirSet && dist >= step / 2) {
    angles[0] = s.angle + std::atan2(dy, dx) / kRad;
    dirSet = true;
  }
  while (step <= dist && dist > 0) {
    const auto count = static_cast<int64_t>(xs.size());
    if (count >= kMaxStamps) break;
    // The price is for the whole chain with one more stamp, as the trail becomes a single polygon.
    if (budget < ChainBytes(s.shape, count + 1)) break;
    double angle = s.angle;
    if (s.follow) angle += std::atan2(dy / dist, dx / dist) / kRad;
    lx += dx / dist * step;
    ly += dy / dist * step;
    xs.push_back(lx), ys.push_back(ly), angles.push_back(angle);
    dx = x - lx, dy = y - ly, dist = std::sqrt(dx * dx + dy * dy);
  }
}

std::vector<int64_t> StampTrail::ChainPoints(const Settings& s) const {
  const bool several = xs.size() > 1;
  std::vector<int64_t> out, anchors;
  const auto unit = ShapeUnit(s.shape);
  for (size_t i = 0; i < xs.size(); ++i) {
    const auto poly = placed(unit, xs[i], ys[i], double(s.stampSize), angles[i]);
    if (poly.size() < 6) continue;
    out.insert(out.end(), poly.begin(), poly.end());
    // Back to the first corner, so this stamp is closed before the line runs on to the next.
    if (several) out.insert(out.end(), poly.begin(), poly.begin() + 2);
    anchors.push_back(poly[0]), anchors.push_back(poly[1]);
  }
  // The outline already stands on the last anchor, so the way back starts at the one before it and
  // retraces the connecting lines, which then enclose no area. With one stamp k starts at -1 and
  // nothing is added.
  for (int64_t k = static_cast<int64_t>(anchors.size()) / 2 - 2; k >= 0; --k) {
    out.push_back(anchors[size_t(2 * k)]);
    out.push_back(anchors[size_t(2 * k + 1)]);
  }
  return out;
}

// Repeats the turn and scale of placed without its rounding; change both together, or the ghost
// and the sent stamp drift apart.
void DrawShapeOutline(fw::Graphics& g, int64_t shape, double cx, double cy, double size, double angle) {
  const auto unit = ShapeUnit(shape);
  if (unit.size() < 6) return;
  const double r = size / 2, a = angle * kRad, c = std::cos(a), s = std::sin(a);
  fw::GraphicsPath path;
  for (size_t i = 0; i + 1 < unit.size(); i += 2) {
    const double x = unit[i] * r * c + cx - unit[i + 1] * r * s, y = unit[i] * r * s + cy + unit[i + 1] * r * c;
    if (i == 0) path.MoveTo(x, y);
    else path.LineTo(x, y);
  }
  path.Close();
  g.DrawPath(path);
}

void DrawTrailOutlines(fw::Graphics& g, const Settings& s, const StampTrail& trail, double zoom) {
  for (size_t i = 0; i < trail.xs.size(); ++i)
    DrawShapeOutline(g, s.shape, trail.xs[i] * zoom, trail.ys[i] * zoom, double(s.stampSize) * zoom, trail.angles[i]);
}

// The limit nearer to full decides: 64 strokes are 0.5 and 9000 bytes are 0.75, so the result is
// 0.75.
double MeterFraction(int64_t strokes, int64_t bytes) {
  const double f = std::max(double(strokes) / kMaxStrokes, double(bytes) / kMaxBytes);
  return std::max(0.0, std::min(1.0, f));
}

std::string MeterPercent(bool haveRoom, int64_t strokes, int64_t bytes) {
  if (!haveRoom) return "--";
  return std::to_string(Nearest(100 * MeterFraction(strokes, bytes))) + " %";
}

// A KB is 1000 bytes here, so 9000 bytes read "9.0". The 128 and 12 are written into the text and
// must change with kMaxStrokes and kMaxBytes.
std::string MeterDetails(bool haveRoom, int64_t strokes, int64_t bytes) {
  if (!haveRoom) return "--";
  char kb[32];
  std::snprintf(kb, sizeof kb, "%.1f", double(bytes) / 1000);
  return std::to_string(strokes) + " / 128 " + Strings::paintStrokes() + "   " + kb + " / 12 KB";
}

std::string MeterColourSlot(double f) { return f >= 0.9 ? "error" : f >= 0.75 ? "" : "accent"; }

}  // namespace paintpal
