// One layer of spots: background fill, own-font name, state picture, border and label.
#include <cmath>

#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"

namespace {
std::shared_ptr<PictureInfo> FindPicture(const TheRoom& r, int64_t picId) {
  for (size_t i = 0; i < r.PICTURES.size(); ++i) {
    const auto& p = r.PICTURES[i];
    if (p && p->id == picId && p->image) return p;
  }
  return nullptr;
}

void FillBackground(fw::Graphics& gr, const DoorInfo& d) {
  if (d.mMacGradientCache) {
    gr.DrawPicture(*d.mMacGradientCache, double(d.x + d.mMacGradientOffsetX), double(d.y + d.mMacGradientOffsetY));
    return;
  }
  if (d.mMacBackgroundARGB == 0 || d.Points.size() < 5) return;
  const uint32_t argb = uint32_t(d.mMacBackgroundARGB);
  if ((argb >> 24) == 0) return;
  auto path = d.MacShapePath();
  if (!path) return;
  gr.SetForeColor(fw::Color::FromARGB(argb));
  const bool aa = gr.AntiAlias();
  gr.SetAntiAlias(true);
  gr.FillPath(*path);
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
  double wrap = double(d.RightEdge - d.LeftEdge - d.fontPad);
  if (wrap < 1) wrap = 1;
  int64_t ox = 0, oy = 0;
  d.CustomNameOrigin(std::min(gr.TextWidth(d.name), wrap), gr.TextHeight(), ox, oy);
  gr.DrawString(d.name, double(ox - 1), double(oy - 1) + gr.TextAscent(), wrap);
  gr.SetBold(false);
  gr.SetItalic(false);
  gr.SetUnderline(false);
}

void StatePicture(fw::Graphics& gr, const TheRoom& r, const DoorInfo& d) {
  auto st = d.getStateInfo();
  if (!st) return;
  auto rec = FindPicture(r, st->picId);
  if (!rec) return;
  int64_t x = 0, y = 0, w = 0, h = 0;
  d.picBounds(x, y, w, h, rec, *st, false);
  if (w <= 0 || h <= 0) return;
  std::shared_ptr<fw::Picture> src = rec->AlphaNativePic();
  if (!src) src = rec->image;
  if (double(st->opacity) < 0.999)
    if (auto p = st->MacOpacityPic(src, st->opacity)) src = p;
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
  gr.DrawPicture(*src, double(x), double(y), double(w), double(h));
}

void Border(fw::Graphics& gr, const DoorInfo& d) {
  if ((d.flags & DoorInfo::kDrawFrame) == 0 || d.borderColor == 0) return;
  if ((d.borderColor >> 24) == 0) return;
  auto path = d.MacShapePath();
  if (!path) return;
  gr.SetForeColor(fw::Color::FromARGB(d.borderColor));
  const bool aa = gr.AntiAlias();
  const double pen = gr.PenWidth();
  gr.SetAntiAlias(true);
  gr.SetPenSize(d.borderSize > 0 ? double(d.borderSize) : 1);
  gr.DrawPath(*path);
  gr.SetPenSize(pen);
  gr.SetAntiAlias(aa);
}

void DefaultLabel(fw::Graphics& gr, const DoorInfo& d) {
  if ((d.flags & DoorInfo::kShowName) == 0 || d.name.empty() || !d.fontName.empty()) return;
  gr.SetTextFont("Arial");
  gr.SetTextSize(11);
  gr.SetBold(false);
  gr.SetItalic(false);
  gr.SetUnderline(false);
  const double tw = gr.TextWidth(d.name), th = gr.TextHeight();
  const int64_t boxW = int64_t(tw + 5), boxH = int64_t(th + 3);
  const int64_t bx = d.x - boxW / 2, by = d.y - 1;
  gr.SetForeColor(fw::Color::RGB(255, 255, 255));
  gr.SetTransparency(0);
  gr.FillRoundRect(double(bx), double(by), double(boxW - 1), double(boxH - 1), 10, 10);
  gr.SetForeColor(fw::Color::RGB(0, 0, 0));
  gr.DrawString(d.name, double(bx) + (double(boxW) - tw) / 2, double(by + boxH - 3));
}
}  // namespace

void TheRoom::PAINTdoorpicsMac(fw::Graphics& gr, int64_t layer) {
  for (size_t i = 0; i < door.size(); ++i) {
    const auto d = door[i];
    if (!d || int64_t(d->drawlayer) != layer) continue;
    FillBackground(gr, *d);
    OwnFontName(gr, *d);
    StatePicture(gr, *this, *d);
    Border(gr, *d);
    DefaultLabel(gr, *d);
  }
}

void TheRoom::PaintDoorOutlinesMac(fw::Graphics& gr) {
  gr.SetTransparency(0);
  gr.SetPenSize(1);
  for (size_t i = 0; i < door.size(); ++i) {
    const auto d = door[i];
    if (!d || !d->isDoor()) continue;
    auto path = d->MacShapePath();
    if (!path) continue;
    gr.SetForeColor(d == highlitedoor ? fw::Color::RGB(255, 255, 0) : fw::Color::RGB(0, 0, 0));
    gr.DrawPath(*path);
  }
}
