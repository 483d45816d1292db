// Paths whose points lie millions of pixels off the surface: what shows of them is what
// the same outline draws where cairo can take it as it is.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"

using fw::Color;
using fw::GraphicsPath;
using fw::Picture;

namespace {

const Color kFill = Color::RGB(30, 120, 200);
const Color kFrame = Color::RGB(230, 160, 0);
constexpr int kWidth = 400, kHeight = 100;
constexpr double kFar22 = 1 << 22, kFar23 = 1 << 23, kFar24 = 1 << 24, kFar25 = 1 << 25;

// How each picture is turned before anything is drawn on it.
using Turn = std::function<void(fw::Graphics&)>;

// A picture filled with the path, then framed with it, through the framework.
std::shared_ptr<Picture> Drawn(const GraphicsPath& path, double pen, const Turn& turn) {
  auto pic = Picture::New(kWidth, kHeight, 32);
  auto g = pic->Graphics();
  if (turn) turn(*g);
  g->SetForeColor(kFill);
  g->FillPath(path);
  g->SetForeColor(kFrame);
  g->SetPenSize(pen);
  g->DrawPath(path);
  return pic;
}

// The same, drawn with cairo itself on the picture's own context.
std::shared_ptr<Picture> DrawnByCairo(const GraphicsPath& path, double pen, const Turn& turn) {
  auto pic = Picture::New(kWidth, kHeight, 32);
  auto g = pic->Graphics();
  if (turn) turn(*g);
  auto* cr = static_cast<cairo_t*>(g->NativeContext());
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  for (const auto& s : path.Segments()) {
    switch (s.kind) {
      case GraphicsPath::Kind::Move: cairo_move_to(cr, s.x1, s.y1); break;
      case GraphicsPath::Kind::Line: cairo_line_to(cr, s.x1, s.y1); break;
      case GraphicsPath::Kind::Curve: cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3); break;
      case GraphicsPath::Kind::Close: cairo_close_path(cr); break;
    }
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source_rgb(cr, kFill.red / 255.0, kFill.green / 255.0, kFill.blue / 255.0);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, kFrame.red / 255.0, kFrame.green / 255.0, kFrame.blue / 255.0);
  cairo_set_line_width(cr, pen);
  cairo_stroke(cr);
  return pic;
}

// The largest difference of any channel of any pixel, and where it is. Colour channels
// count as they show, times their opacity, so that the colour of a pixel all but clear
// does not weigh as much as that of an opaque one.
struct Difference {
  int most = 0, x = 0, y = 0;
};
Difference Compare(Picture& a, Picture& b) {
  Difference d;
  const uint32_t *pa = a.Pixels(), *pb = b.Pixels();
  auto channel = [](uint32_t p, int shift) {
    const int alpha = int(p >> 24);
    return shift == 24 ? alpha : (int(p >> shift & 255) * alpha + 127) / 255;
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int shift = 0; shift < 32; shift += 8) {
        const int da = std::abs(channel(pa[y * kWidth + x], shift) - channel(pb[y * kWidth + x], shift));
        if (da > d.most) d = { da, x, y };
      }
  return d;
}

// The rectangle as a spot's outline is: four corners and back to the first, not closed.
GraphicsPath Rectangle(double left, double top, double right, double bottom) {
  GraphicsPath p;
  p.MoveTo(left, top);
  p.LineTo(right, top);
  p.LineTo(right, bottom);
  p.LineTo(left, bottom);
  p.LineTo(left, top);
  return p;
}

double Near(double v) { return std::clamp(v, -1000.0, 1000.0); }

}  // namespace

// A framed, filled rectangle 300 wide and millions of rows tall shows its fill between its
// two sides and the sides themselves, its top and bottom far off the picture; one larger
// than the picture every way fills it. The same holds turned, moved and stretched by the
// surface's transform. Cut to a thousand rows past the picture, the rectangle draws the
// same in cairo itself, to the pixel.
TEST(GraphicsFarPaths, RectanglesMillionsOfRowsTallShowTheirFillAndSides) {
  const Turn plain;
  const Turn turned = [](fw::Graphics& g) {  // a quarter turn: the path's rows are columns
    g.Translate(200, 50);
    g.Rotate(M_PI / 2);
  };
  const Turn stretched = [](fw::Graphics& g) { cairo_scale(static_cast<cairo_t*>(g.NativeContext()), 2, 0.5); };
  // On the picture the sides are at columns 50 and 350, unless the rectangle covers it all.
  struct Case {
    const char* what;
    double left, top, right, bottom, pen;
    Turn turn;
  } cases[] = {
    { "±2^22 rows", 50, -kFar22, 350, kFar22, 1, plain },
    { "±2^23 rows", 50, -kFar23, 350, kFar23, 1, plain },
    { "±2^24 rows", 50, -kFar24, 350, kFar24, 1, plain },
    { "±2^24 rows, pen 3", 50, -kFar24, 350, kFar24, 3, plain },
    { "±2^25 rows", 50, -kFar25, 350, kFar25, 2, plain },
    { "rows 2^24 - 2^25 to 2^24 + 2^25", 50, kFar24 - kFar25, 350, kFar24 + kFar25, 1, plain },
    { "corners at ±2^25", -kFar25, -kFar25, kFar25, kFar25, 1, plain },
    { "±2^24 columns, turned", -kFar24, -150, kFar24, 150, 2, turned },
    { "±2^24 rows, stretched", 25, -kFar24, 175, kFar24, 1, stretched },
  };
  const uint32_t fill = 0xFF000000u | uint32_t(kFill.ToInteger());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto far = Drawn(Rectangle(c.left, c.top, c.right, c.bottom), c.pen, c.turn);
    auto near = DrawnByCairo(Rectangle(Near(c.left), Near(c.top), Near(c.right), Near(c.bottom)), c.pen, c.turn);
    const Difference d = Compare(*far, *near);
    EXPECT_EQ(d.most, 0) << "at " << d.x << ", " << d.y;
    // What that means, in every row: fill in the middle, not the frame's line across; a
    // side at each side; nothing beyond them.
    const uint32_t* px = far->Pixels();
    const bool whole = c.left < -kWidth && c.top < -kHeight && !c.turn;
    for (int y = 0; y < kHeight; ++y) {
      const uint32_t* row = px + y * kWidth;
      if (whole) {
        ASSERT_TRUE(std::all_of(row, row + kWidth, [&](uint32_t p) { return p == fill; })) << "row " << y;
        continue;
      }
      ASSERT_EQ(row[200], fill) << "middle, row " << y;
      for (int side : { 50, 350 }) {
        ASSERT_NE(row[side], fill) << "side " << side << ", row " << y;
        ASSERT_GT(row[side] >> 24, 0u) << "side " << side << ", row " << y;
      }
      ASSERT_EQ(row[45] >> 24, 0u) << "left of the rectangle, row " << y;
      ASSERT_EQ(row[355] >> 24, 0u) << "right of the rectangle, row " << y;
    }
  }
}

namespace {

// The part of the picture left of the line x = a + k y, bounded reach rows above and
// below, and as far again to the left.
GraphicsPath LeftOfLine(double a, double k, double reach) {
  const double farLeft = -4 * reach * (1 + k);
  GraphicsPath p;
  p.MoveTo(a - k * reach, -reach);
  p.LineTo(a + k * reach, reach);
  p.LineTo(farLeft, reach);
  p.LineTo(farLeft, -reach);
  p.Close();
  return p;
}

// Below a curve that rises from row 95 to row 5 across the picture, its straight ends
// running on reach columns either way.
GraphicsPath BelowCurve(double reach) {
  GraphicsPath p;
  p.MoveTo(-reach, 95);
  p.LineTo(-50, 95);
  p.CurveTo(150, 95, 150, 5, 450, 5);
  p.LineTo(reach, 5);
  p.LineTo(reach, reach);
  p.LineTo(-reach, reach);
  p.Close();
  return p;
}

}  // namespace

// Slanted and curved edges that reach far show as the same edges do where cairo draws them
// whole: a line's ends far out give the line through the same points, a curve whose parts
// lie off the picture is drawn as the curve, and a closed figure cut at the edge keeps its
// mitred corner where it began. A cut edge ends within the 256th of a pixel that cairo
// keeps of its exact crossing, and curve parts are flattened apart from the whole curve;
// cairo samples 15 rows a pixel, so an edge nearly level that moves by a hair may turn
// one sample (17 levels of 255), never a line's worth.
TEST(GraphicsFarPaths, FarSlantedAndCurvedEdgesDrawAsCairoDrawsThemNear) {
  constexpr int kOneSample = 17;
  GraphicsPath corner;  // its far corner within what cairo still draws right
  corner.MoveTo(100, 20);
  corner.LineTo(70000, 60);
  corner.LineTo(100, 80);
  corner.Close();
  GraphicsPath swing;  // a curve swinging 60000 columns out either way and back
  swing.MoveTo(20, 90);
  swing.CurveTo(60000, 90, -60000, 10, 380, 10);
  swing.Close();
  struct Case {
    const char* what;
    GraphicsPath far, near;
    double pen;
    int tolerance;
  } cases[] = {
    { "slope 1/4 through rows ±2^24", LeftOfLine(100, 0.25, kFar24), LeftOfLine(100, 0.25, 1024), 1, 2 },
    { "slope 3 through rows ±2^23", LeftOfLine(200, 3, kFar23), LeftOfLine(200, 3, 1024), 2, 2 },
    { "slope -1/64 through rows ±2^25", LeftOfLine(250, -1.0 / 64, kFar25), LeftOfLine(250, -1.0 / 64, 1024), 1, 2 },
    { "a curve between lines reaching 2^24 out", BelowCurve(kFar24), BelowCurve(1000), 2, kOneSample },
    { "a closed corner, pen 8", corner, corner, 8, kOneSample },
    { "a curve swinging far out", swing, swing, 3, kOneSample },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto far = Drawn(c.far, c.pen, {});
    auto near = DrawnByCairo(c.near, c.pen, {});
    const Difference d = Compare(*far, *near);
    EXPECT_LE(d.most, c.tolerance) << "at " << d.x << ", " << d.y;
  }
}

// The figures of a path that lie on the picture are drawn exactly as before when another
// figure of the same path reaches millions of rows out: a curved one, a triangle, and a
// square inside the far one, which even-odd makes a hole; also half a pixel off the grid.
TEST(GraphicsFarPaths, NearFiguresOfAFarPathDrawToThePixel) {
  auto path = [](double reach) {
    GraphicsPath p;
    p.MoveTo(10, 80);
    p.CurveTo(30, 0, 90, 0, 110, 80);
    p.Close();
    p.MoveTo(120, 10);
    p.LineTo(190, 30);
    p.LineTo(140, 90);
    p.Close();
    const GraphicsPath far = Rectangle(220, -reach, 380, reach);
    for (const GraphicsPath::Segment& s : far.Segments()) {
      if (s.kind == GraphicsPath::Kind::Move) p.MoveTo(s.x1, s.y1);
      else p.LineTo(s.x1, s.y1);
    }
    p.MoveTo(260, 30);
    p.LineTo(330, 30);
    p.LineTo(330, 70);
    p.LineTo(260, 70);
    p.Close();
    return p;
  };
  const Turn offGrid = [](fw::Graphics& g) { g.Translate(0.5, 0.25); };
  for (const Turn& turn : { Turn {}, offGrid }) {
    auto far = Drawn(path(kFar24), 2, turn);
    auto near = DrawnByCairo(path(1000), 2, turn);
    const Difference d = Compare(*far, *near);
    EXPECT_EQ(d.most, 0) << "at " << d.x << ", " << d.y << (turn ? ", off the grid" : "");
  }
}
