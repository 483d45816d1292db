/*
 * Turns a canvas size and a number of cells into a scrolling grid of two columns, and maps between
 * cells and canvas points. Compute comes first; its Layout then goes to CellOrigin, CellAt and
 * VisibleRows, which agree with each other only when given the same layout and scroll. No state is
 * kept between calls. TagBox needs just a cell's rectangle, and the remaining functions handle
 * names, ids and file types.
 */
#include "windows/decorations/DecorationGrid.h"

#include <cmath>
#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "platform/base/String.h"

namespace DecorationGrid {

namespace {
constexpr int64_t kMargin = 8, kGap = 8;
}

Layout Compute(int64_t canvasW, int64_t canvasH, int64_t count) {
  Layout l;
  l.total = count < 0 ? 0 : count;
  // The 16 is both margins, the 8 the gap. A canvas 424 wide gives cells of 200 by 80; five of
  // them need three rows, so contentH is 272, and a canvas 200 high scrolls by up to 72.
  l.cellW = (canvasW - 16 - 8) / 2;
  if (l.cellW < 80) l.cellW = 80;
  l.cellH = l.cellW / 4 + 30;
  const int64_t rows = (l.total + 1) / 2;
  l.contentH = rows * (l.cellH + kGap) + kMargin;
  l.scrollMax = canvasH < l.contentH ? l.contentH - canvasH : 0;
  return l;
}

void CellOrigin(const Layout& l, int64_t index, int64_t scroll, int64_t& x, int64_t& y) {
  x = kMargin + (index % 2) * (l.cellW + kGap);
  y = kMargin + (index / 2) * (l.cellH + kGap) - scroll;
}

int64_t CellAt(const Layout& l, int64_t x, int64_t y, int64_t scroll) {
  if (l.cellW <= 0 || l.cellH <= 0) return -1;
  const int64_t cy = y + scroll;
  const int64_t cx = x - kMargin;
  if (cx < 0 || cy < kMargin) return -1;
  const int64_t column = cx / (l.cellW + kGap);
  // The remainder past the cell's width is the gap. With cells 200 wide, x 212 falls in the gap
  // and gives -1, while x 216 is the first pixel of the second column.
  if (column > 1 || cx - column * (l.cellW + kGap) >= l.cellW) return -1;
  const int64_t row = (cy - kMargin) / (l.cellH + kGap);
  if (cy - kMargin - row * (l.cellH + kGap) >= l.cellH) return -1;
  const int64_t index = row * 2 + column;
  // With an odd total the last row has one empty place: for five cells, index 5 gives -1.
  return index < l.total ? index : -1;
}

void VisibleRows(const Layout& l, int64_t scroll, int64_t canvasH, int64_t& first, int64_t& last) {
  const int64_t step = l.cellH + kGap;
  if (step <= 0) {
    first = 0;
    last = -1;
    return;
  }
  // A row is painted while its bottom is at 0 or below and its top at canvasH or above.
  first = (scroll - kMargin - l.cellH) / step;
  // The division truncates towards zero and is only an estimate; the loops after it settle the row
  // with the exact test.
  if (first < 0) first = 0;
  while (first > 0 && kMargin + (first - 1) * step - scroll + l.cellH >= 0) --first;
  while (kMargin + first * step - scroll + l.cellH < 0) ++first;
  last = (canvasH + scroll - kMargin) / step;
  while (kMargin + last * step - scroll > canvasH) --last;
  const int64_t rows = (l.total + 1) / 2;
  // With no cells this makes last -1 while first is at least 0, so a loop from first to last does
  // nothing.
  if (last > rows - 1) last = rows - 1;
}

void TagBox(int64_t x, int64_t y, int64_t w, int64_t h, int64_t tagW, int64_t tagH, int64_t& bx, int64_t& by,
            int64_t& bw, int64_t& bh) {
  bw = w * 65 / 100;
  // In a cell 200 wide bw is 130; a tag of 100 by 20 then gives a height of 26, and no tag gives
  // 18.
  bh = tagW > 0 && tagH > 0 ? bw * tagH / tagW : bw / 7;
  if (bh < 12) bh = 12;
  bx = x + (w - bw) / 2;
  by = y + (h - bh) / 2;
}

std::string ImportName(const std::string& fileName) {
  const int64_t length = fw::String::Len(fileName);
  for (int64_t n = 3; n <= 5; ++n) {
    // "a.png" becomes "a", while ".png" stays whole because nothing stands before its point. Only
    // one extension goes: "a.tar.png" becomes "a.tar".
    if (n + 1 < length && fw::String::Mid(fileName, length - n, 1) == ".")
      return fw::String::Left(fileName, length - n - 1);
  }
  return fileName;
}

std::optional<std::string> CopiedId(const std::string& tag) {
  const std::string prefix = "copyid:";
  if (tag.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string rest = tag.substr(prefix.size());
  const char* b = rest.c_str();
  char* e = nullptr;
  const double v = std::strtod(b, &e);
  // Refuses text without a leading number, and values too large for the conversion to int64_t.
  // Anything after the number is ignored and a fraction is cut off: "copyid:42.9" gives "42".
  if (e == b || !std::isfinite(v) || std::fabs(v) >= 9.2e18) return std::nullopt;
  return std::to_string(int64_t(std::trunc(v)));
}

const std::vector<fw::FileType>& ImageFileTypes() { return FileTypes::GDIplusImages(); }

}  // namespace DecorationGrid
