#pragma once
// The painting tools' own cursors, each made once from its 16 by 16 classic cursor record
// and shared. (The tab strip's pictures are ui/tabs/TabArt.h.)
#include <memory>

namespace fw {
class MouseCursor;
class MemoryBlock;
}  // namespace fw

namespace PaintCursors {
std::shared_ptr<fw::MouseCursor> crosshair();
std::shared_ptr<fw::MouseCursor> eraser();
std::shared_ptr<fw::MouseCursor> eyedropper();
std::shared_ptr<fw::MouseCursor> paintbucket();
std::shared_ptr<fw::MouseCursor> Pencil();
std::shared_ptr<fw::MouseCursor> paintbrush();
// The 68-byte record a cursor is made from (tests and the pictures' users read the bits).
fw::MemoryBlock Record(const char* name);
}  // namespace PaintCursors
