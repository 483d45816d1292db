/*
 * Finds the cut by closing in on it from two byte offsets: fit, the longest start accepted so far,
 * and over, the shortest refused. The guess settles one of them, doubling steps look for the
 * other, and halving narrows the gap until no character boundary lies between. This works only
 * while fits accepts no start longer than one it refuses.
 */
#include "platform/base/TextCut.h"

#include <algorithm>

namespace fw {

namespace {
bool continues(std::string_view s, size_t at) { return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80; }
size_t nextChar(std::string_view s, size_t at) {
  ++at;
  while (continues(s, at)) ++at;
  return at;
}
size_t boundaryFrom(std::string_view s, size_t at) {
  if (at >= s.size()) return s.size();
  while (continues(s, at)) ++at;
  return at;
}
size_t boundaryAtOrBefore(std::string_view s, size_t at) {
  while (at > 0 && continues(s, at)) --at;
  return at;
}
}  // namespace

size_t LongestFittingStart(std::string_view t, const std::function<bool(size_t end)>& fits, size_t guess) {
  if (t.empty()) return 0;
  constexpr size_t npos = std::string_view::npos;
  size_t fit = nextChar(t, 0), over = npos;
  if (const size_t at = boundaryFrom(t, guess); at > fit && at < t.size()) {
    if (fits(at)) {
      fit = at;
    } else {
      over = at;
      for (size_t step = 1; over - fit > step; step *= 2) {
        const size_t below = boundaryAtOrBefore(t, over - step);
        if (below <= fit) break;
        if (fits(below)) {
          fit = below;
          break;
        }
        over = below;
      }
    }
  }
  for (size_t step = 1; over == npos && fit < t.size(); step *= 2) {
    const size_t probe = std::max(nextChar(t, fit), boundaryFrom(t, fit + step));
    if (fits(probe)) fit = probe;
    else over = probe;
  }
  while (over != npos) {
    const size_t next = nextChar(t, fit);
    if (next >= over) break;
    size_t mid = boundaryFrom(t, fit + (over - fit) / 2);
    // Rounding up to a boundary can reach over: with boundaries 1, 2 and 6, the middle 3 becomes
    // 6, so 2 is tried and the gap still shrinks.
    if (mid >= over) mid = next;
    (fits(mid) ? fit : over) = mid;
  }
  return fit;
}

}  // namespace fw
