#pragma once
// The preferences window's advanced pane: a container of the advanced settings' controls,
// found through it by name. It holds its named controls only; their layout, loading and
// handlers come with the pane itself.
#include "platform/gui/ContainerControl.h"
#include "ui/ThemeAware.h"

class AdvancedModule : public fw::ContainerControl, public ThemeAware {
public:
  AdvancedModule();
  const char* KindName() const override { return "AdvancedModule"; }
  void ApplyTheme() override;

  bool SuppressAnimLog { false };
  bool SuppressBrowserMsg { false };
};
