// The spot's outline as a drawing path, in room coordinates.
#include "platform/draw/GraphicsPath.h"
#include "room/model/DoorInfo.h"

// Builds a closed outline from the spot's corners, each shifted by x and y, or returns null for
// fewer than two.
std::shared_ptr<fw::GraphicsPath> DoorInfo::MacShapePath() const {
  // Points[0] is skipped, so 7 entries give 3 corners.
  const int64_t corners = (int64_t(Points.size()) - 1) / 2;
  if (corners < 2) return nullptr;
  auto path = std::make_shared<fw::GraphicsPath>();
  for (int64_t k = 1; k <= corners; ++k) {
    const double px = double(x + Points[size_t(2 * k - 1)]), py = double(y + Points[size_t(2 * k)]);
    if (k == 1)
      path->MoveTo(px, py);
    else
      path->LineTo(px, py);
  }
  path->Close();
  return path;
}
