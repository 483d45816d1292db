#pragma once
// A text area with a contextual menu of Cut, Copy, Paste, Delete and Select All in the
// interface language. Open, ConstructContextualMenu and ContextualMenuAction still reach
// the window through the handlers of the same name; every other event is the area's own.
//
// Edges: the window's ContextualMenuAction runs after the built-in command and may close
// the window; the area keeps itself alive until it returns.
#include <functional>
#include <memory>

#include "platform/gui/TextArea.h"

class SuperTextArea : public fw::TextArea {
public:
  static constexpr int64_t kSelectAllLength = 999999999;
  const char* KindName() const override { return "SuperTextArea"; }

  void Event_Open() override;
  bool Event_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y) override;
  bool Event_ContextualMenuAction(fw::MenuItem& item) override;

  // The window's handlers; their results are not used.
  std::function<void(SuperTextArea&)> Open;
  std::function<bool(SuperTextArea&, fw::MenuItem&, int64_t, int64_t)> ConstructContextualMenu;
  std::function<bool(SuperTextArea&, fw::MenuItem&)> ContextualMenuAction;
};
