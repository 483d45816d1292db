#pragma once
// The prop editor's brightness and contrast dialog: two sliders with number fields beside
// them. Every change of a field shows the open editor's picture baked with the chosen
// brightness and contrast; OK keeps the bake with one undo step holding the picture of
// before, every other way of closing puts that picture back. With no editor open, or one
// without a picture, it changes nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Label;
class Slider;
class TextField;
}  // namespace fw
class MyPicture;
class ThemedButton;

class PropEditorBrightnessContrast : public fw::Window {
public:
  // The open dialog, or a new one (not shown).
  static std::shared_ptr<PropEditorBrightnessContrast> Instance();
  static std::shared_ptr<PropEditorBrightnessContrast> IfOpen();

  PropEditorBrightnessContrast();

  // The field of a slider value (the slider's neutral point is 0), and the adjustment of a
  // field value.
  static int64_t FieldFromSlider(int64_t slider, int64_t neutral) { return slider - neutral; }
  static double BrightnessFor(int64_t field) { return double(field) * 0.002; }
  static double ContrastFor(int64_t field) { return double(field) * 0.005 + 1; }

  std::shared_ptr<ThemedButton> PushButton1() const;
  std::shared_ptr<ThemedButton> PushButton2() const;
  std::shared_ptr<fw::Slider> Slider1() const;
  std::shared_ptr<fw::Slider> Slider2() const;
  std::shared_ptr<fw::TextField> brightness() const;
  std::shared_ptr<fw::TextField> contrast() const;

  void PushButton1_Action();
  void PushButton2_Action();
  void Slider_ValueChanged(bool isBrightness);
  void Field_TextChange(bool isBrightness);
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

  bool save { false };
  float chosenBrightness { 0 }, chosenContrast { 1 };

private:
  void apply();
  std::shared_ptr<MyPicture> original;  // the editor's picture at opening
};
