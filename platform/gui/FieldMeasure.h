#pragma once
// The width a text field needs to show its whole hint on one line in its own font, its
// frame and padding included.
#include <cstdint>

namespace fw {

class TextField;

int64_t HintNeededWidth(const TextField& field);

}  // namespace fw
