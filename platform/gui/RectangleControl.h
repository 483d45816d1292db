/*
 * Holds the look of a filled, bordered rectangle and passes presses to a subclass override or to
 * OnMouseDown, whose result says whether the press was handled.
 */
#pragma once
#include <cstdint>
#include <functional>

#include "platform/gui/Control.h"

namespace fw {

// A filled rectangle with a border; it reports presses.
class RectangleControl : public Control {
public:
  RectangleControl();
  const char* KindName() const override { return "RectangleControl"; }
  Color FillColor() const { return fill_; }
  void SetFillColor(Color c);
  Color BorderColor() const { return border_; }
  void SetBorderColor(Color c);
  // Zero or less draws no border.
  int64_t BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int64_t w);
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual bool Event_MouseDown(int64_t x, int64_t y) { return OnMouseDown ? OnMouseDown(*this, x, y) : false; }
  std::function<bool(RectangleControl&, int64_t, int64_t)> OnMouseDown;

  // Nested so that the GTK callbacks can reach the private fields.
  struct Glue;

private:
  Color fill_ { Color::RGB(255, 255, 255) }, border_ { Color::RGB(0, 0, 0) };
  int64_t borderWidth_ { 1 };
};

}  // namespace fw
