/*
 * Brackets one room paint: the constructor raises the shared paint depth and remembers whether
 * this paint is outermost, and the destructor hands that back with the elapsed time.
 */
#include "core/PerfPaintScope.h"

#include "core/Globals.h"
#include "core/PerfLog.h"
#include "platform/loop/Loop.h"

PerfPaintScope::PerfPaintScope() : startUs_(fw::Microseconds()), outer_(PerfLog::PaintEnter()) {
  Globals::StallMark("PAINTROOM in");
}

PerfPaintScope::~PerfPaintScope() {
  PerfLog::PaintLeave(outer_, fw::Microseconds() - startUs_);
  Globals::StallMark("PAINTROOM out");
}
