// Paint strokes behind or in front of the occupants, later strokes over earlier ones.
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "room/TheRoom.h"

namespace {
fw::Color StrokeColour(fw::Color c, uint8_t opacity) { return fw::Color::WithOpacity(c.red, c.green, c.blue, opacity); }
}  // namespace

void TheRoom::PAINTdrawsMac(fw::Graphics& gr, bool front) {
  for (size_t i = 0; i < draw.size(); ++i) {
    const auto d = draw[i];
    if (!d || ((d->type & DrawInfo::kFront) != 0) != front) continue;
    if (d->type & DrawInfo::kText) {
      if (d->fillAlpha == 0) continue;
      gr.SetForeColor(StrokeColour(d->colorfill, d->fillAlpha));
      gr.SetBold(d->bold);
      gr.SetItalic(d->italic);
      gr.SetUnderline(d->underline);
      gr.SetTextFont(d->textfont.empty() ? std::string("System") : d->textfont);
      gr.SetTextSize(double(d->pensize));
      gr.DrawString(d->msg, double(d->x2), double(d->y2) + gr.TextAscent());
      gr.SetBold(false);
      gr.SetItalic(false);
      gr.SetUnderline(false);
    } else if (d->type & DrawInfo::kEllipse) {
      const double left = double(d->x2 - d->w / 2), top = double(d->y2 - d->h / 2);
      if (d->fillAlpha > 0) {
        gr.SetForeColor(StrokeColour(d->colorfill, d->fillAlpha));
        gr.FillOval(left, top, double(d->w), double(d->h));
      }
      if (d->penAlpha > 0 && d->pensize > 0) {
        gr.SetForeColor(StrokeColour(d->rgbcolor, d->penAlpha));
        gr.SetPenSize(double(d->pensize));
        gr.DrawOval(left, top, double(d->w), double(d->h));
      }
    } else {
      const auto& p = d->pointsMac;
      if (p.size() < 4) continue;
      const bool filled = (d->type & DrawInfo::kClosed) != 0;
      const size_t corners = p.size() / 2;
      if (filled && d->fillAlpha > 0) {
        gr.SetForeColor(StrokeColour(d->colorfill, d->fillAlpha));
        fw::GraphicsPath path;
        path.MoveTo(double(p[0]), double(p[1]));
        for (size_t k = 1; k < corners; ++k) path.LineTo(double(p[2 * k]), double(p[2 * k + 1]));
        path.Close();
        gr.FillPath(path);
      }
      if (d->penAlpha > 0 && d->pensize > 0) {
        gr.SetForeColor(StrokeColour(d->rgbcolor, d->penAlpha));
        gr.SetPenSize(double(d->pensize));
        const double s = filled ? double(d->pensize / 2) : 0;
        for (size_t k = 1; k < corners; ++k)
          gr.DrawLine(double(p[2 * k - 2]) - s, double(p[2 * k - 1]) - s, double(p[2 * k]) - s, double(p[2 * k + 1]) - s);
        if (filled && corners > 2)
          gr.DrawLine(double(p[2 * corners - 2]) - s, double(p[2 * corners - 1]) - s, double(p[0]) - s, double(p[1]) - s);
      }
    }
    gr.SetTransparency(0);
  }
  gr.SetPenSize(1);
}
