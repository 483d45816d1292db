// Painting in the current theme's colours: rows, header, scroll bar.
#include <algorithm>

#include "platform/base/String.h"
#include "platform/base/StringSearch.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "ui/Theme.h"
#include "ui/themedlist/ThemedList.h"

namespace {

// Cell texts are owner data (names from servers): one line of plain text, and no longer
// than a cell can ever show, so one long name cannot stall a paint.
constexpr int64_t kMaxCellChars = 1000;

// The cut comes before the loop, so the replacing of line breaks touches just the kept part. A CR
// LF pair becomes two blanks, which keeps the length unchanged.
std::string OneLine(const std::string& text) {
  std::string out = text.substr(0, fw::String::detail::CharOffset(text, kMaxCellChars));
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

// Moves each channel from a towards b by the share f: 0 gives a, 1 gives b. The result is
// truncated, so a channel going from 0 to 255 at 0.16 becomes 40 (40.8 cut down).
fw::Color ThemedList::Blend(fw::Color a, fw::Color b, double f) {
  auto mix = [f](int x, int y) { return int(double(x) + double(y - x) * f); };
  return fw::Color::RGB(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

// Reads the theme once per paint, so that rows, header and bar share one set of colours and the
// cells need no lookups of their own. The selection fades halfway to the window colour when the
// list lacks focus.
ThemedList::Colours ThemedList::FetchColours() {
  Colours k;
  k.window = Theme::GetColor("bg_window");
  k.header = Theme::GetColor("bg_panel");
  k.primary = Theme::GetColor("text_primary");
  k.secondary = Theme::GetColor("text_secondary");
  k.accent = Theme::GetColor("accent");
  k.border = Theme::GetColor("border");
  k.selection = mFocused ? k.accent : Blend(k.window, k.accent, 0.5);
  k.rowHover = Blend(k.window, k.accent, 0.16);
  k.headerHover = Blend(k.header, k.accent, 0.18);
  return k;
}

// During PaintAll this answers from its colour set; at other times it works the same colour out
// again. The formula must stay equal to the one in FetchColours, or a colour asked for outside a
// paint would differ from the painted one.
fw::Color ThemedList::SelectionColor() {
  if (mPaintColours) return mPaintColours->selection;
  const fw::Color accent = Theme::GetColor("accent");
  return mFocused ? accent : Blend(Theme::GetColor("bg_window"), accent, 0.5);
}

// Precedence: the contrast colour of a selected row beats the row's own TextColor, and that beats
// Dimmed. A null row gets the primary colour unless selected is set.
fw::Color ThemedList::DefaultTextColor(const ThemedListRow* row, bool selected) {
  if (selected) return Theme::ContrastOn(SelectionColor());
  if (row && row->HasTextColor) return row->TextColor;
  const bool secondary = row && row->Dimmed;
  if (mPaintColours) return secondary ? mPaintColours->secondary : mPaintColours->primary;
  return Theme::GetColor(secondary ? "text_secondary" : "text_primary");
}

// Draws into a Graphics that is already clipped to the cell, since width and height come from g.
// With a width of 100 and x = 6, 88 pixels are available; a text 40 wide then starts at 30 when
// centred (align 1) and at 54 when right-aligned (align 2). Other align values leave x alone.
void ThemedList::DrawCellString(fw::Graphics& g, const std::string& text, int64_t x, int64_t align,
                                fw::Color colour, bool bold) {
  g.SetTextFont(mFontName);
  g.SetTextSize(double(mFontSize));
  g.SetBold(bold);
  g.SetForeColor(colour);
  const int64_t avail = int64_t(g.Width()) - x - 6;
  if (avail < 5) return;
  const std::string line = OneLine(text);
  const int64_t used = std::min(avail, int64_t(g.TextWidth(line)));
  if (align == 1) x += (avail - used) / 2;
  else if (align == 2) x += avail - used;
  // The y passed on is the baseline: half the spare height plus the ascent. A height of 20, a text
  // height of 14 and an ascent of 11 give 3 + 11 = 14.
  const int64_t y = int64_t(g.TextAscent() + double((int64_t(g.Height()) - int64_t(g.TextHeight())) / 2));
  g.DrawString(line, double(x), double(y), double(avail), true);
}

// Repaints just the part of a row that shows between the header and the lower edge. A negative
// index means no row, and a row scrolled wholly out of sight costs nothing.
void ThemedList::InvalidateRowAt(int64_t i) {
  if (i < 0) return;
  const int64_t y = RowY(i), h = HeaderH();
  if (y + mRowH <= h || y >= Height()) return;
  const int64_t top = std::max(h, y), bottom = std::min(y + mRowH, Height());
  RepaintRect(0, top, ContentW(), bottom - top);
}

void ThemedList::PaintAll(fw::Graphics& g, const std::vector<Area>& areas) {
  // The order matters: the view must be settled before its row count can bound mTop, and the
  // geometry read below depends on both.
  EnsureView();
  LayoutColumns();
  ClampTop();
  const int64_t W = Width(), H = Height(), CW = ContentW(), HH = HeaderH(), VH = ViewH();
  // The areas are merged into one vertical span: 10 to 30 and 50 to 60 give 10 to 60. No areas
  // means the full height.
  int64_t y0 = 0, y1 = H;
  if (!areas.empty()) {
    y0 = areas.front().Top;
    y1 = areas.front().Top + areas.front().Height;
    for (const auto& a : areas) {
      y0 = std::min(y0, a.Top);
      y1 = std::max(y1, a.Top + a.Height);
    }
  }
  y0 = std::max<int64_t>(0, y0);
  y1 = std::min(H, y1);

  // mPaintColours will point at this local. Scope is declared after it and so is destroyed before
  // it, which clears the pointer on every way out, an exception from a handler included.
  const Colours k = FetchColours();
  struct Scope {
    const Colours*& slot;
    ~Scope() { slot = nullptr; }
  } scope {mPaintColours};
  mPaintColours = &k;

  if (HH < y1 && VH > 0 && CW > 0) {
    auto R = g.Clip(0, double(HH), double(CW), double(VH));
    // From here on y counts from the lower edge of the header, because R starts there. A span that
    // begins inside the header is cut to 0.
    const int64_t ly0 = std::max<int64_t>(0, y0 - HH), ly1 = std::min(VH, y1 - HH);
    R->SetForeColor(k.window);
    R->FillRect(0, double(ly0), double(CW), double(ly1 - ly0));
    if (!mView.empty()) {
      // With rows 20 high, mTop at 50 and a span of 0 to 100, this yields rows 2 to 7; row 7
      // starts at 7 * 20 - 50 = 90.
      const int64_t first = std::max<int64_t>(0, (mTop + ly0) / mRowH);
      const int64_t last = std::min(int64_t(mView.size()) - 1, (mTop + ly1) / mRowH);
      // A changed serial tells that the indexes in mView may no longer fit mRows, so both loops
      // test it before they go on.
      const uint64_t serial = mSerial;
      for (int64_t i = first; i <= last && mSerial == serial; ++i) {
        const int64_t y = i * mRowH - mTop;
        // Copying the shared pointer keeps the row alive while a handler runs, even if that
        // handler empties the list.
        const RowPtr row = mRows[size_t(mView[size_t(i)])];
        // The hover mark is held back while a row is dragged or the scroll bar is in use.
        const bool hovered = i == mHoverRow && !mDragging && mArrowHeld == 0 && !mBarDrag;
        if (row->Selected || hovered) {
          R->SetForeColor(row->Selected ? k.selection : k.rowHover);
          R->FillRoundRect(2, double(y + 1), double(CW - 4), double(mRowH - 2), 6, 6);
        }
        for (size_t c = 0; c < mColW.size() && mSerial == serial; ++c) {
          if (mColW[c] <= 0) continue;
          auto C = R->Clip(double(mColX[c]), double(y), double(mColW[c]), double(mRowH));
          // A PaintCell handler starts out with the list's own font. DrawCellString sets it again,
          // as a handler may alter it and still return false.
          C->SetTextFont(mFontName);
          C->SetTextSize(double(mFontSize));
          C->SetBold(false);
          // A PaintCell handler may change the rows; the loop ends when it did.
          if (PaintCell && PaintCell(*this, *C, i, int64_t(c), *row, row->Selected, hovered)) continue;
          // Returning false asks for the default text, but the handler may have changed the rows
          // all the same.
          if (mSerial != serial) break;
          const int64_t align = c < mColAlign.size() ? mColAlign[c] : 0;
          DrawCellString(*C, row->Cell(int64_t(c)), 6, align, DefaultTextColor(row.get(), row->Selected), row->Bold);
        }
      }
    } else if (!mEmptyText.empty()) {
      R->SetTextFont(mFontName);
      R->SetTextSize(double(mFontSize));
      R->SetBold(false);
      R->SetForeColor(k.secondary);
      // Centred, though not left of 10: with CW = 200 a text 60 wide starts at 70.
      const int64_t w = std::min(CW - 20, int64_t(R->TextWidth(mEmptyText)));
      const int64_t x = std::max<int64_t>(10, (CW - w) / 2);
      R->DrawString(mEmptyText, double(x), 14 + R->TextAscent(), double(CW - 20));
    }
    if (mDragging && mDropBefore >= 0) {
      // The mark lies on the upper edge of the row to drop before; an index equal to the row count
      // puts it below the last row. Rows of 20, mDropBefore 3 and mTop 10 give 50, so the line
      // covers 49 to 51.
      const int64_t d = mRowH * mDropBefore - mTop;
      R->SetForeColor(k.accent);
      R->FillRect(4, double(d - 1), double(CW - 8), 2);
      R->FillOval(1, double(d - 3), 6, 6);
    }
  }
  if (HH > 0 && y0 < HH) PaintHeader(g, k);
  // ContentW is narrower than the control just when the bar is needed, so this test stands for
  // NeedsBar.
  if (CW < W && VH > 0) PaintBar(g, k, CW);
}

void ThemedList::PaintHeader(fw::Graphics& g, const Colours& k) {
  const int64_t W = Width(), HH = HeaderH();
  g.SetForeColor(k.header);
  g.FillRect(0, 0, double(W), double(HH));
  g.SetForeColor(k.border);
  g.FillRect(0, double(HH - 1), double(W), 1);
  g.SetTextFont(mFontName);
  g.SetTextSize(double(mFontSize));
  g.SetBold(false);
  const size_t n = mColW.size();
  for (size_t c = 0; c < n; ++c) {
    const int64_t x = mColX[c], w = mColW[c];
    if (w <= 0) continue;
    const bool sortable = c < mColSortable.size() && mColSortable[c];
    // Columns that cannot be sorted show no hover colour, as a click there has no sort to offer.
    if (sortable && int64_t(c) == mHeaderHover) {
      g.SetForeColor(k.headerHover);
      g.FillRect(double(x), 0, double(w), double(HH - 1));
    }
    if (c + 1 < n) {
      g.SetForeColor(k.border);
      g.FillRect(double(x + w - 1), 5, 1, double(HH - 10));
    }
    // One pixel less than the header's height, so captions and arrows cannot paint over the border
    // line at the bottom.
    auto Hc = g.Clip(double(x), 0, double(w), double(HH - 1));
    Hc->SetTextFont(mFontName);
    Hc->SetTextSize(double(mFontSize));
    Hc->SetBold(false);
    Hc->SetForeColor(k.secondary);
    const bool sorted = int64_t(c) == mSortCol;
    // Six pixels are left free on either side and 12 more for the sort arrow: a width of 100
    // leaves 88, or 76 in the sorted column.
    const int64_t avail = w - 12 - (sorted ? 12 : 0);
    const std::string caption = c < mColCaption.size() ? OneLine(mColCaption[c]) : std::string();
    if (avail > 4 && !caption.empty()) {
      const int64_t used = std::min(avail, int64_t(Hc->TextWidth(caption)));
      const int64_t align = c < mColAlign.size() ? mColAlign[c] : 0;
      const int64_t tx = align == 1 ? 6 + (avail - used) / 2 : align == 2 ? 6 + avail - used : 6;
      const int64_t ty = int64_t(Hc->TextAscent() + double((HH - 1 - int64_t(Hc->TextHeight())) / 2));
      Hc->DrawString(caption, double(tx), double(ty), double(avail), true);
    }
    if (sorted) {
      Hc->SetAntiAlias(true);
      Hc->SetForeColor(k.primary);
      const double ax = double(w - 11), ay = double(HH - 1) / 2;
      // y grows downwards, so a negative tip points up. With HH = 25 the middle is 12: ascending
      // puts the tip at 9 and the base at 14, descending puts them at 15 and 10.
      const double tip = mSortAsc ? -3 : 3, base = mSortAsc ? 2 : -2;
      fw::GraphicsPath p;
      p.MoveTo(ax, ay + tip);
      p.LineTo(ax - 4, ay + base);
      p.LineTo(ax + 4, ay + base);
      p.LineTo(ax, ay + tip);
      Hc->FillPath(p);
    }
  }
}

// cw is the bar's left edge. The width of 14 must match what ContentW takes off for the bar.
void ThemedList::PaintBar(fw::Graphics& g, const Colours& k, int64_t cw) {
  const int64_t HH = HeaderH(), VH = ViewH();
  const double bx = double(cw);
  g.SetForeColor(k.window);
  g.FillRect(bx, double(HH), 14, double(VH));
  g.SetForeColor(k.border);
  g.FillRect(bx, double(HH), 1, double(VH));
  const int64_t a = ArrowLen();
  if (a > 0) {
    g.SetAntiAlias(true);
    // -1 is the upper arrow and 1 the lower, the same values ArrowAt returns. The sign also turns
    // the triangle, since the tip lies at kk * 1.8 from its centre.
    for (int64_t kk : {int64_t(-1), int64_t(1)}) {
      // The accent colour needs the pointer to be still on the held arrow, the same condition
      // under which TimerStep scrolls.
      g.SetForeColor(kk == mArrowHeld && kk == mArrowOver ? k.accent : kk == mArrowOver ? k.primary : k.secondary);
      const double cx = bx + 7.5;
      const double cy = kk < 0 ? double(HH) + double(a) / 2 : double(HH + VH) - double(a) / 2;
      fw::GraphicsPath p;
      p.MoveTo(cx, cy + double(kk) * 1.8);
      p.LineTo(cx - 3, cy - double(kk) * 1.8);
      p.LineTo(cx + 3, cy - double(kk) * 1.8);
      p.LineTo(cx, cy + double(kk) * 1.8);
      g.FillPath(p);
    }
  }
  int64_t t = 0, n = 0;
  if (BarThumb(t, n)) {
    g.SetForeColor(mBarDrag ? k.accent : mBarHover ? k.secondary : k.border);
    // BarThumb measures from below the header, hence HH. The drawn thumb is 2 pixels shorter at
    // both ends: a length of 28 shows as 24.
    g.FillRoundRect(bx + 4, double(HH + t + 2), 8, double(std::max<int64_t>(4, n - 4)), 8, 8);
  }
}
