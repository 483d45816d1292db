#pragma once
// Internal: puts a control's cursor on its native window once it has one.
namespace fw {
class Control;
namespace cursor_glue {
void Apply(Control& c);
}
}  // namespace fw
