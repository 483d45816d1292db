#pragma once
// A themed scroll-bar skin or one side of a themed frame, laid over a native control. The
// custom controls provide the real one (a container control embedded in the target's
// window, which owns it) and install Make; until then skins are made that do nothing, so
// windows may attach them all the same.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace fw {
class Control;
}

class ThemeSkin {
public:
  static constexpr int64_t kScrollBar = 1;  // kind for a native scroll bar

  virtual ~ThemeSkin() = default;
  // Before Attach: arrow buttons at the ends of the track.
  virtual void SetShowArrows(bool show) { (void)show; }
  virtual void Attach(fw::Control& target, bool vertical, int64_t kind) { (void)target, (void)vertical, (void)kind; }
  // Sides 0 and 1 are horizontal, 2 and 3 vertical.
  virtual void AttachFrame(fw::Control& target, int64_t side) { (void)target, (void)side; }
  // Follows the target; repaints when something changed or when forced.
  virtual void Sync(bool force) { (void)force; }
  // Takes the skin off after a failed operation, logging it once; never raises.
  virtual void Fail(const std::exception& failure, const std::string& operation) { (void)failure, (void)operation; }
};

namespace ThemeSkins {
// Makes a new skin; unset, a skin that does nothing.
inline std::function<std::shared_ptr<ThemeSkin>()> Make;
inline std::shared_ptr<ThemeSkin> New() { return Make ? Make() : std::make_shared<ThemeSkin>(); }
}  // namespace ThemeSkins
