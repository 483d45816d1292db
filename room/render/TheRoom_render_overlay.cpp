// The layout helper's overlay: a grid, spot tags and the dropped pins.
#include "core/GlobalsHelpers.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "room/authoring/LayoutShared.h"

// Draws the layout helper's guides in layers, so that labels cover grid lines and pins cover both.
// For each spot PaintLayoutOverlayMac takes the text from LayoutDoorLabel and the place from
// LayoutDoorCenter, and skips the spot if either has nothing to give. LayoutSelectedIndex picks
// the one to highlight, and its -1 outside authoring matches no index. Switches, grid step and
// pins are read from Globals on every call.
int64_t TheRoom::LayoutSelectedIndex() const {
  const auto& view = RoomViewState::Shared();
  return view.authoring ? view.authoringSpot : -1;
}

std::string TheRoom::LayoutDoorLabel(const DoorInfo* d) const {
  if (!d) return {};
  std::string text = Globals::LayoutShowNumbers ? std::to_string(d->id) : std::string();
  if (Globals::LayoutShowNames) {
    std::string name = fw::String::Trim(d->name);
    // 18 characters stay whole; a name of 19 is cut to 17 and the dots.
    if (fw::String::Len(name) > 18) name = fw::String::Left(name, 17) + "...";
    if (!name.empty()) text += (text.empty() ? "" : "  ") + name;
  }
  return text;
}

// Gives the middle of the corners' bounding box, not their centroid: x offsets 0, 0 and 30 on a
// spot at x 100 give 115. On false, cx and cy are left as they were.
bool TheRoom::LayoutDoorCenter(const DoorInfo* d, int64_t& cx, int64_t& cy) const {
  if (!d || int64_t(d->Points.size()) - 1 < 2) return false;
  int64_t minX = d->Points[1], maxX = minX, minY = d->Points[2], maxY = minY;
  // Corner pairs start at index 1, x before y; a last x without its y is ignored.
  for (size_t j = 1; j + 1 < d->Points.size(); j += 2) {
    minX = std::min(minX, d->Points[j]);
    maxX = std::max(maxX, d->Points[j]);
    minY = std::min(minY, d->Points[j + 1]);
    maxY = std::max(maxY, d->Points[j + 1]);
  }
  cx = d->x + (minX + maxX) / 2;
  cy = d->y + (minY + maxY) / 2;
  return true;
}

void TheRoom::PaintLayoutOverlayMac(fw::Graphics& gr) {
  if (!CurrentBG) return;
  const int64_t W = CurrentBG->Width(), H = CurrentBG->Height();
  gr.SetTransparency(0);
  // A step of 0 or less must not get in, as the loops below would never reach their end.
  if (const int64_t s = Globals::LayoutGridStep; s > 0) {
    gr.SetPenSize(1);
    // White lines first, then black ones a pixel right and down, so the grid shows on dark and
    // light backgrounds alike.
    for (int pass = 0; pass < 2; ++pass) {
      const int64_t off = pass;
      gr.SetForeColor(pass == 0 ? fw::Color::WithOpacity(255, 255, 255, 70) : fw::Color::WithOpacity(0, 0, 0, 50));
      for (int64_t x = s; x <= W - 1; x += s) gr.DrawLine(double(x + off), 0, double(x + off), double(H));
      for (int64_t y = s; y <= H - 1; y += s) gr.DrawLine(0, double(y + off), double(W), double(y + off));
    }
  }
  if (Globals::LayoutShowNumbers || Globals::LayoutShowNames) {
    gr.SetTextFont("Arial");
    gr.SetTextSize(14);
    gr.SetBold(true);
    gr.SetItalic(false);
    gr.SetUnderline(false);
    const int64_t selected = LayoutSelectedIndex();
    for (size_t i = 0; i < door.size(); ++i) {
      const std::string label = LayoutDoorLabel(door[i].get());
      int64_t cx = 0, cy = 0;
      // A null spot has an empty label, so it is passed over here before its temp is read.
      if (label.empty() || !LayoutDoorCenter(door[i].get(), cx, cy)) continue;
      const int64_t bw = int64_t(gr.TextWidth(label) + 12), bh = int64_t(gr.TextHeight() + 6);
      const int64_t bx = cx - bw / 2, by = cy - bh / 2;
      const bool sel = int64_t(i) == selected, temp = door[i]->temp;
      gr.SetForeColor(sel ? fw::Color::WithOpacity(255, 210, 30, 240) : fw::Color::WithOpacity(20, 20, 20, 224));
      gr.FillRect(double(bx), double(by), double(bw), double(bh));
      gr.SetPenSize(2);
      // Selection wins over temp in choosing the border.
      gr.SetForeColor(sel ? fw::Color::RGB(0, 0, 0)
                          : temp ? fw::Color::WithOpacity(170, 170, 170, 230) : fw::Color::RGB(255, 200, 0));
      gr.DrawRect(double(bx), double(by), double(bw), double(bh));
      gr.SetForeColor(sel ? fw::Color::RGB(0, 0, 0) : fw::Color::RGB(255, 255, 255));
      // The offsets 6 and 3 are half of what was added to the box's size; the ascent takes y down
      // to the baseline.
      gr.DrawString(label, double(bx + 6), double(by + 3) + gr.TextAscent());
    }
    gr.SetPenSize(1);
    gr.SetBold(false);
  }
  if (Globals::LayoutPinsIn(*this)) PaintLayoutPinsMac(gr);
}

void TheRoom::PaintLayoutPinsMac(fw::Graphics& gr) {
  gr.SetTextFont("Arial");
  gr.SetTextSize(11);
  gr.SetBold(true);
  gr.SetItalic(false);
  gr.SetUnderline(false);
  gr.SetTransparency(0);
  // The coordinates sit in two parallel lists; a pin lacking either one is not drawn.
  for (size_t k = 0; k < Globals::LayoutPinsX.size() && k < Globals::LayoutPinsY.size(); ++k) {
    const double x = double(Globals::LayoutPinsX[k]), y = double(Globals::LayoutPinsY[k]);
    // The wider white ring goes first and shows as a rim on both sides of the red one.
    gr.SetPenSize(4);
    gr.SetForeColor(fw::Color::WithOpacity(255, 255, 255, 200));
    gr.DrawOval(x - 7, y - 7, 14, 14);
    gr.SetPenSize(2);
    gr.SetForeColor(fw::Color::RGB(225, 25, 50));
    gr.DrawOval(x - 7, y - 7, 14, 14);
    gr.DrawLine(x - 11, y, x + 11, y);
    gr.DrawLine(x, y - 11, x, y + 11);
    // The first pin at 120, 45 reads "1:  120, 45".
    const std::string label = std::to_string(k + 1) + ":  " + std::to_string(Globals::LayoutPinsX[k]) + ", " +
                              std::to_string(Globals::LayoutPinsY[k]);
    gr.SetForeColor(fw::Color::WithOpacity(32, 32, 32, 225));
    gr.FillRect(x + 10, y + 9, double(int64_t(gr.TextWidth(label)) + 8), double(int64_t(gr.TextHeight()) + 4));
    gr.SetForeColor(fw::Color::RGB(255, 255, 255));
    gr.DrawString(label, x + 14, y + 11 + gr.TextAscent());
  }
  gr.SetPenSize(1);
  gr.SetBold(false);
}
