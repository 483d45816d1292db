// The dim veil, then the chat bubbles with their tails or thought circles.
#include <algorithm>

#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/paint/Bubbles.h"

// Lays one flat colour over the whole frame, then draws the bubbles in list order, so a later
// bubble covers an earlier one. Each bubble's tail or circles go down before its picture, which
// hides where they overlap. The surface is shared, so each step sets the transparency it needs.
void TheRoom::PaintDimVeilMac(fw::Graphics& gr) {
  if (DimRoomAlpha == 0 || !bufferDbl) return;
  gr.SetTransparency(0);
  gr.SetForeColor(fw::Color::WithOpacity(DimRoomColor.red, DimRoomColor.green, DimRoomColor.blue, DimRoomAlpha));
  gr.FillRect(0, 0, double(bufferDbl->Width()), double(bufferDbl->Height()));
}

void TheRoom::PaintBubblesMac(fw::Graphics& gr) { PaintBubblesMac(gr, BubbleDraw {}); }

void TheRoom::PaintBubblesMac(fw::Graphics& gr, const BubbleDraw& how) {
  for (size_t i = 0; i < bubble.size(); ++i) {
    const auto b = bubble[i];
    if (!b || !b->image || !b->image->mNativePic || b->image->Opacity() <= 0) continue;
    // Whispers and kinds 1 and 3 are drawn only when the caller asks for private bubbles too.
    if (!how.privateToo && (b->whisper || b->kind == 1 || b->kind == 3)) continue;
    const auto& t = b->tailPoly;
    // With kOpaqueTails the tail goes as soon as the opacity leaves exactly 1.
    const bool tail = how.tails == BubbleDraw::kAllTails || (how.tails == BubbleDraw::kOpaqueTails && b->image->Opacity() == 1);
    if (t.size() >= 6 && tail) {
      // The tail does not follow the bubble's fading.
      gr.SetPenSize(1);
      gr.SetForeColor(b->bcolor);
      gr.SetTransparency(0);
      const int64_t x0 = t[0], y0 = t[1], x1 = t[2], y1 = t[3], x2 = t[4], y2 = t[5];
      // A bubble 25 wide gets a stem of 15; at 10 or less there is none.
      const int64_t stem = std::min<int64_t>(20, b->width - 10);
      // Keeps the stem within the bubble's rows: with y 100 and height 40 it ends at row 135 at
      // the latest.
      int64_t lo = std::max(std::min(y0, y1), b->y), hi = std::min(std::max(y0, y1), b->y + b->height - 5);
      if (stem >= 1 && lo <= hi)
        gr.FillRect(double(b->left ? x0 - stem : x0), double(lo), double(stem), double(hi - lo + 1));
      const int64_t pts[3][2] = { { x0, y0 }, { x1, y1 }, { x2, y2 } };
      // Fills the triangle row by row, from the leftmost to the rightmost point where its edges
      // meet the row.
      for (int64_t r = std::min({ y0, y1, y2 }); r <= std::max({ y0, y1, y2 }); ++r) {
        double lowX = 1e9, highX = -1e9;
        bool any = false;
        for (int e = 0; e < 3; ++e) {
          const int64_t xa = pts[e][0], ya = pts[e][1], xb = pts[(e + 1) % 3][0], yb = pts[(e + 1) % 3][1];
          if (r < std::min(ya, yb) || r > std::max(ya, yb)) continue;
          any = true;
          if (ya == yb) {
            lowX = std::min({ lowX, double(xa), double(xb) });
            highX = std::max({ highX, double(xa), double(xb) });
          } else {
            // An edge from (10, 0) to (20, 4) meets row 1 at 12.5. Level edges are handled above,
            // as they would divide by zero here.
            const double xv = double(xa) + double((r - ya) * (xb - xa)) / double(yb - ya);
            lowX = std::min(lowX, xv);
            highX = std::max(highX, xv);
          }
        }
        if (any) gr.DrawLine(lowX, double(r), highX, double(r));
      }
    } else if (t.size() < 6 && how.thoughtDots && b->Has(Bubbles::kThought) && !b->Has(Bubbles::kShout) && !b->Has(Bubbles::kPersistent)) {
      const double ox = double(b->originx), oy = double(b->originy);
      // Left, top, width and height of three circles that grow away from the origin, on the side
      // given by left.
      const double c[3][4] = { { b->left ? ox : ox + 6, oy - 10, 4, 4 },
                               { b->left ? ox - 13 : ox + 13, oy - 13, 8, 8 },
                               { b->left ? ox - 28 : ox + 25, oy - 8, 12, 12 } };
      gr.SetPenSize(1);
      gr.SetForeColor(b->bcolor);
      gr.SetTransparency(0.22);
      for (auto& e : c) gr.FillOval(e[0], e[1], e[2], e[3]);
      gr.SetForeColor(fw::Color::RGB(0, 0, 0));
      gr.SetTransparency(0.61);
      for (auto& e : c) gr.DrawOval(e[0], e[1], e[2], e[3]);
      gr.SetTransparency(0);
    }
    std::shared_ptr<fw::Picture> pic = b->image->mNativePic;
    // Without a dimmed copy the full picture is drawn.
    if (b->image->Opacity() < 0.999f)
      if (auto d = b->DimmedImagePic(b->image->Opacity())) pic = d;
    gr.SetTransparency(0);
    gr.DrawPicture(*pic, double(b->x), double(b->y));
  }
}
