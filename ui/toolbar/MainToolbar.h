#pragma once
// The main window's toolbar: a row of icon buttons and fillers painted into an off-screen
// buffer whenever its state changes (the paint event only copies it), hover highlights
// that fade in and out on an 8 ms timer, the button's name as its tip, and events for a
// click, drags over buttons, drops, and the context menu.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/gui/Canvas.h"
#include "ui/ThemeAware.h"
#include "ui/toolbar/tBarItem.h"

class MyGraphics;
class ToolTip2;
namespace fw {
class Timer;
class MenuItem;
class Picture;
}  // namespace fw

class MainToolbar : public fw::Canvas, public Pref::ToolbarTarget, public ThemeAware {
public:
  MainToolbar();
  ~MainToolbar() override;
  const char* KindName() const override { return "MainToolbar"; }

  std::vector<std::shared_ptr<tBarItem>> buttons;
  fw::Color customColor {};
  bool dontDraw { false };
  bool hasCustomColor { false };
  int64_t iconSize { 32 };
  // The container's own background, switched on by ApplyTheme.
  bool HasBackgroundColor { false };
  fw::Color BackgroundColor {};

  // Pref::ToolbarTarget: the preferences store's load and reset make entries through these.
  void RemoveAllItems() override { buttons.clear(); }
  void AppendItem(const std::string& caption, const std::string& id) override {
    buttons.push_back(std::make_shared<tBarItem>(caption, id));
  }
  size_t ItemCount() override { return buttons.size(); }

  std::shared_ptr<tBarItem> GetButtonByName(const std::string& name) const;
  void ButtonEnabled(const std::string& name, bool enabled);
  void SetButtonIcon(const std::string& name, const std::string& iconName);
  void ApplyTheme() override;
  void ResetBuffer();
  void reDraw();
  void DeferredReDraw() {
    ResetBuffer();
    reDraw();
  }
  int64_t CalculateFlexSpace(const tBarItem& item) const;
  std::shared_ptr<tBarItem> ButtonMouse(int64_t x, int64_t y) const;
  void HoverTimer_Action();

  const std::shared_ptr<fw::Picture>& Buffer() const { return buffer; }
  int64_t Padding() const { return padding; }
  int64_t redraws() const { return redraws_; }
  bool HoverTimerRunning() const { return hoverRunning; }
  const std::shared_ptr<ToolTip2>& Tip() const { return tip; }
  // The press test for a context menu; unset, the framework's.
  std::function<bool()> IsContextualPress;

  void Event_Open() override;
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseMove(int64_t x, int64_t y) override;
  void Event_MouseExit() override;
  bool Event_DragOver(int64_t x, int64_t y, fw::DragItem& obj, int64_t action) override;
  void Event_DragExit(fw::DragItem& obj, int64_t action) override;
  void Event_DropObject(fw::DragItem& obj, int64_t action) override;
  // The resized and resizing handlers: the face is built again for the new size.
  void Event_Resized() override { Resized(); }
  void Resized();

  std::function<void(MainToolbar&)> OnToolbarOpen;
  std::function<void(MainToolbar&, const std::string& name)> OnAction;
  std::function<void(MainToolbar&, tBarItem&)> OnDragEnterButton, OnDragExitButton;
  std::function<void(MainToolbar&, tBarItem&, fw::DragItem&)> OnDropObjectButton;
  std::function<bool(MainToolbar&, fw::MenuItem& base, int64_t x, int64_t y)> OnConstructContextualMenu;
  std::function<bool(MainToolbar&, fw::MenuItem& chosen)> OnContextualMenuAction;

private:
  void MouseEnterButton();
  void setHoverTimer(bool on);
  bool animating(const tBarItem& item) const;
  void contextMenu(int64_t x, int64_t y);

  std::shared_ptr<fw::Picture> buffer;
  int64_t mBuiltForH { 0 }, mBuiltForW { 0 };
  std::shared_ptr<tBarItem> ClickedButton;
  std::shared_ptr<MyGraphics> g;
  std::shared_ptr<tBarItem> MouseOverButton;
  int64_t padding { 0 };
  std::shared_ptr<ToolTip2> tip;
  std::shared_ptr<fw::Timer> HoverTimer;
  bool hoverRunning { false };
  int64_t redraws_ { 0 };
  int64_t dragX_ { -1 }, dragY_ { -1 };
};
