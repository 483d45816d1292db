#pragma once
// The toolbar across the top of the main window, as a model: its buttons (loaded from the
// preferences), their enabled state, icon size and colours. It draws nothing yet; reDraw
// and ResetBuffer only count, so the window's calls into it can be followed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/gui/Canvas.h"

class MainToolbar : public fw::Canvas, public Pref::ToolbarTarget {
public:
  const char* KindName() const override { return "MainToolbar"; }

  struct Button {
    std::string caption, id;
    bool enabled { true };
  };
  std::vector<Button> buttons;
  int64_t iconSize { 32 };
  bool hasCustomColor { false };
  fw::Color customColor {};
  bool dontDraw { false };

  void RemoveAllItems() override { buttons.clear(); }
  void AppendItem(const std::string& caption, const std::string& id) override { buttons.push_back({caption, id}); }
  size_t ItemCount() override { return buttons.size(); }

  // The button of that caption takes the state; no such button: nothing.
  void ButtonEnabled(const std::string& name, bool enabled);
  void ResetBuffer() { ++bufferResets; }
  void reDraw() {
    if (!dontDraw) ++redraws;
  }
  // Themes the toolbar through the theme's hook, then repaints it.
  void ApplyTheme();
  int64_t redraws { 0 }, bufferResets { 0 };

  std::function<void(MainToolbar&, const std::string& button)> OnAction;
};
