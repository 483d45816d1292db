#pragma once
// The desktop's colour chooser.
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Color.h"

namespace fw {

// Shows the chooser starting at color; true when the user confirmed, color then holds
// the choice (unchanged otherwise).
bool SelectColor(Color& color, const std::string& prompt);

struct ColorAnswer {
  bool confirmed = false;
  Color color {};
};
// Tests answer the chooser here: nullopt keeps it waiting.
extern std::function<std::optional<ColorAnswer>(const std::string& prompt, Color start)> SelectColorTestHook;

}  // namespace fw
