#pragma once
// The members of the themes pane's two control arrays: a swatch per colour slot of a theme,
// painted from the current theme each time, and the slot's label beside it.
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"

class prefsThemeSwatch : public fw::Canvas {
public:
  const char* KindName() const override { return "prefs.themeSwatch"; }
};

class prefsThemeSwatchLabel : public fw::Label {
public:
  const char* KindName() const override { return "prefs.themeSwatchLabel"; }
};
