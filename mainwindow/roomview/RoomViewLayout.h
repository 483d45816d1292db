#pragma once
// The room view's layout as a pure function: from what SetEnvoLocation reads (window,
// room view, canvas, scroll values, chat row sizes, style, pill) to where the canvas and
// every chat row control must stand. ChatEnvironment::SetEnvoLocation feeds it the
// controls' present values and writes only what differs.
#include <cstdint>
#include <string>
#include <vector>

namespace RoomViewLayout {

struct Size {
  int64_t width { 0 }, height { 0 };
};

struct Inputs {
  int64_t reqLeft { 0 }, reqTop { 0 };
  bool keepCanvas { false };
  int64_t mainW { 0 }, mainH { 0 };
  int64_t envTop { 0 }, envW { 0 }, envH { 0 };
  int64_t bgLeft { 0 }, bgTop { 0 }, bgW { 0 }, bgH { 0 };
  int64_t hValue { 0 }, vValue { 0 };
  bool hBarVisible { false };
  int64_t hBarH { 0 };
  bool compact { false }, pinned { false };
  int64_t chatBoxArea { 0 };
  int64_t statusH { 24 };  // the status label's own height
  int64_t fieldH { 24 };   // the chat field's own height
  bool pillVisible { false };
  Size pill, population, multi, groupPM, translate, emoji;
};

struct Placement {
  bool ok { false };      // false: a guard held and nothing is to be written
  bool result { false };  // SetEnvoLocation's answer
  bool moveCanvas { false };
  int64_t canvasLeft { 0 }, canvasTop { 0 };
  int64_t maxTop { 0 }, rawTop { 0 }, labelH { 0 }, fieldH { 0 }, maxFieldTop { 0 };
  int64_t labelTop { 0 }, fieldTop { 0 };
  int64_t leftMargin { 0 }, pillSpace { 0 }, rowWidth { 0 }, fieldWidth { 0 };
  int64_t fieldLeft { 0 }, populationLeft { 0 }, statusLeft { 0 }, statusWidth { 0 };
  int64_t multiLeft { 0 }, multiTop { 0 }, hBarTop { 0 };
  int64_t pillLeft { 0 }, pillTop { 0 };
  int64_t groupLeft { 0 }, groupTop { 0 }, translateLeft { 0 }, translateTop { 0 }, emojiLeft { 0 }, emojiTop { 0 };
  std::string clampLine;  // empty when the clamp took no effect
};

Placement Compute(const Inputs& in);

struct Rect {
  int64_t left { 0 }, top { 0 }, width { 0 }, height { 0 };
};
// Whether a rectangle of the canvas (canvas pixels), moved by the canvas's place in the
// room view, overlaps one of the embed rectangles (room view pixels). Rectangles that only
// touch along an edge or at a corner do not overlap; an embed with no width or height
// never does.
bool HitsEmbed(const std::vector<Rect>& embeds, int64_t canvasLeft, int64_t canvasTop, const Rect& r);

// A 24-pixel stand-in for a height below 1 or above 200.
inline int64_t SaneHeight(int64_t h) { return h < 1 || h > 200 ? 24 : h; }

}  // namespace RoomViewLayout
