#pragma once
// The prop editor's image size dialog: width and height sliders from 1 to 220, Keep Aspect
// Ratio and the interpolation. Each change shows the open editor's picture of the opening
// resized; OK keeps the size with one undo step holding the picture of before, every other
// way of closing puts the picture and offsets of the opening back. With no editor open, or
// one without a picture, it changes nothing.
//
// Edges: the sliders report values set by code too, nested inside a handler; only the
// focused slider drives the other one and the picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Label;
class Slider;
}  // namespace fw
class MyPicture;
class ThemedButton;
class ThemedCheckBox;
class ThemedPopupMenu;

class PropEditorImageSize : public fw::Window {
public:
  static std::shared_ptr<PropEditorImageSize> Instance();  // not shown
  static std::shared_ptr<PropEditorImageSize> IfOpen();

  PropEditorImageSize();

  // The side matching `value` of the other side at the saved proportions, rounded; none
  // when a saved side is below 1 (the other slider then stays as it is).
  static std::optional<int64_t> RatioSide(int64_t savedThis, int64_t savedOther, int64_t value);
  // The resize mode of an interpolation row: nearest 5, bilinear 6, bicubic 7.
  static int32_t InterpolationFor(int64_t row) { return int32_t(row + 5); }

  std::shared_ptr<ThemedButton> PushButton1() const;
  std::shared_ptr<ThemedButton> PushButton2() const;
  std::shared_ptr<fw::Label> wwidth() const;
  std::shared_ptr<fw::Label> hheight() const;
  std::shared_ptr<ThemedPopupMenu> PopupMenu1() const;
  std::shared_ptr<ThemedCheckBox> constrain() const;
  std::shared_ptr<fw::Slider> Slider1() const;
  std::shared_ptr<fw::Slider> Slider2() const;

  std::optional<int64_t> getRatioHeight() const;
  std::optional<int64_t> getRatioWidth() const;
  void Slider_ValueChanged(bool isWidth);
  void constrain_Action();
  void update(bool commit);
  void PushButton1_Action();
  void PushButton2_Action();
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

  bool saving { false };

private:
  std::shared_ptr<MyPicture> savedProp;
  int64_t savedPropx { 0 }, savedPropy { 0 };
};
