// Paint strokes behind or in front of the occupants, later strokes over earlier ones.
// Strokes never change once read, so each side is drawn into a layer of its own and the
// frame shows the layer: only strokes added since the last frame are drawn, and the
// layer is redrawn whole only when strokes went away or the room changed size.
#include <algorithm>
#include <cmath>

#include "platform/draw/Graphics.h"
#include "platform/draw/LineHead.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/media/PictureProbe.h"

namespace {
fw::Color StrokeColour(fw::Color c, uint8_t opacity) { return fw::Color::WithOpacity(c.red, c.green, c.blue, opacity); }

struct Box {
  int64_t left, top, right, bottom;
};

// Draws one stroke; answers the box it may cover (generous: pen, anti-aliasing, glyph overhang).
bool DrawStroke(fw::Graphics& gr, const DrawInfo& d, Box& box) {
  const int64_t rim = std::max<int64_t>(d.pensize, 0) + 3;
  if (d.type & DrawInfo::kText) {
    if (d.fillAlpha == 0) return false;
    gr.SetForeColor(StrokeColour(d.colorfill, d.fillAlpha));
    gr.SetBold(d.bold);
    gr.SetItalic(d.italic);
    gr.SetUnderline(d.underline);
    gr.SetTextFont(d.textfont.empty() ? std::string("System") : d.textfont);
    gr.SetTextSize(double(d.pensize));
    // Laid out a line at a time and only as far as the room reaches; the box takes in
    // every line drawn, so that the layer shows them all. A cluster's marks past a few dozen
    // are neither drawn nor measured, as they heap up on one place (the stroke keeps them).
    std::string store;
    const std::string_view text = fw::CappedMarks(d.msg, store);
    const fw::Graphics::Rect drawn = gr.DrawStringLines(text, double(d.x2), double(d.y2) + gr.TextAscent());
    // Its width only as far as the surface reaches: what was drawn is in the drawn box.
    const double reach = std::max(0.0, gr.Width() - double(d.x2));
    box = { d.x2 - rim, d.y2 - rim, d.x2 + int64_t(std::min(gr.TextWidthOfLines(text, reach), reach)) + rim,
            d.y2 + int64_t(gr.TextHeight()) + rim };
    if (drawn.width > 0 && drawn.height > 0) {
      box.left = std::min(box.left, int64_t(std::floor(drawn.x)) - rim);
      box.top = std::min(box.top, int64_t(std::floor(drawn.y)) - rim);
      box.right = std::max(box.right, int64_t(std::ceil(drawn.x + drawn.width)) + rim);
      box.bottom = std::max(box.bottom, int64_t(std::ceil(drawn.y + drawn.height)) + rim);
    }
    gr.SetBold(false);
    gr.SetItalic(false);
    gr.SetUnderline(false);
  } else if (d.type & DrawInfo::kEllipse) {
    const double left = double(d.x2 - d.w / 2), top = double(d.y2 - d.h / 2);
    if (d.fillAlpha > 0) {
      gr.SetForeColor(StrokeColour(d.colorfill, d.fillAlpha));
      gr.FillOval(left, top, double(d.w), double(d.h));
    }
    if (d.penAlpha > 0 && d.pensize > 0) {
      gr.SetForeColor(StrokeColour(d.rgbcolor, d.penAlpha));
      gr.SetPenSize(double(d.pensize));
      gr.DrawOval(left, top, double(d.w), double(d.h));
    }
    const int64_t l = d.x2 - d.w / 2, t = d.y2 - d.h / 2;
    box = { std::min(l, l + d.w) - rim, std::min(t, t + d.h) - rim, std::max(l, l + d.w) + rim,
            std::max(t, t + d.h) + rim };
  } else {
    const auto& p = d.pointsMac;
    if (p.size() < 4) return false;
    const bool filled = (d.type & DrawInfo::kClosed) != 0;
    const size_t corners = p.size() / 2;
    if (filled && d.fillAlpha > 0) {
      gr.SetForeColor(StrokeColour(d.colorfill, d.fillAlpha));
      TheRoom::FillPolygonMac(gr, p);
    }
    if (d.penAlpha > 0 && d.pensize > 0) {
      gr.SetForeColor(StrokeColour(d.rgbcolor, d.penAlpha));
      gr.SetPenSize(double(d.pensize));
      const double s = filled ? double(d.pensize / 2) : 0;
      for (size_t k = 1; k < corners; ++k)
        gr.DrawLine(double(p[2 * k - 2]) - s, double(p[2 * k - 1]) - s, double(p[2 * k]) - s, double(p[2 * k + 1]) - s);
      if (filled && corners > 2)
        gr.DrawLine(double(p[2 * corners - 2]) - s, double(p[2 * corners - 1]) - s, double(p[0]) - s, double(p[1]) - s);
    }
    box = { p[0], p[1], p[0], p[1] };
    for (size_t k = 0; k + 1 < p.size(); k += 2) {
      box.left = std::min(box.left, p[k]);
      box.right = std::max(box.right, p[k]);
      box.top = std::min(box.top, p[k + 1]);
      box.bottom = std::max(box.bottom, p[k + 1]);
    }
    box = { box.left - rim, box.top - rim, box.right + rim, box.bottom + rim };
  }
  gr.SetTransparency(0);
  return true;
}
}  // namespace

void TheRoom::PAINTdrawsMac(fw::Graphics& gr, bool front) {
  auto& layer = mStrokeLayers[front ? 1 : 0];
  std::vector<std::shared_ptr<DrawInfo>> mine;
  for (const auto& d : draw)
    if (d && ((d->type & DrawInfo::kFront) != 0) == front) mine.push_back(d);
  const int64_t W = int64_t(gr.Width()), H = int64_t(gr.Height());
  if (mine.empty() || W < 1 || H < 1) {
    layer = {};
    return;
  }
  const bool sameSize = layer.pic && layer.pic->Width() == W && layer.pic->Height() == H;
  size_t from = 0;
  if (sameSize && layer.drawn.size() <= mine.size() &&
      std::equal(layer.drawn.begin(), layer.drawn.end(), mine.begin())) {
    from = layer.drawn.size();
  } else {
    if (!sameSize) {
      // The layer counts with the room's pictures: past the room's budget the strokes are
      // drawn straight onto the frame each time instead.
      const int64_t held = layer.pic ? layer.pic->Width() * layer.pic->Height() : 0;
      layer = {};
      if (RoomPixelsInUse(true) - held + W * H > PictureProbe::kRoomPixels) {
        for (const auto& d : mine) {
          Box box {};
          DrawStroke(gr, *d, box);
        }
        gr.SetPenSize(1);
        gr.SetTransparency(0);
        return;
      }
      layer.pic = fw::Picture::New(W, H, 32);
    }
    else layer.pic->Graphics()->ClearRect(0, 0, double(W), double(H));
    layer.drawn.clear();
    layer.left = W, layer.top = H, layer.right = 0, layer.bottom = 0;
  }
  if (from < mine.size()) {
    auto lg = layer.pic->Graphics();
    lg->SetAntiAlias(gr.AntiAlias());
    for (size_t i = from; i < mine.size(); ++i) {
      Box box {};
      if (DrawStroke(*lg, *mine[i], box)) {
        layer.left = std::min(layer.left, std::max<int64_t>(box.left, 0));
        layer.top = std::min(layer.top, std::max<int64_t>(box.top, 0));
        layer.right = std::max(layer.right, std::min(box.right, W));
        layer.bottom = std::max(layer.bottom, std::min(box.bottom, H));
      }
    }
    layer.drawn = std::move(mine);
  }
  gr.SetPenSize(1);
  if (layer.right <= layer.left || layer.bottom <= layer.top) return;
  gr.SetTransparency(0);
  const double bw = double(layer.right - layer.left), bh = double(layer.bottom - layer.top);
  gr.DrawPicture(*layer.pic, double(layer.left), double(layer.top), bw, bh, double(layer.left), double(layer.top), bw, bh);
}
