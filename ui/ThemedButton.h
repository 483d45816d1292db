#pragma once
// The program's push button, drawn in the current theme's colours. Default and Cancel make
// it the window's Return and Escape button (through Globals::DialogKey); Action comes from
// a click released inside or from Push.
#include <functional>
#include <string>

#include "core/GlobalsHelpers.h"
#include "ui/ThemedClickable.h"

class ThemedButton : public ThemedClickable, public Globals::DialogButton {
public:
  ThemedButton() = default;
  const char* KindName() const override { return "ThemedButton"; }
  void ApplySetting(const std::string& key, const std::string& value) override;

  bool Default() const { return mDefault; }
  void SetDefault(bool v) { StoreAndRepaint(mDefault, v); }
  bool Cancel() const { return mCancel; }
  void SetCancel(bool v) { mCancel = v; }  // the cancel flag has no look

  // Raises Action while enabled; no change of look.
  virtual void Push();

  // The dialog key rule sees the button's own enabled state: a disabled default or cancel
  // button is no candidate, so Return reaches the enabled one of two.
  bool IsDefaultButton() const override { return mDefault && mEnabled; }
  bool IsCancelButton() const override { return mCancel && mEnabled; }
  void PushButton() override { Push(); }

  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;

  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(ThemedButton&)> OnAction;

private:
  bool mDefault { false };
  bool mCancel { false };
};
