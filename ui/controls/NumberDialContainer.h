#pragma once
// A whole number from 0 to 255 within owner-set limits: a three-digit field with up and
// down arrows beside it. Every read of intValue takes the field's text, holds it within
// the limits and puts the result back in the field when it differs. No events of its own.
#include <cstdint>
#include <memory>

#include "platform/gui/ContainerControl.h"

namespace fw {
class TextField;
class UpDownArrows;
}  // namespace fw

class NumberDialContainer : public fw::ContainerControl {
public:
  NumberDialContainer();

  uint8_t intValue();
  void SetIntValue(uint8_t v);

  int64_t minlimit { 0 };
  int64_t maxlimit { 255 };

  fw::TextField& efield() const;
  fw::UpDownArrows& UpDownArrows1() const;
  void UpDownArrows1_Up(fw::UpDownArrows& arrows);
  void UpDownArrows1_Down(fw::UpDownArrows& arrows);

private:
  // The text's number cut toward zero and held within the limits, the maximum first.
  int64_t held(double number) const;
  uint8_t intVal { 0 };
};
