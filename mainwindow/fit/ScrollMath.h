#pragma once
// The room view's scroll bars as pure functions: how far each bar reaches and whether it
// shows for a room in a window, and the themed skin's thumb and the value a press or a
// drag on it gives.
#include <cstdint>
#include <optional>

namespace ScrollMath {

struct BarsIn {
  int64_t W { 0 }, A { 0 };    // the window's width; the height left to the room view
  int64_t Rw { 0 }, Rh { 0 };  // the room canvas
  bool hidden { false };       // the preference that hides both bars
  int64_t vBarWidth { 16 }, hBarHeight { 16 };
  bool vVisible { false }, hVisible { false };
  int64_t containerH { 0 };  // the room view's present height
};
struct BarsOut {
  int64_t hMax { 0 }, hPage { 0 }, vMax { 0 }, vPage { 0 };
  bool vShow { false }, hShow { false };
  int64_t containerW { 0 }, containerH { 0 };
};
// A bar is kept only where its overflow is its own: two overflows that only each other's
// bar causes are both dropped. A negative overflow is kept as the bar's maximum.
BarsOut Bars(const BarsIn& in);

struct Range {
  double minimum { 0 }, maximum { 0 }, page { 0 }, value { 0 };
};
struct Thumb {
  double position { 0 }, length { 0 };
};
// The thumb along a track of length L: at least 28 long, no longer than the track; none
// without range or track.
std::optional<Thumb> SkinThumb(const Range& r, double trackLength);
// A press at p: a drag begins on the thumb (its offset from the thumb's start), else the
// value pages once toward p.
struct Press {
  bool drag { false };
  double dragOffset { 0 };
  std::optional<int64_t> newValue;
};
Press SkinPress(const Range& r, double p, double trackLength);
// A drag to p with the press's offset: the value for that thumb place, or none.
std::optional<int64_t> SkinDrag(const Range& r, double p, double dragOffset, double trackLength);

}  // namespace ScrollMath
