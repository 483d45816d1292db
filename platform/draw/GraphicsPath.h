#pragma once
// A path of straight and cubic segments for Graphics::FillPath and DrawPath. Several
// figures may follow one another; fills use the even-odd rule.
#include <cstdint>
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

  void MoveTo(double x, double y);
  // A line or curve with no figure open starts one where the last figure began (or at 0, 0).
  void LineTo(double x, double y);
  void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void Close();  // back to the figure's first point
  void Clear() { segments_.clear(); }

  bool IsEmpty() const { return segments_.empty(); }
  const std::vector<Segment>& Segments() const { return segments_; }

private:
  std::vector<Segment> segments_;
};

}  // namespace fw
