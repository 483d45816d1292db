/*
 * Runs the modal dialog in which a shape is placed over a copy of a frame, and returns its type,
 * rectangle and rotation. The whole-frame base rectangle, the two scales and the shift are the
 * source values; computeShapeRect turns them into x1..y2, which the preview outlines and Run
 * reads. Drags change the shift, sliders the scales and the rotation, and their handlers then
 * repaint. Set-up must come before the modal show, and the results must be read before the close.
 */
#include "windows/animedit/PropEditorShapeCrop.h"

#include <cmath>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/ShapeMask.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Slider.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/PropEditorPanes.h"

namespace {

using Slot = animpanes::Slot<PropEditorShapeCrop>;
// Short names for the edges a control is locked to; they keep each row of the table below on a
// line or two.
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;
using Settings = std::vector<std::pair<std::string, std::string>>;
const std::string kDegree = "\u00B0";

// The hint's grey, which it keeps in every theme.
constexpr const char* kHintGrey = "&h666666";

Settings label(const char* text) { return {{"Text", text}, {"TextSize", "10"}}; }
// The percent range 25 to 400 becomes a scale factor of 0.25 to 4.0 in the change handlers, so the
// slider cannot shrink the shape to nothing or mirror it.
Settings scale(const char* tip) {
  return {{"Minimum", "25"}, {"Maximum", "400"}, {"Value", "100"}, {"LineStep", "5"}, {"PageStep", "25"},
          {"LiveScroll", "true"}, {"HelpTag", tip}};
}

// Built once, on the first call, and shared by later dialogs. Each row starts with name, kind,
// left, top, width, height and locked edges. The names are what the accessors look up, and the
// slider values and label texts here must agree with resetSliders.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"cvsPreview", "Canvas", 20, 14, 220, 220, L | T, true, 0, -1, "", 0,
       {{"Transparent", "true"}, {"AcceptFocus", "true"},
        {"HelpTag", "Drag to define the shape area. Pixels OUTSIDE the shape become transparent."}}},
      {"lblShape", "Label", 340, 14, 100, 18, L | T, true, 1, -1, "", 0, {{"Text", "Shape:"}, {"TextSize", "10"}, {"Bold", "true"}}},
      {"popShape", "ThemedPopupMenu", 340, 34, 170, 22, L | T, true, 2, -1, "", 0,
       {{"CaptionSize", "10"}, {"AcceptFocus", "true"}}},
      {"lblHint", "Label", 340, 62, 180, 32, L | T, true, 3, -1, "", 0,
       {{"Text", "Drag to reposition. Sliders set width, height and rotation."}, {"Italic", "true"}, {"TextSize", "9"},
        {"Multiline", "true"}, {"TextColor", kHintGrey}}},
      {"chkApplyAll", "ThemedCheckBox", 340, 104, 180, 18, L | T, true, 4, -1, "", 0,
       {{"Caption", "Apply to all frames"}, {"CaptionSize", "10"}, {"Value", "true"}}},
      {"lblZoom", "Label", 340, 132, 180, 16, L | T, true, 8, -1, "", 0, label("Shape width: 100%")},
      {"sldZoom", "Slider", 340, 150, 180, 20, L | T, true, 9, -1, "", 0, scale("Scale the shape WIDTH around its center")},
      {"lblZoomY", "Label", 340, 176, 180, 16, L | T, true, 11, -1, "", 0, label("Shape height: 100%")},
      {"sldZoomY", "Slider", 340, 194, 180, 20, L | T, true, 12, -1, "", 0, scale("Scale the shape HEIGHT around its center")},
      {"lblRotation", "Label", 340, 220, 180, 16, L | T, true, 13, -1, "", 0, {{"Text", "Rotation: 0\u00B0"}, {"TextSize", "10"}}},
      {"sldRotation", "Slider", 340, 238, 180, 20, L | T, true, 14, -1, "", 0,
       {{"Minimum", "-180"}, {"Maximum", "180"}, {"Value", "0"}, {"LineStep", "5"}, {"PageStep", "15"}, {"LiveScroll", "true"},
        {"HelpTag", "Rotate the shape around its center (-180\u00B0 to +180\u00B0)"}}},
      {"btnFitView", "ThemedButton", 330, 268, 115, 22, L | T, true, 10, -1, "", 0,
       {{"Caption", "Reset shape"}, {"HelpTag", "Reset width/height to 100%, rotation to 0, and remove any move offset"}}},
      {"btnReset", "ThemedButton", 20, 324, 70, 22, L | B, true, 5, -1, "", 0, {{"Caption", "Reset"}}},
      {"btnCancel", "ThemedButton", 350, 324, 80, 22, R | B, true, 6, -1, "", 0, {{"Caption", "Cancel"}, {"Cancel", "true"}}},
      {"btnOK", "ThemedButton", 440, 324, 80, 22, R | B, true, 7, -1, "", 0, {{"Caption", "Apply"}, {"Default", "true"}}},
  };
  return rows;
}

}  // namespace

std::shared_ptr<PropEditorShapeCrop> PropEditorShapeCrop::Instance() { return Slot::Instance(); }
std::shared_ptr<PropEditorShapeCrop> PropEditorShapeCrop::IfOpen() { return Slot::IfOpen(); }

// The local pointer keeps the dialog alive until its fields are copied. A dialog dismissed by its
// close box still yields a choice, with accepted left false by SetupPreview, so callers must test
// that before using the rest.
ShapeCropChoice PropEditorShapeCrop::Run(const std::shared_ptr<MyPicture>& frame) {
  auto d = Instance();
  d->SetupPreview(frame);
  d->ShowModal();
  // The values are matched by position, so their order must follow the members of ShapeCropChoice.
  const ShapeCropChoice c {d->accepted, d->shapeType, d->hasSelection, d->x1, d->y1, d->x2, d->y2,
                           d->shapeRotation, d->applyToAll};
  d->Close();
  return c;
}

std::shared_ptr<MyPicture> PropEditorShapeCrop::ApplyShapeMask(const std::shared_ptr<MyPicture>& picture, int64_t shape,
                                                               int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                                               float rotation) {
  return ShapeMask::ApplyShapeMask(picture, shape, x1, y1, x2, y2, rotation);
}

// The order matters: the themed kinds are registered before the table that names them is applied,
// and the controls must exist before the handlers are attached through their accessors.
PropEditorShapeCrop::PropEditorShapeCrop() : fw::Window(Kind::MovableModal, Placement::MainScreen, 540, 360) {
  animpanes::SetUpDialog(*this, "Shape Crop");
  SetTitleBarBoxes(true, false, false);
  animpanes::RegisterKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  // The rows are there before the first set-up selects one (the opening fills them again).
  popShape()->AddRows(ShapeMask::ShapeNames());
  // The handlers hold a plain this pointer, so they may run only while this window object lives.
  cvsPreview()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { cvsPreview_Paint(g); };
  cvsPreview()->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return cvsPreview_MouseDown(x, y); };
  cvsPreview()->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { cvsPreview_MouseDrag(x, y); };
  cvsPreview()->OnMouseUp = [this](fw::Canvas&, int64_t x, int64_t y) { cvsPreview_MouseUp(x, y); };
  popShape()->OnChange = [this](ThemedPopupMenu&) { popShape_Change(); };
  chkApplyAll()->OnAction = [this](ThemedCheckBox&) { chkApplyAll_Action(); };
  sldZoom()->OnValueChanged = [this](fw::RangeControl&) { sldZoom_ValueChanged(); };
  sldZoomY()->OnValueChanged = [this](fw::RangeControl&) { sldZoomY_ValueChanged(); };
  sldRotation()->OnValueChanged = [this](fw::RangeControl&) { sldRotation_ValueChanged(); };
  btnFitView()->OnAction = [this](ThemedButton&) { btnFitView_Action(); };
  btnReset()->OnAction = [this](ThemedButton&) { btnReset_Action(); };
  btnCancel()->OnAction = [this](ThemedButton&) { btnCancel_Action(); };
  btnOK()->OnAction = [this](ThemedButton&) { btnOK_Action(); };
}

// The accessors find a control by its name in the table and give it its type; a row renamed or
// given another kind there must be changed here too.
std::shared_ptr<fw::Canvas> PropEditorShapeCrop::cvsPreview() const { return ControlAs<fw::Canvas>("cvsPreview"); }
std::shared_ptr<fw::Label> PropEditorShapeCrop::lblShape() const { return ControlAs<fw::Label>("lblShape"); }
std::shared_ptr<ThemedPopupMenu> PropEditorShapeCrop::popShape() const { return ControlAs<ThemedPopupMenu>("popShape"); }
std::shared_ptr<fw::Label> PropEditorShapeCrop::lblHint() const { return ControlAs<fw::Label>("lblHint"); }
std::shared_ptr<ThemedCheckBox> PropEditorShapeCrop::chkApplyAll() const { return ControlAs<ThemedCheckBox>("chkApplyAll"); }
std::shared_ptr<fw::Label> PropEditorShapeCrop::lblZoom() const { return ControlAs<fw::Label>("lblZoom"); }
std::shared_ptr<fw::Slider> PropEditorShapeCrop::sldZoom() const { return ControlAs<fw::Slider>("sldZoom"); }
std::shared_ptr<fw::Label> PropEditorShapeCrop::lblZoomY() const { return ControlAs<fw::Label>("lblZoomY"); }
std::shared_ptr<fw::Slider> PropEditorShapeCrop::sldZoomY() const { return ControlAs<fw::Slider>("sldZoomY"); }
std::shared_ptr<fw::Label> PropEditorShapeCrop::lblRotation() const { return ControlAs<fw::Label>("lblRotation"); }
std::shared_ptr<fw::Slider> PropEditorShapeCrop::sldRotation() const { return ControlAs<fw::Slider>("sldRotation"); }
std::shared_ptr<ThemedButton> PropEditorShapeCrop::btnFitView() const { return ControlAs<ThemedButton>("btnFitView"); }
std::shared_ptr<ThemedButton> PropEditorShapeCrop::btnReset() const { return ControlAs<ThemedButton>("btnReset"); }
std::shared_ptr<ThemedButton> PropEditorShapeCrop::btnCancel() const { return ControlAs<ThemedButton>("btnCancel"); }
std::shared_ptr<ThemedButton> PropEditorShapeCrop::btnOK() const { return ControlAs<ThemedButton>("btnOK"); }

// Fields come first, controls after: moving a slider can run its handler, which recomputes the
// rectangle from the base corners, scales and shift. With stale values there, the previous frame's
// rectangle could come back.
void PropEditorShapeCrop::SetupPreview(const std::shared_ptr<MyPicture>& frame) {
  sourceFrame = animpanes::WorkingCopy(frame);
  accepted = false;
  shapeType = 0;
  applyToAll = true;
  isPanning = false;
  shapeScaleX = shapeScaleY = 1.0f;
  shapeRotation = 0;
  shapeShiftX = shapeShiftY = 0;
  baseX1 = baseY1 = 0;
  // Corners are inclusive pixel positions, so a frame 220 wide spans 0 to 219.
  baseX2 = sourceFrame->Width - 1;
  baseY2 = sourceFrame->Height - 1;
  x1 = baseX1, y1 = baseY1, x2 = baseX2, y2 = baseY2;
  hasSelection = true;
  popShape()->SetListIndex(0);
  chkApplyAll()->SetValue(true);
  resetSliders();
  cvsPreview()->Invalidate(true);
}

void PropEditorShapeCrop::computeDisplayRect() {
  displayX = displayY = 0;
  if (sourceFrame && sourceFrame->Width > 0) {
    displayW = sourceFrame->Width;
    displayH = sourceFrame->Height;
  } else {
    displayW = cvsPreview()->Width();
    displayH = cvsPreview()->Height();
  }
}

// Works from the untouched base rectangle each time, so rounding does not build up over many drags
// or slider steps. For a frame 220 wide at 50 %, the centre is 109.5 and the half width 54.75,
// giving x1 = 54 and x2 = 164; a shift of 10 makes them 64 and 174.
void PropEditorShapeCrop::computeShapeRect() {
  if (!sourceFrame || sourceFrame->Width == 0) return;
  const float cx = float(double(baseX1 + baseX2) * 0.5 + double(shapeShiftX));
  const float cy = float(double(baseY1 + baseY2) * 0.5 + double(shapeShiftY));
  const float halfW = float(double(std::llabs(baseX2 - baseX1)) * 0.5 * double(shapeScaleX));
  const float halfH = float(double(std::llabs(baseY2 - baseY1)) * 0.5 * double(shapeScaleY));
  // The casts cut toward zero and nothing is clamped to the frame: at 200 % a 220-pixel width
  // gives -109 to 328. Code that uses the corners must accept values outside the picture.
  x1 = int64_t(cx - halfW);
  y1 = int64_t(cy - halfH);
  x2 = int64_t(cx + halfW);
  y2 = int64_t(cy + halfH);
}

void PropEditorShapeCrop::cvsPreview_Paint(fw::Graphics& g) {
  computeDisplayRect();
  // Drawn unscaled at the canvas origin, so one canvas pixel is one frame pixel and mouse
  // distances can be added to the shift as they are.
  if (sourceFrame && sourceFrame->Width > 0)
    if (auto pic = sourceFrame->RBPicture(true)) g.DrawPicture(*pic, 0, 0);
  if (!hasSelection || !sourceFrame || sourceFrame->Width == 0) return;
  const auto pts = ShapeMask::OutlinePoints(popShape()->ListIndex(), x1, y1, x2, y2, shapeRotation);
  if (pts.size() < 2) return;
  g.SetPenSize(2);
  g.SetForeColor(fw::Color::RGB(255, 0, 0));
  // Joins neighbouring points only; no line is added from the last back to the first, so a closed
  // outline needs its first point repeated at the end of the list.
  for (size_t i = 1; i < pts.size(); ++i)
    g.DrawLine(double(pts[i - 1].x), double(pts[i - 1].y), double(pts[i].x), double(pts[i].y));
}

// A press anywhere on the preview starts a move, inside the outline or not. The mouse position and
// the shift at that moment are the anchors dragTo measures from.
bool PropEditorShapeCrop::cvsPreview_MouseDown(int64_t x, int64_t y) {
  if (!sourceFrame || !hasSelection) return false;
  computeDisplayRect();
  isPanning = true;
  panStartMouseX = x, panStartMouseY = y;
  panStartShiftX = shapeShiftX, panStartShiftY = shapeShiftY;
  return true;
}

// Measured from the press, not from the previous event, so repeated or skipped drag events give
// the same result. With a shift of 10, a press at 50 and the mouse now at 65, the new shift is 25.
void PropEditorShapeCrop::dragTo(int64_t x, int64_t y) {
  shapeShiftX = panStartShiftX + (x - panStartMouseX);
  shapeShiftY = panStartShiftY + (y - panStartMouseY);
  computeShapeRect();
}

void PropEditorShapeCrop::cvsPreview_MouseDrag(int64_t x, int64_t y) {
  if (!isPanning) return;
  dragTo(x, y);
  cvsPreview()->Invalidate(true);
}

void PropEditorShapeCrop::cvsPreview_MouseUp(int64_t x, int64_t y) {
  if (!isPanning) return;
  // The release point is applied before the move ends, so the shape stops where the button came up
  // even if no drag event reported that spot.
  dragTo(x, y);
  isPanning = false;
  cvsPreview()->Invalidate(true);
}

// The rectangle stays as it is: position and size carry over from one shape to the next.
void PropEditorShapeCrop::popShape_Change() {
  shapeType = popShape()->ListIndex();
  cvsPreview()->Invalidate(true);
}

void PropEditorShapeCrop::chkApplyAll_Action() { applyToAll = chkApplyAll()->Value(); }

// A value of 150 gives a factor of 1.5. Scaling is about the shifted centre, so a shape that was
// dragged grows in place.
void PropEditorShapeCrop::sldZoom_ValueChanged() {
  const int64_t v = sldZoom()->Value();
  shapeScaleX = float(double(v) / 100);
  lblZoom()->SetText("Shape width: " + std::to_string(v) + "%");
  computeShapeRect();
  cvsPreview()->Invalidate(true);
}

void PropEditorShapeCrop::sldZoomY_ValueChanged() {
  const int64_t v = sldZoomY()->Value();
  shapeScaleY = float(double(v) / 100);
  lblZoomY()->SetText("Shape height: " + std::to_string(v) + "%");
  computeShapeRect();
  cvsPreview()->Invalidate(true);
}

// The rotation is no part of the rectangle: outline and mask turn about its centre.
void PropEditorShapeCrop::sldRotation_ValueChanged() {
  const int64_t v = sldRotation()->Value();
  shapeRotation = float(v);
  lblRotation()->SetText("Rotation: " + std::to_string(v) + kDegree);
  cvsPreview()->Invalidate(true);
}

// Resets the fields only; callers follow it with resetSliders, or the sliders would go on showing
// the old values.
void PropEditorShapeCrop::resetAdjustments() {
  shapeScaleX = shapeScaleY = 1.0f;
  shapeRotation = 0;
  shapeShiftX = shapeShiftY = 0;
}

// The labels are written directly too, so their texts are right even where setting a slider brings
// no change event.
void PropEditorShapeCrop::resetSliders() {
  sldZoom()->SetValue(100);
  lblZoom()->SetText("Shape width: 100%");
  sldZoomY()->SetValue(100);
  lblZoomY()->SetText("Shape height: 100%");
  sldRotation()->SetValue(0);
  lblRotation()->SetText("Rotation: 0" + kDegree);
}

// Undoes size, rotation and move, but keeps the chosen shape and the "Apply to all frames" box.
void PropEditorShapeCrop::btnFitView_Action() {
  resetAdjustments();
  resetSliders();
  if (hasSelection) computeShapeRect();
  cvsPreview()->Invalidate(true);
}

// Goes further than btnFitView_Action: it also ends a running drag and rebuilds the base rectangle
// from the frame. The shape choice and the check box stay as they are here too.
void PropEditorShapeCrop::btnReset_Action() {
  isPanning = false;
  resetAdjustments();
  if (sourceFrame && sourceFrame->Width > 0) {
    baseX1 = baseY1 = 0;
    baseX2 = sourceFrame->Width - 1;
    baseY2 = sourceFrame->Height - 1;
    hasSelection = true;
    computeShapeRect();
  }
  resetSliders();
  cvsPreview()->Invalidate(true);
}

// Hides instead of closing, so Run can still read the fields after the modal show and then close
// the dialog itself.
void PropEditorShapeCrop::btnCancel_Action() {
  accepted = false;
  Hide();
}

void PropEditorShapeCrop::btnOK_Action() {
  // Shape and check box are read again from the controls, and the rectangle is recomputed, so the
  // results match what is on screen before accepted is set.
  shapeType = popShape()->ListIndex();
  applyToAll = chkApplyAll()->Value();
  if (hasSelection) computeShapeRect();
  accepted = true;
  Hide();
}

bool PropEditorShapeCrop::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void PropEditorShapeCrop::Event_Open() {
  Globals::flipcancelbuttonwithokbutton(*btnOK(), *btnCancel());
  // The constructor has already added these rows; without clearing them first, each shape would be
  // listed twice. Row 0 is then selected again, as in SetupPreview.
  popShape()->DeleteAllRows();
  popShape()->AddRows(ShapeMask::ShapeNames());
  popShape()->SetListIndex(0);
  animpanes::ThemeWithLabels(*this, {"lblShape", "lblZoom", "lblZoomY", "lblRotation"});
  // The theme gave every label the text colour; the hint takes its grey back.
  lblHint()->ApplySetting("TextColor", kHintGrey);
  fw::Window::Event_Open();
}
