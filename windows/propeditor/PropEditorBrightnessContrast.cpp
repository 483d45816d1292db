/*
 * Lets the user try brightness and contrast on the open editor's picture and then keep or drop the
 * result. A slider writes its number into the field beside it, and a change of the field's text
 * converts the number and bakes a new picture into the editor. The picture held at opening is the
 * source of every bake and what closing goes back to. Both buttons merely close the window; the
 * close handler settles the outcome from the save flag, so closing by other means restores the old
 * picture too.
 */
#include "windows/propeditor/PropEditorBrightnessContrast.h"

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorDialogs.h"

namespace {

// The single shared pointer behind both Instance and IfOpen, empty until a dialog is made.
std::shared_ptr<PropEditorBrightnessContrast>& slot() {
  static std::shared_ptr<PropEditorBrightnessContrast> instance;
  return instance;
}

constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge;

// Each row gives name, kind, left, top, width, height and edge locks. The accessors below find
// controls by these names, so a rename must be made in both places.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"PushButton1", "ThemedButton", 260, 15, 80, 22, T | R},
      {"PushButton2", "ThemedButton", 260, 49, 80, 22, T | R},
      {"StaticText1", "Label", 20, 16, 166, 20, T | L},
      {"Slider1", "Slider", 20, 48, 212, 23, T | L},
      {"brightness", "TextField", 198, 14, 34, 22, T | L},
      {"StaticText2", "Label", 20, 85, 166, 20, T | L},
      {"Slider2", "Slider", 20, 117, 212, 23, T | L},
      {"contrast", "TextField", 198, 83, 34, 22, T | L},
  };
  return rows;
}

}  // namespace

std::shared_ptr<PropEditorBrightnessContrast> PropEditorBrightnessContrast::Instance() { return PropEditorDialogs::Instance(slot()); }

std::shared_ptr<PropEditorBrightnessContrast> PropEditorBrightnessContrast::IfOpen() { return PropEditorDialogs::IfOpen(slot()); }

PropEditorBrightnessContrast::PropEditorBrightnessContrast() : fw::Window(Kind::MovableModal, Placement::MainScreen, 360, 160) {
  PropEditorDialogs::SetUpWindow(*this);
  SetTitleBarBoxes(true, true, false);
  fw::LayoutTable::Apply(*this, controlRows());
  PropEditorDialogs::OkCancel(*PushButton1(), *PushButton2());
  ControlAs<fw::Label>("StaticText1")->SetText(Strings::brightness() + ":");
  ControlAs<fw::Label>("StaticText2")->SetText(Strings::contrast() + ":");
  // Both sliders start at their neutral point. Brightness 0 to 300 around 150 gives fields -150 to
  // 150 and adjustments -0.3 to 0.3; contrast 0 to 200 around 100 gives -100 to 100 and factors
  // 0.5 to 1.5.
  const struct {
    std::shared_ptr<fw::Slider> slider;
    int64_t maximum, value;
  } sliders[] = {{Slider1(), 300, 150}, {Slider2(), 200, 100}};
  for (auto& s : sliders) {
    s.slider->SetMinimum(0);
    s.slider->SetMaximum(s.maximum);
    s.slider->SetValue(s.value);
    s.slider->SetLineStep(1);
    s.slider->SetPageStep(20);
  }
  brightness()->SetText("0");
  contrast()->SetText("0");
  // Handlers last: the settings above run none of them.
  PushButton1()->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  PushButton2()->OnAction = [this](ThemedButton&) { PushButton2_Action(); };
  Slider1()->OnValueChanged = [this](fw::RangeControl&) { Slider_ValueChanged(true); };
  Slider2()->OnValueChanged = [this](fw::RangeControl&) { Slider_ValueChanged(false); };
  brightness()->OnTextChange = [this](fw::TextField&) { Field_TextChange(true); };
  contrast()->OnTextChange = [this](fw::TextField&) { Field_TextChange(false); };
  // Keys typed in a field get the same dialog handling as keys that reach the window.
  for (auto f : {brightness(), contrast()})
    f->OnKeyDown = [this](fw::TextField&, const std::string& key) { return Globals::DialogKey(this, key); };
}

std::shared_ptr<ThemedButton> PropEditorBrightnessContrast::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }
std::shared_ptr<ThemedButton> PropEditorBrightnessContrast::PushButton2() const { return ControlAs<ThemedButton>("PushButton2"); }
std::shared_ptr<fw::Slider> PropEditorBrightnessContrast::Slider1() const { return ControlAs<fw::Slider>("Slider1"); }
std::shared_ptr<fw::Slider> PropEditorBrightnessContrast::Slider2() const { return ControlAs<fw::Slider>("Slider2"); }
std::shared_ptr<fw::TextField> PropEditorBrightnessContrast::brightness() const { return ControlAs<fw::TextField>("brightness"); }
std::shared_ptr<fw::TextField> PropEditorBrightnessContrast::contrast() const { return ControlAs<fw::TextField>("contrast"); }

// The flag has to be set before Close, since Event_Close reads it to decide between keeping and
// restoring.
void PropEditorBrightnessContrast::PushButton1_Action() {
  save = true;
  Close();
}

// Leaves save false, so Event_Close puts the opening's picture back.
void PropEditorBrightnessContrast::PushButton2_Action() { Close(); }

// Writes the field and leaves the baking to the field's own change handler. Brightness slider 200
// gives field 50, which becomes an adjustment of 0.1.
void PropEditorBrightnessContrast::Slider_ValueChanged(bool isBrightness) {
  auto field = isBrightness ? brightness() : contrast();
  const int64_t v = FieldFromSlider((isBrightness ? Slider1() : Slider2())->Value(), isBrightness ? 150 : 100);
  field->SetText(std::to_string(v));
  field->Refresh();
}

// Updates one value and keeps the other, so each bake combines both. Contrast -40 becomes a factor
// of 0.8.
void PropEditorBrightnessContrast::Field_TextChange(bool isBrightness) {
  const int64_t v = fw::String::ToInteger((isBrightness ? brightness() : contrast())->Text());
  if (isBrightness) chosenBrightness = float(BrightnessFor(v));
  else chosenContrast = float(ContrastFor(v));
  apply();
}

// The opening's picture baked with the chosen values, shown at once; the pixels of the
// opening stay untouched for Cancel and for the undo step.
void PropEditorBrightnessContrast::apply() {
  auto e = PropEditorDialogs::Editor();
  if (!e || !original) return;
  // Baking starts from a copy of the opening's picture, not from the one on show, so successive
  // changes replace each other instead of adding up.
  auto baked = MyPictureFunctions::BakeColorAdjustMac(original->MakeCopy(1.0f, GdiPlus::Format32bppARGB),
                                                      chosenBrightness, chosenContrast, 1, 0);
  if (!baked) return;
  // The bake keeps the alpha; the editor keeps a mask in step with it.
  e->prop = PropEditorState::FromWords(baked->Width, baked->Height, baked->mNativePic->Pixels());
  e->UpdateDisplay(false);
}

void PropEditorBrightnessContrast::Event_Open() {
  SetTitle(Strings::brightness() + "/" + Strings::contrast());
  try {
    Theme::Apply(this);
  } catch (...) {
    // The dialog opens unthemed.
  }
  for (const char* name : {"StaticText1", "StaticText2"})
    ControlAs<fw::Label>(name)->SetTextColor(Theme::GetColor("text_primary"));
  // This shares the editor's picture rather than copying it. It stays unaltered because apply
  // gives the editor a new picture each time. Without an editor it remains null, and apply and the
  // close then do nothing to the picture.
  if (auto e = PropEditorDialogs::Editor()) original = e->prop;
  fw::Window::Event_Open();
}

void PropEditorBrightnessContrast::Event_Close() {
  auto e = PropEditorDialogs::Editor();
  if (e && original) {
    auto shown = e->prop;
    // The old picture goes back first in either case: for a cancel that is the whole result, and
    // for OK saveundo must find it in place to record the state before the bake.
    e->prop = original;
    if (save) {
      e->saveundo();
      // If nothing was baked, the shown picture is still the original object. A copy is taken
      // then, so the editor does not go on working in the same object the undo step was taken
      // from.
      e->prop = shown != original ? shown : original->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
    }
    e->UpdateDisplay(true);
  }
  // Lets go of the picture; a later call of apply would return at once.
  original.reset();
  fw::Window::Event_Close();
}

bool PropEditorBrightnessContrast::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
