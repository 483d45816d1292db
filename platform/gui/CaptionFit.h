#pragma once
// A control that draws a one-line caption beside its box (a check box, a radio button)
// says how wide it must be to show the caption whole in the font in use; the layout
// tables' fitting pass gives it that much.
#include <cstdint>

namespace fw {

class CaptionFit {
public:
  virtual ~CaptionFit() = default;
  // 0: no caption to fit.
  virtual int64_t CaptionNeededWidth() const = 0;
};

}  // namespace fw
