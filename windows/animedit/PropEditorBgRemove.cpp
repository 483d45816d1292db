/*
 * Lets the user sample a background colour from a frame and see it keyed out before the caller
 * applies anything. Run fills the dialog from a frame, waits on the modal show and hands back the
 * settings as one BgRemoveChoice. In between, preview clicks and slider moves change the public
 * fields and end in updatePreview, which rebuilds previewBaked from sourceFrame for the paint
 * handler to draw. hasPicked decides whether the colour fields count: while it is false, the
 * preview stays unkeyed and the swatch empty. Controls come from a table and are found again by
 * name, so the table's names and the accessors' strings must agree.
 */
#include "windows/animedit/PropEditorBgRemove.h"

#include "core/GlobalsHelpers.h"
#include "graphics/ChromaKey.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Slider.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "windows/animedit/PropEditorPanes.h"

namespace {

using Slot = animpanes::Slot<PropEditorBgRemove>;
// Short names for the lock edges, joined with | in the rows: L | B ties Reset to the bottom left,
// R | B ties Cancel and Apply to the bottom right.
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;
using Settings = std::vector<std::pair<std::string, std::string>>;

// The note's grey, which it keeps in every theme.
constexpr const char* kNoteGrey = "&h666666";

Settings label(const char* text, bool bold = false) {
  return {{"Text", text}, {"TextSize", "10"}, {"Bold", bold ? "true" : "false"}};
}

// Built once, on the first call, and shared by later dialogs. The columns fit the 500 wide window:
// the preview ends at 20 + 220 = 240, and the right column runs from 260 to 480. The feather pair
// stands last in the list but is placed between the tolerance slider and the check box. The
// starting texts and values (20, 0, checked) are repeated in SetupPreview and btnReset_Action, so
// a new default must be changed in all of these places.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"cvsPreview", "Canvas", 20, 14, 220, 220, L | T, true, 0, -1, "", 0,
       {{"AcceptFocus", "true"}, {"HelpTag", "Click a pixel to sample its color as the background to remove"}}},
      {"lblHint", "Label", 260, 14, 220, 18, L | T, true, 1, -1, "", 0, label("Click a pixel in the preview", true)},
      {"lblPickedLabel", "Label", 260, 40, 150, 18, L | T, true, 2, -1, "", 0, label("Sampled color:")},
      {"cvsSwatch", "Canvas", 260, 58, 60, 36, L | T, true, 3},
      {"lblTolerance", "Label", 260, 110, 220, 18, L | T, true, 4, -1, "", 0, label("Tolerance: 20")},
      {"sldTolerance", "Slider", 260, 128, 220, 22, L | T, true, 5, -1, "", 0,
       {{"Minimum", "0"}, {"Maximum", "100"}, {"Value", "20"}, {"LineStep", "1"}, {"PageStep", "5"}, {"LiveScroll", "true"},
        {"HelpTag", "Higher = remove more colors near the sampled one"}}},
      {"chkApplyAll", "ThemedCheckBox", 260, 200, 220, 18, L | T, true, 6, -1, "", 0,
       {{"Caption", "Apply to all frames"}, {"CaptionSize", "10"}, {"Value", "true"}}},
      {"lblNote", "Label", 260, 228, 220, 60, L | T, true, 7, -1, "", 0,
       {{"Text", "Tip: green-screen or solid backgrounds work best. Raise Feather to soften hard edges after keying."},
        {"Italic", "true"}, {"TextSize", "9"}, {"Multiline", "true"}, {"TextColor", kNoteGrey}}},
      {"btnReset", "ThemedButton", 20, 388, 70, 22, L | B, true, 8, -1, "", 0, {{"Caption", "Reset"}}},
      {"btnCancel", "ThemedButton", 310, 388, 80, 22, R | B, true, 9, -1, "", 0, {{"Caption", "Cancel"}, {"Cancel", "true"}}},
      {"btnOK", "ThemedButton", 400, 388, 80, 22, R | B, true, 10, -1, "", 0, {{"Caption", "Apply"}, {"Default", "true"}}},
      {"lblFeather", "Label", 260, 154, 220, 18, L | T, true, 11, -1, "", 0, label("Feather: 0")},
      {"sldFeather", "Slider", 260, 172, 220, 22, L | T, true, 12, -1, "", 0,
       {{"Minimum", "0"}, {"Maximum", "60"}, {"Value", "0"}, {"LineStep", "1"}, {"PageStep", "5"}, {"LiveScroll", "true"},
        {"HelpTag", "Soft edges: pixels near (but outside) the color range fade instead of cutting sharply"}}},
  };
  return rows;
}

// A theme colour, or the fallback when the theme cannot give it.
bool themeColor(const char* role, fw::Color& out) {
  try {
    // If GetColor throws, the assignment never happens: out keeps what the caller put there, and
    // the false result tells the caller to use its fallback.
    out = Theme::GetColor(role);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::shared_ptr<PropEditorBgRemove> PropEditorBgRemove::Instance() { return Slot::Instance(); }
std::shared_ptr<PropEditorBgRemove> PropEditorBgRemove::IfOpen() { return Slot::IfOpen(); }

// SetupPreview must come before the modal show, because it clears what an earlier use may have
// left in the fields, accepted above all. If the dialog goes away without Apply, accepted is still
// false.
BgRemoveChoice PropEditorBgRemove::Run(const std::shared_ptr<MyPicture>& frame) {
  auto d = Instance();
  d->SetupPreview(frame);
  d->ShowModal();
  // Copied before Close, in the member order of BgRemoveChoice. The colour and slider values are
  // filled in after a cancel too, so the caller has to look at accepted first.
  const BgRemoveChoice c {d->accepted, d->hasPicked, d->pickedR, d->pickedG, d->pickedB,
                          d->tolerance, d->feather, d->applyToAll};
  d->Close();
  return c;
}

std::shared_ptr<MyPicture> PropEditorBgRemove::BakeChromaKey(const std::shared_ptr<MyPicture>& source, int64_t r,
                                                             int64_t g, int64_t b, int64_t tolerance, int64_t feather) {
  return ChromaKey::BakeChromaKey(source, r, g, b, tolerance, feather);
}

double PropEditorBgRemove::HueDeg(int64_t r, int64_t g, int64_t b, int64_t max, int64_t delta) {
  return ChromaKey::HueDeg(r, g, b, max, delta);
}

PropEditorBgRemove::PropEditorBgRemove() : fw::Window(Kind::MovableModal, Placement::MainScreen, 500, 420) {
  animpanes::SetUpDialog(*this, "Remove Background");
  SetTitleBarBoxes(true, false, false);
  animpanes::RegisterKinds();
  // The controls must exist before the lines below, which look each one up by name and use the
  // result at once. Applying the table first also means that its starting slider values run none
  // of this dialog's handlers.
  fw::LayoutTable::Apply(*this, controlRows());
  cvsPreview()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { cvsPreview_Paint(g); };
  cvsPreview()->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return cvsPreview_MouseDown(x, y); };
  cvsSwatch()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { cvsSwatch_Paint(g); };
  sldTolerance()->OnValueChanged = [this](fw::RangeControl&) { sldTolerance_ValueChanged(); };
  sldFeather()->OnValueChanged = [this](fw::RangeControl&) { sldFeather_ValueChanged(); };
  chkApplyAll()->OnAction = [this](ThemedCheckBox&) { chkApplyAll_Action(); };
  btnReset()->OnAction = [this](ThemedButton&) { btnReset_Action(); };
  btnCancel()->OnAction = [this](ThemedButton&) { btnCancel_Action(); };
  btnOK()->OnAction = [this](ThemedButton&) { btnOK_Action(); };
}

// Each accessor looks its control up by name and type on every call; the dialog keeps no control
// pointers of its own.
std::shared_ptr<fw::Canvas> PropEditorBgRemove::cvsPreview() const { return ControlAs<fw::Canvas>("cvsPreview"); }
std::shared_ptr<fw::Label> PropEditorBgRemove::lblHint() const { return ControlAs<fw::Label>("lblHint"); }
std::shared_ptr<fw::Label> PropEditorBgRemove::lblPickedLabel() const { return ControlAs<fw::Label>("lblPickedLabel"); }
std::shared_ptr<fw::Canvas> PropEditorBgRemove::cvsSwatch() const { return ControlAs<fw::Canvas>("cvsSwatch"); }
std::shared_ptr<fw::Label> PropEditorBgRemove::lblTolerance() const { return ControlAs<fw::Label>("lblTolerance"); }
std::shared_ptr<fw::Slider> PropEditorBgRemove::sldTolerance() const { return ControlAs<fw::Slider>("sldTolerance"); }
std::shared_ptr<fw::Label> PropEditorBgRemove::lblFeather() const { return ControlAs<fw::Label>("lblFeather"); }
std::shared_ptr<fw::Slider> PropEditorBgRemove::sldFeather() const { return ControlAs<fw::Slider>("sldFeather"); }
std::shared_ptr<ThemedCheckBox> PropEditorBgRemove::chkApplyAll() const { return ControlAs<ThemedCheckBox>("chkApplyAll"); }
std::shared_ptr<fw::Label> PropEditorBgRemove::lblNote() const { return ControlAs<fw::Label>("lblNote"); }
std::shared_ptr<ThemedButton> PropEditorBgRemove::btnReset() const { return ControlAs<ThemedButton>("btnReset"); }
std::shared_ptr<ThemedButton> PropEditorBgRemove::btnCancel() const { return ControlAs<ThemedButton>("btnCancel"); }
std::shared_ptr<ThemedButton> PropEditorBgRemove::btnOK() const { return ControlAs<ThemedButton>("btnOK"); }

void PropEditorBgRemove::SetupPreview(const std::shared_ptr<MyPicture>& frame) {
  sourceFrame = animpanes::WorkingCopy(frame);
  // Cleared before the sliders are set below: their change handlers call updatePreview, which
  // would otherwise key the new frame with the colour sampled from the previous one.
  accepted = hasPicked = false;
  // A starting value that is not shown as a sample, since the swatch and the preview both test
  // hasPicked first.
  pickedR = 0, pickedG = 255, pickedB = 0;
  tolerance = 20, feather = 0;
  applyToAll = true;
  sldTolerance()->SetValue(20);
  sldFeather()->SetValue(0);
  chkApplyAll()->SetValue(true);
  // The labels are written here as well, so they are right even if a slider already stood at its
  // start value and reported no change.
  lblTolerance()->SetText("Tolerance: 20");
  lblFeather()->SetText("Feather: 0");
  lblHint()->SetText("Click a pixel in the preview");
  updatePreview();
  cvsSwatch()->Invalidate(true);
}

// The whole frame keyed again, from the unkeyed copy; nothing is cached.
void PropEditorBgRemove::updatePreview() {
  // Slider handlers can get here before SetupPreview has supplied a picture; then there is nothing
  // to key.
  if (!sourceFrame) return;
  if (hasPicked) {
    previewBaked = BakeChromaKey(sourceFrame, pickedR, pickedG, pickedB, tolerance, feather);
    // With no keyed result the unkeyed frame is shown instead, so the preview does not go blank.
    // Here previewBaked and sourceFrame are the same picture, so nothing may draw into
    // previewBaked.
    if (!previewBaked) previewBaked = sourceFrame;
  } else {
    previewBaked = sourceFrame->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  }
  cvsPreview()->Invalidate(true);
}

void PropEditorBgRemove::cvsPreview_Paint(fw::Graphics& g) {
  fw::Color a = fw::Color::RGB(204, 204, 204), b = fw::Color::RGB(238, 238, 238);
  // The panel colour is asked for only once the window colour is found. If the window colour
  // fails, both squares use the fixed greys, 204 and 238, so a theme colour is not paired with a
  // grey it may not stand out from.
  if (themeColor("bg_window", a)) {
    if (!themeColor("bg_panel", b)) b = fw::Color::RGB(238, 238, 238);
  } else {
    a = fw::Color::RGB(204, 204, 204);
  }
  auto c = cvsPreview();
  // The top-left square is the panel colour; the window colour between.
  animpanes::Checkerboard(g, c->Width(), c->Height(), 10, b, a);
  // Drawn after the checkerboard, so the squares show through wherever keying has made the picture
  // transparent.
  animpanes::DrawModelPicture(g, previewBaked, 0, 0);
}

bool PropEditorBgRemove::cvsPreview_MouseDown(int64_t x, int64_t y) {
  if (!sourceFrame || sourceFrame->Width == 0) return false;
  // The canvas can be larger than the picture. With a 150 × 100 frame, x may be 0 to 149, so a
  // click at 180, 40 counts as handled but leaves the earlier sample in place.
  if (x < 0 || y < 0 || x >= sourceFrame->Width || y >= sourceFrame->Height) return true;
  auto c = sourceFrame->Pixel(x, y);
  if (!c) return true;
  // Read from the unkeyed copy, not from the preview, so clicking a spot that is already keyed out
  // still gives its original colour.
  pickedR = c->Red, pickedG = c->Green, pickedB = c->Blue;
  hasPicked = true;
  lblHint()->SetText("Sampled RGB(" + std::to_string(pickedR) + "," + std::to_string(pickedG) + "," +
                     std::to_string(pickedB) + ")");
  // updatePreview repaints only the preview canvas, so the swatch needs its own request.
  cvsSwatch()->Invalidate(true);
  updatePreview();
  return true;
}

void PropEditorBgRemove::cvsSwatch_Paint(fw::Graphics& g) {
  fw::Color a = fw::Color::RGB(204, 204, 204), border = fw::Color::RGB(0, 0, 0);
  if (themeColor("bg_window", a)) {
    if (!themeColor("border", border)) border = fw::Color::RGB(0, 0, 0);
  } else {
    a = fw::Color::RGB(204, 204, 204);
  }
  auto c = cvsSwatch();
  const double w = double(c->Width()), h = double(c->Height());
  g.SetForeColor(a);
  g.FillRect(0, 0, w, h);
  // The sample is inset by one pixel on each side, 58 × 34 inside the 60 × 36 canvas, which leaves
  // room for the border drawn last. Until a pixel is picked, the background fill is all that
  // shows.
  if (hasPicked) {
    g.SetForeColor(fw::Color::RGB(uint8_t(pickedR), uint8_t(pickedG), uint8_t(pickedB)));
    g.FillRect(1, 1, w - 2, h - 2);
  }
  g.SetForeColor(border);
  g.SetPenSize(1);
  g.DrawRect(0, 0, w, h);
}

void PropEditorBgRemove::sldTolerance_ValueChanged() {
  // The field must be stored before updatePreview, which keys with the field and does not read the
  // slider.
  tolerance = sldTolerance()->Value();
  lblTolerance()->SetText("Tolerance: " + std::to_string(tolerance));
  updatePreview();
}

void PropEditorBgRemove::sldFeather_ValueChanged() {
  feather = sldFeather()->Value();
  lblFeather()->SetText("Feather: " + std::to_string(feather));
  updatePreview();
}

// Only carried back to the caller through Run; the preview shows one frame either way and needs no
// repaint.
void PropEditorBgRemove::chkApplyAll_Action() { applyToAll = chkApplyAll()->Value(); }

// The sampled colour and the all-frames choice stay; the swatch and preview go back to
// their unsampled look.
void PropEditorBgRemove::btnReset_Action() {
  // Cleared first, so the previews that the slider changes below set off are already unkeyed.
  hasPicked = false;
  sldTolerance()->SetValue(20);
  tolerance = 20;
  sldFeather()->SetValue(0);
  feather = 0;
  lblTolerance()->SetText("Tolerance: 20");
  lblFeather()->SetText("Feather: 0");
  lblHint()->SetText("Click a pixel in the preview");
  cvsSwatch()->Invalidate(true);
  // Needed even when neither slider moved: a sample taken at the default settings leaves a keyed
  // preview that only this call replaces.
  updatePreview();
}

void PropEditorBgRemove::btnCancel_Action() {
  accepted = false;
  Hide();
}

void PropEditorBgRemove::btnOK_Action() {
  // Apply does not require a sample. If no pixel was clicked, the caller gets accepted true with
  // hasPicked false, and must check both before using the colour.
  accepted = true;
  Hide();
}

bool PropEditorBgRemove::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void PropEditorBgRemove::Event_Open() {
  animpanes::ThemeWithLabels(*this, {"lblHint", "lblPickedLabel", "lblTolerance", "lblFeather"});
  // The theme gave every label the text colour; the note takes its grey back.
  lblNote()->ApplySetting("TextColor", kNoteGrey);
  fw::Window::Event_Open();
}
