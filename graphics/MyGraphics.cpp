// MyGraphics: construction, outlines, colours, fills and gradients.
#include "graphics/MyGraphics.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"

// Runs while the base class is being constructed, so a null context throws before the
// constructor's body uses it.
static int64_t ContextHandle(const std::shared_ptr<fw::Graphics>& g) {
  if (!g) throw fw::NilObjectException("No graphics context for a drawing surface");
  return g->Handle(1);
}

// The device-context constructor of the binding, as GDI+ would make the surface.
MyGraphics::MyGraphics(std::shared_ptr<fw::Graphics> g) : GdiPlusGraphics(ContextHandle(g)) {
  // The handle is read before g is moved away on the next step.
  mSourceHdc = g->Handle(1);
  mNativeG = std::move(g);
}

// Carries the line colour and width over to the native context before each outline. A colour never
// set, or a width of 0 or less, leaves the context's own value in force.
void MyGraphics::prepareOutline(fw::Graphics& g) {
  if (mLineColorSet) g.SetForeColor(mLineColor);
  if (mLineWidth > 0) g.SetPenSize(double(mLineWidth));
}

void MyGraphics::DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (!mNativeG) return;
  prepareOutline(*mNativeG);
  mNativeG->DrawLine(double(x1), double(y1), double(x2), double(y2));
}

void MyGraphics::DrawRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  if (!mNativeG) return;
  prepareOutline(*mNativeG);
  mNativeG->DrawRect(double(x), double(y), double(width), double(height));
}

// The GDI+-only outlines: they reach the binding with the surface's pen, and draw
// nothing where GDI+ is missing.
void MyGraphics::DrawLineFloat(float x1, float y1, float x2, float y2) { DrawLiine(MyPen().get(), x1, y1, x2, y2); }
void MyGraphics::DrawLines(const std::vector<int64_t>& points) { DrawLiinesII(MyPen().get(), &points); }
void MyGraphics::DrawPolygon(const std::vector<int64_t>& points) { DrawPoolygonII(MyPen().get(), &points); }
void MyGraphics::DrawOval(int64_t x, int64_t y, int64_t width, int64_t height) {
  DrawEllipseI(MyPen().get(), x, y, width, height);
}
void MyGraphics::DrawPath(const GdiPlusGraphicsPath* path) { GdiPlusGraphics::DrawPath(MyPen().get(), path); }
void MyGraphics::DrawRoundedRect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t diameter) {
  auto path = RoundedPath(x, y, width, height, diameter);
  DrawPath(path.get());
}
// True for this one mode; any other smoothing mode reads as off.
bool MyGraphics::AntiAlias() { return GetSmoothingMode() == GdiPlus::SmoothingModeAntiAlias; }
void MyGraphics::SetAntiAlias(bool on) {
  SetSmoothingMode(on ? GdiPlus::SmoothingModeAntiAlias : GdiPlus::SmoothingModeNone);
}
bool MyGraphics::TextAntiAlias() { return GetTextRenderingHint() == GdiPlus::TextRenderingHintAntiAlias; }
void MyGraphics::SetTextAntiAlias(bool on) {
  // Off hands the choice back to the system, which may still smooth the text.
  SetTextRenderingHint(on ? GdiPlus::TextRenderingHintAntiAlias : GdiPlus::TextRenderingHintSystemDefault);
}

// A rounded rectangle as GDI+ builds it: four corner arcs of diameter d, all figures closed.
std::shared_ptr<GdiPlusGraphicsPath> MyGraphics::RoundedPath(int64_t x, int64_t y, int64_t width, int64_t height,
                                                             int64_t diameter) {
  auto path = std::make_shared<GdiPlusGraphicsPath>();
  const float d = float(diameter), fx = float(x), fy = float(y);
  // The left and top of the far corners' boxes: with x 10, width 100 and diameter 20, r is 90 and
  // the arc ends at 110, the rectangle's right edge.
  const float r = float(x + width - diameter), b = float(y + height - diameter);
  // The arcs run clockwise from the top left. GDI+ joins each one to the end of the last with a
  // straight line, which makes the sides, so another order would cross the shape.
  path->AddArc(fx, fy, d, d, 180, 90);
  path->AddArc(r, fy, d, d, 270, 90);
  path->AddArc(r, b, d, d, 0, 90);
  path->AddArc(fx, b, d, d, 90, 90);
  path->CloseAllFigures();
  return path;
}

// Made on first use, opaque black, and then kept, so a fill before any colour is set still has a
// brush.
std::shared_ptr<GdiPlusBrush> MyGraphics::MyBrush() {
  if (!brush) brush = std::make_shared<GdiPlusSolidBrush>(GdiPlusColor(255, 0, 0, 0));
  return brush;
}

// One pen serves every GDI+ outline. The colour, width and cap setters go through here too, so a
// setting made before the first outline is kept.
std::shared_ptr<GdiPlusPen> MyGraphics::MyPen() {
  if (!pen) {
    pen = std::make_shared<GdiPlusPen>(GdiPlusColor(255, 0, 0, 0), 1.0f);
    pen->SetLineCap(GdiPlus::LineCapNoAnchor, GdiPlus::LineCapNoAnchor, 2);
    pen->SetLineJoin(2);
  }
  return pen;
}

static void brushColour(MyGraphics& g, const GdiPlusColor& c) {
  auto b = g.MyBrush();
  // A solid brush is recoloured in place; a gradient brush has no single colour to set and is
  // replaced.
  if (auto solid = std::dynamic_pointer_cast<GdiPlusSolidBrush>(b)) {
    solid->SetColor(c);
  } else {
    g.SetMyBrush(std::make_shared<GdiPlusSolidBrush>(c));
  }
}

// Sets two colours: the native one for FillRect, without alpha, and the brush for the GDI+ fills,
// with it. 0x80FF0000 gives plain red on the native side and red at alpha 128 in the brush.
void MyGraphics::FillColor(uint32_t argb) {
  mCurrentColor = fw::Color::RGB((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, 0);
  mCurrentColorSet = true;
  brushColour(*this, GdiPlusColor(argb));
}

void MyGraphics::FillColor(uint8_t alpha, fw::Color c) { FillColor(alpha, c.red, c.green, c.blue); }

void MyGraphics::FillColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  mCurrentColor = fw::Color::RGB(red, green, blue, 0);
  mCurrentColorSet = true;
  brushColour(*this, GdiPlusColor(alpha, red, green, blue));
}

void MyGraphics::LineColor(int64_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  mLineColor = fw::Color::RGB(red, green, blue, 0);
  mLineColorSet = true;
  // Keeps the low 8 bits of the wider alpha argument, so 255 stays 255 and 256 becomes 0.
  MyPen()->SetColor(GdiPlusColor(uint8_t(alpha & 255), red, green, blue));
}

void MyGraphics::LineColor(uint32_t argb) {
  mLineColor = fw::Color::RGB((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, 0);
  mLineColorSet = true;
  MyPen()->SetColor(GdiPlusColor(argb));
}

void MyGraphics::LineColor(uint8_t alpha, fw::Color c) {
  mLineColor = fw::Color::RGB(c.red, c.green, c.blue, 0);
  mLineColorSet = true;
  MyPen()->SetColor(GdiPlusColor(alpha, c.red, c.green, c.blue));
}

// The pen takes any width, while prepareOutline passes on only one above 0.
void MyGraphics::LineWidth(float width) {
  mLineWidth = width;
  MyPen()->SetWidth(width);
}

// Changes the GDI+ pen alone: DrawLine and DrawRect go through the native context and do not see
// the caps.
void MyGraphics::SetLineCaps(bool rounded) {
  int32_t cap = rounded ? GdiPlus::LineCapRound : GdiPlus::LineCapNoAnchor;
  MyPen()->SetLineCap(cap, cap, 2);
}

void MyGraphics::FillRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  if (!mNativeG) return;
  // Once a gradient is set it takes precedence over the flat colour here.
  if (mGradHasGradient) {
    FillRectGradient(*mNativeG, x, y, width, height);
    return;
  }
  if (mCurrentColorSet) mNativeG->SetForeColor(mCurrentColor);
  mNativeG->FillRect(double(x), double(y), double(width), double(height));
}

void MyGraphics::GradientLinear(float x1, float y1, float x2, float y2, uint8_t alpha1, fw::Color colour1,
                                uint8_t alpha2, fw::Color colour2, int64_t mode) {
  mGradStartColor = colour1;
  mGradEndColor = colour2;
  // The native side keeps whole coordinates with the fraction cut off; the brush below gets the
  // exact points.
  mGradX1 = int64_t(x1), mGradY1 = int64_t(y1), mGradX2 = int64_t(x2), mGradY2 = int64_t(y2);
  mGradHasGradient = true;
  mCurrentColor = colour2;
  mCurrentColorSet = true;
  // The alphas and the mode reach only the GDI+ gradient brush.
  const GdiPlusColor start(alpha1, colour1.red, colour1.green, colour1.blue);
  const GdiPlusColor end(alpha2, colour2.red, colour2.green, colour2.blue);
  brush = std::make_shared<GdiPlusLinearGradientBrush>(GdiPlusPointF(x1, y1), GdiPlusPointF(x2, y2), &start, &end,
                                                       int32_t(mode));
}

// Paints the gradient as 32 flat bands across the rectangle. The colours run over the rectangle's
// own width or height, and the context is left with the end colour as its fore colour.
void MyGraphics::FillRectGradient(fw::Graphics& g, int64_t x, int64_t y, int64_t width, int64_t height) {
  bool horizontal = GradientIsHorizontal();
  const int sr = mGradStartColor.red, sg = mGradStartColor.green, sb = mGradStartColor.blue;
  const int er = mGradEndColor.red, eg = mGradEndColor.green, eb = mGradEndColor.blue;
  // From 200 to 100 at i = 10, t is about 0.32 and the result is 200 − 32 = 168.
  auto mix = [](int s, int e, double t) { return std::clamp(s + int(std::round((e - s) * t)), 0, 255); };
  int64_t extent = horizontal ? width : height;
  for (int i = 0; i < 32; ++i) {
    // Dividing by 31 rather than 32 makes the first band exactly the start colour and the last
    // exactly the end colour.
    double t = i / 31.0;
    g.SetForeColor(fw::Color::RGB(mix(sr, er, t), mix(sg, eg, t), mix(sb, eb, t), 0));
    int64_t offset = int64_t(double(extent * i) / 32.0);
    // Each band ends where the next begins, so rounding leaves no gaps: an extent of 100 gives
    // edges 0, 3, 6, 9, 12 and so on, with bands 3 or 4 wide.
    int64_t next = int64_t(double(extent * (i + 1)) / 32.0);
    // Below an extent of 32 some bands would have no width; they get 1 pixel and later bands paint
    // over them.
    int64_t band = std::max<int64_t>(next - offset, 1);
    if (horizontal) {
      g.FillRect(double(x + offset), double(y), double(band), double(height));
    } else {
      g.FillRect(double(x), double(y + offset), double(width), double(band));
    }
  }
}

// Goes through the brush, so alpha and gradient brushes apply here, unlike in FillRect.
void MyGraphics::FillOval(int64_t x, int64_t y, int64_t width, int64_t height) {
  FillEllipseI(MyBrush().get(), x, y, width, height);
}
void MyGraphics::FillPath(const GdiPlusGraphicsPath* path) { GdiPlusGraphics::FillPath(MyBrush().get(), path); }
void MyGraphics::FillPolygon(const std::vector<int64_t>& points) { FillPoolygonII(MyBrush().get(), &points, 0); }
void MyGraphics::FillRoundedRect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t diameter) {
  auto path = RoundedPath(x, y, width, height, diameter);
  FillPath(path.get());
}
void MyGraphics::RoundedRect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t diameter) {
  auto path = RoundedPath(x, y, width, height, diameter);
  // Filled first, so that the outline lies on top of the fill's edge.
  FillPath(path.get());
  DrawPath(path.get());
}
namespace {
// The bumps' counted loop: from first to last inclusive in steps of step, downwards when
// the step is negative (a radius of 1 or less).
template <typename F>
void CountBy(int64_t first, int64_t last, int64_t step, F each) {
  int64_t k = 0;
  for (int64_t v = first; step > 0 ? v <= last : v >= last; v += step) each(v, k++);
}
}  // namespace

// A cloud: rows and columns of overlapping bumps round a rounded body, merged into one
// outline.
void MyGraphics::FillCloud(int64_t width, int64_t height, bool outline, int64_t radius) {
  auto path = std::make_shared<GdiPlusGraphicsPath>();
  // Neighbouring bumps overlap by 3 pixels. The step is odd for any radius, so it is never 0 and
  // CountBy always moves on.
  const int64_t d = 2 * radius, step = d - 3;
  // With radius 10 and width 100, x runs 12, 29, 46, 63 up to a limit of 75, and k shifts every
  // other bump by a pixel. With radius 1 the step is −1, and the start of 3 is already below the
  // limit of 93, so no bump is added.
  CountBy(radius + 2, width - d - 5, step, [&](int64_t x, int64_t k) {
    path->AddEllipseI(x, k % 2 ? 1 : 2, d, d);
  });
  CountBy(radius + 2, width - d - 5, step, [&](int64_t x, int64_t k) {
    path->AddEllipseI(x, height - d - (k % 2 ? 6 : 7), d, d);
  });
  CountBy(radius, height - d - 8, step, [&](int64_t y, int64_t k) {
    path->AddEllipseI(width - d - (k % 2 ? 4 : 5), y, d, d);
  });
  CountBy(radius, height - d - 8, step, [&](int64_t y, int64_t k) { path->AddEllipseI(k % 2 ? 4 : 3, y, d, d); });
  // With arcs 19 wide, the body reaches from 7 to width − 8 across and from 7 to height − 10 down,
  // leaving the bumps to stick out round it.
  const float right = float(width - 27), bottom = float(height - 29);
  path->AddArc(7, 7, 19, 19, 180, 90);
  path->AddArc(right, 7, 19, 19, 270, 90);
  path->AddArc(right, bottom, 19, 19, 0, 90);
  path->AddArc(7, bottom, 19, 19, 90, 90);
  // Must come before the outline is drawn, or the pen would also trace the parts of each bump that
  // lie inside the cloud.
  path->Outline(nullptr, 0.25f);
  GdiPlusGraphics::FillPath(MyBrush().get(), path.get());
  if (outline) GdiPlusGraphics::DrawPath(MyPen().get(), path.get());
}
// Both modes combine with the clip already set, so repeated calls can only narrow the drawable
// area.
void MyGraphics::SetClipPath(const GdiPlusGraphicsPath* path, bool exclude) {
  SetClip(path, exclude ? GdiPlus::CombineExclude : GdiPlus::CombineIntersect);
}

void MyGraphics::setScale(float sx, float sy) {
  mBaseSX = sx, mBaseSY = sy;
  ScaleTransform(sx, sy);
}
// SetTransform replaces the whole transform, so a scale applied earlier by setScale is no longer
// part of it.
void MyGraphics::setRotate(float angle) {
  GdiPlusMatrix m;
  m.Rotate(angle);
  SetTransform(&m);
}
int32_t MyGraphics::SetTransform(const GdiPlusMatrix* matrix) { return GdiPlusGraphics::SetTransform(matrix); }
int32_t MyGraphics::ResetTransform() { return GdiPlusGraphics::ResetTransform(); }
