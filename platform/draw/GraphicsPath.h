#pragma once
// A path of straight and cubic segments for Graphics::FillPath and DrawPath. Several
// figures may follow one another; fills use the even-odd rule.
//
// Each path object has a serial no other path ever has (a copy gets its own) and a version
// that grows with every change, so that the two together name its segments as they are.
#include <cstdint>
#include <utility>
#include <vector>

namespace fw {

class GraphicsPath {
public:
  enum class Kind : uint8_t { Move, Line, Curve, Close };
  struct Segment {
    Kind kind;
    double x1 = 0, y1 = 0;  // the end point of Move and Line; first control point of Curve
    double x2 = 0, y2 = 0;  // second control point of Curve
    double x3 = 0, y3 = 0;  // end point of Curve
  };

  GraphicsPath() = default;
  GraphicsPath(const GraphicsPath& other) : segments_(other.segments_) {}
  GraphicsPath& operator=(const GraphicsPath& other) {
    segments_ = other.segments_;
    ++version_;
    return *this;
  }
  GraphicsPath(GraphicsPath&& other) noexcept : segments_(std::move(other.segments_)) { ++other.version_; }
  GraphicsPath& operator=(GraphicsPath&& other) noexcept {
    segments_ = std::move(other.segments_);
    ++version_;
    ++other.version_;
    return *this;
  }

  void MoveTo(double x, double y);
  // A line or curve with no figure open starts one where the last figure began (or at 0, 0).
  void LineTo(double x, double y);
  void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void Close();  // back to the figure's first point
  void Clear() {
    segments_.clear();
    ++version_;
  }

  bool IsEmpty() const { return segments_.empty(); }
  const std::vector<Segment>& Segments() const { return segments_; }
  uint64_t Serial() const { return serial_; }
  uint64_t Version() const { return version_; }

private:
  static uint64_t NextSerial();

  std::vector<Segment> segments_;
  uint64_t serial_ = NextSerial();
  uint64_t version_ = 0;
};

}  // namespace fw
