// Paint strokes behind or in front of the occupants.
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "room/TheRoom.h"

void TheRoom::PAINTdrawsMac(fw::Graphics& gr, bool front) {
  gr.SetTransparency(0);
  for (const auto& d : draw) {
    if (!d || ((d->type & DrawInfo::kFront) != 0) != front) continue;
    const double pen = d->pensize > 0 ? double(d->pensize) : 1;
    const fw::Color line = fw::Color::WithOpacity(d->rgbcolor.red, d->rgbcolor.green, d->rgbcolor.blue, d->penAlpha);
    const fw::Color fill =
        fw::Color::WithOpacity(d->colorfill.red, d->colorfill.green, d->colorfill.blue, d->fillAlpha);
    gr.SetPenSize(pen);
    if (d->type & DrawInfo::kText) {
      gr.SetForeColor(line);
      if (!d->textfont.empty()) gr.SetTextFont(d->textfont);
      gr.SetBold(d->bold);
      gr.SetItalic(d->italic);
      gr.SetUnderline(d->underline);
      gr.DrawString(d->msg, double(d->left), double(d->top) + gr.TextAscent());
      gr.SetBold(false);
      gr.SetItalic(false);
      gr.SetUnderline(false);
      continue;
    }
    if (d->type & DrawInfo::kEllipse) {
      if (d->type & DrawInfo::kClosed) {
        gr.SetForeColor(fill);
        gr.FillOval(double(d->left), double(d->top), double(d->width), double(d->height));
      }
      gr.SetForeColor(line);
      gr.DrawOval(double(d->left), double(d->top), double(d->width), double(d->height));
      continue;
    }
    const auto& p = d->pointsMac;
    if (p.size() < 2) continue;
    fw::GraphicsPath path;
    path.MoveTo(double(p[0]), double(p[1]));
    for (size_t k = 2; k + 1 < p.size(); k += 2) path.LineTo(double(p[k]), double(p[k + 1]));
    if (d->type & DrawInfo::kClosed) {
      path.Close();
      gr.SetForeColor(fill);
      gr.FillPath(path);
    }
    gr.SetForeColor(line);
    gr.DrawPath(path);
  }
  gr.SetPenSize(1);
}
