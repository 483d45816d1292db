#pragma once
// What a window or container control of the program does when the theme changes. Theme.Apply
// calls ApplyTheme after it has coloured the object's native controls (windows that
// recolour parts of their own: toolbars, the preferences, the find bar ...); a theme switch
// calls ThemeChanged of every open window after the main window's chrome is done (windows
// that keep pictures or web views drawn in theme colours). Both do nothing by default.
#include "platform/base/Color.h"

class ThemeAware {
public:
  virtual ~ThemeAware() = default;
  virtual void ApplyTheme() {}
  virtual void ThemeChanged() {}
};

// The chat log text view of the classic log window: it keeps dark or light colours of its
// own, which theming only brings in line with Pref.chatLogDark.
class DarkModeChatLog {
public:
  virtual ~DarkModeChatLog() = default;
  virtual bool InClassicLogWindow() const = 0;
  virtual fw::Color CurrentBackColor() const = 0;
  virtual void ApplyDarkMode(bool dark) = 0;
};
