#pragma once
// The decoration picker's grid as numbers: two columns of cells 8 pixels apart, the
// content's height and the scroll range, the name-tag box inside a cell, the cell under a
// point; and the small rules of the picker's actions (an import's name, a copied id).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/FileDialogs.h"

namespace DecorationGrid {

struct Layout {
  int64_t cellW { 0 }, cellH { 0 };
  int64_t total { 0 };      // cells at the last layout
  int64_t contentH { 0 };
  int64_t scrollMax { 0 };  // 0: everything fits
};

// The layout of count cells on a canvas of that size.
Layout Compute(int64_t canvasW, int64_t canvasH, int64_t count);
// Cell i's left and top in canvas pixels with the grid scrolled by scroll.
void CellOrigin(const Layout& l, int64_t index, int64_t scroll, int64_t& x, int64_t& y);
// The cell under a canvas point (its index into the laid-out list), or -1: a margin, a
// gap, past the last cell, or no layout yet. Found by division, so every cell can be hit.
int64_t CellAt(const Layout& l, int64_t x, int64_t y, int64_t scroll);
// The first and last rows that meet a canvas of that height (last below first: none).
void VisibleRows(const Layout& l, int64_t scroll, int64_t canvasH, int64_t& first, int64_t& last);
// The name-tag box of a cell: 65 % of its width, as tall as the own tag's shape asks (a
// seventh of its width without one), at least 12, centred in the cell.
void TagBox(int64_t x, int64_t y, int64_t w, int64_t h, int64_t tagW, int64_t tagH, int64_t& bx, int64_t& by,
            int64_t& bw, int64_t& bh);

// A decoration's name from its file's: the last extension of 3 to 5 characters goes,
// when a character stands before its point.
std::string ImportName(const std::string& fileName);
// The clipboard's text for a context menu tag "copyid:" + id: the id's whole number.
std::optional<std::string> CopiedId(const std::string& tag);
// The picture and video kinds a decoration or its background is made from ("Images").
const std::vector<fw::FileType>& ImageFileTypes();

}  // namespace DecorationGrid
