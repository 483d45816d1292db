#pragma once
// Paths cut down to a box before the drawing library sees them. Cairo keeps coordinates
// in 24.8 fixed point and its rasteriser multiplies edge spans, so a path reaching some
// hundred thousand pixels out loses its slanted edges, and one past 2^23 wraps around.
// The box is the visible area widened by what the pen reaches, so what shows in it stays
// as the whole path would draw it. Internal to platform/.
#include "platform/draw/GraphicsPath.h"

namespace fw::PathClip {

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// For a fill: each figure cut to the box as a closed polygon, so that every point inside
// the box keeps its winding number (and with it both fill rules). Curves that lie within
// the box stay curves; those that reach out of it are split, their parts outside the box
// turned into straight chords, which changes nothing inside it.
GraphicsPath ForFill(const GraphicsPath& path, const Box& box);

// For a stroke: only the parts of each figure inside the box, as open figures that start
// and end where the path crosses the box, so that no edge along the box is stroked. A
// closed figure that is cut keeps its corner where it began.
GraphicsPath ForStroke(const GraphicsPath& path, const Box& box);

}  // namespace fw::PathClip
