#pragma once
// A bevel button drawn in the current theme's colours: a push button with a caption, an
// icon or both; a toggle button (ButtonType 1) drawn in the accent colour while on; or a
// menu button whose press opens the shared dropdown list with rows that BuildMenu fills
// afresh each time. A menu button with neither caption nor icon is a narrow arrow segment.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/DropdownOwner.h"
#include "ui/ThemedClickable.h"

namespace fw {
class Picture;
}

class ThemedBevelButton : public ThemedClickable, public DropdownOwner {
public:
  ThemedBevelButton() = default;
  const char* KindName() const override { return "ThemedBevelButton"; }
  void ApplySetting(const std::string& key, const std::string& value) override;

  bool Value() const { return mValue; }
  void SetValue(bool v) { StoreAndRepaint(mValue, v); }
  int64_t ButtonType() const { return mButtonType; }
  void SetButtonType(int64_t v) { StoreAndRepaint(mButtonType, v); }
  const std::shared_ptr<fw::Picture>& Icon() const { return mIcon; }
  void SetIcon(std::shared_ptr<fw::Picture> icon);  // always repaints
  int64_t IconDX() const { return mIconDX; }
  void SetIconDX(int64_t v) { StoreAndRepaint(mIconDX, v); }
  int64_t IconDY() const { return mIconDY; }
  void SetIconDY(int64_t v) { StoreAndRepaint(mIconDY, v); }
  bool HasMenu() const { return mHasMenu; }
  void SetHasMenu(bool v) { StoreAndRepaint(mHasMenu, v); }
  int64_t MenuValue() const { return mMenuValue; }
  void SetMenuValue(int64_t v) { StoreAndRepaint(mMenuValue, v); }

  virtual void AddRow(const std::string& text) { mMenuRows.push_back(text); }
  virtual void AddSeparator() { mMenuRows.emplace_back(); }
  virtual void RemoveAllRows();
  virtual std::string List(int64_t index) const;

  std::vector<std::string> ItemsSnapshot() const override { return mMenuRows; }
  // A row of the menu: MenuValue takes it and Action is raised; out of range nothing.
  void ChooseIndex(int64_t index) override;

  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;

  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  virtual void Event_ValueChanged(bool value) { if (OnValueChanged) OnValueChanged(*this, value); }
  virtual void Event_BuildMenu() { if (OnBuildMenu) OnBuildMenu(*this); }
  // MouseEnter and MouseExit reach the canvas's OnMouseEnter and OnMouseExit, enabled or not.
  std::function<void(ThemedBevelButton&)> OnAction, OnBuildMenu;
  std::function<void(ThemedBevelButton&, bool)> OnValueChanged;

private:
  void PaintArrowSegment(fw::Graphics& g, int64_t w, int64_t h);
  bool ToggleOn() const { return mButtonType == 1 && mValue; }

  bool mValue { false };
  int64_t mButtonType { 0 };
  std::shared_ptr<fw::Picture> mIcon;
  int64_t mIconDX { 0 }, mIconDY { 0 };
  bool mHasMenu { false };
  std::vector<std::string> mMenuRows;
  int64_t mMenuValue { 0 };
};
