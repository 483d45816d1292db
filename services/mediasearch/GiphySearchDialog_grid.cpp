// The results grid: up to 16 cells in 4 columns over a checkerboard, the selected cell
// highlighted, thumbnails animated on the window's 50 ms tick by their own delays.
#include <algorithm>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "services/mediasearch/GiphyThumbDownloader.h"

namespace {
constexpr fw::Color kEmptyText = fw::Color::RGB(0x88, 0x88, 0x88);
constexpr fw::Color kPlaceholder = fw::Color::RGB(0xAA, 0xAA, 0xAA);
constexpr fw::Color kFrame = fw::Color::RGB(0xB0, 0xB0, 0xB0);
constexpr fw::Color kSelectedFill = fw::Color::RGB(0xCC, 0xE0, 0xFF);
constexpr fw::Color kSelectedFrame = fw::Color::RGB(0x33, 0x66, 0xCC);
constexpr fw::Color kWhite = fw::Color::RGB(0xFF, 0xFF, 0xFF);
constexpr fw::Color kCheckLight = fw::Color::RGB(0xF5, 0xF5, 0xF5);
constexpr fw::Color kCheckDark = fw::Color::RGB(0xE8, 0xE8, 0xE8);

struct Geometry {
  int64_t cellW = 0, cellH = 0;
};
// Cells are squares a quarter of the width, four to a row, until the rows would overrun the
// height; then only the height shrinks. On a 400 by 300 canvas, 5 results make 2 rows of 100 by
// 100, while 16 make 4 rows, 400 high, so each cell becomes 100 by 75.
Geometry geometry(int64_t n, int64_t width, int64_t height) {
  const int64_t rows = (n + 3) / 4;
  Geometry g;
  g.cellW = width / 4;
  g.cellH = rows * g.cellW > height && rows > 0 ? height / rows : g.cellW;
  return g;
}
}  // namespace

// Insets the cell by 4 pixels on each side and keeps both sizes at 4 or more. Cell 5 of 16 on a
// 400 by 300 canvas is column 1, row 1: left 104, top 79, 92 wide and 67 high. DrawGrid and
// HitTestCell both build on geometry(), so a change to the layout belongs there.
GiphySearchDialog::Cell GiphySearchDialog::CellRect(int64_t i, int64_t n, int64_t canvasWidth, int64_t canvasHeight) {
  const Geometry g = geometry(n, canvasWidth, canvasHeight);
  Cell c;
  c.left = (i % 4) * g.cellW + 4;
  c.top = (i / 4) * g.cellH + 4;
  c.width = std::max<int64_t>(4, g.cellW - 8);
  c.height = std::max<int64_t>(4, g.cellH - 8);
  return c;
}

void GiphySearchDialog::DrawGrid(fw::Graphics& g) {
  const int64_t n = std::min<int64_t>(int64_t(mResults.size()), kShown);
  g.SetTextFont("System");
  if (n == 0) {
    g.SetForeColor(kEmptyText);
    g.SetTextSize(12);
    const std::string text = "(no results yet \xE2\x80\x94 press Search above)";
    g.DrawString(text, (g.Width() - int64_t(g.TextWidth(text))) / 2, g.Height() / 2);
    return;
  }
  const int64_t width = int64_t(g.Width()), height = int64_t(g.Height());
  EnsureCheckerPic(geometry(n, width, height).cellW);
  for (int64_t i = 0; i < n; ++i) {
    const Cell c = CellRect(i, n, width, height);
    if (i == mSelectedIdx) {
      g.SetForeColor(kSelectedFill);
      g.FillRect(c.left, c.top, c.width, c.height);
      g.SetPenSize(2);
      g.SetForeColor(kSelectedFrame);
      g.DrawRect(c.left + 1, c.top + 1, c.width - 2, c.height - 2);
      g.SetPenSize(1);
    } else {
      if (mCheckerPic) {
        g.DrawPicture(*mCheckerPic, c.left, c.top, c.width, c.height);
      } else {
        g.SetForeColor(kWhite);
        g.FillRect(c.left, c.top, c.width, c.height);
      }
      g.SetForeColor(kFrame);
      g.SetPenSize(1);
      g.DrawRect(c.left, c.top, c.width, c.height);
    }
    const auto& r = mResults[size_t(i)];
    if (!r) continue;
    std::shared_ptr<fw::Picture> pic = r->thumbPic;
    // Frames win over the still. The index lives in the record and Decode does not reset it when
    // it stores frames, so an index outside the list falls back to frame 0.
    if (!r->thumbFrames.empty()) {
      const int64_t idx = r->thumbCurrentIdx;
      pic = r->thumbFrames[idx >= 0 && idx < int64_t(r->thumbFrames.size()) ? size_t(idx) : 0];
    }
    if (!pic) {
      g.SetForeColor(kPlaceholder);
      g.SetTextSize(11);
      g.DrawString("...", c.left + (c.width - int64_t(g.TextWidth("..."))) / 2, c.top + c.height / 2 + 4);
      continue;
    }
    const int64_t pw = pic->Width(), ph = pic->Height();
    if (pw <= 0 || ph <= 0) continue;
    // Leaves 4 pixels free on each side, and the 1.0 keeps small pictures from being enlarged. A
    // 168 by 100 picture in a 92 by 67 cell gets min(84/168, 59/100, 1) = 0.5 and is drawn 84 by
    // 50.
    const double scale = std::min({double(c.width - 8) / double(pw), double(c.height - 8) / double(ph), 1.0});
    const int64_t dw = int64_t(pw * scale), dh = int64_t(ph * scale);
    g.DrawPicture(*pic, c.left + (c.width - dw) / 2, c.top + (c.height - dh) / 2, dw, dh);
  }
}

// Maps a point to a result index, or -1. The 4 pixel margins count as part of their cell, so there
// are no dead strips between neighbours.
int64_t GiphySearchDialog::HitTestCell(int64_t x, int64_t y) const {
  const int64_t n = std::min<int64_t>(int64_t(mResults.size()), kShown);
  if (n == 0) return -1;
  auto canvas = thumbCanvas();
  const Geometry g = geometry(n, canvas->Width(), canvas->Height());
  // A canvas too small for a cell has none to hit.
  if (g.cellW <= 0 || g.cellH <= 0 || x < 0 || y < 0) return -1;
  const int64_t column = x / g.cellW, row = y / g.cellH;
  // Width left over from the division by 4 lies right of the last column. At width 403 a cell is
  // 100 wide, so x = 401 gives column 4, which would otherwise select the first cell of the next
  // row.
  if (column > 3) return -1;
  const int64_t index = row * 4 + column;
  return index < n ? index : -1;
}

void GiphySearchDialog::EnsureCheckerPic(int64_t size) {
  if (mCheckerPic && size == mCheckerSize) return;
  const int64_t side = std::max<int64_t>(16, size);
  auto pic = fw::Picture::New(side, side, 32);
  auto g = pic->Graphics();
  // Rounds up so the squares reach the far edge: a side of 90 needs 5 squares of 20, the last one
  // cut off by the picture's border.
  const int64_t squares = (side + 19) / 20;
  for (int64_t r = 0; r < squares; ++r)
    for (int64_t c = 0; c < squares; ++c) {
      g->SetForeColor((r + c) % 2 == 0 ? kCheckLight : kCheckDark);
      g->FillRect(c * 20, r * 20, 20, 20);
    }
  mCheckerPic = pic;
  // Stores the size asked for, not the raised side; otherwise a size below 16 would never match
  // and the picture would be rebuilt at every draw.
  mCheckerSize = size;
}

void GiphySearchDialog::HandleAnimTick() {
  const int64_t now = int64_t(Clock());
  const size_t n = std::min<size_t>(mResults.size(), size_t(kShown));
  bool changed = false;
  for (size_t i = 0; i < n; ++i) {
    const auto& r = mResults[i];
    if (!r || r->thumbFrames.size() < 2) continue;
    // Zero means the animation has not started: the first tick only sets the time base, so the
    // first frame gets its full delay.
    if (r->thumbLastTickMicros == 0) {
      r->thumbLastTickMicros = now;
      continue;
    }
    int64_t delay = 100;
    if (r->thumbCurrentIdx >= 0 && r->thumbCurrentIdx < int64_t(r->thumbDelays.size()))
      delay = r->thumbDelays[size_t(r->thumbCurrentIdx)];
    // The clock is in microseconds and delays are in milliseconds. A frame changes on the first
    // tick at or after its delay, so with ticks 50 ms apart a delay of 120 lasts 150.
    if ((now - r->thumbLastTickMicros) / 1000 < delay) continue;
    r->thumbCurrentIdx = (r->thumbCurrentIdx + 1) % int64_t(r->thumbFrames.size());
    // Counts from now rather than from when the frame was due, so a late tick moves on by one
    // frame instead of racing to catch up.
    r->thumbLastTickMicros = now;
    changed = true;
  }
  if (changed && !IsClosed()) thumbCanvas()->Invalidate(false);
}

void GiphySearchDialog::NotifyThumbReady() {
  if (IsClosed()) return;
  FitPageCache();
  thumbCanvas()->Invalidate(false);
}

// The pointer serves only for comparison. A job that a newer search has already cleared from the
// list is not found, and nothing changes.
void GiphySearchDialog::NotifyThumbDone(GiphyThumbDownloader* job) {
  auto it = std::find_if(mThumbJobs.begin(), mThumbJobs.end(), [&](const auto& j) { return j.get() == job; });
  if (it != mThumbJobs.end()) mThumbJobs.erase(it);
}
