#pragma once
// The animated prop editor's shape crop dialog: one of six outlines laid over the frame
// the editor shows, dragged in the preview, sized by width and height sliders and turned
// by a rotation slider. It hands back the shape, its rectangle in frame pixels and the
// rotation; the editor cuts its frames with ApplyShapeMask. It never writes the frames.
//
// Edges: Apply and Cancel only set `accepted` and hide; the close box closes (nothing
// accepted). Setting a slider from code runs its change handler, which only repeats what
// set-up and reset set.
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
class ThemedCheckBox;
class ThemedPopupMenu;

class PropEditorShapeCrop : public fw::Window {
public:
  static std::shared_ptr<PropEditorShapeCrop> Instance();
  static std::shared_ptr<PropEditorShapeCrop> IfOpen();
  // One use as the editor makes it: set up with frame, shown modally, read, closed.
  static ShapeCropChoice Run(const std::shared_ptr<MyPicture>& frame);
  // The mask pass (ShapeMask::ApplyShapeMask).
  static std::shared_ptr<MyPicture> ApplyShapeMask(const std::shared_ptr<MyPicture>& picture, int64_t shape, int64_t x1,
                                                   int64_t y1, int64_t x2, int64_t y2, float rotation);

  PropEditorShapeCrop();

  std::shared_ptr<fw::Canvas> cvsPreview() const;
  std::shared_ptr<fw::Label> lblShape() const;
  std::shared_ptr<ThemedPopupMenu> popShape() const;
  std::shared_ptr<fw::Label> lblHint() const;
  std::shared_ptr<ThemedCheckBox> chkApplyAll() const;
  std::shared_ptr<fw::Label> lblZoom() const;
  std::shared_ptr<fw::Slider> sldZoom() const;
  std::shared_ptr<fw::Label> lblZoomY() const;
  std::shared_ptr<fw::Slider> sldZoomY() const;
  std::shared_ptr<fw::Label> lblRotation() const;
  std::shared_ptr<fw::Slider> sldRotation() const;
  std::shared_ptr<ThemedButton> btnFitView() const;
  std::shared_ptr<ThemedButton> btnReset() const;
  std::shared_ptr<ThemedButton> btnCancel() const;
  std::shared_ptr<ThemedButton> btnOK() const;

  void cvsPreview_Paint(fw::Graphics& g);
  bool cvsPreview_MouseDown(int64_t x, int64_t y);
  void cvsPreview_MouseDrag(int64_t x, int64_t y);
  void cvsPreview_MouseUp(int64_t x, int64_t y);
  void popShape_Change();
  void chkApplyAll_Action();
  void sldZoom_ValueChanged();
  void sldZoomY_ValueChanged();
  void sldRotation_ValueChanged();
  void btnFitView_Action();
  void btnReset_Action();
  void btnCancel_Action();
  void btnOK_Action();
  bool Event_KeyDown(const std::string& key) override;
  void Event_Open() override;
  // Prepares for one frame (a clear 220 × 220 one for none or an empty one): the whole
  // frame as rectangle, "Circle", all frames, sliders at 100 %, 100 % and 0.
  void SetupPreview(const std::shared_ptr<MyPicture>& frame);

  // Results, read once the modal show returns.
  float shapeRotation { 0 };
  bool hasSelection { false };
  int64_t shapeType { 0 };
  bool applyToAll { false };
  bool accepted { false };
  int64_t x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 };

  int64_t ShiftX() const { return shapeShiftX; }
  int64_t ShiftY() const { return shapeShiftY; }
  bool IsPanning() const { return isPanning; }

private:
  void computeDisplayRect();
  void computeShapeRect();
  void dragTo(int64_t x, int64_t y);
  void resetAdjustments();
  void resetSliders();

  std::shared_ptr<MyPicture> sourceFrame;
  int64_t displayX { 0 }, displayY { 0 }, displayW { 0 }, displayH { 0 };
  bool isPanning { false };
  int64_t panStartMouseX { 0 }, panStartMouseY { 0 };
  int64_t panStartShiftX { 0 }, panStartShiftY { 0 };
  int64_t baseX1 { 0 }, baseY1 { 0 }, baseX2 { 0 }, baseY2 { 0 };
  float shapeScaleX { 0 }, shapeScaleY { 0 };
  int64_t shapeShiftX { 0 }, shapeShiftY { 0 };
};
