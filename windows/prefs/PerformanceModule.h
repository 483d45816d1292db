#pragma once
// The preferences window's performance pane: a container of the performance settings'
// controls, found through it by name. It holds its named controls only; their layout,
// loading and handlers come with the pane itself.
#include "platform/gui/ContainerControl.h"
#include "ui/ThemeAware.h"

class PerformanceModule : public fw::ContainerControl, public ThemeAware {
public:
  PerformanceModule();
  const char* KindName() const override { return "PerformanceModule"; }
  void ApplyTheme() override;

  bool SuppressAnimLog { false };

  // Room animations switched off (disabled) or on again: stores the setting and stops, or
  // starts again, the frame timers of the room shown in the main window at once; rooms of
  // other tabs follow at their players' next timer step.
  static void roomAnimDisabled_Action(bool disabled);
};
