#pragma once
// One room paint, timed from construction to destruction; the destructor runs also when
// the paint ends in an exception, so the paint depth always comes back down.

class PerfPaintScope {
public:
  PerfPaintScope();
  ~PerfPaintScope();
  PerfPaintScope(const PerfPaintScope&) = delete;
  PerfPaintScope& operator=(const PerfPaintScope&) = delete;

private:
  double startUs_ { 0 };
  bool outer_ { false };
};
