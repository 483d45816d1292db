// Gradient fills of a spot's outline, linear and from a centre, kept as a picture drawn behind the spot.
#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/draw/Picture.h"
#include "platform/loop/Thread.h"
#include "room/model/DoorInfo.h"
#include "room/model/TheRoomModel.h"

namespace {
// Halves away from zero, as llround, without its call in the per-pixel loop.
inline int64_t Round(double v) { return v >= 0 ? int64_t(v + 0.5) : -int64_t(-v + 0.5); }

// Merges the sorted runs [0, mid) and [mid, end) of c. Where one run is a few crossings
// (an outline's closing edge, say), they are put in place by a search and a move of the
// ones between, without the buffer a general merge takes.
void MergeRuns(double* c, size_t mid, size_t end) {
  constexpr size_t kFew = 8;
  if (mid <= kFew) {
    double few[kFew];
    std::copy(c, c + mid, few);
    size_t at = 0, from = mid;  // where the next goes, and the rest of the long run
    for (size_t k = 0; k < mid; ++k) {
      // Equal ones of the long run stay after: which goes first does not change a value.
      const size_t to = size_t(std::lower_bound(c + from, c + end, few[k]) - c);
      std::copy(c + from, c + to, c + at);
      at += to - from;
      from = to;
      c[at++] = few[k];
    }
    return;
  }
  if (end - mid <= kFew) {
    double few[kFew];
    const size_t count = end - mid;
    std::copy(c + mid, c + end, few);
    size_t at = end, to = mid;  // past where the next goes from the back, and the long run's end
    for (size_t k = count; k-- > 0;) {
      const size_t from = size_t(std::upper_bound(c, c + to, few[k]) - c);
      std::copy_backward(c + from, c + to, c + at);
      at -= to - from;
      to = from;
      c[--at] = few[k];
    }
    return;
  }
  std::inplace_merge(c, c + mid, c + end);
}

// A row's crossings come in the outline's order: mostly a few runs up or down (a zig-zag over
// the room gives thousands in one run), merged in a walk or two. False, and c left as it
// was, for any other order.
bool SortRuns(std::vector<double>& c) {
  constexpr size_t kFewRuns = 8;
  const size_t n = c.size();
  // Where the steps down are, and then, where too many, the steps up: a walk each at most,
  // which ends as soon as there are too many.
  size_t down = 0, up = 0, downAt[kFewRuns + 1], upAt[kFewRuns + 1];
  for (size_t i = 1; i < n && down <= kFewRuns; ++i)
    if (c[i] < c[i - 1]) downAt[down++] = i;
  if (down > kFewRuns) {
    for (size_t i = 1; i < n && up <= kFewRuns; ++i)
      if (c[i] > c[i - 1]) upAt[up++] = i;
    if (up > kFewRuns) return false;
  }
  // Each run merged into all before it; reversed, the steps up are the steps down.
  const bool reversed = down > kFewRuns;
  if (reversed) std::reverse(c.begin(), c.end());
  const size_t runs = reversed ? up : down;
  for (size_t k = 0; k < runs; ++k) {
    const size_t at = reversed ? n - upAt[runs - 1 - k] : downAt[k];
    const size_t next = k + 1 < runs ? (reversed ? n - upAt[runs - 2 - k] : downAt[k + 1]) : n;
    MergeRuns(c.data(), at, next);
  }
  return true;
}

// A row's crossings of the outline filed under the first pixel at or right of each: the even-
// odd test and the nearest crossing either side of every pixel come from a walk over the
// crossings and one over the pixels, in whatever order the crossings come (a row of a zig-zag
// strewn at random holds thousands in no order, which sorting would weigh again row by row).
class PixelCrossings {
public:
  // The pixels stand at firstPx, firstPx + 1, ...; `sides` asks for the nearest crossings too.
  void Take(const std::vector<double>& crossings, double firstPx, int64_t count, bool sides) {
    const size_t slots = size_t(count) + 1;  // the last: right of every pixel
    total_ = uint32_t(crossings.size());
    // Many crossings in a few runs (a zig-zag's) are put in order and walked beside the pixels.
    byOrder_.assign(crossings.begin(), crossings.end());
    bySlot_ = !(crossings.size() > kWalkFrom && SortRuns(byOrder_));
    if (!bySlot_) {
      passed_.resize(slots);
      if (sides) {
        left_.resize(slots);
        right_.resize(slots);
      }
      size_t next = 0;  // the first crossing right of the pixel
      for (int64_t i = 0; i < count; ++i) {
        const double at = firstPx + double(i);
        while (next < byOrder_.size() && !(byOrder_[next] > at)) ++next;
        passed_[size_t(i)] = uint32_t(next);
        if (sides) {
          left_[size_t(i)] = next > 0 ? byOrder_[next - 1] : -kNone;
          right_[size_t(i)] = next < byOrder_.size() ? byOrder_[next] : kNone;
        }
      }
      return;
    }
    passed_.assign(slots, 0);
    if (sides) {
      left_.assign(slots, -kNone);
      right_.assign(slots, kNone);
    }
    slots_.resize(crossings.size());
    // Crossings one after another in the same slot (a run along the row) are summed here and
    // filed once: filing each would wait on the one before at the same place in memory.
    size_t at = slots_.empty() ? 0 : Slot(crossings[0], firstPx, count);
    uint32_t passed = 0;
    double most = -kNone, least = kNone;
    auto file = [&] {
      passed_[at] += passed;
      if (sides) {
        left_[at] = std::max(left_[at], most);
        right_[at] = std::min(right_[at], least);
      }
    };
    for (size_t n = 0; n < crossings.size(); ++n) {
      const double c = crossings[n];
      const size_t k = slots_[n] = Slot(c, firstPx, count);
      if (k != at) {
        file();
        at = k;
        passed = 0;
        most = -kNone;
        least = kNone;
      }
      ++passed;
      most = std::max(most, c);
      least = std::min(least, c);
    }
    file();
    for (size_t i = 1; i < slots; ++i) passed_[i] += passed_[i - 1];
    if (!sides) return;
    for (size_t i = 1; i < slots; ++i) left_[i] = std::max(left_[i], left_[i - 1]);
    double run = right_[slots - 1];
    for (size_t i = slots - 1; i-- > 0;) run = std::min(run, std::exchange(right_[i], run));
  }
  // Inside by the even-odd rule: an odd number of crossings right of the pixel.
  bool Inside(int64_t i) const { return (total_ - passed_[size_t(i)]) % 2 == 1; }
  // The nearest crossing at or left of pixel i, and right of it; infinite where there is none.
  double Left(int64_t i) const { return left_[size_t(i)]; }
  double Right(int64_t i) const { return right_[size_t(i)]; }
  static constexpr double kNone = std::numeric_limits<double>::infinity();
  // The first of `count` pixels at firstPx, firstPx + 1, ... that the place c is at or left
  // of (count when none), by each pixel's own place as the tests take it: the cut of
  // c - firstPx may round either way.
  static uint32_t Slot(double c, double firstPx, int64_t count) {
    const double v = std::clamp(c - firstPx, 0.0, double(count));
    int64_t k = int64_t(v);
    k += int64_t(double(k) < v);
    // The cut is off by a pixel at most; without branches, which crossing by crossing cannot
    // be foretold.
    k -= int64_t(k > 0 && c <= firstPx + double(k - 1));
    k += int64_t(k < count && !(c <= firstPx + double(k)));
    return uint32_t(k);
  }
  // The slot of crossing n, at c, of those `Take` was given.
  uint32_t SlotOf(size_t n, double c, double firstPx, int64_t count) const {
    return bySlot_ ? slots_[n] : Slot(c, firstPx, count);
  }

private:
  static constexpr size_t kWalkFrom = 64;  // fewer are filed sooner
  std::vector<uint32_t> passed_, slots_;
  std::vector<double> left_, right_, byOrder_;
  uint32_t total_ { 0 };
  bool bySlot_ { true };  // filed by slots, not walked in order
};
}  // namespace

bool DoorInfo::InsideOutline(double px, double py) const {
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  bool inside = false;
  double ppx = double(Points[size_t(2 * n - 1)]), ppy = double(Points[size_t(2 * n)]);
  for (int64_t q = 1; q <= n; ++q) {
    const double qx = double(Points[size_t(2 * q - 1)]), qy = double(Points[size_t(2 * q)]);
    if ((qy > py) != (ppy > py) && (ppx - qx) * (py - qy) / (ppy - qy) + qx > px) inside = !inside;
    ppx = qx;
    ppy = qy;
  }
  return inside;
}

namespace {
// What a linear gradient is painted from: the outline, the part of its box over the room,
// and the colours along the direction. Painted on the loop or beside it.
struct LinearPlan {
  std::vector<int64_t> points;
  int64_t n { 0 }, minX { 0 }, minY { 0 }, k0 { 0 }, k1 { 0 }, j0 { 0 }, j1 { 0 };
  int64_t r1 { 0 }, g1 { 0 }, b1 { 0 }, r2 { 0 }, g2 { 0 }, b2 { 0 };
  double c { 0 }, s { 0 }, lo { 0 }, range { 0 };
  int64_t OffsetX() const { return minX + k0; }
  int64_t OffsetY() const { return minY + j0; }
  int64_t Pixels() const { return (k1 - k0) * (j1 - j0); }
};

// False when there is nothing to draw.
bool PlanLinearGradient(const DoorInfo& spot, int64_t first, int64_t second, int64_t angleDeg, LinearPlan& plan) {
  const std::vector<int64_t>& Points = spot.Points;
  if (int64_t(Points.size()) - 1 < 4) return false;
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  int64_t minX = Points[1], maxX = Points[1], minY = Points[2], maxY = Points[2];
  for (int64_t k = 1; k <= n; ++k) {
    minX = std::min(minX, Points[size_t(2 * k - 1)]);
    maxX = std::max(maxX, Points[size_t(2 * k - 1)]);
    minY = std::min(minY, Points[size_t(2 * k)]);
    maxY = std::max(maxY, Points[size_t(2 * k)]);
  }
  // Corners anywhere in the integers: a box or place that does not fit is nothing to draw.
  int64_t w = 0, h = 0, left = 0, top = 0;
  if (__builtin_sub_overflow(maxX, minX, &w) || __builtin_sub_overflow(maxY, minY, &h) ||
      __builtin_add_overflow(spot.x, minX, &left) || __builtin_add_overflow(spot.y, minY, &top))
    return false;
  if (w < 1 || h < 1) return false;
  // Only the part of the box over the room (with a 12-pixel rim) is built: an outline a
  // script or server makes huge would otherwise cost gigabytes and minutes.
  int64_t k0 = 0, k1 = w, j0 = 0, j1 = h;
  const TheRoomModel* room = spot.parentroom;
  if (room && room->CurrentBGWidth > 0 && room->CurrentBGHeight > 0) {
    left = std::clamp<int64_t>(left, -(int64_t(1) << 62), int64_t(1) << 62);
    top = std::clamp<int64_t>(top, -(int64_t(1) << 62), int64_t(1) << 62);
    k0 = std::max<int64_t>(0, -12 - left);
    j0 = std::max<int64_t>(0, -12 - top);
    k1 = std::min<int64_t>(w, room->CurrentBGWidth + 12 - left);
    j1 = std::min<int64_t>(h, room->CurrentBGHeight + 12 - top);
  }
  if (k1 - k0 < 1 || j1 - j0 < 1 || k1 - k0 > fw::Picture::kMaxSide || j1 - j0 > fw::Picture::kMaxSide) return false;
  plan.points = Points;
  plan.n = n;
  plan.minX = minX;
  plan.minY = minY;
  plan.k0 = k0;
  plan.k1 = k1;
  plan.j0 = j0;
  plan.j1 = j1;
  plan.r1 = (first >> 16) & 255, plan.g1 = (first >> 8) & 255, plan.b1 = first & 255;
  plan.r2 = (second >> 16) & 255, plan.g2 = (second >> 8) & 255, plan.b2 = second & 255;
  const double a = double(angleDeg) * 3.14159265358979 / 180;
  plan.c = std::cos(a);
  plan.s = std::sin(a);
  const double ends[4] = { 0, double(w) * plan.c, double(h) * plan.s, double(w) * plan.c + double(h) * plan.s };
  plan.lo = *std::min_element(ends, ends + 4);
  const double hi = *std::max_element(ends, ends + 4);
  plan.range = std::max(hi - plan.lo, 0.0001);
  return true;
}

std::shared_ptr<fw::Picture> PaintLinearGradient(const LinearPlan& plan) {
  const std::vector<int64_t>& Points = plan.points;
  const int64_t n = plan.n, k0 = plan.k0, k1 = plan.k1, j0 = plan.j0, j1 = plan.j1;
  const double c = plan.c, s = plan.s, lo = plan.lo, range = plan.range;
  auto pic = fw::Picture::New(k1 - k0, j1 - j0, 32);
  uint32_t* px = pic->PixelsForOverwrite();
  const int64_t pw = k1 - k0;
  // The outline's crossings of each row answer the even-odd test for the whole row at once.
  std::vector<double> crossings;
  crossings.reserve(size_t(n));
  PixelCrossings filed;
  for (int64_t j = j0; j < j1; ++j) {
    const double py = double(j + plan.minY);
    crossings.clear();
    double ppx = double(Points[size_t(2 * n - 1)]), ppy = double(Points[size_t(2 * n)]);
    for (int64_t q = 1; q <= n; ++q) {
      const double qx = double(Points[size_t(2 * q - 1)]), qy = double(Points[size_t(2 * q)]);
      if ((qy > py) != (ppy > py)) crossings.push_back((ppx - qx) * (py - qy) / (ppy - qy) + qx);
      ppx = qx;
      ppy = qy;
    }
    filed.Take(crossings, double(k0 + plan.minX), pw, false);
    uint32_t* row = px + size_t((j - j0) * pw);
    for (int64_t k = k0; k < k1; ++k) {
      const bool in = filed.Inside(k - k0);
      const double t = std::clamp((double(k) * c + double(j) * s - lo) / range, 0.0, 1.0);
      const uint32_t rr = uint32_t(plan.r1 + Round(double(plan.r2 - plan.r1) * t));
      const uint32_t gg = uint32_t(plan.g1 + Round(double(plan.g2 - plan.g1) * t));
      const uint32_t bb = uint32_t(plan.b1 + Round(double(plan.b2 - plan.b1) * t));
      row[k - k0] = (in ? 0xFF000000u : 0u) | rr << 16 | gg << 8 | bb;
    }
  }
  return pic;
}
}  // namespace

void DoorInfo::BuildMacGradient(int64_t first, int64_t second, int64_t angleDeg) {
  mMacGradientCache.reset();
  mGradientJob = 0;
  mMacGradientFirst = first;
  mMacGradientSecond = second;
  mMacGradientAngleDeg = angleDeg;
  mMacGradientActive = true;
  LinearPlan plan;
  if (!PlanLinearGradient(*this, first, second, angleDeg, plan)) return;
  // The picture is one of the room's: past the room's budget there is none.
  if (parentroom && !parentroom->PicturePixelsFit(plan.Pixels(), nullptr)) return;
  mMacGradientCache = PaintLinearGradient(plan);
  mMacGradientOffsetX = plan.OffsetX();
  mMacGradientOffsetY = plan.OffsetY();
}

void DoorInfo::RefreshMacGradient() {
  if (mMacGradientActive) BuildMacGradient(mMacGradientFirst, mMacGradientSecond, mMacGradientAngleDeg);
}

namespace {
struct Argb {
  double a, r, g, b;
};
Argb Channels(int64_t c) {
  return { double((c >> 24) & 255), double((c >> 16) & 255), double((c >> 8) & 255), double(c & 255) };
}
// llround's answer (halves away from zero) for the small values here, without its call: the
// fraction left by the cut toward zero is exact.
inline double RoundHalfAway(double v) {
  const double i = double(int64_t(v));
  const double f = v - i;
  // Without branches: which way a fraction goes cannot be foretold pixel to pixel.
  return i + double(f >= 0.5) - double(f <= -0.5);
}
double Lerp(double from, double to, double t) { return from + RoundHalfAway((to - from) * t); }

double Rho(const Argb& c0, const Argb& e) { return c0.a >= 1 ? std::clamp(e.a / c0.a, 0.0, 1.0) : 1.0; }

// The opacity before the rim's fade. A channel the same at both ends stays itself (what
// rounding nothing gives), unworked.
inline double Opacity(const Argb& c0, const Argb& e, double ta) { return c0.a == e.a ? c0.a : Lerp(c0.a, e.a, ta); }

// rho is Rho(c0, e), worked out once where the edge colour stays the same.
[[gnu::always_inline]] inline uint32_t Compose(const Argb& c0, const Argb& e, double t, double ta, double coverage,
                                               double rho) {
  double opacity = Opacity(c0, e, ta);
  if (coverage < 1) opacity = RoundHalfAway(opacity * coverage);
  const double wt = t * rho;
  const uint32_t a = uint32_t(std::clamp(opacity, 0.0, 255.0));
  auto ch = [&](double from, double to) {
    return uint32_t(std::clamp(from == to ? from : Lerp(from, to, wt), 0.0, 255.0));
  };
  return a << 24 | ch(c0.r, e.r) << 16 | ch(c0.g, e.g) << 8 | ch(c0.b, e.b);
}
}  // namespace

namespace {
// The edges of a straight outline, prepared once for every pixel of a path gradient: rows ask
// which edges come near them, rays from the centre ask which edges lie in their direction.
// Both answers hold every edge the plain walk over all edges would have found, so the pixels
// are the same; they only leave out edges that cannot matter.
class PathEdges {
public:
  struct Box {
    double xlo, xhi, ylo, yhi;
  };
  PathEdges(const std::vector<int64_t>& pts, int64_t n, double cx, double cy) : n_(n), cx_(cx), cy_(cy) {
    x_.resize(size_t(n) + 1);
    y_.resize(size_t(n) + 1);
    for (int64_t c = 1; c <= n; ++c) {
      x_[size_t(c)] = double(pts[size_t(2 * c - 1)]);
      y_[size_t(c)] = double(pts[size_t(2 * c)]);
    }
    slope_.assign(size_t(n) + 1, 0);
    double far = 0;
    for (int64_t q = 1; q <= n; ++q) {
      const int64_t p = Prev(q, n);
      if (y_[size_t(q)] != y_[size_t(p)]) slope_[size_t(q)] = (x_[size_t(q)] - x_[size_t(p)]) / (y_[size_t(q)] - y_[size_t(p)]);
      far = std::max({ far, std::abs(x_[size_t(q)]), std::abs(y_[size_t(q)]) });
    }
    sane_ = far <= kSaneCorner;
    far_ = far;
    // Long steep slanted edges: where one crosses a row, no pixel of the row is nearer to it
    // than its crossing is across, over at most kSteepReach; where it does not, it comes near
    // the row only by an end. (An edge nearly upright is narrow enough for the cells' boxes.)
    steep_.assign(size_t(n) + 1, 0);
    for (int64_t q = 1; q <= n && sane_; ++q) {
      const int64_t p = Prev(q, n);
      const double ex = std::abs(x_[size_t(q)] - x_[size_t(p)]), ey = std::abs(y_[size_t(q)] - y_[size_t(p)]);
      steep_[size_t(q)] = ey > 2 * kNear && ex <= kSteep * ey && ex > kUpright;
    }
    // Distances are rounded on the scale of the corners: an edge is passed over only when its
    // box is farther than the nearest found by more than that rounding can make up.
    slack_ = kDistanceSlack + 1e-12 * far;
    bandMargin_ = 1e-6 + 1e-12 * far;
    BuildBins();
    BuildPieces();
  }
  double X(int64_t c) const { return x_[size_t(c)]; }
  double Y(int64_t c) const { return y_[size_t(c)]; }
  static int64_t Prev(int64_t q, int64_t n) { return q == 1 ? n : q - 1; }

  // The crossings of the row at Py, rows asked from the top down: the edges that span it,
  // from a list of the edges by their upper end, so a row weighs only the edges it meets.
  void RowCrossings(double Py, std::vector<double>& out) {
    if (byTop_.empty() && next_ == 0) {
      for (int64_t q = 1; q <= n_; ++q)
        if (Y(q) != Y(Prev(q, n_))) byTop_.push_back(uint32_t(q));
      std::stable_sort(byTop_.begin(), byTop_.end(), [&](uint32_t l, uint32_t r) { return Low(l) < Low(r); });
    }
    while (next_ < byTop_.size() && Low(byTop_[next_]) <= Py) active_.push_back(byTop_[next_++]);
    steepCrossings_.clear();
    edgeOf_.resize(size_t(n_));  // a row crosses each edge once at most
    size_t kept = 0;
    for (const uint32_t q : active_) {
      const int64_t p = Prev(q, n_);
      const double qx = X(q), qy = Y(q), ppx = X(p), ppy = Y(p);
      if (std::max(qy, ppy) <= Py) continue;  // above every row still to come
      active_[kept++] = q;
      if ((qy > Py) != (ppy > Py)) {
        if (steep_[q]) {
          steepCrossings_.push_back(uint32_t(out.size()));
          edgeOf_[out.size()] = uint32_t(q - 1);
        }
        out.push_back((ppx - qx) * (Py - qy) / (ppy - qy) + qx);
      }
    }
    active_.resize(kept);
  }
  // Files the steep edges' crossings of the row last asked (`out`, as `filed` filed them under
  // the pixels they lie by), for the rim's distance of that row's pixels.
  void FileSteep(const std::vector<double>& out, const PixelCrossings& filed, double firstPx, int64_t count) {
    steepFirstPx_ = firstPx;
    steepCount_ = count;
    steepStart_.assign(size_t(count) + 2, 0);
    for (const uint32_t c : steepCrossings_) ++steepStart_[filed.SlotOf(c, out[c], firstPx, count) + 1];
    for (size_t k = 1; k < steepStart_.size(); ++k) steepStart_[k] += steepStart_[k - 1];
    steepFiled_.resize(steepCrossings_.size());
    steepFill_.assign(steepStart_.begin(), steepStart_.end() - 1);
    for (const uint32_t c : steepCrossings_) steepFiled_[steepFill_[filed.SlotOf(c, out[c], firstPx, count)]++] = { out[c], edgeOf_[c] };
  }

  // The part of edge q within the band of rows near Py (for corners of a sane size by a slope
  // worked out once: the pixel to spare in every reach covers its rounding) and its nearest
  // row's distance; false when the edge stays out of the band.
  bool Band(int64_t q, double Py, double& xlo, double& xhi, double& dyMin) const {
    const int64_t p = Prev(q, n_);
    const double ylo = std::min(Y(p), Y(q)), yhi = std::max(Y(p), Y(q));
    if (Py < ylo - kNear || Py > yhi + kNear) return false;
    const double ey = Y(q) - Y(p);
    xlo = std::min(X(p), X(q));
    xhi = std::max(X(p), X(q));
    if (ey != 0 && !sane_) {
      // Corners far out: the fractions along the edge as ever, whose rounding the reach allows for.
      const double ex = X(q) - X(p);
      const double t0 = std::clamp((Py - kNear - Y(p)) / ey, 0.0, 1.0);
      const double t1 = std::clamp((Py + kNear - Y(p)) / ey, 0.0, 1.0);
      const double x0 = X(p) + t0 * ex, x1 = X(p) + t1 * ex;
      xlo = std::min(x0, x1);
      xhi = std::max(x0, x1);
    } else if (ey != 0) {
      const double slope = slope_[size_t(q)];
      const double t0 = std::clamp(Py - kNear - Y(p), std::min(0.0, ey), std::max(0.0, ey));
      const double t1 = std::clamp(Py + kNear - Y(p), std::min(0.0, ey), std::max(0.0, ey));
      const double x0 = X(p) + t0 * slope, x1 = X(p) + t1 * slope;
      xlo = std::max(xlo, std::min(x0, x1));
      xhi = std::min(xhi, std::max(x0, x1));
    }
    dyMin = Py < ylo ? ylo - Py : Py > yhi ? Py - yhi : 0;
    return true;
  }

  // The runs of edges (`BuildPieces`) that come within the rim's reach of a row with few of
  // them; rows with many are left to the cells (`ForRim`). Rows count from `firstPy` down.
  void ForRows(double firstPy, int64_t rows) {
    const int64_t pieces = int64_t(pieces_.size());
    auto span = [&](int64_t k) {
      const Box& b = pieces_[size_t(k)].box;
      const double lo = std::ceil(b.ylo - kNear - firstPy);
      const double hi = std::floor(b.yhi + kNear - firstPy);
      return std::pair { int64_t(std::max(lo, 0.0)), int64_t(std::min(hi, double(rows - 1))) };
    };
    std::vector<int64_t> near(size_t(rows) + 1, 0);
    for (int64_t k = 0; k < pieces; ++k) {
      const auto [lo, hi] = span(k);
      if (hi < lo) continue;
      ++near[size_t(lo)];
      --near[size_t(hi) + 1];
    }
    many_.assign(size_t(rows), 0);
    rowStart_.assign(size_t(rows) + 1, 0);
    size_t total = 0;
    for (int64_t r = 0, count = 0; r < rows; ++r) {
      count += near[size_t(r)];
      many_[size_t(r)] = count > int64_t(kManyEdges);
      if (!many_[size_t(r)]) total += size_t(count);
      rowStart_[size_t(r) + 1] = many_[size_t(r)] ? 0 : uint32_t(count);  // the row's list's length
    }
    if (total > kMaxEntries) std::fill(many_.begin(), many_.end(), 1);
    if (total == 0 || total > kMaxEntries) {  // no row has a list: all empty
      std::fill(rowStart_.begin(), rowStart_.end(), 0);
      return;
    }
    for (size_t r = 0; r < size_t(rows); ++r) rowStart_[r + 1] += rowStart_[r];
    rowEdges_.resize(rowStart_.back());
    std::vector<uint32_t> fill(rowStart_.begin(), rowStart_.end() - 1);
    for (int64_t k = 0; k < pieces; ++k) {
      const auto [lo, hi] = span(k);
      for (int64_t r = lo; r <= hi; ++r)
        if (!many_[size_t(r)]) rowEdges_[fill[size_t(r)]++] = uint32_t(k);
    }
  }
  // The first and last pixel of a row of `count` at or after, and at or before, a place:
  // ceil and floor held to the row, by cuts toward zero (floor and ceil are calls here).
  static int64_t First(double at, int64_t count) {
    const double v = std::clamp(at, 0.0, double(count));
    const int64_t i = int64_t(v);
    return i + int64_t(double(i) < v);
  }
  static int64_t Last(double at, int64_t count) { return at < 0 ? -1 : int64_t(std::min(at, double(count - 1))); }
  // The span of places P on the row (a hull, maybe wider) where the band from xlo to xhi, dy2
  // away across the rows, can be no farther than the point c: (gap to the band)^2 + dy2 is at
  // most (P - c)^2. Left of the band and right of it the test is linear in P; within it, P
  // keeps dy away from c.
  static std::pair<double, double> Nearer(double xlo, double xhi, double dy2, double c) {
    constexpr double kAll = 1e300;
    double lo = kAll, hi = -kAll;
    auto take = [&](double a, double b) {
      if (a > b) return;
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    };
    auto side = [&](double end, double a, double b) {  // (end - c)(2P - c - end) >= dy2, P in [a, b]
      if (end > c) take(std::max(a, (c + end + dy2 / (end - c)) / 2), b);
      else if (end < c) take(a, std::min(b, (c + end - dy2 / (c - end)) / 2));
      else if (dy2 <= 0) take(a, b);
    };
    side(xlo, -kAll, xlo);
    side(xhi, xhi, kAll);
    const double r = std::sqrt(std::max(dy2, 0.0));
    take(xlo, std::min(xhi, c - r));
    take(std::max(xlo, c + r), xhi);
    return { lo, hi };
  }
  static constexpr double kSpanMargin = 1e-3;  // of a pixel, for the rounding of the span's ends
  bool ManyNear(int64_t row) const { return many_[size_t(row)] != 0; }
  bool AnyManyNear() const { return std::find(many_.begin(), many_.end(), 1) != many_.end(); }

  // For a row with few edges near: each run of edges weighs the pixels outside within the
  // rim's reach of it, and of those only the ones its band can come nearer to than the distance
  // known (`best`, which holds for each pixel no less than the distance of some edge, or 145).
  // `nearest` comes back with the edge each pixel's distance is of (-1 where none is known).
  void RowDistances(int64_t row, double Py, double firstPx, std::vector<double>& best, std::vector<int64_t>& nearest,
                    const std::vector<char>& inside, const PixelCrossings& crossings) const {
    const int64_t count = int64_t(best.size());
    auto blocks = [&] {
      blockBest_.assign(size_t(count) / kBlock + 1, 0);
      for (size_t i = 0; i < size_t(count); ++i)
        if (!inside[i]) blockBest_[i / kBlock] = std::max(blockBest_[i / kBlock], best[i]);
    };
    blocks();
    auto weigh = [&](const Piece& piece, double xlo, double xhi, double dyMin) {
      xlo -= bandMargin_;
      xhi += bandMargin_;
      // Across, no farther than the rim reaches at the edge's nearest row (and a pixel).
      const double reach = std::sqrt(std::max(0.0, 144 - dyMin * dyMin)) + 1;
      int64_t from = First(xlo - reach - firstPx, count), to = Last(xhi + reach - firstPx, count);
      const double dy2 = dyMin * dyMin;
      if (from > to) return;
      // Narrower still where the pixels around already know a nearer edge: no pixel of the
      // blocks the reach covers is farther than their largest distance.
      double most = 0;
      for (size_t b = size_t(from) / kBlock; b <= size_t(to) / kBlock; ++b) most = std::max(most, blockBest_[b]);
      if (most + slack_ < dy2) return;
      const double narrow = std::sqrt(most + slack_ - dy2) + 1e-6;
      from = std::max(from, First(xlo - narrow - firstPx, count));
      to = std::min(to, Last(xhi + narrow - firstPx, count));
      // A crossing c of the row is on an edge, so no pixel is farther from the outline than
      // from c; the pixels this edge's band is nearer to than c are those that can use it.
      // The last crossing at or left of the band's first pixel and the first right of the pixel
      // after its last each keep a span of the row.
      const auto pixel = [&](double at) { return std::clamp<int64_t>(Last(at - firstPx, count), 0, count - 1); };
      for (const double c : { crossings.Left(pixel(xlo)), crossings.Right(std::min(pixel(xhi) + 1, count - 1)) }) {
        if (std::isinf(c) || from > to) continue;  // none there
        const auto [lo, hi] = Nearer(xlo, xhi, dy2 - slack_, c);
        from = std::max(from, First(lo - kSpanMargin - firstPx, count));
        to = std::min(to, Last(hi + kSpanMargin - firstPx, count));
      }
      // The pixels the band may come nearer to first, without branches (which pass cannot
      // be foretold), then the distance for those.
      for (int64_t i = from; i <= to;) {
        int32_t near[kBlock];
        size_t found = 0;
        const int64_t stop = std::min(to + 1, (i / int64_t(kBlock) + 1) * int64_t(kBlock));
        // A block of pixels none of which is farther than the band can come is passed over.
        const double gap = std::max({ xlo - (firstPx + double(stop - 1)), firstPx + double(i) - xhi, 0.0 });
        if (gap * gap + dy2 > blockBest_[size_t(i) / kBlock] + slack_) {
          i = stop;
          continue;
        }
        for (; i < stop; ++i) {
          const double Px = firstPx + double(i);
          const double gx = std::max(std::max(xlo - Px, Px - xhi), 0.0);
          near[found] = int32_t(i);
          found += size_t(!inside[size_t(i)]) & size_t(gx * gx + dy2 <= best[size_t(i)] + slack_);
        }
        for (size_t f = 0; f < found; ++f) {
          const size_t at = size_t(near[f]);
          const double Px = firstPx + double(near[f]);
          for (uint32_t e = piece.first; e < piece.first + piece.count; ++e) {
            if (piece.count > 1 && Gap2(boxes_[e], Px, Py) > best[at] + slack_) continue;
            const double d = Distance2(int64_t(e) + 1, Px, Py);
            if (d < best[at]) {
              best[at] = d;
              nearest[at] = int64_t(e);
            }
          }
        }
      }
    };
    deferred_.clear();
    for (size_t k = rowStart_[size_t(row)]; k < rowStart_[size_t(row) + 1]; ++k) {
      const Piece& piece = pieces_[rowEdges_[k]];
      const int64_t q = int64_t(piece.first) + 1;
      double xlo = 0, xhi = 0, dyMin = 0;
      if (piece.count == 1) {
        if (!Band(q, Py, xlo, xhi, dyMin)) continue;
      } else {  // the run's box: no edge of it is nearer than its box
        const Box& b = piece.box;
        if (Py < b.ylo - kNear || Py > b.yhi + kNear) continue;
        xlo = b.xlo;
        xhi = b.xhi;
        dyMin = Py < b.ylo ? b.ylo - Py : Py > b.yhi ? Py - b.yhi : 0;
      }
      // Of the wide bands, those of the rows nearest first: what they find bounds the pixels
      // well, and the blocks then pass over most of the farther ones.
      if (dyMin > 1 && xhi - xlo > kWide) {
        deferred_.push_back({ rowEdges_[k], xlo, xhi, dyMin });
        continue;
      }
      weigh(piece, xlo, xhi, dyMin);
    }
    if (deferred_.empty()) return;
    blocks();
    for (const Deferred& d : deferred_) weigh(pieces_[d.piece], d.xlo, d.xhi, d.dyMin);
  }

  // The squared distance from (Px, Py) to edge q.
  double Distance2(int64_t q, double Px, double Py) const {
    const int64_t p = Prev(q, n_);
    const double ex = X(q) - X(p), ey = Y(q) - Y(p), len2 = ex * ex + ey * ey;
    double nx = X(q), ny = Y(q);
    if (len2 > 0) {
      // Before the first end the nearest point is that end (0 along the edge), past the last
      // the last; chosen without branches, which pixel by pixel cannot be foretold.
      const double along = (Px - X(p)) * ex + (Py - Y(p)) * ey, part = along / len2;
      const double s = along > 0 ? (along >= len2 ? 1.0 : std::min(part, 1.0)) : 0.0;
      nx = X(p) + s * ex;
      ny = Y(p) + s * ey;
    }
    return (Px - nx) * (Px - nx) + (Py - ny) * (Py - ny);
  }

  // Files the edges under square cells of the pixels' area (with the rim's reach around it),
  // each edge under every cell its line passes through, so a pixel asks only the cells around
  // it. The area's pixels run from (firstPx, firstPy) over w x h.
  void ForRim(double firstPx, double firstPy, int64_t w, int64_t h) {
    gx0_ = firstPx - kNear;
    gy0_ = firstPy - kNear;
    const double spanX = double(w - 1) + 2 * kNear, spanY = double(h - 1) + 2 * kNear;
    for (cell_ = 2;; cell_ *= 2) {
      perCell_ = 1 / cell_;
      cols_ = int64_t(spanX / cell_) + 1;
      rows_ = int64_t(spanY / cell_) + 1;
      if (cols_ * rows_ > kMaxCells) continue;
      // Lists too long for the memory they take: coarser cells hold long edges in fewer entries.
      // The finest cells only while their lists stay short (ends of steep edges, say): long
      // upright edges in them cost more to file than they spare the pixels.
      if (FileEdges(false, cell_ < 4 ? kFineEntries : kMaxEntries) || cols_ * rows_ == 1) break;
    }
    FileEdges(true);
  }

  // The smallest squared distance from (Px, Py) to an edge where one is nearer than `bound`,
  // which is no less than that of some edge; else `bound`.
  // `guess`, an edge likely to be the nearest (-1 for none), is weighed first: the cells asked
  // are those within its distance. `guess` comes back as the nearest edge found.
  double Nearest2(double Px, double Py, double bound, int64_t& guess) const {
    double best = bound;
    if (guess >= 0) best = std::min(best, Distance2(guess + 1, Px, Py));
    if (cellStart_.empty()) return best;
    if (!steepStart_.empty()) {
      // The steep edges crossing the row: only those crossing it within their reach across.
      const double reach = std::sqrt(best + slack_) * kSteepReach + bandMargin_;
      const int64_t i = int64_t(Px - steepFirstPx_);
      const int64_t lo = std::max<int64_t>(0, i - int64_t(reach)), hi = std::min<int64_t>(steepCount_, i + int64_t(reach) + 1);
      for (const SteepCrossing* c = steepFiled_.data() + steepStart_[size_t(lo)], *end = steepFiled_.data() + steepStart_[size_t(hi) + 1];
           c < end; ++c) {
        if (std::abs(c->x - Px) > reach) continue;
        const double d = Distance2(int64_t(c->q) + 1, Px, Py);
        if (d < best) {
          best = d;
          guess = c->q;
        }
      }
    }
    const double r = std::sqrt(best + slack_) + kCellMargin;
    const int64_t c0 = CellCol(Px - r), c1 = CellCol(Px + r), r0 = CellRow(Py - r), r1 = CellRow(Py + r);
    // Most pixels outside have no edge near: the sums of the cells' entries tell at once.
    const size_t w = size_t(cols_ + 1);
    if (sums_[size_t(r1 + 1) * w + size_t(c1 + 1)] - sums_[size_t(r0) * w + size_t(c1 + 1)] -
            sums_[size_t(r1 + 1) * w + size_t(c0)] + sums_[size_t(r0) * w + size_t(c0)] ==
        0)
      return best;
    for (int64_t row = r0; row <= r1; ++row) {
      const uint32_t* e = cellEdges_.data() + cellStart_[size_t(row * cols_ + c0)];
      const uint32_t* end = cellEdges_.data() + cellStart_[size_t(row * cols_ + c1 + 1)];
      if (end - e > kFewEntries) {
        // Many: only the cells within the disc of the nearest distance found so far.
        const double top = gy0_ + double(row) * cell_, gap = std::max({ top - Py, Py - top - cell_, 0.0 });
        const double reach2 = best + slack_ - gap * gap;
        if (reach2 < 0) continue;
        const double across = std::sqrt(reach2) + kCellMargin;
        e = cellEdges_.data() + cellStart_[size_t(row * cols_ + CellCol(Px - across))];
        end = cellEdges_.data() + cellStart_[size_t(row * cols_ + CellCol(Px + across) + 1)];
      }
      // The boxes first, all of them without branches (which pass cannot be foretold), then
      // the distance to the edges whose box is near enough.
      while (e < end) {
        uint32_t near[64];
        size_t count = 0;
        const double within = best + slack_;
        for (const uint32_t* stop = std::min(end, e + 64); e < stop; ++e) {
          near[count] = *e;
          const Piece& piece = pieces_[*e];
          count += size_t(Gap2(piece.box, Px, Py) <= within && (piece.count > 1 || !FarFromLine(piece.first, Px, Py, within)));
        }
        for (size_t k = 0; k < count; ++k) {
          const Piece& piece = pieces_[near[k]];
          for (uint32_t q = piece.first; q < piece.first + piece.count; ++q) {
            if (piece.count > 1 && Gap2(boxes_[q], Px, Py) > best + slack_) continue;
            if (FarFromLine(q, Px, Py, best + slack_)) continue;
            const double d = Distance2(int64_t(q) + 1, Px, Py);
            if (d < best) {
              best = d;
              guess = q;
            }
          }
        }
      }
    }
    return best;
  }
  double Slack() const { return slack_; }
  // The squared distance from (Px, Py) to a box, no more than to anything in it.
  static double Gap2(const Box& b, double Px, double Py) {
    const double gx = std::max(std::max(b.xlo - Px, Px - b.xhi), 0.0), gy = std::max(std::max(b.ylo - Py, Py - b.yhi), 0.0);
    return gx * gx + gy * gy;
  }

  struct Hit {
    double u { 1e300 }, s { 0 };
    int64_t p { 0 }, q { 0 };
  };
  // The nearest edge the ray from the centre through (Px, Py) meets beyond the centre; the
  // first edge wins between equally near ones.
  // len2 is the ray's squared length; its root is taken only where a second edge is weighed.
  // Without `withS` (one colour all round) only how far along the meeting is counts, and
  // only past the pixel (any meeting up to it colours the pixel the edge's own colour): the
  // first meeting found up to the pixel ends the walk.
  [[gnu::always_inline]] Hit Ray(double dx, double dy, double len2, bool withS) const {
    Hit best;
    double len = -1;
    // Edges nearer the centre than `farthest` may still meet the ray first; worked out once
    // for each winner, when a next edge asks (-1 till then).
    double farthest = -1;
    const double turn = Turn(dx, dy);
    const size_t b = Bin(turn);
    // Edges that come into the bin's directions only within the slack can meet only the rays
    // by the bin's sides (a ray above a zig-zag, meeting nothing, walked them all): they are
    // a second run, each in order of how near it can be met.
    const RayEdge* const bin = binned_.data();
    const RayEdge* e = bin + binStart_[b];
    const RayEdge* end = bin + binCore_[b];
    for (bool second = false;; second = true) {
      for (; e < end; ++e) {
        // A meeting point lies no nearer the centre than the edge does: the rest are farther.
        if (best.q > 0) {
          if (farthest < 0) {
            if (len < 0) len = std::sqrt(len2);
            farthest = best.u * len * (1 + 1e-9) + 1e-6;
          }
          if (e->near > farthest) break;
        } else if (end - e <= kFewToScan) {
          // A ray in none of an edge's directions cannot meet it.
          if (!((turn >= e->from && turn <= e->to) || turn + kTurns <= e->to)) continue;
        } else {
          // Till one is met, the edges whose directions hold the ray are looked for in the
          // directions alone: a ray past the ends of a bin's thousands of edges, meeting none,
          // passes over them so.
          size_t j = size_t(e - bin);
          const size_t to = size_t(end - bin);
          while (j < to && !((turn >= spanFrom_[j] && turn <= spanTo_[j]) || turn + kTurns <= spanTo_[j])) ++j;
          e = bin + j;
          if (e == end) break;
        }
        const double den = e->ex * dy - e->ey * dx;
        if (std::abs(den) <= 0.0001) continue;
        // The meeting lies on the edge (0 <= sn / den <= 1) exactly when sn lies between 0 and
        // den: a rounded quotient just past 1 is still past 1. The division waits for a winner.
        const double sn = e->wx * dy - e->wy * dx;
        if (!(den > 0 ? sn >= 0 && sn <= den : sn <= 0 && sn >= den)) continue;
        const double u = e->un / den;
        if (u > 0.001 && (u < best.u || (u == best.u && int64_t(e->q) < best.q))) {
          best = { u, withS ? sn / den : 0, Prev(e->q, n_), e->q };
          farthest = -1;
          if (!withS && u <= 1) return best;
        }
      }
      if (second || binCore_[b] == binStart_[b + 1]) break;
      const double across = turn / kTurns * double(bins_) - double(b), side = 2 * kSlack * double(bins_) / kTurns;
      if (across >= side && across <= 1 - side) break;
      e = bin + binCore_[b];
      end = bin + binStart_[b + 1];
    }
    return best;
  }

private:
  static constexpr double kNear = 13;  // the rim's 12 and a pixel to spare for rounding
  static constexpr double kTurns = 4;  // a whole turn in the units of `Turn`
  // Meetings nearer the centre than this cannot count: a ray is at least half a pixel long
  // and meets nothing before a thousandth of it.
  static constexpr double kShortest = 0.0004;
  static constexpr double kSlack = 2e-5;  // of a quarter turn: the rounding of the meeting tests
  static constexpr size_t kMaxEntries = size_t(2) << 20;
  // Long edges seen from the centre sweep wide: past this many entries the bins only cost
  // building, as the nearest edges of a coarser bin still come first.
  static constexpr size_t kMaxRayEntries = size_t(1) << 15;

  // A direction as a number from 0 to 4 that grows with its angle (a quarter turn for each
  // unit), cheaper than the angle itself; bins and sweeps are in these units.
  static double Turn(double dx, double dy) {
    if (dy >= 0) return dx >= 0 ? (dx + dy > 0 ? dy / (dx + dy) : 0) : 1 - dx / (dy - dx);
    return dx < 0 ? 2 - dy / (-dx - dy) : 3 + dx / (dx - dy);
  }
  size_t Bin(double turn) const {
    const double at = turn / kTurns * double(bins_);
    return size_t(std::clamp<int64_t>(int64_t(at), 0, int64_t(bins_) - 1));
  }
  // The directions from the centre in which the part of an edge from (ax, ay) to (bx, by)
  // lies, as a first direction and a sweep under a half turn.
  std::pair<double, double> Sweep(double ax, double ay, double bx, double by) const {
    const double a0 = Turn(ax - cx_, ay - cy_), a1 = Turn(bx - cx_, by - cy_);
    double d = a1 - a0;
    if (d > kTurns / 2) d -= kTurns;
    if (d < -kTurns / 2) d += kTurns;
    return d >= 0 ? std::pair { a0, d } : std::pair { a1, -d };
  }
  void BuildBins() {
    struct Arc {
      uint32_t edge;
      double from, sweep;
    };
    std::vector<Arc> arcs;
    near_.assign(size_t(n_), 0);
    for (int64_t q = 1; q <= n_; ++q) {
      const int64_t p = Prev(q, n_);
      const double ex = X(q) - X(p), ey = Y(q) - Y(p), len2 = ex * ex + ey * ey;
      if (len2 == 0) continue;  // never met: its meeting test divides by nothing
      const double t = std::clamp(((cx_ - X(p)) * ex + (cy_ - Y(p)) * ey) / len2, 0.0, 1.0);
      const double fx = X(p) + t * ex, fy = Y(p) + t * ey;
      const double dmin = std::hypot(fx - cx_, fy - cy_);
      near_[size_t(q - 1)] = dmin;
      if (dmin >= 1e-3) {
        const auto [from, sweep] = Sweep(X(p), Y(p), X(q), Y(q));
        arcs.push_back({ uint32_t(q - 1), from, sweep });
        continue;
      }
      // An edge by the centre sweeps nearly a half turn, or none: its two sides from the
      // point nearest the centre, without what lies too near the centre to be met, each
      // sweep less than a quarter turn.
      const double len = std::sqrt(len2), along = t * len;
      const double skip = dmin < kShortest ? std::sqrt(kShortest * kShortest - dmin * dmin) : 0;
      if (along - skip > 0) {
        const double k = (along - skip) / len;
        const auto [from, sweep] = Sweep(X(p), Y(p), X(p) + k * ex, Y(p) + k * ey);
        arcs.push_back({ uint32_t(q - 1), from, sweep });
      }
      if (len - along - skip > 0) {
        const double k = (along + skip) / len;
        const auto [from, sweep] = Sweep(X(p) + k * ex, Y(p) + k * ey, X(q), Y(q));
        arcs.push_back({ uint32_t(q - 1), from, sweep });
      }
    }
    // As many directions as corners, halved while the lists would grow too long.
    bins_ = size_t(std::clamp<int64_t>(8 * n_, 64, 32768));
    // The bins an arc touches, first to last, counted round past the half turn.
    auto span = [&](const Arc& a) {
      const double scale = double(bins_) / kTurns;
      const int64_t first = int64_t(std::floor((a.from - kSlack) * scale));
      const int64_t last = int64_t(std::floor((a.from + a.sweep + kSlack) * scale));
      return std::pair { first, std::min(last, first + int64_t(bins_) - 1) };
    };
    auto wrap = [&](int64_t b) { return size_t(((b % int64_t(bins_)) + int64_t(bins_)) % int64_t(bins_)); };
    for (;;) {
      size_t total = 0;
      for (const auto& a : arcs) {
        const auto [first, last] = span(a);
        total += size_t(last - first + 1);
      }
      if (total <= kMaxRayEntries || bins_ <= 64) break;
      bins_ /= 2;
    }
    binStart_.assign(bins_ + 1, 0);
    for (const auto& a : arcs) {
      const auto [first, last] = span(a);
      for (int64_t b = first; b <= last; ++b) ++binStart_[wrap(b) + 1];
    }
    for (size_t b = 0; b < bins_; ++b) binStart_[b + 1] += binStart_[b];
    binned_.resize(binStart_[bins_]);
    std::vector<uint32_t> fill(binStart_.begin(), binStart_.end() - 1);
    // Within a bin's directions an edge is met no nearer than its line is along the nearest of
    // them: for an edge whose line runs across those directions, far nearer the centre than
    // where it meets them, that is the better order and end of a ray's walk. Taken only where
    // the corners and the centre are small enough that the meeting tests round by far less
    // than the thousandth held back here, for lines not by the centre, and for bins wide
    // enough to gain by it.
    const bool keyed = std::max({ far_, std::abs(cx_), std::abs(cy_) }) <= kKeyedCorner && bins_ <= 1024;
    // Each bin's first and last direction with the slack, as unit vectors.
    std::vector<double> ends;
    if (keyed) {
      ends.resize(4 * bins_);
      for (size_t b = 0; b < bins_; ++b)
        for (int side = 0; side < 2; ++side) {
          double turn = double(b + size_t(side)) * kTurns / double(bins_) + (side ? kSlack : -kSlack);
          turn = turn < 0 ? turn + kTurns : turn >= kTurns ? turn - kTurns : turn;
          const int quarter = std::clamp(int(turn), 0, 3);
          const double f = turn - double(quarter);
          const double ux[4] = { 1 - f, -f, f - 1, f }, uy[4] = { f, 1 - f, -f, f - 1 };
          const double l = std::sqrt(ux[quarter] * ux[quarter] + uy[quarter] * uy[quarter]);
          ends[4 * b + 2 * size_t(side)] = ux[quarter] / l;
          ends[4 * b + 2 * size_t(side) + 1] = uy[quarter] / l;
        }
    }
    for (const auto& a : arcs) {
      const auto [first, last] = span(a);
      // The bins the arc reaches without the slack.
      const double scale = double(bins_) / kTurns;
      const int64_t inFirst = int64_t(std::floor(a.from * scale)), inLast = int64_t(std::floor((a.from + a.sweep) * scale));
      const int64_t q = int64_t(a.edge) + 1, p = Prev(q, n_);
      // The differences as the meeting test has always taken them.
      const double ex = X(q) - X(p), ey = Y(q) - Y(p), wx = cx_ - X(p), wy = cy_ - Y(p);
      // Twice the slack covers the directions' rounding to floats too.
      const RayEdge e { ex, ey, wx, wy, wx * ey - wy * ex, near_[a.edge], uint32_t(q), float(a.from - 2 * kSlack),
                        float(a.from + a.sweep + 2 * kSlack), false };
      // The line's distance from the centre and the unit normal from the centre toward it.
      const double len = std::sqrt(ex * ex + ey * ey), line = std::abs(e.un) / len;
      const double side = e.un > 0 ? 1 : -1, nx = -side * ey / len, ny = side * ex / len;
      for (int64_t b = first; b <= last; ++b) {
        RayEdge& at = binned_[fill[wrap(b)]++];
        at = e;
        at.bySlack = b < inFirst || b > inLast;
        if (!keyed || line < 1) continue;
        const double* d = ends.data() + 4 * wrap(b);
        const double ax = d[0], ay = d[1], bx = d[2], by = d[3];
        // The normal within the directions: the line is met as near as it runs.
        if (ax * ny - ay * nx >= -1e-9 && nx * by - ny * bx >= -1e-9) continue;
        const double most = std::max(ax * nx + ay * ny, bx * nx + by * ny);
        if (most < 1e-3) continue;
        at.near = std::max(at.near, line / most * (1 - 1e-3));
      }
    }
    for (size_t b = 0; b < bins_; ++b)
      std::sort(binned_.begin() + binStart_[b], binned_.begin() + binStart_[b + 1], [](const RayEdge& l, const RayEdge& r) {
        return l.bySlack != r.bySlack ? r.bySlack : l.near != r.near ? l.near < r.near : l.q < r.q;
      });
    spanFrom_.resize(binned_.size());
    spanTo_.resize(binned_.size());
    for (size_t k = 0; k < binned_.size(); ++k) {
      spanFrom_[k] = binned_[k].from;
      spanTo_[k] = binned_[k].to;
    }
    binCore_.resize(bins_);
    for (size_t b = 0; b < bins_; ++b)
      binCore_[b] = uint32_t(std::find_if(binned_.begin() + binStart_[b], binned_.begin() + binStart_[b + 1],
                                          [](const RayEdge& e) { return e.bySlack; }) -
                             binned_.begin());
  }

  static constexpr double kDistanceSlack = 1e-6;
  static constexpr double kCellMargin = 1e-3;  // of a pixel: the rounding of where an edge runs
  static constexpr ptrdiff_t kFewEntries = 6;  // a cell row's entries worth no narrowing
  static constexpr int64_t kMaxCells = int64_t(1) << 20;
  static constexpr size_t kFineEntries = size_t(1) << 19;
  int64_t CellCol(double px) const { return Cell((px - gx0_) * perCell_, cols_); }
  int64_t CellRow(double py) const { return Cell((py - gy0_) * perCell_, rows_); }
  // The cell a place counted in cells falls in, held within the count; cut toward zero and
  // clamped rather than floored, which outside the count gives the same, without floor's call.
  static int64_t Cell(double at, int64_t count) { return int64_t(std::clamp(at, 0.0, double(count - 1))); }
  double Low(uint32_t q) const { return std::min(Y(q), Y(Prev(q, n_))); }
  // Counts the cells' entries, false when there would be too many; with `fill`, files them
  // by the counts the last call left. The cells are in rows, left to right, so the cells of a
  // row a pixel asks are one run.
  bool FileEdges(bool fill, size_t most = kMaxEntries) {
    if (!fill) cellStart_.assign(size_t(cols_ * rows_) + 1, 0);
    const double top = gy0_, bottom = gy0_ + double(rows_) * cell_, right = gx0_ + double(cols_) * cell_;
    bool over = false;  // counting stops once there are too many
    auto each = [&](auto&& visit) {
      for (uint32_t k = 0; k < uint32_t(pieces_.size()) && !over; ++k) {
        const Piece& piece = pieces_[k];
        const Box& b = piece.box;
        if (b.yhi < top - kCellMargin || b.ylo > bottom + kCellMargin || b.xhi < gx0_ - kCellMargin || b.xlo > right + kCellMargin)
          continue;
        const int64_t first = CellRow(b.ylo - kCellMargin), last = CellRow(b.yhi + kCellMargin);
        const int64_t q = int64_t(piece.first) + 1, p = Prev(q, n_);
        const double ax = X(p), ay = Y(p), bx = X(q), by = Y(q);
        if (piece.count > 1 || first == last || ay == by) {  // small, within one row, or along it
          for (int64_t row = first; row <= last; ++row) visit(k, row, CellCol(b.xlo - kCellMargin), CellCol(b.xhi + kCellMargin));
          continue;
        }
        // Where a long edge runs within each cell row's height (corners are whole numbers, so
        // the slope is finite); the margin covers the rounding.
        const double slope = (bx - ax) / (by - ay);
        auto run = [&](int64_t from, int64_t to) {
          double x0 = std::clamp(ax + (gy0_ + double(from) * cell_ - ay) * slope, b.xlo, b.xhi);
          for (int64_t row = from; row <= to; ++row) {
            const double x1 = std::clamp(ax + (gy0_ + double(row + 1) * cell_ - ay) * slope, b.xlo, b.xhi);
            visit(k, row, CellCol(std::min(x0, x1) - kCellMargin), CellCol(std::max(x0, x1) + kCellMargin));
            x0 = x1;
          }
        };
        // A steep edge is weighed from the crossings where it crosses the pixel's row: the
        // cells hold only the rows by its ends, where it comes near rows it does not cross.
        const int64_t upper = CellRow(b.ylo + kNear + kCellMargin), lower = CellRow(b.yhi - kNear - kCellMargin);
        if (steep_[size_t(q)] && upper < lower) {
          run(first, upper);
          run(lower, last);
        } else {
          run(first, last);
        }
      }
    };
    if (!fill) {
      size_t total = 0;
      each([&](uint32_t, int64_t row, int64_t c0, int64_t c1) {
        total += size_t(c1 - c0 + 1);
        over = total > most;
        for (int64_t c = c0; c <= c1; ++c) ++cellStart_[size_t(row * cols_ + c) + 1];
      });
      return !over;
    }
    // Sums of the entries over every block of cells from the first, for the test of emptiness.
    sums_.assign(size_t(rows_ + 1) * size_t(cols_ + 1), 0);
    for (int64_t r = 0; r < rows_; ++r)
      for (int64_t c = 0; c < cols_; ++c)
        sums_[size_t(r + 1) * size_t(cols_ + 1) + size_t(c + 1)] = cellStart_[size_t(r * cols_ + c) + 1] +
                                                                   sums_[size_t(r) * size_t(cols_ + 1) + size_t(c + 1)] +
                                                                   sums_[size_t(r + 1) * size_t(cols_ + 1) + size_t(c)] -
                                                                   sums_[size_t(r) * size_t(cols_ + 1) + size_t(c)];
    for (size_t c = 0; c + 1 < cellStart_.size(); ++c) cellStart_[c + 1] += cellStart_[c];
    cellEdges_.resize(cellStart_.back());
    std::vector<uint32_t> at(cellStart_.begin(), cellStart_.end() - 1);
    each([&](uint32_t k, int64_t row, int64_t c0, int64_t c1) {
      for (int64_t c = c0; c <= c1; ++c) cellEdges_[at[size_t(row * cols_ + c)]++] = k;
    });
    return true;
  }
  Box EdgeBox(int64_t q) const {
    const int64_t p = Prev(q, n_);
    return { std::min(X(p), X(q)), std::max(X(p), X(q)), std::min(Y(p), Y(q)), std::max(Y(p), Y(q)) };
  }
  // Runs of short edges one after another, each run in a small box, stand in the cells as one:
  // a pixel weighs the run's box, and the edges of the run only where it is near.
  // An edge run again from the same corner to the same corner, as a script's loop over a
  // period shorter than its corners draws it, is as near every pixel as its first run, to the
  // last bit of the distance: only the first weighs.
  void BuildPieces() {
    boxes_.resize(size_t(n_));
    for (int64_t q = 1; q <= n_; ++q) boxes_[size_t(q - 1)] = EdgeBox(q);
    std::vector<uint32_t> order(static_cast<size_t>(n_));
    for (uint32_t k = 0; k < uint32_t(n_); ++k) order[k] = k + 1;
    auto ends = [&](uint32_t q) {
      const int64_t p = Prev(q, n_);
      return std::tuple { X(p), Y(p), X(q), Y(q) };
    };
    std::stable_sort(order.begin(), order.end(), [&](uint32_t l, uint32_t r) { return ends(l) < ends(r); });
    std::vector<char> again(static_cast<size_t>(n_), 0);
    for (size_t k = 1; k < order.size(); ++k) again[order[k] - 1] = ends(order[k]) == ends(order[k - 1]);
    lines_.resize(size_t(n_));
    for (int64_t q = 1; q <= n_; ++q) {
      const int64_t p = Prev(q, n_);
      const double ex = X(q) - X(p), ey = Y(q) - Y(p), len = std::sqrt(ex * ex + ey * ey);
      Line& l = lines_[size_t(q - 1)];
      if (len > 0 && sane_) l = { ey / len, -ex / len, (ex * Y(p) - ey * X(p)) / len };
    }
    pieces_.clear();
    auto small = [](const Box& b) { return b.xhi - b.xlo <= kPieceSide && b.yhi - b.ylo <= kPieceSide; };
    for (int64_t q = 1; q <= n_;) {
      if (again[size_t(q - 1)]) {
        ++q;
        continue;
      }
      Box b = boxes_[size_t(q - 1)];
      uint32_t count = 1;
      while (small(b) && q + int64_t(count) <= n_ && count < kPieceEdges && !again[size_t(q - 1 + count)]) {
        const Box& e = boxes_[size_t(q - 1 + count)];
        const Box u { std::min(b.xlo, e.xlo), std::max(b.xhi, e.xhi), std::min(b.ylo, e.ylo), std::max(b.yhi, e.yhi) };
        if (!small(u)) break;
        b = u;
        ++count;
      }
      pieces_.push_back({ b, uint32_t(q - 1), count });
      q += int64_t(count);
    }
  }
  struct Piece {
    Box box;
    uint32_t first, count;  // edges by their last corner less one
  };
  static constexpr double kPieceSide = 3;
  static constexpr uint32_t kPieceEdges = 16;
  std::vector<Box> boxes_;
  struct Line {
    double a { 0 }, b { 0 }, c { 0 };
  };
  std::vector<Line> lines_;
  bool FarFromLine(uint32_t e, double Px, double Py, double within) const {
    const Line& l = lines_[e];
    const double off = std::max(std::abs(l.a * Px + l.b * Py + l.c) - kLineMargin, 0.0);
    return off * off > within;
  }
  static constexpr double kLineMargin = 1e-6;
  std::vector<Piece> pieces_;
  std::vector<uint32_t> cellStart_, cellEdges_, sums_;
  double gx0_ { 0 }, gy0_ { 0 }, cell_ { 1 }, perCell_ { 1 }, slack_ { kDistanceSlack };
  int64_t cols_ { 1 }, rows_ { 1 };
  std::vector<uint32_t> byTop_, active_;
  static constexpr double kSaneCorner = 1 << 20;
  // How much steeper than across a steep edge runs, and how far across its crossing of a row
  // reaches for each pixel of distance from the edge (the root of 1 + kSteep^2, and a little).
  static constexpr double kSteep = 2;
  static constexpr double kUpright = 8;  // across, at most, of an edge the cells weigh whole
  static constexpr double kSteepReach = 2.2360680 * (1 + 1e-6);
  std::vector<char> steep_;
  struct SteepCrossing {
    double x;
    uint32_t q;  // the edge by its last corner less one
  };
  std::vector<SteepCrossing> steepFiled_;
  std::vector<uint32_t> steepCrossings_, edgeOf_, steepStart_, steepFill_;  // edgeOf_: of each crossing
  double steepFirstPx_ { 0 };
  int64_t steepCount_ { 0 };
  static constexpr double kKeyedCorner = 4096;
  double far_ { 0 };
  static constexpr size_t kManyEdges = 1024;
  std::vector<double> slope_;  // across per row down, by the edge's last corner
  bool sane_ { false };
  double bandMargin_ { 1e-6 };
  std::vector<uint32_t> rowStart_, rowEdges_;
  std::vector<char> many_;
  static constexpr size_t kBlock = 16;
  mutable std::vector<double> blockBest_;
  static constexpr double kWide = 2 * kNear;
  struct Deferred {
    uint32_t piece;
    double xlo, xhi, dyMin;
  };
  mutable std::vector<Deferred> deferred_;
  size_t next_ { 0 };
  int64_t n_;
  double cx_, cy_;
  std::vector<double> x_, y_, near_;
  size_t bins_ { 64 };
  struct RayEdge {
    // un: the meeting's numerator along the ray; near: how near the centre the edge can be met
    double ex, ey, wx, wy, un, near;
    uint32_t q;  // the edge by its last corner
    float from, to;  // the directions it lies in, with the slack, to past a whole turn where round
    bool bySlack;  // in the bin only within the slack of its sides
  };
  std::vector<float> spanFrom_, spanTo_;  // each entry's directions, apart
  static constexpr ptrdiff_t kFewToScan = 16;
  std::vector<uint32_t> binStart_, binCore_;  // binCore_: where each bin's entries by the slack begin
  std::vector<RayEdge> binned_;
};
}  // namespace

namespace {
// What painting a path gradient takes from its spot, read on the loop: the painting touches
// nothing else, so it may run on another thread.
struct PathPlan {
  std::vector<int64_t> points;
  int64_t n { 0 }, minX { 0 }, minY { 0 }, W { 0 }, H { 0 }, k0 { 0 }, k1 { 0 }, j0 { 0 }, j1 { 0 };
  float curve { 0 };
  double cx { 0 }, cy { 0 };
  Argb c0 {};
  std::vector<Argb> edges;
  int64_t OffsetX() const { return minX - 12 + k0; }
  int64_t OffsetY() const { return minY - 12 + j0; }
  int64_t Pixels() const { return (k1 - k0) * (j1 - j0); }
};

// False when there is nothing to draw.
bool PlanPathGradient(const DoorInfo& spot, int64_t centreColour, const std::vector<int64_t>& edgeColours,
                      bool useCentre, int64_t centreX, int64_t centreY, PathPlan& plan) {
  const std::vector<int64_t>& Points = spot.Points;
  const int64_t x = spot.x, y = spot.y;
  const TheRoomModel* parentroom = spot.parentroom;
  if (int64_t(Points.size()) - 1 < 4 || edgeColours.empty()) return false;
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  int64_t minX = Points[1], maxX = Points[1], minY = Points[2], maxY = Points[2];
  double sumX = 0, sumY = 0;
  for (int64_t k = 1; k <= n; ++k) {
    minX = std::min(minX, Points[size_t(2 * k - 1)]);
    maxX = std::max(maxX, Points[size_t(2 * k - 1)]);
    minY = std::min(minY, Points[size_t(2 * k)]);
    maxY = std::max(maxY, Points[size_t(2 * k)]);
    sumX += double(Points[size_t(2 * k - 1)]);
    sumY += double(Points[size_t(2 * k)]);
  }
  // The box with its rim, and where it stands, from corners anywhere in the integers: what
  // does not fit is nothing to draw.
  int64_t W = 0, H = 0, left = 0, top = 0;
  if (__builtin_sub_overflow(maxX, minX, &W) || __builtin_add_overflow(W, int64_t(24), &W) ||
      __builtin_sub_overflow(maxY, minY, &H) || __builtin_add_overflow(H, int64_t(24), &H) ||
      __builtin_add_overflow(x, minX, &left) || __builtin_sub_overflow(left, int64_t(12), &left) ||
      __builtin_add_overflow(y, minY, &top) || __builtin_sub_overflow(top, int64_t(12), &top))
    return false;
  if (W < 1 || H < 1) return false;
  // As for linear gradients, only the part over the room (and its rim) is built.
  int64_t k0 = 0, k1 = W, j0 = 0, j1 = H;
  if (parentroom && parentroom->CurrentBGWidth > 0 && parentroom->CurrentBGHeight > 0) {
    k0 = std::clamp<int64_t>(-12 - std::max<int64_t>(left, -(int64_t(1) << 62)), 0, W);
    j0 = std::clamp<int64_t>(-12 - std::max<int64_t>(top, -(int64_t(1) << 62)), 0, H);
    k1 = std::min<int64_t>(W, parentroom->CurrentBGWidth + 12 - std::min<int64_t>(left, int64_t(1) << 62));
    j1 = std::min<int64_t>(H, parentroom->CurrentBGHeight + 12 - std::min<int64_t>(top, int64_t(1) << 62));
  }
  if (k1 - k0 < 1 || j1 - j0 < 1 || k1 - k0 > fw::Picture::kMaxSide || j1 - j0 > fw::Picture::kMaxSide) return false;
  // The picture is one of the room's: past the room's budget there is none.
  if (parentroom && !parentroom->PicturePixelsFit((k1 - k0) * (j1 - j0), spot.mMacGradientCache.get())) return false;
  plan.points = Points;
  plan.n = n;
  plan.minX = minX;
  plan.minY = minY;
  plan.W = W;
  plan.H = H;
  plan.k0 = k0;
  plan.k1 = k1;
  plan.j0 = j0;
  plan.j1 = j1;
  plan.curve = spot.curve;
  plan.cx = useCentre ? double(centreX) - double(x) : sumX / double(n);
  plan.cy = useCentre ? double(centreY) - double(y) : sumY / double(n);
  plan.c0 = Channels(centreColour);
  // The edge after corner q takes colour (q - 1) modulo the count: colours past the corners'
  // count are never taken, and a script may hand a million.
  const size_t taken = std::min(edgeColours.size(), size_t(n));
  plan.edges.clear();
  for (size_t k = 0; k < taken; ++k) plan.edges.push_back(Channels(edgeColours[k]));
  return true;
}

std::shared_ptr<fw::Picture> PaintPathGradient(const PathPlan& plan) {
  const std::vector<int64_t>& Points = plan.points;
  const int64_t n = plan.n, minX = plan.minX, minY = plan.minY, W = plan.W, H = plan.H;
  const int64_t k0 = plan.k0, k1 = plan.k1, j0 = plan.j0, j1 = plan.j1;
  const float curve = plan.curve;
  const double cx = plan.cx, cy = plan.cy;
  const Argb c0 = plan.c0;
  const std::vector<Argb>& edges = plan.edges;
  auto pic = fw::Picture::New(k1 - k0, j1 - j0, 32);
  uint32_t* out = pic->PixelsForOverwrite();
  const int64_t pw = k1 - k0;
  if (curve > 0) {
    const double iw = double(std::max<int64_t>(1, W - 24)), ih = double(std::max<int64_t>(1, H - 24));
    const double m = std::min(iw, ih), f = std::min(2.0 * double(curve), 1.0);
    const double r = std::clamp(double(int64_t(m * f)), 1.0, m), v = r / 2;
    auto roundedSd = [&](double X, double Y) {
      const double hx = iw / 2, hy = ih / 2;
      const double qx = std::abs(X - hx) - hx + v, qy = std::abs(Y - hy) - hy + v;
      return std::sqrt(std::pow(std::max(qx, 0.0), 2) + std::pow(std::max(qy, 0.0), 2)) +
             std::min(std::max(qx, qy), 0.0) - v;
    };
    for (int64_t j = j0; j < j1; ++j) {
      for (int64_t k = k0; k < k1; ++k) {
        uint32_t pixel = 0;
        const double X = double(k - 12), Y = double(j - 12);
        bool inside = (v <= X && X <= iw - 1 - v && 0 <= Y && Y <= ih - 1) ||
                      (v <= Y && Y <= ih - 1 - v && 0 <= X && X <= iw - 1);
        if (!inside) {
          const double ax = X < v ? v : iw - 1 - v, ay = Y < v ? v : ih - 1 - v;
          inside = std::pow((X - ax) / v, 2) + std::pow((Y - ay) / v, 2) <= 1;
        }
        const double sd = roundedSd(X, Y);
        if (inside || sd < 12) {
          const double coverage = inside ? 1.0 : std::clamp(1 - sd / 12, 0.0, 1.0);
          const double t = sd <= -v ? 0 : sd >= 0 ? 1 : (v + sd) / v;
          pixel = Compose(c0, edges[0], t, t, coverage, Rho(c0, edges[0]));
        }
        out[size_t((j - j0) * pw + (k - k0))] = pixel;
      }
    }
  } else {
    PathEdges outline(Points, n, cx, cy);
    const double firstPx = double(k0 + minX - 12);
    outline.ForRows(double(j0 + minY - 12), j1 - j0);
    // Rows that many edges come near ask cells of edges around each pixel instead.
    if (outline.AnyManyNear()) outline.ForRim(firstPx, double(j0 + minY - 12), pw, j1 - j0);
    std::vector<double> crossings, best(static_cast<size_t>(pw));
    std::vector<char> inside(static_cast<size_t>(pw));
    std::vector<double> cover(static_cast<size_t>(pw));
    std::vector<PathEdges::Hit> hits(static_cast<size_t>(pw));
    std::vector<int64_t> nearest(static_cast<size_t>(pw), -1);  // the nearest edge, row by row
    // Pixels whose distance is only bounded yet, and those with no distance left to find.
    std::vector<char> pending(static_cast<size_t>(pw)), settled(static_cast<size_t>(pw));
    PixelCrossings filed;
    constexpr double kUnfaded = (6.0 / 255) * (6.0 / 255);
    crossings.reserve(size_t(n));
    const double rho0 = Rho(c0, edges[0]);
    for (int64_t j = j0; j < j1; ++j) {
      const double Py = double(j + minY - 12);
      // Inside by the even-odd rule, from the row's crossings as for linear gradients.
      crossings.clear();
      outline.RowCrossings(Py, crossings);
      filed.Take(crossings, firstPx, pw, true);
      for (int64_t i = 0; i < pw; ++i) inside[size_t(i)] = filed.Inside(i);
      // The distance to the outline, for the pixels outside it: anything from 144 on leaves a
      // pixel clear. What is known bounds it from above: a crossing of the row is a point on an
      // edge, the nearest edge of the pixel above is an edge, and the pixel before is a step away.
      const bool many = outline.ManyNear(j - j0);
      if (many) outline.FileSteep(crossings, filed, firstPx, pw);
      double before = 145;
      int64_t guess = -1;  // the nearest edge of the pixel before
      for (int64_t i = 0; i < pw; ++i) {
        const double at = firstPx + double(i);
        pending[size_t(i)] = 0;
        if (inside[size_t(i)]) {
          before = 145;
          nearest[size_t(i)] = guess = -1;
          continue;
        }
        double bound = 145;
        const double d = std::min(filed.Right(i) - at, at - filed.Left(i));
        if (d < 12) bound = d * d + outline.Slack();
        if (nearest[size_t(i)] >= 0) bound = std::min(bound, outline.Distance2(nearest[size_t(i)] + 1, at, Py));
        // So near the outline that the fade cannot change the opacity (a shade of 255 less
        // than half a step): the distance is wanted only if the colours prove otherwise.
        pending[size_t(i)] = bound <= kUnfaded;
        if (pending[size_t(i)]) {
          best[size_t(i)] = bound;
          before = 145;
          nearest[size_t(i)] = guess = -1;
          continue;
        }
        if (!many) {
          best[size_t(i)] = bound;
          continue;
        }
        if (before < 121) {
          const double step = std::sqrt(before + outline.Slack()) + 1;
          bound = std::min(bound, step * step + outline.Slack());
        }
        if (guess < 0) guess = nearest[size_t(i)];
        best[size_t(i)] = before = outline.Nearest2(at, Py, bound, guess);
        nearest[size_t(i)] = guess;
      }
      for (int64_t i = 0; i < pw; ++i) settled[size_t(i)] = inside[size_t(i)] | pending[size_t(i)];
      if (!many) outline.RowDistances(j - j0, Py, firstPx, best, nearest, settled, filed);
      // The rays first, the colours after: two short loops keep more pixels in flight at once.
      for (int64_t i = 0; i < pw; ++i) {
        double coverage = 1;
        if (!inside[size_t(i)]) coverage = best[size_t(i)] < 144 ? std::clamp(1 - std::sqrt(best[size_t(i)]) / 12, 0.0, 1.0) : 0;
        cover[size_t(i)] = coverage;
        PathEdges::Hit& hit = hits[size_t(i)];
        hit.q = -1;  // nothing drawn
        if (coverage > 0) {
          const double dx = firstPx + double(i) - cx, dy = Py - cy, len2 = dx * dx + dy * dy;
          // Half a pixel from the centre; the root only where the square alone cannot tell.
          if (len2 < 0.2499 || (len2 < 0.2501 && std::sqrt(len2) < 0.5)) hit.q = -2;
          else hit = outline.Ray(dx, dy, len2, edges.size() > 1);
        }
      }
      // The colour where the ray meets the outline, how far along to it, and its weight.
      auto meeting = [&](const PathEdges::Hit& hit, Argb& e, double& t, double& rho) {
        e = edges[0];
        rho = rho0;
        t = 1;
        if (hit.q > 0) t = std::clamp(1 / hit.u, 0.0, 1.0);
        if (hit.q > 0 && edges.size() > 1) {  // one colour between equal ends is itself
          const auto& ca = edges[size_t((hit.p - 1) % int64_t(edges.size()))];
          const auto& cb = edges[size_t((hit.q - 1) % int64_t(edges.size()))];
          e = { Lerp(ca.a, cb.a, hit.s), Lerp(ca.r, cb.r, hit.s), Lerp(ca.g, cb.g, hit.s), Lerp(ca.b, cb.b, hit.s) };
          rho = Rho(c0, e);
        }
      };
      // A bounded distance settles the pixel when the faded opacity at the bound is the opacity
      // itself: nearer, the fade is less, so it rounds the same. Else it is found after all.
      bool unsettled = false;
      for (int64_t i = 0; i < pw; ++i) {
        settled[size_t(i)] = 1;
        if (!pending[size_t(i)] || hits[size_t(i)].q < 0) continue;
        Argb e;
        double t = 1, rho = 1;
        meeting(hits[size_t(i)], e, t, rho);
        const double opacity = Opacity(c0, e, t * t);
        if (cover[size_t(i)] >= 1 || RoundHalfAway(opacity * cover[size_t(i)]) == opacity) continue;
        settled[size_t(i)] = 0;
        unsettled = true;
      }
      if (unsettled) {
        if (!many) outline.RowDistances(j - j0, Py, firstPx, best, nearest, settled, filed);
        for (int64_t i = 0; i < pw; ++i) {
          if (settled[size_t(i)]) continue;
          int64_t near = -1;
          if (many) best[size_t(i)] = outline.Nearest2(firstPx + double(i), Py, best[size_t(i)], near);
          cover[size_t(i)] = std::clamp(1 - std::sqrt(best[size_t(i)]) / 12, 0.0, 1.0);
        }
      }
      uint32_t* row = out + size_t((j - j0) * pw);
      for (int64_t i = 0; i < pw; ++i) {
        const PathEdges::Hit& hit = hits[size_t(i)];
        uint32_t pixel = 0;
        if (hit.q == -2) {
          pixel = uint32_t(c0.a) << 24 | uint32_t(c0.r) << 16 | uint32_t(c0.g) << 8 | uint32_t(c0.b);
        } else if (hit.q >= 0) {
          Argb e;
          double t = 1, rho = 1;
          meeting(hit, e, t, rho);
          pixel = Compose(c0, e, t, t * t, cover[size_t(i)], rho);
        }
        row[i] = pixel;
      }
    }
  }
  return pic;
}
}  // namespace

void DoorInfo::BuildMacPathGradient(int64_t centreColour, const std::vector<int64_t>& edgeColours, bool useCentre,
                                    int64_t centreX, int64_t centreY) {
  mMacGradientCache.reset();
  mGradientJob = 0;
  PathPlan plan;
  if (!PlanPathGradient(*this, centreColour, edgeColours, useCentre, centreX, centreY, plan)) return;
  mMacGradientCache = PaintPathGradient(plan);
  mMacGradientOffsetX = plan.OffsetX();
  mMacGradientOffsetY = plan.OffsetY();
}

bool DoorInfo::GradientsOffLoop = true;

namespace {
// Paintings waiting, each its spot's latest (a newer one takes its place), and one painted at
// a time: a room that asks again and again gets its latest picture, not every one between.
constexpr int kPaintingsAtOnce = 1;
struct Painting {
  std::weak_ptr<DoorInfo> spot;
  uint64_t job;
  std::function<std::shared_ptr<fw::Picture>()> paint;  // beside the loop, from what it holds
  int64_t offsetX, offsetY;
};
std::deque<Painting> paintingsWaiting;
int paintingsRunning = 0;
uint64_t lastPaintingJob = 0;

bool Current(const Painting& p) {
  const std::shared_ptr<DoorInfo> spot = p.spot.lock();
  return spot && spot->mGradientJob == p.job;
}

// The picture's place in the room, saturated: the paint marks cut it to the room.
void MarkPicture(DoorInfo& spot) {
  if (!spot.parentroom || !spot.mMacGradientCache) return;
  int64_t left = 0, top = 0;
  if (__builtin_add_overflow(spot.x, spot.mMacGradientOffsetX, &left) ||
      __builtin_add_overflow(spot.y, spot.mMacGradientOffsetY, &top))
    return;
  spot.parentroom->paintrect(left, top, spot.mMacGradientCache->Width(), spot.mMacGradientCache->Height(), true);
}

void StartPaintings() {
  while (paintingsRunning < kPaintingsAtOnce && !paintingsWaiting.empty()) {
    Painting next = std::move(paintingsWaiting.front());
    paintingsWaiting.pop_front();
    if (!Current(next)) continue;
    ++paintingsRunning;
    fw::RunInBackground(
        [paint = next.paint]() -> std::shared_ptr<fw::Picture> {
          try {
            return paint();
          } catch (const std::exception&) {
            return nullptr;  // no room for the picture: none is drawn, and the next ones still run
          }
        },
        [next](std::shared_ptr<fw::Picture> picture) {
          --paintingsRunning;
          if (Current(next)) {
            const std::shared_ptr<DoorInfo> spot = next.spot.lock();
            spot->mGradientJob = 0;
            MarkPicture(*spot);
            // The room's other pictures may have grown meanwhile.
            if (picture && spot->parentroom &&
                !spot->parentroom->PicturePixelsFit(picture->Width() * picture->Height(), spot->mMacGradientCache.get()))
              picture.reset();
            spot->mMacGradientCache = std::move(picture);
            spot->mMacGradientOffsetX = next.offsetX;
            spot->mMacGradientOffsetY = next.offsetY;
            MarkPicture(*spot);
          }
          StartPaintings();
        });
  }
}

// The spot keeps what it shows until the new picture is in place.
void PaintLater(const std::shared_ptr<DoorInfo>& spot, std::function<std::shared_ptr<fw::Picture>()> paint,
                int64_t offsetX, int64_t offsetY) {
  spot->mGradientJob = ++lastPaintingJob;
  std::erase_if(paintingsWaiting, [](const Painting& p) { return !Current(p); });
  paintingsWaiting.push_back({ spot, spot->mGradientJob, std::move(paint), offsetX, offsetY });
  StartPaintings();
}
}  // namespace

namespace {
int64_t KeptPixels(const DoorInfo& spot) {
  const auto& picture = spot.mMacGradientCache;
  return picture ? picture->Width() * picture->Height() : 0;
}

// The picture of the plan painted beside the loop; without a plan the spot shows none. The
// pixels of the picture to come.
template <class Plan>
int64_t PaintPlanLater(const std::shared_ptr<DoorInfo>& spot, std::shared_ptr<const Plan> plan,
                       std::shared_ptr<fw::Picture> (*paint)(const Plan&)) {
  if (!plan) {
    spot->mMacGradientCache.reset();
    spot->mGradientJob = 0;
    return 0;
  }
  const int64_t pixels = plan->Pixels(), offsetX = plan->OffsetX(), offsetY = plan->OffsetY();
  PaintLater(spot, [plan, paint] { return paint(*plan); }, offsetX, offsetY);
  return pixels;
}
}  // namespace

int64_t DoorInfo::BuildMacPathGradientLater(const std::shared_ptr<DoorInfo>& spot, int64_t centreColour,
                                            const std::vector<int64_t>& edgeColours, bool useCentre, int64_t centreX,
                                            int64_t centreY) {
  if (!GradientsOffLoop) {
    spot->BuildMacPathGradient(centreColour, edgeColours, useCentre, centreX, centreY);
    return KeptPixels(*spot);
  }
  auto plan = std::make_shared<PathPlan>();
  if (!PlanPathGradient(*spot, centreColour, edgeColours, useCentre, centreX, centreY, *plan)) plan.reset();
  return PaintPlanLater<PathPlan>(spot, std::move(plan), PaintPathGradient);
}

int64_t DoorInfo::BuildMacGradientLater(const std::shared_ptr<DoorInfo>& spot, int64_t first, int64_t second,
                                        int64_t angleDeg) {
  if (!GradientsOffLoop) {
    spot->BuildMacGradient(first, second, angleDeg);
    return KeptPixels(*spot);
  }
  spot->mMacGradientFirst = first;
  spot->mMacGradientSecond = second;
  spot->mMacGradientAngleDeg = angleDeg;
  spot->mMacGradientActive = true;
  auto plan = std::make_shared<LinearPlan>();
  // The picture is one of the room's: past the room's budget there is none.
  if (!PlanLinearGradient(*spot, first, second, angleDeg, *plan) ||
      (spot->parentroom && !spot->parentroom->PicturePixelsFit(plan->Pixels(), spot->mMacGradientCache.get())))
    plan.reset();
  return PaintPlanLater<LinearPlan>(spot, std::move(plan), PaintLinearGradient);
}

int64_t DoorInfo::RefreshMacGradientLater(const std::shared_ptr<DoorInfo>& spot) {
  if (!spot->mMacGradientActive) return 0;
  return BuildMacGradientLater(spot, spot->mMacGradientFirst, spot->mMacGradientSecond, spot->mMacGradientAngleDeg);
}

int64_t DoorInfo::GradientsPending() { return int64_t(paintingsWaiting.size()) + paintingsRunning; }
