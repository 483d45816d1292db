#pragma once
// The paint tools window in the running program: the Draw item, Ctrl+D and the toolbar's
// draw button open and close it, and the room view and room input reach it while Draw is
// ticked.
#include <memory>

class paint;

void InstallPaintTools();
// The paint tools window while Draw is ticked, else none: the room never makes it.
std::shared_ptr<paint> PaintToolsIfDrawing();
