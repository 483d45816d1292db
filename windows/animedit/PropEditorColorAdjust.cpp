/*
 * Lets the user tune brightness, contrast, saturation and hue on a copy of one frame and returns
 * the four slider values, not a picture. Run sets the dialog up, shows it modally and copies the
 * fields out before closing it. Each slider handler goes through valueChanged, which stores the
 * value, rewrites the labels and bakes a new previewBaked from sourceFrame for the paint handler.
 * ParametersFor is the one place here where slider units become the bake's factors, and Baked
 * joins that conversion to the bake.
 */
#include "windows/animedit/PropEditorColorAdjust.h"

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Slider.h"
#include "ui/ThemedButton.h"
#include "windows/animedit/PropEditorPanes.h"

namespace {

using Slot = animpanes::Slot<PropEditorColorAdjust>;
// Lock edges for the rows below: L | B holds Reset at the bottom left, R | B holds Cancel and
// Apply at the bottom right.
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

using Settings = std::vector<std::pair<std::string, std::string>>;
Settings label(const char* text) { return {{"Text", text}, {"TextFont", "System"}, {"TextSize", "10"}}; }
// Each slider starts at 0, which ParametersFor turns into no change. The numbers are passed as
// text because settings are pairs of strings.
Settings slider(const char* min, const char* max, const char* page) {
  return {{"Minimum", min}, {"Maximum", max}, {"Value", "0"}, {"LineStep", "1"}, {"PageStep", page}, {"LiveScroll", "true"}};
}

// Built once, on the first call. The preview is centred in the 360 wide window (70 + 220 + 70),
// and each label and slider pair sits 46 below the one before: 246, 292, 338, 384. The English
// texts are placeholders that Event_Open replaces with those from Strings.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"cvsPreview", "Canvas", 70, 14, 220, 220, L | T, true, 0, -1, "", 0, {{"Transparent", "true"}}},
      {"lblBrightness", "Label", 20, 246, 320, 18, L | T, true, 1, -1, "", 0, label("Brightness: 0")},
      {"sldBrightness", "Slider", 20, 264, 320, 22, L | T, true, 2, -1, "", 0, slider("-100", "100", "10")},
      {"lblContrast", "Label", 20, 292, 320, 18, L | T, true, 3, -1, "", 0, label("Contrast: 0")},
      {"sldContrast", "Slider", 20, 310, 320, 22, L | T, true, 4, -1, "", 0, slider("-100", "100", "10")},
      {"lblSaturation", "Label", 20, 338, 320, 18, L | T, true, 5, -1, "", 0, label("Saturation: 0")},
      {"sldSaturation", "Slider", 20, 356, 320, 22, L | T, true, 6, -1, "", 0, slider("-100", "100", "10")},
      {"lblHue", "Label", 20, 384, 320, 18, L | T, true, 7, -1, "", 0, label("Hue: 0")},
      {"sldHue", "Slider", 20, 402, 320, 22, L | T, true, 8, -1, "", 0, slider("-180", "180", "15")},
      {"btnReset", "ThemedButton", 20, 434, 70, 22, L | B, true, 9, -1, "", 0, {{"Caption", "Reset"}}},
      {"btnCancel", "ThemedButton", 170, 434, 80, 22, R | B, true, 10, -1, "", 0, {{"Caption", "Cancel"}, {"Cancel", "true"}}},
      {"btnOK", "ThemedButton", 260, 434, 80, 22, R | B, true, 11, -1, "", 0, {{"Caption", "Apply"}, {"Default", "true"}}},
  };
  return rows;
}

}  // namespace

std::shared_ptr<PropEditorColorAdjust> PropEditorColorAdjust::Instance() { return Slot::Instance(); }
std::shared_ptr<PropEditorColorAdjust> PropEditorColorAdjust::IfOpen() { return Slot::IfOpen(); }

ColorAdjustChoice PropEditorColorAdjust::Run(const std::shared_ptr<MyPicture>& frame) {
  auto d = Instance();
  d->SetupPreview(frame);
  d->ShowModal();
  // The order must follow ColorAdjustChoice's members: four of the values are integers of one
  // type, so a swap would compile unnoticed. The values are filled in after a cancel as well, so
  // accepted has to be checked first.
  const ColorAdjustChoice c {d->accepted, d->brightness, d->contrast, d->saturation, d->hue};
  d->Close();
  return c;
}

PropEditorColorAdjust::Parameters PropEditorColorAdjust::ParametersFor(int64_t b, int64_t c, int64_t s, int64_t h) {
  return {float(double(b) / 200), float(1 + double(c) / 200), float(1 + double(s) / 100), float(double(h))};
}

// Works from its arguments alone and reads no dialog field. The result can be empty, which
// updatePreview checks for.
std::shared_ptr<MyPicture> PropEditorColorAdjust::Baked(const std::shared_ptr<MyPicture>& frame, int64_t b, int64_t c,
                                                        int64_t s, int64_t h) {
  const Parameters p = ParametersFor(b, c, s, h);
  return MyPictureFunctions::BakeColorAdjustMac(frame, p.brightness, p.contrast, p.saturation, p.hue);
}

PropEditorColorAdjust::PropEditorColorAdjust() : fw::Window(Kind::MovableModal, Placement::MainScreen, 360, 466) {
  animpanes::SetUpDialog(*this, "Adjust Colors");
  SetTitleBarBoxes(true, false, false);
  animpanes::RegisterKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  // Handlers last: the settings above run none of them.
  cvsPreview()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { cvsPreview_Paint(g); };
  sldBrightness()->OnValueChanged = [this](fw::RangeControl&) { sldBrightness_ValueChanged(); };
  sldContrast()->OnValueChanged = [this](fw::RangeControl&) { sldContrast_ValueChanged(); };
  sldSaturation()->OnValueChanged = [this](fw::RangeControl&) { sldSaturation_ValueChanged(); };
  sldHue()->OnValueChanged = [this](fw::RangeControl&) { sldHue_ValueChanged(); };
  btnReset()->OnAction = [this](ThemedButton&) { btnReset_Action(); };
  btnCancel()->OnAction = [this](ThemedButton&) { btnCancel_Action(); };
  btnOK()->OnAction = [this](ThemedButton&) { btnOK_Action(); };
}

// The accessors search by name and type on each call, so a control renamed in the table must be
// renamed here too.
std::shared_ptr<fw::Canvas> PropEditorColorAdjust::cvsPreview() const { return ControlAs<fw::Canvas>("cvsPreview"); }
std::shared_ptr<fw::Label> PropEditorColorAdjust::lblBrightness() const { return ControlAs<fw::Label>("lblBrightness"); }
std::shared_ptr<fw::Slider> PropEditorColorAdjust::sldBrightness() const { return ControlAs<fw::Slider>("sldBrightness"); }
std::shared_ptr<fw::Label> PropEditorColorAdjust::lblContrast() const { return ControlAs<fw::Label>("lblContrast"); }
std::shared_ptr<fw::Slider> PropEditorColorAdjust::sldContrast() const { return ControlAs<fw::Slider>("sldContrast"); }
std::shared_ptr<fw::Label> PropEditorColorAdjust::lblSaturation() const { return ControlAs<fw::Label>("lblSaturation"); }
std::shared_ptr<fw::Slider> PropEditorColorAdjust::sldSaturation() const { return ControlAs<fw::Slider>("sldSaturation"); }
std::shared_ptr<fw::Label> PropEditorColorAdjust::lblHue() const { return ControlAs<fw::Label>("lblHue"); }
std::shared_ptr<fw::Slider> PropEditorColorAdjust::sldHue() const { return ControlAs<fw::Slider>("sldHue"); }
std::shared_ptr<ThemedButton> PropEditorColorAdjust::btnReset() const { return ControlAs<ThemedButton>("btnReset"); }
std::shared_ptr<ThemedButton> PropEditorColorAdjust::btnCancel() const { return ControlAs<ThemedButton>("btnCancel"); }
std::shared_ptr<ThemedButton> PropEditorColorAdjust::btnOK() const { return ControlAs<ThemedButton>("btnOK"); }

void PropEditorColorAdjust::SetupPreview(const std::shared_ptr<MyPicture>& frame) {
  sourceFrame = animpanes::WorkingCopy(frame);
  accepted = false;
  brightness = contrast = saturation = hue = 0;
  // Last, because it bakes from the copy and the four values set above.
  updatePreview();
}

// Rewrites all four labels from the fields, not from the sliders, so the fields must be up to date
// first. Negative values carry their minus and positive ones no sign, as in "-45°" and "30°" for
// hue.
void PropEditorColorAdjust::updateLabels() {
  lblBrightness()->SetText(Strings::brightness() + ": " + std::to_string(brightness));
  lblContrast()->SetText(Strings::contrast() + ": " + std::to_string(contrast));
  lblSaturation()->SetText(Strings::coloradj_saturation() + ": " + std::to_string(saturation));
  lblHue()->SetText(Strings::coloradj_hue() + ": " + std::to_string(hue) + "\u00B0");
}

// Always from the untouched copy: a preview is never adjusted twice.
void PropEditorColorAdjust::updatePreview() {
  if (!sourceFrame) return;
  previewBaked = Baked(sourceFrame, brightness, contrast, saturation, hue);
  // If the bake gives nothing, an unadjusted copy takes its place, so the paint handler still has
  // a picture of this frame to draw.
  if (!previewBaked) previewBaked = sourceFrame->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  cvsPreview()->Invalidate(true);
}

void PropEditorColorAdjust::cvsPreview_Paint(fw::Graphics& g) {
  auto c = cvsPreview();
  // The whole canvas is filled before the picture is drawn, so its transparent parts show this
  // grey and nothing left from an earlier paint.
  g.SetForeColor(fw::Color::RGB(232, 232, 232));
  g.FillRect(0, 0, double(c->Width()), double(c->Height()));
  animpanes::DrawModelPicture(g, previewBaked, 0, 0);
}

// field is a reference to one of the four members and must be written first, since both calls
// after it read the members. Moving contrast to 40 stores 40, changes the label's number to 40 and
// bakes with a contrast factor of 1.2.
void PropEditorColorAdjust::valueChanged(int64_t& field, const std::shared_ptr<fw::Slider>& slider) {
  field = slider->Value();
  updateLabels();
  updatePreview();
}

void PropEditorColorAdjust::sldBrightness_ValueChanged() { valueChanged(brightness, sldBrightness()); }
void PropEditorColorAdjust::sldContrast_ValueChanged() { valueChanged(contrast, sldContrast()); }
void PropEditorColorAdjust::sldSaturation_ValueChanged() { valueChanged(saturation, sldSaturation()); }
void PropEditorColorAdjust::sldHue_ValueChanged() { valueChanged(hue, sldHue()); }

void PropEditorColorAdjust::btnReset_Action() {
  // Each SetValue can run valueChanged while the later sliders still hold their old values, so
  // previews baked along the way may be half reset. The assignments and updates below settle the
  // final state, whichever sliders reported a change.
  for (auto s : {sldBrightness(), sldContrast(), sldSaturation(), sldHue()}) s->SetValue(0);
  brightness = contrast = saturation = hue = 0;
  updateLabels();
  updatePreview();
}

void PropEditorColorAdjust::btnCancel_Action() {
  // The slider values stay as they are; accepted alone tells the caller to ignore them.
  accepted = false;
  Hide();
}

void PropEditorColorAdjust::btnOK_Action() {
  // Set before Hide, because Run reads it as soon as the modal show returns.
  accepted = true;
  Hide();
}

bool PropEditorColorAdjust::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void PropEditorColorAdjust::Event_Open() {
  animpanes::ThemeWithLabels(*this, {"lblBrightness", "lblContrast", "lblSaturation", "lblHue"});
  SetTitle(Strings::coloradj_title());
  btnReset()->SetCaption(Strings::reset());
  btnCancel()->SetCaption(Strings::cancel());
  btnOK()->SetCaption(Strings::coloradj_apply());
  // Swaps the table's fixed label texts for the words from Strings, together with the current
  // values.
  updateLabels();
  fw::Window::Event_Open();
}
