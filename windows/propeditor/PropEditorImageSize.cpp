/*
 * Previews a resize of the open editor's picture and either keeps it or undoes it on closing.
 * Opening copies the picture and its offsets into the saved fields; each preview is scaled from
 * that copy, so a run of slider moves does not add up losses. The handlers of the sliders, the
 * check box and the menu lead to update(false), which puts a new picture into the editor. OK sets
 * saving before closing, and the close handler then commits with update(true); without saving it
 * restores the copy. The editor is looked up at each use, not held, and a missing one is
 * tolerated.
 */
#include "windows/propeditor/PropEditorImageSize.h"

#include <cmath>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Slider.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorDialogs.h"

namespace {

// The static is built on first use and keeps a closed dialog alive until Instance replaces it.
std::shared_ptr<PropEditorImageSize>& slot() {
  static std::shared_ptr<PropEditorImageSize> instance;
  return instance;
}

constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

// The names are the keys ControlAs looks up, so a rename here has to reach the accessors and the
// constructor too.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"PushButton1", "ThemedButton", 276, 14, 80, 22, T | R},
      {"PushButton2", "ThemedButton", 276, 48, 80, 22, T | R},
      {"wwidth", "Label", 190, 14, 42, 22, L},
      {"hheight", "Label", 190, 83, 42, 22, L},
      {"PopupMenu1", "ThemedPopupMenu", 119, 184, 113, 20, B},
      {"constrain", "ThemedCheckBox", 119, 152, 237, 20, B},
      {"Label3", "Label", 20, 184, 97, 20, B},
      {"StaticText1", "Label", 20, 16, 158, 20, T | L},
      {"Slider1", "Slider", 20, 48, 212, 23, T | L},
      {"StaticText2", "Label", 20, 85, 158, 20, T | L},
      {"Slider2", "Slider", 20, 117, 212, 23, T | L},
  };
  return rows;
}

}  // namespace

std::shared_ptr<PropEditorImageSize> PropEditorImageSize::Instance() { return PropEditorDialogs::Instance(slot()); }

std::shared_ptr<PropEditorImageSize> PropEditorImageSize::IfOpen() { return PropEditorDialogs::IfOpen(slot()); }

std::optional<int64_t> PropEditorImageSize::RatioSide(int64_t savedThis, int64_t savedOther, int64_t value) {
  // A side of 0 would divide by zero and cast the infinity.
  if (savedThis < 1 || savedOther < 1) return std::nullopt;
  // Saved 132 wide and 88 high, a width of 50 asks for RatioSide(88, 132, 50): 33.33, so 33. The
  // result is not held to the sliders' range.
  return int64_t(std::llround(double(savedThis) / double(savedOther) * double(value)));
}

PropEditorImageSize::PropEditorImageSize() : fw::Window(Kind::MovableModal, Placement::MainScreen, 376, 224) {
  SetTitle(Strings::imagesize());
  PropEditorDialogs::SetUpWindow(*this);
  SetTitleBarBoxes(true, true, false);
  fw::LayoutTable::Apply(*this, controlRows());
  PropEditorDialogs::OkCancel(*PushButton1(), *PushButton2());
  constrain()->SetCaption(Strings::keepaspectratio());
  // Holds only until Event_Open puts the stored preference in.
  constrain()->SetValue(true);
  ControlAs<fw::Label>("Label3")->SetText(Strings::interpolation());
  ControlAs<fw::Label>("StaticText1")->SetText(Strings::width());
  ControlAs<fw::Label>("StaticText2")->SetText(Strings::height());
  for (auto slider : {Slider1(), Slider2()}) {
    slider->SetMinimum(1);
    slider->SetMaximum(220);
    slider->SetLineStep(1);
    slider->SetPageStep(20);
  }
  PushButton1()->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  PushButton2()->OnAction = [this](ThemedButton&) { PushButton2_Action(); };
  PopupMenu1()->OnOpen = [this](fw::Control&) {
    PopupMenu1()->AddRows(std::vector<std::string> {Strings::none(), Strings::bilinear(), Strings::bicubic()});
    // The cap keeps a stored value above 2 on the last row.
    PopupMenu1()->SetSelectedRowIndex(std::min<int64_t>(Pref::propeditresizequality, 2));
  };
  // Stored whenever the menu closes, so the choice outlives Cancel as well; the check box below
  // does the same.
  PopupMenu1()->OnClose = [this](fw::Control&) { Pref::propeditresizequality = uint8_t(PopupMenu1()->SelectedRowIndex()); };
  PopupMenu1()->OnChange = [this](ThemedPopupMenu&) { update(false); };
  // Tab reaches the interpolation too, not only the two sliders.
  PopupMenu1()->SetAcceptFocus(true);
  constrain()->OnClose = [this](fw::Control&) { Pref::propeditconstrainproportions = constrain()->Value(); };
  constrain()->OnAction = [this](ThemedCheckBox&) { constrain_Action(); };
  Slider1()->OnValueChanged = [this](fw::RangeControl&) { Slider_ValueChanged(true); };
  Slider2()->OnValueChanged = [this](fw::RangeControl&) { Slider_ValueChanged(false); };
}

std::shared_ptr<ThemedButton> PropEditorImageSize::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }
std::shared_ptr<ThemedButton> PropEditorImageSize::PushButton2() const { return ControlAs<ThemedButton>("PushButton2"); }
std::shared_ptr<fw::Label> PropEditorImageSize::wwidth() const { return ControlAs<fw::Label>("wwidth"); }
std::shared_ptr<fw::Label> PropEditorImageSize::hheight() const { return ControlAs<fw::Label>("hheight"); }
std::shared_ptr<ThemedPopupMenu> PropEditorImageSize::PopupMenu1() const { return ControlAs<ThemedPopupMenu>("PopupMenu1"); }
std::shared_ptr<ThemedCheckBox> PropEditorImageSize::constrain() const { return ControlAs<ThemedCheckBox>("constrain"); }
std::shared_ptr<fw::Slider> PropEditorImageSize::Slider1() const { return ControlAs<fw::Slider>("Slider1"); }
std::shared_ptr<fw::Slider> PropEditorImageSize::Slider2() const { return ControlAs<fw::Slider>("Slider2"); }

// Reads the width slider and returns the height that goes with it; getRatioWidth is the mirror
// image.
std::optional<int64_t> PropEditorImageSize::getRatioHeight() const {
  if (!savedProp) return std::nullopt;
  return RatioSide(savedProp->Height, savedProp->Width, Slider1()->Value());
}

std::optional<int64_t> PropEditorImageSize::getRatioWidth() const {
  if (!savedProp) return std::nullopt;
  return RatioSide(savedProp->Width, savedProp->Height, Slider2()->Value());
}

// Runs for both sliders, also when code sets them: first the cap, then the label, and only for the
// focused slider the other side and the picture.
void PropEditorImageSize::Slider_ValueChanged(bool isWidth) {
  if (!savedProp) return;
  auto mine = isWidth ? Slider1() : Slider2(), other = isWidth ? Slider2() : Slider1();
  // What this side may be at the other's present value. Saved 50 by 100 with the height at 220,
  // the width may be 110, so dragging it to 150 puts it back to 110.
  const auto ratioMine = isWidth ? getRatioWidth() : getRatioHeight();
  // At the other side's maximum this side can grow no further in proportion.
  if (constrain()->Value() && other->Value() == other->Maximum() && ratioMine && *ratioMine < mine->Value())
    mine->SetValue(*ratioMine);
  // Written before the focus test, so the slider being driven shows its number too.
  auto label = isWidth ? wwidth() : hheight();
  label->SetText(std::to_string(mine->Value()));
  label->Refresh();
  // Without this stop the sliders would keep answering each other, and rounding could shift the
  // one being dragged.
  if (!mine->HasFocus()) return;
  if (constrain()->Value())
    if (const auto ratioOther = isWidth ? getRatioHeight() : getRatioWidth()) other->SetValue(*ratioOther);
  update(false);
}

// Switching the ratio on returns both sides to the opening size, because the current pair may be
// out of proportion. Switching it off changes nothing.
void PropEditorImageSize::constrain_Action() {
  if (!constrain()->Value() || !savedProp) return;
  Slider2()->SetValue(savedProp->Height);
  Slider1()->SetValue(savedProp->Width);
  // The slider handlers reach update only for a focused slider, so the picture is refreshed here
  // directly.
  update(false);
}

void PropEditorImageSize::update(bool commit) {
  auto e = PropEditorDialogs::Editor();
  if (!savedProp || !e) return;
  const int64_t w = Slider1()->Value(), h = Slider2()->Value();
  const int64_t w0 = savedProp->Width, h0 = savedProp->Height;
  if (w < 1 || h < 1 || w0 < 1 || h0 < 1) return;
  // The new picture and its offsets are made before anything of the editor changes, so a
  // failure leaves it as it was.
  std::shared_ptr<MyPicture> resized;
  try {
    auto scaled = savedProp->Resize(w, h, InterpolationFor(PopupMenu1()->SelectedRowIndex()), true);
    if (!scaled) return;
    resized = scaled->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  } catch (const fw::IOException&) {
    return;
  }
  // The picture grows around its centre: offset 22 with side 44 going to 88 becomes 0, and the
  // centre stays at 44.
  const int64_t x = PropEditorState::ResizedOffset(savedPropx, w0, w);
  const int64_t y = PropEditorState::ResizedOffset(savedPropy, h0, h);
  if (commit) {
    // The opening state goes back first so that saveundo copies it and not the last preview.
    e->prop = savedProp;
    e->propx = savedPropx, e->propy = savedPropy;
    e->saveundo();
  }
  // Has to precede boundryOffset, whose limits come from the size of the editor's current picture.
  e->prop = resized;
  int64_t cx = x, cy = y;
  // With lastx and lasty at their idle -10000 this only clamps x and y.
  e->boundryOffset(cx, cy, x, y);
  e->propx = cx, e->propy = cy;
  e->UpdateDisplay(true);
}

void PropEditorImageSize::PushButton1_Action() {
  // Must be set before Close, since Event_Close reads it to choose between commit and restore.
  saving = true;
  Close();
}

void PropEditorImageSize::PushButton2_Action() { Close(); }

void PropEditorImageSize::Event_Open() {
  auto e = PropEditorDialogs::Editor();
  if (e) {
    Slider1()->SetValue(e->prop->Width);
    Slider2()->SetValue(e->prop->Height);
    // In a new dialog savedProp is still null here, so the slider handlers return early and the
    // labels are filled by hand.
    wwidth()->SetText(std::to_string(e->prop->Width));
    hheight()->SetText(std::to_string(e->prop->Height));
    savedProp = e->prop->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
    // Its alpha carries the mask: every resize then scales one picture, not two.
    savedProp->mNativeMask.reset();
    savedPropx = e->propx, savedPropy = e->propy;
  }
  constrain()->SetValue(Pref::propeditconstrainproportions);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The dialog opens unthemed.
  }
  fw::Window::Event_Open();
}

// Any close that did not come through OK takes the second branch, which hands back the saved
// picture itself and its offsets.
void PropEditorImageSize::Event_Close() {
  if (saving) {
    update(true);
  } else if (auto e = PropEditorDialogs::Editor(); e && savedProp) {
    e->prop = savedProp;
    e->propx = savedPropx, e->propy = savedPropy;
    e->UpdateDisplay(true);
  }
  fw::Window::Event_Close();
}

bool PropEditorImageSize::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
