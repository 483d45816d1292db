#pragma once
// The emoji picker beside the chat bar: every emoticon offered for picking in a grid of
// 36-pixel cells, built-in ones first and the seasonal pack's below a labelled band.
// A press on a cell puts its short code into the chat line at the caret and leaves the
// picker open. One window, through Instance (made hidden; ShowNear shows it).
//
// Edges: the pictures are converted once per window; RebuildSeasonal converts them again
// after the seasonal pack changed. Losing the focus changes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class Graphics;
class Picture;
}

class EmojiPicker : public fw::Window {
public:
  static std::shared_ptr<EmojiPicker> Instance();
  static std::shared_ptr<EmojiPicker> IfOpen();

  EmojiPicker();

  int64_t hoverIndex { -1 };
  std::vector<std::shared_ptr<fw::Picture>> cachedPics;
  bool cacheReady { false };

  std::shared_ptr<fw::Canvas> cvsPicker;

  void cvsPicker_Paint(fw::Graphics& g);
  void cvsPicker_MouseMove(int64_t x, int64_t y);
  bool cvsPicker_MouseDown(int64_t x, int64_t y);
  void cvsPicker_MouseExit();
  void Event_Open() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void RebuildSeasonal();
  void ShowNear(int64_t x, int64_t y);

  // ---- the grid, without a display: n positions of which seasonal (from start, -1 for
  // no pack) are the pack's
  struct Grid {
    int64_t count { 0 }, seasonalStart { -1 }, seasonalCount { 0 };
    int64_t builtIn() const { return seasonalStart >= 0 ? seasonalStart : count; }
    int64_t rows() const { return (builtIn() + 9) / 10; }
    bool CellRectForIndex(int64_t index, int64_t& x, int64_t& y) const;
    int64_t IndexForPoint(int64_t x, int64_t y) const;
    int64_t Width() const { return 371; }
    int64_t Height() const;
    int64_t SeparatorY() const { return 37 * rows() + 11; }
  };
  static Grid CurrentGrid();
  // A picture as a cell shows it: 32 x 32, whatever its own size and shape. Made once per
  // picture when the cache is built, so that a paint only copies.
  static std::shared_ptr<fw::Picture> CellPicture(const std::shared_ptr<fw::Picture>& picture);
  // Paints the grid (pictures by position, nil: the position's short code) on a canvas
  // this wide and high, with the hovered cell lit and the seasonal band labelled.
  static void PaintGrid(fw::Graphics& g, const Grid& grid, const std::vector<std::shared_ptr<fw::Picture>>& pictures,
                        int64_t hover, double width, double height, const std::string& label);
  // The line with the code put in at the caret (start and length in characters, the
  // selection replaced), spaced from its neighbours; caret is where it ends.
  static std::string InsertCode(const std::string& text, int64_t start, int64_t length, const std::string& code,
                                int64_t& caret);
  // Where the picker goes for a button at (x, y), screen width wide, when none was saved.
  static void PlaceNear(int64_t x, int64_t y, int64_t w, int64_t h, int64_t screenWidth, int64_t& left, int64_t& top);

private:
  void BuildCache();
  void ResizePickerWindow();
};
