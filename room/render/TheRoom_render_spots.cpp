// One layer of spots: background fill, own-font name, state picture, border and label.
#include <cmath>
#include <functional>
#include <string>

#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/LineHead.h"
#include "platform/draw/Picture.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyGraphics.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"

namespace {

// What one frame may spend on the fills and frames of its spots, in pixels that outline
// edges cross or a frame's pen covers within the room; a pixel of a fill's bounds in the
// room counts as a 128th of one, as the drawing library covers area that much faster than
// it crosses edges. A frame spending it all draws its spots in some 0.1 s; a room of a few
// hundred filled and framed spots of tens of corners each needs a fraction of it. Spots
// whose drawing does not fit in what is left, in room order, are drawn that frame without
// fill and frame, and so in every frame while the room stays as it is.
constexpr double kOutlineBudget = 1 << 20;
constexpr double kAreaPerEdgePixel = 128;

bool Fills(const DoorInfo& d) {
  return !d.mMacGradientCache && d.mMacBackgroundARGB != 0 && d.Points.size() >= 5 &&
         (uint32_t(d.mMacBackgroundARGB) >> 24) != 0;
}
bool Frames(const DoorInfo& d) {
  return (d.flags & DoorInfo::kDrawFrame) != 0 && d.borderColor != 0 && (d.borderColor >> 24) != 0;
}
double Pen(const DoorInfo& d) { return d.borderSize > 0 ? double(d.borderSize) : 1; }

DoorInfo::ShapeReach Reach(const DoorInfo& d, const fw::Graphics::Rect& room) {
  return d.MacShapeReach(room.x, room.y, room.x + room.width, room.y + room.height, Pen(d));
}

// Spends one frame's drawing budget on the spots in room order: cost(i) is what the pass
// would draw of spot i, and a spot whose cost does not fit in what is left gets its mark and
// is drawn without that part. Says so once as the room comes to have such spots.
void SpendBudget(const std::vector<std::shared_ptr<DoorInfo>>& door, const std::function<double(size_t)>& cost,
                 bool DoorInfo::*mark, const std::string& pass, const std::string& without) {
  double left = kOutlineBudget;
  int64_t past = 0;
  bool pastBefore = false;
  for (size_t i = 0; i < door.size(); ++i) {
    DoorInfo* d = door[i].get();
    if (!d) continue;
    const double c = cost(i);
    const bool over = c > left;
    if (over) {
      ++past;
      pastBefore = pastBefore || d->*mark;
    } else {
      left -= c;
    }
    d->*mark = over;
  }
  if (past > 0 && !pastBefore)
    Globals::DebugLogCat(Globals::GFX,
                         "[" + pass + "] " + std::to_string(past) + " spots drawn without " + without +
                             ": their outlines pass the frame's drawing budget",
                         fw::Color::RGB(200, 120, 0));
}

// The fills and frames of the spot layers.
void SpendOutlineBudget(const std::vector<std::shared_ptr<DoorInfo>>& door, const fw::Graphics::Rect& room) {
  auto cost = [&](size_t i) {
    const DoorInfo& d = *door[i];
    const bool fill = Fills(d), frame = Frames(d);
    double c = 0;
    if (fill || frame) {
      const DoorInfo::ShapeReach r = Reach(d, room);
      if (fill) c += r.fillEdges + r.area / kAreaPerEdgePixel;
      if (frame) c += r.frameEdges * Pen(d);
    }
    return c;
  };
  SpendBudget(door, cost, &DoorInfo::mMacOutlinePastBudget, "PAINTdoorpicsMac", "fill and frame");
}

void FillBackground(fw::Graphics& gr, const DoorInfo& d, const fw::Graphics::Rect& room) {
  if (d.mMacGradientCache) {
    gr.DrawPicture(*d.mMacGradientCache, double(d.x + d.mMacGradientOffsetX), double(d.y + d.mMacGradientOffsetY));
    return;
  }
  if (!Fills(d) || d.mMacOutlinePastBudget) return;
  auto path = d.MacShapePath();
  if (!path) return;
  const uint32_t argb = uint32_t(d.mMacBackgroundARGB);
  gr.SetForeColor(fw::Color::FromARGB(argb));
  const bool aa = gr.AntiAlias();
  gr.SetAntiAlias(true);
  const DoorInfo::ShapeReach r = Reach(d, room);
  if (r.fillEdges > 0 || r.area > 0) gr.FillPath(*path);  // else it lies wholly outside the room
  gr.SetAntiAlias(aa);
}

void OwnFontName(fw::Graphics& gr, const DoorInfo& d) {
  if ((d.flags & DoorInfo::kShowName) == 0 || d.name.empty() || d.fontName.empty()) return;
  gr.SetTextFont(d.fontName);
  gr.SetTextSize(d.fontSize > 0 ? double(d.fontSize) : 12);
  gr.SetBold(d.fontBold);
  gr.SetItalic(d.fontItalic);
  gr.SetUnderline(d.fontUnderline);
  gr.SetForeColor(fw::Color::FromInteger(uint32_t(d.fontColor) & 0xFFFFFFu));
  gr.SetTransparency(0);
  double wrap = double(d.RightEdge) - double(d.LeftEdge) - double(d.fontPad);  // any padding a script gives
  if (wrap < 1) wrap = 1;
  int64_t ox = 0, oy = 0;
  // Placed by its width up to the wrap width, so that a line wider than that ends the measure;
  // marks past a few dozen on one character neither measured nor drawn, as for a label.
  std::string store;
  const std::string_view name = fw::CappedMarks(d.name, store);
  const double width = gr.TextWidthOfLines(name, wrap);
  d.CustomNameOrigin(std::min(width, wrap), gr.TextHeight(), ox, oy);
  const double x = double(ox - 1), y = double(oy - 1) + gr.TextAscent();
  if (width <= wrap) {
    // No line to break: the lines as they are, laid out one at a time when there are several.
    gr.DrawCutLines(name, [&](const fw::Graphics::LineSink& sink) { fw::Graphics::EachParagraph(name, sink); }, x, y,
                    wrap);
  } else {
    // Broken where the program's own wrap breaks it (the one the name's size is measured
    // with), and no further down than the room shows.
    gr.DrawCutLines(name, [&](const fw::Graphics::LineSink& sink) {
      MyGraphics::WrapTextLinesEach(gr, name, float(wrap), sink);
    }, x, y, wrap);
  }
  gr.SetBold(false);
  gr.SetItalic(false);
  gr.SetUnderline(false);
}

void Border(fw::Graphics& gr, const DoorInfo& d, const fw::Graphics::Rect& room) {
  if (!Frames(d) || d.mMacOutlinePastBudget) return;
  auto path = d.MacShapePath();
  if (!path) return;
  gr.SetForeColor(fw::Color::FromARGB(d.borderColor));
  const bool aa = gr.AntiAlias();
  const double pen = gr.PenWidth();
  gr.SetAntiAlias(true);
  gr.SetPenSize(Pen(d));
  if (Reach(d, room).frameEdges > 0) gr.DrawPath(*path);  // else no edge comes near the room
  gr.SetPenSize(pen);
  gr.SetAntiAlias(aa);
}

}  // namespace

std::shared_ptr<PictureInfo> TheRoom::DoorPictureRecord(int64_t picId) const {
  for (size_t i = 0; i < PICTURES.size(); ++i) {
    const auto& p = PICTURES[i];
    if (p && p->id == picId && p->image) return p;
  }
  return nullptr;
}

std::vector<std::shared_ptr<DoorInfo>> TheRoom::ClipSpotsMac() const {
  std::vector<std::shared_ptr<DoorInfo>> clipSpots;
  for (size_t i = 0; i < door.size(); ++i)
    if (door[i] && (door[i]->Clip > 1 || door[i]->Clip < -1)) clipSpots.push_back(door[i]);
  return clipSpots;
}

void TheRoom::DrawDoorPictureMac(fw::Graphics& gr, DoorInfo& d, const std::vector<std::shared_ptr<DoorInfo>>& clipSpots,
                                 double opacity) {
  auto st = d.getStateInfo();
  if (!st) return;
  auto rec = DoorPictureRecord(st->picId);
  if (!rec) return;
  int64_t x = 0, y = 0, w = 0, h = 0;
  d.picBounds(x, y, w, h, rec, *st, false);
  if (w <= 0 || h <= 0) return;
  std::shared_ptr<fw::Picture> src = rec->AlphaNativePic();
  if (!src) src = rec->image;
  const float alpha = opacity < 0 ? st->opacity : float(opacity);
  if (double(alpha) < 0.999)
    if (auto p = st->MacOpacityPic(src, alpha)) src = p;
  if (st->brightness != 0)
    if (auto p = st->MacBrightnessPic(src, st->brightness)) src = p;
  gr.SetTransparency(0);
  if (st->macAngle != 0) {
    const double cx = double(x) + double(w) / 2, cy = double(y) + double(h) / 2;
    const double a = double(st->macAngle) * 3.14159265358979 / 180;
    gr.SaveState();
    gr.Translate(cx, cy);
    gr.Rotate(a);
    gr.DrawPicture(*src, -double(w) / 2, -double(h) / 2, double(w), double(h));
    gr.RestoreState();
    return;
  }
  if (!d.MacDrawClipped(gr, src, x, y, w, h, clipSpots)) gr.DrawPicture(*src, double(x), double(y), double(w), double(h));
}

void TheRoom::DrawDoorLabelMac(fw::Graphics& gr, const DoorInfo& d) {
  if ((d.flags & DoorInfo::kShowName) == 0 || d.name.empty() || !d.fontName.empty()) return;
  gr.SetTextFont("Arial");
  gr.SetTextSize(11);
  gr.SetBold(false);
  gr.SetItalic(false);
  gr.SetUnderline(false);
  // A cluster's marks past a few dozen are neither drawn nor measured: they heap up on one
  // place, and shaping them costs the square of their number.
  std::string store;
  const std::string_view name = fw::CappedMarks(d.name, store);
  const double tw = gr.TextWidthOfLines(name), th = gr.TextHeight();
  const int64_t boxW = int64_t(tw + 5), boxH = int64_t(th + 3);
  const int64_t bx = d.x - boxW / 2, by = d.y - 1;
  // A label whose box (and a line's height around it, for accents and overhangs) misses the
  // clip is left undrawn; a shown one is laid out only where the clip shows it.
  const fw::Graphics::Rect clip = gr.ClipBounds();
  const bool shows = double(bx + boxW) + th >= clip.x && double(bx) - th <= clip.x + clip.width &&
                     double(by + boxH) + th >= clip.y && double(by) - th <= clip.y + clip.height;
  gr.SetForeColor(fw::Color::RGB(255, 255, 255));
  gr.SetTransparency(0);
  if (shows) gr.FillRoundRect(double(bx), double(by), double(boxW - 1), double(boxH - 1), 10, 10);
  gr.SetForeColor(fw::Color::RGB(0, 0, 0));
  if (shows) gr.DrawStringLines(name, double(bx) + (double(boxW) - tw) / 2, double(by + boxH - 3));
}

void TheRoom::PAINTdoorpicsMac(fw::Graphics& gr, int64_t layer) {
  const auto clipSpots = ClipSpotsMac();
  // The budget is spent over all layers in room order, the same in each of the frame's calls.
  const fw::Graphics::Rect room = gr.ClipBounds();
  SpendOutlineBudget(door, room);
  for (size_t i = 0; i < door.size(); ++i) {
    const auto d = door[i];
    if (!d || int64_t(d->drawlayer) != layer) continue;
    FillBackground(gr, *d, room);
    OwnFontName(gr, *d);
    DrawDoorPictureMac(gr, *d, clipSpots);
    Border(gr, *d, room);
    DrawDoorLabelMac(gr, *d);
  }
}

std::vector<int64_t> TheRoom::DoorShapePointsMac(const DoorInfo* d) const {
  std::vector<int64_t> out;
  if (!d || int64_t(d->Points.size()) - 1 < 2) return out;
  const int64_t n = (int64_t(d->Points.size()) - 1) / 2;
  auto cx = [&](int64_t c) { return d->x + d->Points[size_t(2 * c - 1)]; };
  auto cy = [&](int64_t c) { return d->y + d->Points[size_t(2 * c)]; };
  out.push_back(cx(1));
  out.push_back(cy(1));
  if (!(d->curve > 0) || n == 1) {
    for (int64_t c = 2; c <= n; ++c) {
      out.push_back(cx(c));
      out.push_back(cy(c));
    }
    return out;
  }
  const float k = d->curve;
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t p = i - 1 == 0 ? n : i - 1, q = i + 1 > n ? i + 1 - n : i + 1, r = i + 2 > n ? i + 2 - n : i + 2;
    const float p0x = float(cx(p)), p0y = float(cy(p)), p1x = float(cx(i)), p1y = float(cy(i));
    const float p2x = float(cx(q)), p2y = float(cy(q)), p3x = float(cx(r)), p3y = float(cy(r));
    const float t1x = k * (p2x - p0x), t1y = k * (p2y - p0y), t2x = k * (p3x - p1x), t2y = k * (p3y - p1y);
    for (int j = 1; j <= 12; ++j) {
      const float t = float(double(j) / 12.0), t2 = t * t, t3 = t2 * t;
      const float h00 = float(2.0 * t3 - 3.0 * t2 + 1.0), h10 = float(double(t3) - 2.0 * t2 + t);
      const float h01 = float(-2.0 * t3 + 3.0 * t2), h11 = t3 - t2;
      const float X = h00 * p1x + h10 * t1x + h01 * p2x + h11 * t2x;
      const float Y = h00 * p1y + h10 * t1y + h01 * p2y + h11 * t2y;
      out.push_back(int64_t(X));
      out.push_back(int64_t(Y));
    }
  }
  return out;
}

namespace {

// The outline pass spends a budget of its own, counted as the layers count theirs. Each
// line of an outline is drawn on its own and costs this many pixels besides those it spans,
// what the drawing library takes for a short one; the authoring shade lays a rectangle per
// row an edge crosses, about twice a fill's cost for each pixel the edge spans.
constexpr double kPixelsPerLine = 8;
constexpr double kShadePerEdgePixel = 2;

// The lines of an outline pass's point list in the order the pass draws them, as pairs of
// point indexes: each point to the next, and the last back to the first unless the list is
// curved (it ends on its first point).
template <class Line> void OutlineLines(size_t n, bool curved, Line line) {
  for (size_t k = 1; k < n; ++k) line(k - 1, k);
  if (!curved && n >= 2) line(n - 1, 0);
}

bool Curved(const DoorInfo& d) { return d.curve > 0 && (int64_t(d.Points.size()) - 1) / 2 >= 2; }

// What the pass draws of a spot's point list, counted within the room as the layers count
// a spot's fill and frame: its lines as a frame of pen 1 and its shade as a fill. Counted
// again only once the shape's version or the room differ.
const DoorInfo::ShapeReach& OutlineReach(const TheRoom& r, DoorInfo& d, const fw::Graphics::Rect& room) {
  DoorInfo::DoorOutlineReach& kept = d.mMacDoorOutlineReach;
  const double box[4] = { room.x, room.y, room.x + room.width, room.y + room.height };
  if (std::equal(box, box + 4, kept.room) && kept.shape == d.ShapeVersion()) return kept.reach;
  const std::vector<int64_t> pts = r.DoorShapePointsMac(&d);
  DoorInfo::ReachCounter counter(box[0], box[1], box[2], box[3], 1);
  const size_t n = pts.size() / 2;
  if (n > 0) {
    counter.MoveTo(double(pts[0]), double(pts[1]));
    OutlineLines(n, Curved(d), [&](size_t, size_t b) { counter.LineTo(double(pts[2 * b]), double(pts[2 * b + 1])); });
  }
  kept.shape = d.ShapeVersion();
  std::copy(box, box + 4, kept.room);
  kept.reach = counter.Result();
  return kept.reach;
}

}  // namespace

void TheRoom::PaintDoorOutlinesMac(fw::Graphics& gr) {
  const auto& view = RoomViewState::Shared();
  const bool authoring = view.authoring;
  const int64_t selected = view.authoringSpot;
  const fw::Color outline = Pref::dooroutlinecolor;
  const fw::Color inverse = fw::Color::RGB(255 - outline.red, 255 - outline.green, 255 - outline.blue);
  const fw::Color lineColour = authoring ? fw::Color::RGB(255, 255, 255) : outline;
  const fw::Color edge = authoring ? fw::Color::RGB(32, 32, 32) : outline;
  const fw::Color fill = authoring ? fw::Color::RGB(255, 255, 255) : inverse;
  const fw::Graphics::Rect room = gr.ClipBounds();
  auto outlined = [&](const DoorInfo* d) {
    return d && (d->type > 0 || authoring) && int64_t(d->Points.size()) - 1 >= 4;
  };
  // What each outline would draw in the room, spent from the frame's budget in room order.
  auto cost = [&](size_t i) {
    if (!outlined(door[i].get())) return 0.0;
    const DoorInfo::ShapeReach& r = OutlineReach(*this, *door[i], room);
    double c = r.frameEdges + r.frameLegs * kPixelsPerLine;
    if (authoring) c += r.fillEdges * kShadePerEdgePixel + r.area / kAreaPerEdgePixel;
    return c;
  };
  SpendBudget(door, cost, &DoorInfo::mMacDoorOutlinePastBudget, "PaintDoorOutlinesMac", "their outline");
  // Nothing is drawn where it cannot show: an outline past the room, a line of it that
  // does not come near, a handle wholly outside.
  auto shows = [&](double left, double top, double right, double bottom) {
    return right >= room.x && left <= room.x + room.width && bottom >= room.y && top <= room.y + room.height;
  };
  gr.SetPenSize(1);
  for (size_t i = 0; i < door.size(); ++i) {
    const auto d = door[i];
    if (!outlined(d.get())) continue;
    const int64_t corners = (int64_t(d->Points.size()) - 1) / 2;
    const DoorInfo::ShapeReach& r = d->mMacDoorOutlineReach.reach;
    const bool drawn = !d->mMacDoorOutlinePastBudget && (r.frameLegs > 0 || r.area > 0);
    std::vector<int64_t> pts;
    if (drawn) pts = DoorShapePointsMac(d.get());
    const size_t n = pts.size() / 2;
    if (drawn && authoring && n >= 3) {
      gr.SetForeColor(fw::Color::RGB(100, 100, 100, 180));
      FillShadeMac(gr, pts);
    }
    gr.SetForeColor(lineColour);
    gr.SetTransparency(0);
    if (drawn) {
      DoorInfo::ReachCounter lines(room.x, room.y, room.x + room.width, room.y + room.height, 1);
      lines.MoveTo(double(pts[0]), double(pts[1]));
      OutlineLines(n, Curved(*d), [&](size_t a, size_t b) {
        const double ax = double(pts[2 * a]), ay = double(pts[2 * a + 1]);
        const double bx = double(pts[2 * b]), by = double(pts[2 * b + 1]);
        if (lines.LineTo(bx, by)) gr.DrawLine(ax, ay, bx, by);
      });
    }
    if (int64_t(i) == selected) {
      auto handle = [&](double hx, double hy) {
        if (!shows(hx - 4, hy - 4, hx + 4, hy + 4)) return;
        gr.SetForeColor(fill);
        gr.FillOval(hx - 3, hy - 3, 6, 6);
        gr.SetForeColor(edge);
        gr.DrawOval(hx - 3, hy - 3, 6, 6);
      };
      for (int64_t c = 1; c <= corners; ++c)
        handle(double(d->x + d->Points[size_t(2 * c - 1)]), double(d->y + d->Points[size_t(2 * c)]));
      gr.SetForeColor(edge);
      gr.DrawLine(double(d->x - 6), double(d->y), double(d->x + 6), double(d->y));
      gr.DrawLine(double(d->x), double(d->y - 6), double(d->x), double(d->y + 6));
      handle(double(d->x), double(d->y));
    }
  }
  gr.SetTransparency(0);
}
