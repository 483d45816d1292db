// Drawing the grid: background, cells (thumbnail or placeholder, badges, frames, pick
// numbers), the drop mark, the empty text and the scroll bar. Only the rows that meet the
// control's height are visited; missing thumbnails are queued, never made here.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "props/PropCatagory.h"
#include "props/PropBagStore.h"
#include "ui/Theme.h"
#include "windows/bag/PropGrid.h"

namespace {

// The badge letters in the order they are drawn, each with its flag bit.
struct Badge {
  int64_t bit;
  const char* letter;
};
constexpr std::array<Badge, 4> kBadges {{{0x4, "G"}, {0x10, "A"}, {0x800, "W"}, {0x20, "B"}}};

constexpr size_t kMaxHeldThumbs = 1500;
const fw::Color kPill = fw::Color::RGB(0x33, 0x33, 0x33);
const fw::Color kWhite = fw::Color::RGB(0xFF, 0xFF, 0xFF);

}  // namespace

// Moves each channel from a toward b by the fraction t, where 0 gives a and 1 gives b. From 200 to
// 100 at 0.25 the result is 175; fractions are cut off.
fw::Color PropGrid::Blend(fw::Color a, fw::Color b, double t) {
  auto mix = [t](int x, int y) { return int(double(x) + double(y - x) * t); };
  return fw::Color::RGB(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

// Collects the letters of all set bits into one pill at the cell's lower right corner, so flags
// 0x14 draw "GA". A prop with none of these bits draws nothing.
void PropGrid::PaintTags(fw::Graphics& g, int64_t index, int64_t x, int64_t y) {
  const int64_t f = PropFlag(index);
  std::string letters;
  for (const auto& b : kBadges)
    if (f & b.bit) letters += b.letter;
  if (letters.empty()) return;
  const int64_t c = mCell;
  g.SetTextSize(8);
  g.SetBold(true);
  // The extra 6 pixels are 3 of padding on each side. For text 12 wide the pill runs from c - 21
  // to c - 3 and the text from c - 18 to c - 6.
  const int64_t w = int64_t(g.TextWidth(letters) + 6);
  g.SetForeColor(kPill);
  g.FillRoundRect(double(x + c - w - 3), double(y + c - 17), double(w), 13, 5, 5);
  g.SetForeColor(kWhite);
  g.DrawString(letters, double(x + c - w), double(y + c - 7));
  // Bold and size are put back because the cells drawn afterwards share this Graphics.
  g.SetBold(false);
  g.SetTextSize(0);
}

void PropGrid::PaintAll(fw::Graphics& g) {
  EnsureView();
  Layout();
  const int64_t t = MaxTop();
  // The upper limit is applied before zero, so the offset can never end up negative.
  if (mTop > t) mTop = t;
  if (mTop < 0) mTop = 0;

  const fw::Color panel = Theme::GetColor("bg_panel"), accent = Theme::GetColor("accent"),
                  secondary = Theme::GetColor("text_secondary"), border = Theme::GetColor("border");
  const int64_t c = mCell, W = Width(), H = Height();
  const double s = 1.0;
  // Held thumbnails fit one scale, panel colour and cell size. A change in any of these drops them
  // together with the queue, which was built for the old values.
  if (s != mScale || panel != mThumbBg || c != mThumbCell) {
    mThumbs.clear();
    mWant.clear();
    mScale = s;
    mThumbBg = panel;
    mThumbCell = c;
  }
  // Over the limit the whole store is emptied at once, and the cells in sight are queued again
  // during this same paint.
  if (mThumbs.size() > kMaxHeldThumbs) mThumbs.clear();

  g.SetForeColor(panel);
  g.FillRect(0, 0, double(W), double(H));

  if (mView.empty()) {
    if (!mEmptyText.empty()) {
      g.SetForeColor(secondary);
      g.SetTextSize(0);
      const int64_t tw = int64_t(g.TextWidth(mEmptyText));
      // The text is centred but starts no further left than 8: in a width of 200, a text of 120
      // starts at 40 and one of 300 at 8.
      g.DrawString(mEmptyText, double(std::max<int64_t>((W - tw) / 2, 8)), 24, double(W - 16));
    }
  } else if (auto* cat = CatIsValid() ? PropM::PropCatagories[size_t(mCatIndex)].get() : nullptr) {
    std::vector<int64_t> missing;
    // Subtracting 1 leaves out a row that begins exactly at the bottom edge: height 330 with cells
    // of 66 and no scrolling visits rows 0 to 4.
    const int64_t firstRow = mTop / c, lastRow = (H + mTop - 1) / c;
    const fw::Color placeholder = Blend(panel, secondary, 0.1);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
      bool ended = false;
      for (int64_t col = 0; col < mCols; ++col) {
        const int64_t p = row * mCols + col;
        if (p > LastPos()) {
          ended = true;
          break;
        }
        const int64_t k = mView[size_t(p)];
        const int64_t x = mLeft + col * c, y = row * c - mTop;
        const bool selected = mSel.count(k) > 0, hovered = p == mHover;
        bool held = false;
        std::shared_ptr<fw::Picture> picture;
        if (k >= 0 && k < int64_t(cat->catStart.size())) {
          const std::string key = ThumbKey(*cat, k);
          if (const auto it = mThumbs.find(key); it != mThumbs.end()) {
            // An entry may be held with no picture in it. Such a cell gets neither a placeholder
            // nor a new place in the queue, unlike one whose key is absent.
            held = true;
            picture = it->second;
          } else {
            missing.push_back(k);
          }
        }
        if (picture) {
          g.DrawPicture(*picture, double(x + 3), double(y + 3), double(c - 6), double(c - 6), 0, 0,
                        double(picture->Width()), double(picture->Height()));
        } else if (!held) {
          g.SetForeColor(placeholder);
          g.FillRoundRect(double(x + 5), double(y + 5), double(c - 10), double(c - 10), 8, 8);
        }
        if (mShowTags) PaintTags(g, k, x, y);
        // The overlay is drawn over the picture and badges but under the selection frame and pick
        // number, which therefore stay visible.
        if (PaintOverlay) PaintOverlay(g, k, x, y, c);
        if (selected) {
          // Without focus the frame is only 60 percent accent, so the selection remains readable
          // but looks inactive.
          g.SetForeColor(mFocused ? accent : Blend(panel, accent, 0.6));
          g.SetPenSize(2);
          g.DrawRoundRect(double(x + 1), double(y + 1), double(c - 2), double(c - 2), 10, 10);
          g.FillRect(double(x + 6), double(y + c - 4), double(c - 12), 3);
          g.SetPenSize(1);
        } else if (hovered) {
          g.SetForeColor(Blend(panel, accent, 0.55));
          g.SetPenSize(1);
          g.DrawRoundRect(double(x + 1), double(y + 1), double(c - 2), double(c - 2), 10, 10);
        }
        if (mOrdered && selected) {
          const auto at = std::find(mPicks.begin(), mPicks.end(), k);
          // The place in mPicks counts from zero and the label adds one, so the first pick shows
          // 1.
          const int64_t n = at == mPicks.end() ? -1 : int64_t(at - mPicks.begin());
          const std::string label = fw::String::Str(n + 1);
          g.SetTextSize(10);
          g.SetBold(true);
          const double tw = g.TextWidth(label);
          // The minimum of 16 equals the pill's height, so a narrow digit sits in a circle. A text
          // 6 wide needs only 14, gets 16 and starts 5 pixels in.
          const int64_t w = int64_t(std::max(tw + 8, 16.0));
          g.SetForeColor(accent);
          g.FillRoundRect(double(x + 3), double(y + 3), double(w), 16, 16, 16);
          g.SetForeColor(Theme::GetColor("bg_window"));
          g.DrawString(label, double(x + 3 + int64_t(double(w) - tw) / 2), double(y + 15));
          g.SetBold(false);
          g.SetTextSize(0);
        }
      }
      if (ended) break;
    }
    if (mDropPos >= 0 && mCols > 0) {
      const int64_t n = LastPos(), p = std::min(mDropPos, n + 1);
      // A drop after the last prop has no cell of its own, so it borrows the last cell and is
      // shifted right by one. With eight props in four columns, position 8 is marked at the right
      // end of the second row and not on an empty third.
      const int64_t at = p <= n ? p : n;
      int64_t x = mLeft + (at % mCols) * c;
      const int64_t y = (at / mCols) * c - mTop;
      if (p > n) x += c;
      // Keeps the mark's main stroke inside the control at the outermost columns.
      x = std::clamp<int64_t>(x, 2, W - 3);
      g.SetForeColor(accent);
      g.FillRect(double(x - 2), double(y + 3), 4, double(c - 6));
      g.FillRect(double(x - 5), double(y + 2), 10, 3);
      g.FillRect(double(x - 5), double(y + c - 5), 10, 3);
    }
    if (!missing.empty()) {
      // The new list replaces the old queue, so props that were scrolled away no longer wait for
      // loading. With nothing missing, the queue is left as it is.
      mWant = std::move(missing);
      // A running loader is left alone, so frequent repaints do not keep resetting its period.
      if (!mLoader.Enabled()) {
        mLoader.SetPeriod(15);
        mLoader.SetRunMode(fw::Timer::Mode::Multiple);
      }
    }
  }

  if (!NeedsBar()) return;
  const int64_t b = W - kBar;
  g.SetForeColor(Theme::GetColor("bg_window"));
  g.FillRect(double(b), 0, double(kBar), double(H));
  g.SetForeColor(border);
  g.FillRect(double(b), 0, 1, double(H));
  if (const int64_t a = ArrowLen(); a > 0) {
    g.SetAntiAlias(true);
    const fw::Color primary = Theme::GetColor("text_primary");
    // The value is both the arrow's scroll direction and the sign of its height, so one path draws
    // the upper arrow pointing up and the lower one pointing down.
    for (int64_t d : {int64_t(-1), int64_t(1)}) {
      // The accent shows only while the held arrow is also under the pointer; sliding off it
      // removes the highlight without ending the press.
      g.SetForeColor(mArrowHeld == d && mArrowOver == d ? accent : (mArrowOver == d ? primary : secondary));
      const double cx = double(b) + 7.5, cy = d < 0 ? double(a) / 2 : double(H) - double(a) / 2;
      fw::GraphicsPath path;
      path.MoveTo(cx, cy + 1.8 * double(d));
      path.LineTo(cx - 3, cy - 1.8 * double(d));
      path.LineTo(cx + 3, cy - 1.8 * double(d));
      path.Close();
      g.FillPath(path);
    }
  }
  int64_t top = 0, len = 0;
  if (BarThumb(top, len)) {
    g.SetForeColor(mBarDrag ? accent : (mBarHover ? secondary : border));
    // The thumb is drawn 2 pixels short at each end of the area that takes presses, but at least 4
    // high: a length of 72 shows as 68.
    g.FillRoundRect(double(b + 4), double(top + 2), 8, double(std::max<int64_t>(len - 4, 4)), 8, 8);
  }
}
