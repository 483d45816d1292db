// The grid: cells of 44 (or 88) pixels, the newest prop top-left, each thumbnail from the
// window's memory cache, the disk thumbnail cache or the prop's record; the drop mark, the
// selection, the pick numbers and the kind tags over it; hit testing and the counts.
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Slider.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "ui/Theme.h"
#include "ui/controls/SuperListBox.h"
#include "windows/propwindow/PropWindow.h"

namespace {
const fw::Color kFailOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
const fw::Color kPickFill = fw::Color::RGB(0x00, 0x66, 0xCC), kTagFill = fw::Color::RGB(0x33, 0x33, 0x33),
                kWhite = fw::Color::RGB(0xFF, 0xFF, 0xFF), kCellFallback = fw::Color::RGB(0xD0, 0xD0, 0xD0);
}  // namespace

// Gives null when the index is out of range or its entry is empty, so callers must test it. The
// pointer is borrowed from PropCatagories; fetch it again after anything that may change that
// list.
PropM::PropCatagory* PropWindow::Current() const {
  const int64_t c = PropM::CurrentCatagoryIndex;
  if (c < 0 || c >= int64_t(PropM::PropCatagories.size())) return nullptr;
  return PropM::PropCatagories[size_t(c)].get();
}

// Read from the preference on every call, so painting and hit testing pick up a change at once,
// but SelectionPic does not until it is rebuilt.
int64_t PropWindow::CellSize() const { return Pref::bigPropsEnabled ? 88 : 44; }

// Turns a canvas point into a prop index, the inverse of the walk in DrawBag. propCount() is the
// last index, not the number of props, and indices fall from left to right. With propCount() 9, no
// scrolling, three columns and 44-pixel cells, the point (50, 50) is row 1, column 1: 9 - (3 + 1)
// = 5. Places past the oldest prop give negative numbers, not just -1.
int64_t PropWindow::GetClickedPropIndex(int64_t x, int64_t y) const {
  auto* c = Current();
  auto canvas = Canvas1();
  if (!c || !canvas) return -1;
  const int64_t s = CellSize(), width = canvas->Width(), columns = width / s;
  // The bar's value counts props, not rows, as it is subtracted straight from the index.
  const int64_t v = std::max<int64_t>(0, ScrollBar1()->Value());
  x = std::clamp<int64_t>(x, 0, std::max<int64_t>(0, width - 1));
  return (c->propCount() - v) - ((y / s) * columns + (x / s));
}

// Finds the gap where a dragged prop would land, or -1 outside the canvas. Since newer props lie
// to the left, the left half of a cell means the gap above its index: over prop 5 in a 44-pixel
// cell, an offset of 10 gives 6 and an offset of 30 gives 5. Space past the oldest prop is raised
// to 0, the gap at the very end.
int64_t PropWindow::ArrowIndex(int64_t x, int64_t y) const {
  auto canvas = Canvas1();
  if (!canvas || !Current() || x < 0 || y < 0 || x >= canvas->Width() || y >= canvas->Height()) return -1;
  const int64_t s = CellSize();
  int64_t i = GetClickedPropIndex(x, y);
  if (x % s < s / 2) ++i;
  return std::max<int64_t>(0, i);
}

// Returns the position within SelectedProps, not a prop index, or -1 if the prop isn't selected.
// drawCell shows this position plus one as the pick number, so the order of that list matters.
int64_t PropWindow::findSelectedProp(int64_t index) const {
  const auto it = std::find(SelectedProps.begin(), SelectedProps.end(), index);
  return it == SelectedProps.end() ? -1 : int64_t(it - SelectedProps.begin());
}

// Builds the letters in a fixed order, so a ghost prop in WebP format reads "GW". An empty result
// makes drawCell leave the tag out.
std::string PropWindow::TagText(int64_t flags) {
  std::string t;
  if (PropM::GetFlag(flags, PropM::PropFlagGhost)) t += "G";
  if (PropM::GetFlag(flags, PropM::PropFlagAnimated)) t += "A";
  if (PropM::GetFlag(flags, PropM::PropFormatWebP)) t += "W";
  if (PropM::GetFlag(flags, PropM::PropFlagBounce)) t += "B";
  return t;
}

// The list shows categories in reverse: with three rows, row 0 belongs to category 2 and row 2 to
// category 0. Rows without a matching category keep their text. One is added because propCount()
// is the last index.
void PropWindow::updatepropcounts() {
  auto list = Listbox1();
  const int64_t rows = list->RowCount();
  for (int64_t r = 0; r < rows; ++r) {
    const int64_t index = rows - 1 - r;
    if (index < 0 || index >= int64_t(PropM::PropCatagories.size()) || !PropM::PropCatagories[size_t(index)]) continue;
    list->SetCellValueAt(r, 1, fw::String::Str(PropM::PropCatagories[size_t(index)]->propCount() + 1));
  }
}

// Logs a cell that could not be drawn, with the record's start for a read error or the last valid
// list index for a bounds error. Every failure is logged, but the purge is offered only on the
// first, as one damaged bag can fail in many cells and on every repaint.
void PropWindow::cellFailed(const std::string& kind, int64_t i, const std::string& message) {
  auto* c = Current();
  std::string line = "[DrawBag] " + kind + " i=" + fw::String::Str(i);
  if (kind == "IOException")
    line += " catStart=" + fw::String::Str(c && i >= 0 && i < int64_t(c->catStart.size()) ? c->catStart[size_t(i)] : -1);
  else
    line += " catStartLast=" + fw::String::Str(c ? int64_t(c->catStart.size()) - 1 : -1);
  Globals::DebugLogCat(Globals::UI, line + " msg=" + message, kFailOrange);
  if (mBagPurgeOffered) return;
  mBagPurgeOffered = true;
  // The delay takes the offer out of the paint that is still running. The lambda captures nothing,
  // so it doesn't depend on this window still existing.
  fw::CallLater(500, [] { BagPanel::OfferBagPurge(); });
}

// Draws one prop, then the drop mark, the selection and the tags over it. It relies on DrawBag for
// an open stream, a current category and an index of at least 0, and lets its exceptions pass to
// DrawBag, which blanks the cell and goes on.
void PropWindow::drawCell(fw::Graphics& g, int64_t i, int64_t x, int64_t y, int64_t s, fw::Color cellBack) {
  auto* c = Current();
  auto& file = *PropM::PropBagStream;
  if (i >= int64_t(c->catStart.size()) || i >= int64_t(c->catID.size()) || i >= int64_t(c->catLen.size()))
    throw fw::OutOfBoundsException("index " + fw::String::Str(i) + " past the category's lists");
  const int64_t start = c->catStart[size_t(i)];
  // A record shorter than its header has no flags: the word there belongs to the next one.
  auto readFlags = [&] {
    // The flags are two bytes at offset 42, so a record needs at least 44 bytes to hold them.
    if (c->catLen[size_t(i)] < 44) return int64_t(0);
    file.SetPosition(start + 42);
    return int64_t(file.ReadInt16());
  };
  int64_t flags = 0;
  // The memory cache serves one category at a time and is keyed by the record's start in the bag,
  // so entries left from another category must not be used.
  const bool cacheOurs = mHaveThumbCache && mThumbCacheCategory == PropM::CurrentCatagoryIndex;
  if (auto hit = cacheOurs ? mThumbCache.find(start) : mThumbCache.end(); cacheOurs && hit != mThumbCache.end()) {
    if (hit->second && hit->second->Width() > 0 && hit->second->Height() > 0)
      g.DrawPicture(*hit->second, double(x), double(y), double(s), double(s));
    // The cache keeps only pictures, so the flags are read from the bag even on a hit; the tags
    // below need them.
    flags = readFlags();
  } else {
    flags = readFlags();
    const int32_t id = c->catID[size_t(i)];
    const auto crc = int32_t(c->catCRC[size_t(i)]);
    std::shared_ptr<MyPicture> picture = BagThumbCache::Load(id, crc);
    if (!picture) {
      picture = BagThumbCache::DecodeFromBag(start, int32_t(c->catLen[size_t(i)]), flags);
      // Only a decode that gave a real picture is saved. A failed one is kept in neither cache, so
      // the next paint tries it again.
      if (picture && picture->Width > 0) BagThumbCache::Save(id, crc, picture);
    }
    std::shared_ptr<fw::Picture> drawn;
    if (picture && picture->Width > 0 && picture->mNativePic) {
      drawn = picture->mNativePic;
      g.DrawPicture(*drawn, double(x), double(y), double(s), double(s), 0, 0, double(picture->Width),
                    double(picture->Height));
    }
    // The first miss after a category change empties the old entries and claims the cache, before
    // this picture is stored.
    if (!cacheOurs) {
      mThumbCache.clear();
      mHaveThumbCache = true;
      mThumbCacheCategory = PropM::CurrentCatagoryIndex;
    }
    if (drawn) mThumbCache[start] = drawn;
  }

  const fw::Color mark = Theme::GetColor("accent");
  // The gap lies between two cells and each paints its own side. With DragIndex 6, cell 6 marks
  // its right edge and cell 5, its neighbour to the right, marks its left edge.
  if (DragIndex == i) {
    g.SetForeColor(mark);
    g.DrawLine(double(x + s - 1), double(y), double(x + s - 1), double(y + s - 1));
    g.DrawLine(double(x + s - 4), double(y), double(x + s - 2), double(y));
    g.DrawLine(double(x + s - 4), double(y + s - 1), double(x + s - 2), double(y + s - 1));
    if (pRight)
      g.DrawPicture(*pRight, double(x + s - pRight->Width() - 1), double(y + (s - pRight->Height()) / 2));
  } else if (DragIndex - 1 == i) {
    g.SetForeColor(mark);
    g.DrawLine(double(x), double(y), double(x), double(y + s - 1));
    g.DrawLine(double(x + 1), double(y), double(x + 3), double(y));
    g.DrawLine(double(x + 1), double(y + s - 1), double(x + 3), double(y + s - 1));
    if (pLeft && pRight) g.DrawPicture(*pLeft, double(x + 1), double(y + (s - pLeft->Height()) / 2));
  }
  if (const int64_t p = findSelectedProp(i); p >= 0) {
    // A square made for the other cell size is skipped; the double outline still shows the
    // selection.
    if (SelectionPic && SelectionPic->Width() == s)
      g.DrawPicture(*SelectionPic, double(x), double(y));
    g.SetForeColor(mark);
    g.DrawRect(double(x), double(y), double(s), double(s));
    g.DrawRect(double(x + 1), double(y + 1), double(s - 2), double(s - 2));
    if (combineMode) {
      g.SetForeColor(kPickFill);
      g.FillRect(double(x), double(y), 18, 14);
      g.SetForeColor(kWhite);
      g.SetBold(true);
      g.SetTextSize(9);
      g.DrawString(fw::String::Str(p + 1), double(x + 3), double(y + 11));
      g.SetBold(false);
    }
  }
  if (ShowPropIndicators) {
    if (const std::string tags = TagText(flags); !tags.empty()) {
      g.SetTextSize(8);
      g.SetBold(true);
      // The tag's width follows its text, with 5 pixels to spare, and it is set against the bottom
      // right corner, away from the pick number at the top left.
      const int64_t w = int64_t(g.TextWidth(tags) + 5);
      g.SetForeColor(kTagFill);
      g.FillRect(double(x + s - w), double(y + s - 14), double(w), 14);
      g.SetForeColor(kWhite);
      g.DrawString(tags, double(x + s - w + 2), double(y + s - 2));
      g.SetBold(false);
    }
  }
  (void)cellBack;
}

// Without a Graphics it only asks for a repaint; with one it paints. The background is filled
// before the stream and category are checked, so a closed bag or no category leaves an empty panel
// rather than old cells.
void PropWindow::DrawBag(fw::Graphics* gp) {
  auto canvas = Canvas1();
  if (!canvas) return;
  if (!gp) {
    canvas->Invalidate(true);
    return;
  }
  auto& g = *gp;
  const int64_t width = canvas->Width(), height = canvas->Height();
  try {
    g.SetForeColor(Theme::GetColor("bg_panel"));
    g.FillRect(0, 0, double(width), double(height));
  } catch (const fw::RuntimeException&) {
  }
  auto* c = Current();
  if (!PropM::PropBagStream || PropM::PropBagStream->IsClosed() || !c) return;
  const int64_t s = CellSize(), columns = width / s;
  if (columns <= 0) return;
  const int64_t visible = (height * columns) / s;
  const int64_t v = std::max<int64_t>(0, ScrollBar1()->Value());
  const int64_t i0 = c->propCount() - v;
  fw::Color cellBack = kCellFallback;
  try {
    cellBack = Theme::GetColor("bg_panel");
  } catch (const fw::RuntimeException&) {
  }
  int64_t x = 0, y = 0;
  // Walks down from the newest index in view. Indices below 0 still get a background and advance
  // the position, which clears the cells after the oldest prop.
  for (int64_t i = i0; i > i0 - visible; --i) {
    g.SetForeColor(cellBack);
    g.FillRect(double(x), double(y), double(s), double(s));
    if (i >= 0) {
      try {
        drawCell(g, i, x, y, s, cellBack);
      } catch (const fw::IOException& e) {
        // Covers whatever part of the cell was drawn before the exception.
        g.SetForeColor(cellBack);
        g.FillRect(double(x), double(y), double(s), double(s));
        cellFailed("IOException", i, e.Message());
      } catch (const fw::OutOfBoundsException& e) {
        g.SetForeColor(cellBack);
        g.FillRect(double(x), double(y), double(s), double(s));
        cellFailed("OutOfBoundsException", i, e.Message());
      }
      // Category and stream are looked up again after each cell, so painting stops if either has
      // gone in the meantime.
      c = Current();
      if (!c || !PropM::PropBagStream) return;
    }
    x += s;
    if (x >= columns * s) {
      x = 0;
      y += s;
    }
  }
}

// Repaints at once instead of waiting for the next paint, so the mark keeps up with the pointer
// during a drag.
void PropWindow::ForceArrowRepaint() {
  DrawBag(nullptr);
  Canvas1()->UpdateNow();
}

void PropWindow::ClearDragArrow() {
  if (DragIndex == -1) return;
  DragIndex = -1;
  DrawBag(nullptr);
}

// Takes screen coordinates and subtracts the window's and the canvas's offsets. Leaving the canvas
// gives -1, which removes the mark. It repaints only when the gap changes, as a move within the
// same half cell would cost a full redraw for nothing.
void PropWindow::UpdateDragArrowFromScreen(int64_t x, int64_t y) {
  auto canvas = Canvas1();
  if (!Visible() || !Current() || !canvas) return;
  if (const int64_t k = ArrowIndex(x - Left() - canvas->Left(), y - Top() - canvas->Top()); k != DragIndex) {
    DragIndex = k;
    ForceArrowRepaint();
  }
}

// Positive rows move towards older props. With a LineStep of 3, two rows add 6 to the value; a
// step below 1 counts as 1, so the call still moves the grid.
void PropWindow::scrollRows(int64_t rows) {
  auto bar = ScrollBar1();
  bar->SetValue(bar->Value() + rows * std::max<int64_t>(1, bar->LineStep()));
}

// Moves the bar by dy line steps, a positive dy going towards older props as in scrollRows.
bool PropWindow::Event_MouseWheel(int64_t, int64_t, int64_t, int64_t dy) {
  auto bar = ScrollBar1();
  bar->SetValue(bar->Value() + dy * bar->LineStep());
  return false;
}
