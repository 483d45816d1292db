#pragma once
// The themed controls that take clicks (check box, radio button, push and bevel buttons):
// a caption, the pointer-over and press flags, and the press rules they share. Hover is
// set on entry only while enabled and cleared on every exit; a press is taken only while
// enabled, and its release is a click when still enabled and inside.
#include <string>

#include "ui/ThemedCanvas.h"

class ThemedClickable : public ThemedCanvas {
public:
  const std::string& Caption() const { return mCaption; }
  void SetCaption(const std::string& v) { StoreAndRepaint(mCaption, v); }
  void ApplySetting(const std::string& key, const std::string& value) override {
    if (key == "Caption") SetCaption(value);
    else ThemedCanvas::ApplySetting(key, value);
  }
  bool Hover() const { return mHover; }
  bool Pressed() const { return mPressed; }

  bool Event_MouseDown(int64_t, int64_t) override {
    if (!mEnabled) return false;
    mPressed = true;
    return true;
  }
  void Event_MouseEnter() override {
    if (!mEnabled) return;
    mHover = true;
    Repaint();
  }
  void Event_MouseExit() override {
    mHover = false;
    Repaint();
  }

protected:
  // Ends a press; true when its release is a click.
  bool EndPress(int64_t x, int64_t y) {
    if (!mPressed) return false;
    mPressed = false;
    return mEnabled && ReleaseInside(x, y);
  }

  std::string mCaption;
  bool mHover { false };
  bool mPressed { false };
};
