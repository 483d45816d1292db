#pragma once
// The size a text takes on one line in a label's own font, padding included, as the label
// would draw it ("&&" as one ampersand).
#include <cstdint>
#include <string>

namespace fw {

class Label;

void MeasureLabelText(const Label& label, const std::string& text, int64_t& width, int64_t& height);
int64_t LabelNeededWidth(const Label& label);
// The height its text takes wrapped at that width (the label's own box width, padding included).
int64_t LabelNeededHeight(const Label& label, int64_t width);
// Whether the label wraps its text onto more lines.
bool LabelWraps(const Label& label);

}  // namespace fw
