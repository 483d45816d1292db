// MyGraphics: construction, outlines, colours, fills and gradients.
#include "graphics/MyGraphics.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"

MyGraphics::MyGraphics(std::shared_ptr<fw::Graphics> g) {
  if (!g) throw fw::NilObjectException("No graphics context for a drawing surface");
  mSourceHdc = g->Handle(1);
  mNativeG = std::move(g);
}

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

// The GDI+-only outlines and fills: the pen or brush is made as GDI+ would have it, and
// the call itself answers "unsupported".
void MyGraphics::DrawLineFloat(float, float, float, float) {
  MyPen();
  unsupported();
}
void MyGraphics::DrawLines(const std::vector<int64_t>&) {
  MyPen();
  unsupported();
}
void MyGraphics::DrawPolygon(const std::vector<int64_t>&) {
  MyPen();
  unsupported();
}
void MyGraphics::DrawOval(int64_t, int64_t, int64_t, int64_t) {
  MyPen();
  unsupported();
}
void MyGraphics::DrawPath(const GdiPlusGraphicsPath*) {
  MyPen();
  unsupported();
}
void MyGraphics::DrawRoundedRect(int64_t, int64_t, int64_t, int64_t, int64_t) {
  MyPen();
  unsupported();
}
bool MyGraphics::AntiAlias() {
  unsupported();
  return false;  // smoothing mode -1
}
void MyGraphics::SetAntiAlias(bool) { unsupported(); }
bool MyGraphics::TextAntiAlias() {
  unsupported();
  return false;  // hint 0, the system default
}
void MyGraphics::SetTextAntiAlias(bool) { unsupported(); }

std::shared_ptr<GdiPlusBrush> MyGraphics::MyBrush() {
  if (!brush) brush = std::make_shared<GdiPlusSolidBrush>(GdiPlusColor(255, 0, 0, 0));
  return brush;
}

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
  if (auto solid = std::dynamic_pointer_cast<GdiPlusSolidBrush>(b)) {
    solid->SetColor(c);
  } else {
    g.SetMyBrush(std::make_shared<GdiPlusSolidBrush>(c));
  }
}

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

void MyGraphics::LineWidth(float width) {
  mLineWidth = width;
  MyPen()->SetWidth(width);
}

void MyGraphics::SetLineCaps(bool rounded) {
  int32_t cap = rounded ? GdiPlus::LineCapRound : GdiPlus::LineCapNoAnchor;
  MyPen()->SetLineCap(cap, cap, 2);
}

void MyGraphics::FillRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  if (!mNativeG) return;
  if (mGradHasGradient) {
    FillRectGradient(*mNativeG, x, y, width, height);
    return;
  }
  if (mCurrentColorSet) mNativeG->SetForeColor(mCurrentColor);
  mNativeG->FillRect(double(x), double(y), double(width), double(height));
}

void MyGraphics::GradientLinear(float x1, float y1, float x2, float y2, uint8_t alpha1, fw::Color colour1,
                                uint8_t alpha2, fw::Color colour2, int64_t) {
  mGradStartColor = colour1;
  mGradEndColor = colour2;
  mGradX1 = int64_t(x1), mGradY1 = int64_t(y1), mGradX2 = int64_t(x2), mGradY2 = int64_t(y2);
  mGradHasGradient = true;
  mCurrentColor = colour2;
  mCurrentColorSet = true;
  (void)alpha1, (void)alpha2;  // they reach only the GDI+ gradient brush
  brush = std::make_shared<GdiPlusLinearGradientBrush>();
}

void MyGraphics::FillRectGradient(fw::Graphics& g, int64_t x, int64_t y, int64_t width, int64_t height) {
  bool horizontal = GradientIsHorizontal();
  const int sr = mGradStartColor.red, sg = mGradStartColor.green, sb = mGradStartColor.blue;
  const int er = mGradEndColor.red, eg = mGradEndColor.green, eb = mGradEndColor.blue;
  auto mix = [](int s, int e, double t) { return std::clamp(s + int(std::round((e - s) * t)), 0, 255); };
  int64_t extent = horizontal ? width : height;
  for (int i = 0; i < 32; ++i) {
    double t = i / 31.0;
    g.SetForeColor(fw::Color::RGB(mix(sr, er, t), mix(sg, eg, t), mix(sb, eb, t), 0));
    int64_t offset = int64_t(double(extent * i) / 32.0);
    int64_t next = int64_t(double(extent * (i + 1)) / 32.0);
    int64_t band = std::max<int64_t>(next - offset, 1);
    if (horizontal) {
      g.FillRect(double(x + offset), double(y), double(band), double(height));
    } else {
      g.FillRect(double(x), double(y + offset), double(width), double(band));
    }
  }
}

void MyGraphics::FillOval(int64_t, int64_t, int64_t, int64_t) {
  MyBrush();
  unsupported();
}
void MyGraphics::FillPath(const GdiPlusGraphicsPath*) {
  MyBrush();
  unsupported();
}
void MyGraphics::FillPolygon(const std::vector<int64_t>&) {
  MyBrush();
  unsupported();
}
void MyGraphics::FillRoundedRect(int64_t, int64_t, int64_t, int64_t, int64_t) {
  MyBrush();
  unsupported();
}
void MyGraphics::RoundedRect(int64_t, int64_t, int64_t, int64_t, int64_t) {
  MyBrush();
  MyPen();
  unsupported();
}
void MyGraphics::FillCloud(int64_t, int64_t, bool outline, int64_t) {
  MyBrush();
  if (outline) MyPen();
  unsupported();
}
void MyGraphics::SetClipPath(const GdiPlusGraphicsPath* path, bool) { path ? unsupported() : invalid(); }

void MyGraphics::setScale(float sx, float sy) {
  mBaseSX = sx, mBaseSY = sy;
  unsupported();
}
void MyGraphics::setRotate(float) {
  GdiPlusMatrix m;
  SetTransform(&m);
}
int32_t MyGraphics::SetTransform(const GdiPlusMatrix* matrix) { return matrix ? unsupported() : invalid(); }
int32_t MyGraphics::ResetTransform() { return unsupported(); }
