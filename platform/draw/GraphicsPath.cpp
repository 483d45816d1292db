#include "platform/draw/GraphicsPath.h"

#include <atomic>

namespace fw {

uint64_t GraphicsPath::NextSerial() {
  static std::atomic<uint64_t> next { 1 };  // paths may be made off the loop
  return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
// A line or curve needs an open figure; after Close the next one starts where the closed
// figure did, as a pen that went back to its first point.
void openFigure(std::vector<GraphicsPath::Segment>& s) {
  if (!s.empty() && s.back().kind != GraphicsPath::Kind::Close) return;
  double x = 0, y = 0;
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    if (it->kind == GraphicsPath::Kind::Move) {
      x = it->x1, y = it->y1;
      break;
    }
  }
  s.push_back({GraphicsPath::Kind::Move, x, y});
}
}  // namespace

void GraphicsPath::MoveTo(double x, double y) {
  segments_.push_back({Kind::Move, x, y});
  ++version_;
}

void GraphicsPath::LineTo(double x, double y) {
  openFigure(segments_);
  segments_.push_back({Kind::Line, x, y});
  ++version_;
}

void GraphicsPath::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  openFigure(segments_);
  segments_.push_back({Kind::Curve, c1x, c1y, c2x, c2y, x, y});
  ++version_;
}

void GraphicsPath::Close() {
  if (!segments_.empty() && segments_.back().kind != Kind::Close) segments_.push_back({Kind::Close});
  ++version_;
}

}  // namespace fw
