// The prop editor's life: opening and closing the window, loading a bag prop into it,
// saving it back as a new prop, the title and the menu states.
#include <cstdio>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/TextEncoding.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "props/BagPropFields.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "ui/SuperButton.h"
#include "ui/Theme.h"
#include "ui/ThemedCheckBox.h"
#include "windows/bag/BagPanel.h"
#include "windows/propeditor/PropEditor.h"

namespace {
std::shared_ptr<Pref::FrameworkWindow> placed(PropEditor& w) {
  return std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(w.shared_from_this()));
}
}  // namespace

void PropEditor::Event_Open() {
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  if (auto bc = Item("ImageAdjustmentsBrightnessContrast")) bc->SetCaption(Strings::brightness() + "/" + Strings::contrast());
  // The bag windows lock while an editor holds one of their props.
  BagPanel::EditorOpened();
  Pref::loadwindowposition(*placed(*this), Pref::PropEditWinXY);
  if (auto i = Item("ViewCheckerBoard")) i->SetChecked(Pref::editcheckerboard);
  if (auto i = Item("BackgroundSolidColor")) i->SetChecked(!Pref::editcheckerboard);
  setpickermenu();
  // A reset or another editor may change them while this one is open; the close then
  // keeps what the menu shows.
  watch_ = PrefWatch::Listen([this] { ShowViewSettings(); });
  if (Pref::edittool >= 1 && Pref::edittool <= 8) ToolButton(Pref::edittool)->Push();
  Theme::AttachScrollSkin(ScrollBarH().get(), false, false);
  Theme::AttachScrollSkin(ScrollBarV().get(), true, false);
  fw::Window::Event_Open();
}

void PropEditor::Event_Close() {
  watch_.reset();
  BagPanel::EditorClosed();
  Pref::savewindowposition(*placed(*this), Pref::PropEditWinXY);
  Pref::edittool = tool;
  if (auto i = Item("ViewCheckerBoard")) Pref::editcheckerboard = i->Checked();
  PropM::KeldarClutClose();
  // Nothing of a closed window runs again.
  Timer1.SetRunMode(fw::Timer::Mode::Off);
  SelectionTimer.SetRunMode(fw::Timer::Mode::Off);
  titleTimer.SetRunMode(fw::Timer::Mode::Off);
  fw::Window::Event_Close();
}

void PropEditor::openprop(int64_t index, int64_t position) {
  PropM::KeldarClutOpen();
  favpropID = position;
  const auto fields = index < 0 ? std::nullopt : PropM::ReadBagPropFields(index);
  const auto refuse = [this] {
    fw::Beep();
    Close();
  };
  if (!fields) return refuse();
  const int32_t id = PropM::PBid[size_t(index)];
  if (auto i = Item("PropidMenu")) i->SetCaption(Strings::propid() + " " + std::to_string(id));
  propname()->SetText(Pref::DefineUTF8(fields->name, fw::TextEncoding::UTF8()));
  propflag = fields->flags;
  CheckBox(1)->SetValue(PropM::GetFlag(propflag, 0x2));
  CheckBox(2)->SetValue(PropM::GetFlag(propflag, 0x4));
  if (CheckBox(2)->Value()) PropM::SetFlag(propflag, 0x4, false);
  CheckBox(5)->SetValue(PropM::GetFlag(propflag, 0x8));
  CheckBox(3)->SetValue(PropM::GetFlag(propflag, 0x10));
  CheckBox(4)->SetValue(PropM::GetFlag(propflag, 0x20));
  legacyprop = !fields->large;
  propx = fields->offX, propy = fields->offY;
  auto decoded = PropM::DecodePropData(int64_t(fields->data.size()), propflag, fields->data, true);
  if (!decoded || PropM::lastDecodeFailed || decoded->Width < 1 || decoded->Height < 1 || !decoded->RBPicture(true)) return refuse();
  // The editor works on its own copy, its mask in step with its alpha.
  prop = decoded->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  openedIndex = index;
  openedCategory = PropM::CurrentCatagoryIndex;
  openedPropID = id;
  for (const char* name : {"ImageCropToSelection", "ImageImageSize", "ImageCanvasSize"})
    if (auto i = Item(name)) i->SetVisible(!legacyprop);
  MacRebuildPropMask();
  legacy8bit = !(PropM::GetFlag(propflag, 0x40) || PropM::GetFlag(propflag, 0x100) ||
                 PropM::GetFlag(propflag, 0x200) || PropM::GetFlag(propflag, 0x400));
  loadCurrentPicker();
  undoprop.reset();
  UpdateDisplay(true);
  Pref::editpencolor = Get8BitColor(Pref::editpencolor);
}

void PropEditor::saveprop() {
  PropM::SetFlag(propflag, 0x2, CheckBox(1)->Value());
  PropM::SetFlag(propflag, 0x4, CheckBox(2)->Value());
  PropM::SetFlag(propflag, 0x10, CheckBox(3)->Value());
  PropM::SetFlag(propflag, 0x20, CheckBox(4)->Value());
  PropM::SetFlag(propflag, 0x8, CheckBox(5)->Value());
  PropM::mEditingOldPropID = 0;
  // The opened prop's own id, while the category it was opened from still lists it at a
  // position the opening named: the position read again in another category would name
  // another prop.
  if (openedCategory >= 0 && openedCategory < int64_t(PropM::PropCatagories.size())) {
    if (auto& c = PropM::PropCatagories[size_t(openedCategory)];
        c && favpropID >= 0 && favpropID < int64_t(c->catID.size()) && c->FindProp(openedPropID) >= 0)
      PropM::mEditingOldPropID = openedPropID;
  }
  const auto made = PropM::editpropdata(propname()->Text(), prop, propflag, propx, propy, 0);
  lastSaveFiled = made.filed;
  if (!made.filed) {
    // Left set, the next new prop would take the edited prop's place.
    PropM::mEditingOldPropID = 0;
    fw::MessageBox(Strings::Fill(Strings::propedit_not_stored(), {Strings::propeditor()}));
    return;
  }
  Close();
}

void PropEditor::PushButton1_Action() {
  ClearSelection(true);
  saveprop();
}

void PropEditor::PushButton2_Action() { Close(); }

void PropEditor::setTitle() {
  if (!prop) return;
  const Format f = MeasureFormat(propflag, *prop);
  legacy8bit = f.legacy8bit;
  SetTitle(TitleFor(f));
}

void PropEditor::Event_EnableMenuItems() {
  for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll",
                           "ImageCropToSelection"})
    if (auto i = Item(name)) i->SetEnabled(false);
  const auto enable = [this](const char* name) {
    if (auto i = Item(name)) i->SetEnabled(true);
  };
  if (selectionOn)
    for (const char* name : {"EditClear", "EditCopy", "EditCut", "ImageCropToSelection"}) enable(name);
  if (undoprop) enable("EditUndo");
  enable("EditSelectAll");
  enable("EditPaste");
  // Canvas Size stands enabled beside Image Size and Crop; nothing handles it, so choosing
  // it changes nothing (the framework greys an item no handler reaches).
  enable("ImageCanvasSize");
}

// The arrow keys nudge the prop on the face; the key goes on to whoever else wants it.
bool PropEditor::Event_KeyDown(const std::string&) {
  const auto held = [](int i) {
    const auto code = Globals::Keys[size_t(i)];
    return code != 0 && fw::Keyboard::AsyncKeyDown(code);
  };
  int64_t x = propx, y = propy;
  if (held(Globals::kLeft)) --x;
  else if (held(Globals::kRight)) ++x;
  if (held(Globals::kUp)) --y;
  else if (held(Globals::kDown)) ++y;
  boundryOffset(propx, propy, x, y);
  Canvas1()->Invalidate(false);
  return false;
}

bool PropEditor::MacMenuInvoke(const std::string& name) {
  using H = bool (PropEditor::*)();
  static const std::pair<const char*, H> commands[] = {
      {"FileExportasPNG", &PropEditor::MacDo_FileExportasPNG},
      {"ImageImageSize", &PropEditor::MacDo_ImageImageSize},
      {"ImageAdjustmentsBrightnessContrast", &PropEditor::MacDo_ImageAdjustmentsBrightnessContrast},
      {"AdjustmentsInvert", &PropEditor::MacDo_AdjustmentsInvert},
      {"ImageRotationRotateRight", &PropEditor::MacDo_ImageRotationRotateRight},
      {"ImageRotationRotateLeft", &PropEditor::MacDo_ImageRotationRotateLeft},
      {"ImageRotationFlipHorizontal", &PropEditor::MacDo_ImageRotationFlipHorizontal},
      {"ImageRotationFlipVertical", &PropEditor::MacDo_ImageRotationFlipVertical},
      {"ImageCropToSelection", &PropEditor::MacDo_ImageCropToSelection},
      {"ViewCheckerBoard", &PropEditor::MacDo_ViewCheckerBoard},
      {"BackgroundSolidColor", &PropEditor::MacDo_BackgroundSolidColor},
  };
  for (auto& [item, h] : commands)
    if (name == item) return (this->*h)();
  return false;
}
