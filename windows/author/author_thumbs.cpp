// The picture list's cells (a thumbnail with the name; the transparency box), the preview
// beside the list and the page's layout. Thumbnails are the room pictures themselves,
// scaled at each paint; the cache only spares the walk through the room's pictures.
#include <algorithm>
#include <cmath>

#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "room/TheRoom.h"
#include "room/model/PictureInfo.h"
#include "ui/Theme.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/author/AuthorEdit.h"
#include "windows/author/author.h"

namespace AuthorEdit {

// Draws the picture list and the preview beside it, and sizes both to the window. Cells get their
// image through PicThumb, which caches what PicImageFor finds among the room's pictures, while the
// preview asks PicImageFor directly. Both then go through drawFitted, which uses Fit to scale a
// picture into a square without distorting it and centre it there. The cache is emptied when the
// device scale or the background colour changes. LayoutPicPage and picPreview_Paint share the 22
// units kept under the square for the caption, so these must change together.
Box Fit(int64_t side, int64_t w, int64_t h, int64_t left, int64_t top) {
  int64_t dw = side, dh = side;
  // The longer side fills the square and the shorter one is scaled, to at least 1. A 200 x 50
  // picture in a side of 100 becomes 100 x 25, placed 37 below the top.
  if (w < h) dw = std::max<int64_t>(1, std::llround(double(side) * double(w) / double(h)));
  else dh = std::max<int64_t>(1, std::llround(double(side) * double(h) / double(w)));
  return {left + (side - dw) / 2, top + (side - dh) / 2, dw, dh};
}

PicPage LayoutPicPage(int64_t windowWidth, int64_t listHeight) {
  // The preview takes about two fifths of the width, limited by the list height and then held to
  // 96 to 260. A 500 wide window with a list height of 372 gives min(342, 184) = 184, so the list
  // starts at 200 and is 300 wide.
  int64_t side = std::min(listHeight - 30, (2 * windowWidth) / 5 - 16);
  side = std::max<int64_t>(96, std::min<int64_t>(260, side));
  return {side, side + 22, side + 16, std::max<int64_t>(120, windowWidth - (side + 16))};
}

}  // namespace AuthorEdit

namespace {
// Width and height must be at least 1, since Fit divides by them; both callers get pictures that
// PicImageFor has checked.
void drawFitted(fw::Graphics& g, const fw::Picture& pic, int64_t side, int64_t left, int64_t top) {
  const auto b = AuthorEdit::Fit(side, pic.Width(), pic.Height(), left, top);
  g.DrawPicture(pic, double(b.x), double(b.y), double(b.w), double(b.h), 0, 0, double(pic.Width()),
                double(pic.Height()));
}
}  // namespace

// Returns true for the two columns drawn here and false for others.
bool author::picList_PaintCell(fw::Graphics& g, int64_t column, ThemedListRow& row, bool selected) {
  auto list = picList();
  const int64_t h = int64_t(g.Height());
  if (column == 1) {
    const int64_t y = (h - 14) / 2;
    g.SetForeColor(Theme::GetColor("bg_input"));
    g.FillRect(8, double(y), 14, 14);
    g.SetForeColor(Theme::GetColor("border"));
    g.DrawRect(8, double(y), 14, 14);
    // A negative number means no transparency value: the box stays empty and no number is drawn.
    if (row.Number < 0) return true;
    g.SetForeColor(Theme::GetColor("accent"));
    g.SetPenSize(2);
    g.DrawLine(11, double(y + 7), 14, double(y + 10));
    g.DrawLine(14, double(y + 10), 19, double(y + 3));
    // The pen goes back to 1 so that the thicker tick does not affect later drawing.
    g.SetPenSize(1);
    list->DrawCellString(g, std::to_string(row.Number), 30, 0, list->DefaultTextColor(&row, selected), false);
    return true;
  }
  if (column != 0) return false;
  // The frame is 3 inside the cell's top and bottom, and the picture 2 inside the frame: a cell 40
  // high gives a frame of 34 and a picture side of 30.
  const int64_t f = std::max<int64_t>(8, h - 6), m = (h - f) / 2, side = f - 4;
  const fw::Color c = Theme::GetColor("bg_input");
  const double s = PicDeviceScale();
  if (!picThumbsMade || s != picThumbScale || c != picThumbBg) {
    picThumbs.clear();
    picThumbsMade = true;
    picThumbScale = s;
    picThumbBg = c;
  }
  g.SetForeColor(c);
  g.FillRoundRect(6, double(m), double(f), double(f), 6, 6);
  const std::string name = row.Cell(0);
  if (!name.empty() && !AuthorEdit::IsNoPicture(name))
    if (auto pic = PicThumb(name); pic && pic->Width() >= 1 && pic->Height() >= 1) drawFitted(g, *pic, side, 8, m + 2);
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawRoundRect(6, double(m), double(f), double(f), 6, 6);
  list->DrawCellString(g, name, f + 14, 0, list->DefaultTextColor(&row, selected), row.Bold);
  return true;
}

std::shared_ptr<fw::Picture> author::PicThumb(const std::string& name) {
  picThumbsMade = true;
  // Folding the case lets names that differ only in case share one cache entry.
  const std::string key = fw::String::CaseFold(name);
  if (auto it = picThumbs.find(key); it != picThumbs.end()) return it->second;
  auto pic = PicImageFor(name);
  if (pic) picThumbs[key] = pic;  // misses are looked for again at the next paint
  return pic;
}

std::shared_ptr<fw::Picture> author::PicImageFor(const std::string& name) const {
  if (!parentroom || name.empty()) return nullptr;
  // An entry with the right name but no usable image is passed over, so a later one of the same
  // name can still serve.
  for (const auto& p : parentroom->PICTURES)
    if (p && AuthorEdit::SameName(p->fullname, name) && p->image && p->image->Width() >= 1 && p->image->Height() >= 1)
      return p->image;
  return nullptr;
}

void author::picPreview_Paint(fw::Graphics& g) {
  const int64_t W = int64_t(g.Width()), H = int64_t(g.Height());
  // The square leaves 22 below it for the caption and never goes under 16.
  const int64_t S = std::max<int64_t>(16, std::min(W, H - 22));
  g.SetForeColor(Theme::GetColor("bg_window"));
  g.FillRect(0, 0, double(W), double(H));
  g.SetForeColor(Theme::GetColor("bg_panel"));
  g.FillRoundRect(0, 0, double(S), double(S), 10, 10);
  // With several rows selected, the first one is previewed.
  auto rows = picList()->SelectedRows();
  auto img = rows.empty() ? nullptr : PicImageFor(rows.front()->Cell(0));
  const int64_t G = S - 12;
  // At the smallest square, 16, G is 4 and no picture is drawn.
  if (img && G > 4) {
    drawFitted(g, *img, G, 6, 6);
    const std::string caption = std::to_string(img->Width()) + " x " + std::to_string(img->Height());
    g.SetForeColor(Theme::GetColor("text_secondary"));
    g.SetTextSize(11);
    g.SetBold(false);
    // A caption wider than the square starts at the left edge instead of at a negative position.
    const int64_t x = std::max<int64_t>(0, (S - int64_t(g.TextWidth(caption))) / 2);
    g.DrawString(caption, double(x), double(S + 4) + g.TextAscent());
  }
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawRoundRect(0, 0, double(S), double(S), 10, 10);
}

void author::LayoutPicPage() {
  auto list = picList();
  auto preview = picPreview();
  if (!list || !preview) return;
  // The list reaches down to the buttons (a page shown first at another size keeps its
  // controls where they were laid out).
  const int64_t listHeight = std::max<int64_t>(40, H() - 28);
  const auto p = AuthorEdit::LayoutPicPage(W(), listHeight);
  preview->SetBounds(8, 8, p.side, p.previewHeight);
  // The list keeps its own top; the other bounds come from the layout.
  list->SetBounds(p.listLeft, list->Top(), p.listWidth, listHeight);
  preview->Refresh(false);
}
