#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/String.h"
#include "room/model/DoorInfo.h"
#include "windows/layouthelper/LayoutBox.h"

namespace LayoutBox {

namespace {
// A double as a 64-bit integer, cut toward zero and held to what the type holds.
int64_t held(double v) { return int64_t(std::clamp(std::trunc(v), -9.2e18, 9.2e18)); }
}  // namespace

std::optional<Box> BoxOf(const DoorInfo* spot) {
  if (!spot || spot->Points.size() < 3) return std::nullopt;
  const auto& p = spot->Points;
  int64_t minX = p[1], maxX = p[1], minY = p[2], maxY = p[2];
  for (size_t i = 1; i + 1 < p.size(); i += 2) {
    minX = std::min(minX, p[i]), maxX = std::max(maxX, p[i]);
    minY = std::min(minY, p[i + 1]), maxY = std::max(maxY, p[i + 1]);
  }
  return Box {spot->x + minX, spot->y + minY, maxX - minX, maxY - minY};
}

std::optional<int64_t> FieldValue(std::string_view text) {
  const std::string t = fw::String::Trim(std::string(text));
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || std::isnan(v)) return std::nullopt;
  return held(v);
}

int64_t ArrowValue(std::string_view text, bool up, bool shift, bool isSize) {
  const std::string t = fw::String::Trim(std::string(text));
  const double v = std::strtod(t.c_str(), nullptr);  // no leading number reads 0
  const int64_t step = shift ? 10 : 1;
  int64_t n = std::isnan(v) ? 0 : held(v);
  n = up ? n + step : n - step;
  return isSize && n < 4 ? 4 : n;
}

std::string DoorSizeCommand(int64_t spotId, const Box& b) {
  return "~doorsize " + std::to_string(spotId) + " " + std::to_string(b.width) + " " + std::to_string(b.height) + " " +
         std::to_string(b.left) + " " + std::to_string(b.top);
}

int64_t Centred(int64_t pictureSize, int64_t size) { return (pictureSize - size) / 2; }

}  // namespace LayoutBox
