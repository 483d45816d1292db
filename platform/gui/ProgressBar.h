#pragma once
#include <cstdint>

#include "platform/gui/Control.h"

namespace fw {

// Shows Value out of Maximum; a Maximum of 0 shows work of unknown length.
class ProgressBar : public Control {
public:
  ProgressBar();
  ~ProgressBar() override;
  const char* KindName() const override { return "ProgressBar"; }
  int64_t Maximum() const { return maximum_; }
  int64_t Value() const { return value_; }
  void SetMaximum(int64_t m);
  void SetValue(int64_t v);
  void ApplySetting(const std::string& key, const std::string& value) override;

private:
  void update();
  int64_t maximum_ { 100 }, value_ { 0 };
  unsigned pulse_ { 0 };
};

}  // namespace fw
