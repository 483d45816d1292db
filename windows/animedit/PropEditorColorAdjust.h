#pragma once
// The animated prop editor's colour adjust dialog: a 220 × 220 preview of one frame and
// brightness, contrast, saturation and hue sliders under it. It works on its own copy of
// the frame and bakes the preview with the same parameters the editor's Apply uses, so
// the preview is what Apply gives; it never writes the editor's frames.
//
// Edges: Apply and Cancel only set `accepted` and hide; the close box closes (nothing
// accepted). Setting a slider from code runs its change handler, which only repeats the
// value it is given.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"
#include "windows/animedit/AnimFramesView.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
class Slider;
}  // namespace fw
class MyPicture;
class ThemedButton;

class PropEditorColorAdjust : public fw::Window {
public:
  static std::shared_ptr<PropEditorColorAdjust> Instance();
  static std::shared_ptr<PropEditorColorAdjust> IfOpen();
  // One use as the editor makes it: set up with frame, shown modally, read, closed.
  static ColorAdjustChoice Run(const std::shared_ptr<MyPicture>& frame);

  // The adjustment's four parameters for the slider values, each formed in double and
  // rounded to float: brightness / 200, 1 + contrast / 200, 1 + saturation / 100, hue.
  struct Parameters {
    float brightness, contrast, saturation, hue;
  };
  static Parameters ParametersFor(int64_t brightness, int64_t contrast, int64_t saturation, int64_t hue);
  // The frame baked with those values (nil when the bake makes nothing): the preview's
  // picture and the editor's Apply on each frame.
  static std::shared_ptr<MyPicture> Baked(const std::shared_ptr<MyPicture>& frame, int64_t brightness,
                                          int64_t contrast, int64_t saturation, int64_t hue);

  PropEditorColorAdjust();

  std::shared_ptr<fw::Canvas> cvsPreview() const;
  std::shared_ptr<fw::Label> lblBrightness() const;
  std::shared_ptr<fw::Slider> sldBrightness() const;
  std::shared_ptr<fw::Label> lblContrast() const;
  std::shared_ptr<fw::Slider> sldContrast() const;
  std::shared_ptr<fw::Label> lblSaturation() const;
  std::shared_ptr<fw::Slider> sldSaturation() const;
  std::shared_ptr<fw::Label> lblHue() const;
  std::shared_ptr<fw::Slider> sldHue() const;
  std::shared_ptr<ThemedButton> btnReset() const;
  std::shared_ptr<ThemedButton> btnCancel() const;
  std::shared_ptr<ThemedButton> btnOK() const;

  void cvsPreview_Paint(fw::Graphics& g);
  void sldBrightness_ValueChanged();
  void sldContrast_ValueChanged();
  void sldSaturation_ValueChanged();
  void sldHue_ValueChanged();
  void btnReset_Action();
  void btnCancel_Action();
  void btnOK_Action();
  bool Event_KeyDown(const std::string& key) override;
  void Event_Open() override;
  // The working copy of frame (a clear 220 × 220 picture for none or an empty one), the
  // values back at 0 and not accepted; sliders and labels are left as they are.
  void SetupPreview(const std::shared_ptr<MyPicture>& frame);

  // Results, read once the modal show returns.
  int64_t brightness { 0 }, contrast { 0 }, saturation { 0 }, hue { 0 };
  bool accepted { false };

  // The picture the preview draws (read by tests).
  const std::shared_ptr<MyPicture>& PreviewPicture() const { return previewBaked; }

private:
  void updateLabels();
  void updatePreview();
  void valueChanged(int64_t& field, const std::shared_ptr<fw::Slider>& slider);
  std::shared_ptr<MyPicture> sourceFrame;
  std::shared_ptr<MyPicture> previewBaked;
};
