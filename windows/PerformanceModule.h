#pragma once
// The performance settings' actions that reach beyond the stored setting.
namespace PerformanceModule {
// Room animations switched off (disabled) or on again: stores the setting and stops, or
// starts again, the frame timers of the room shown in the main window at once; rooms of
// other tabs follow at their players' next timer step.
void roomAnimDisabled_Action(bool disabled);
}  // namespace PerformanceModule
