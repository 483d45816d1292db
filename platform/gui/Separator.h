#pragma once
#include "platform/gui/Control.h"

namespace fw {

// A line; vertical when the control is taller than wide.
class Separator : public Control {
public:
  Separator();
  const char* KindName() const override { return "Separator"; }

protected:
  void Attached() override;
};

}  // namespace fw
