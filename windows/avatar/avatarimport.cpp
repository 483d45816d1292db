/*
 * Lets the user pick a prop format and size for one still picture, previews the result and passes
 * the picture's frames to the prop import. loadimage keeps the source, a reduced working copy and
 * the preview; each change of popup or slider writes the preference first and then calls loadimage
 * again, which reads it back. The preferences are therefore the shared state, and PrefWatch
 * carries changes both ways between this dialog and other windows. While stored values are copied
 * into the controls, following_ stops the handlers from writing them back. OK works from the
 * source picture, not from the scaled preview.
 */
#include "windows/avatar/avatarimport.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Slider.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/avatar/AvatarKinds.h"
#include "windows/avatar/ImportDialogs.h"
#include "windows/bag/BagPanel.h"

namespace {

using fw::LockBottomEdge, fw::LockLeftEdge, fw::LockRightEdge, fw::LockTopEdge;
constexpr int64_t kWidth = 312, kHeight = 397, kPreviewLeft = 46, kPreviewTop = 14;

// Holds the one dialog. A closed one stays here until Instance replaces it, so users of the slot
// must test IsClosed as well as null.
std::shared_ptr<avatarimport>& slot() {
  static std::shared_ptr<avatarimport> instance;
  return instance;
}

// Built on the first call and kept. The kinds are registered before the first row is made.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    AvatarKinds::Register();
    return std::vector<fw::ControlSpec> {
        AvatarKinds::Row("PushButton1", "ThemedButton", 167, 355, 93, 22, LockBottomEdge | LockRightEdge),
        AvatarKinds::Row("PopupMenu2", "ThemedPopupMenu", 20, 304, 125, 16, LockLeftEdge | LockTopEdge,
            {{"CaptionSize", "10"}, {"AcceptFocus", "true"}}),  // Tab stops on it
        AvatarKinds::Row("CheckBox1", "ThemedCheckBox", 167, 304, 145, 18, LockLeftEdge | LockTopEdge),
        AvatarKinds::Row("Slider1", "Slider", 46, 262, 220, 30, LockLeftEdge | LockTopEdge,
            {{"Minimum", "0"}, {"Maximum", "176"}, {"Value", "1"}, {"LineStep", "1"}, {"PageStep", "1"},
             {"TickInterval", "44"}}),  // a mark at each further prop a side
        AvatarKinds::Row("PushButton2", "ThemedButton", 52, 355, 93, 22, LockBottomEdge | LockRightEdge),
        AvatarKinds::Row("StaticText1", "Label", 46, 237, 220, 20, LockLeftEdge | LockTopEdge),
    };
  }();
  return rows;
}

}  // namespace

std::shared_ptr<avatarimport> avatarimport::Instance() {
  auto& s = slot();
  // A closed window is not shown again: a new one is made, so it starts with no source picture and
  // with the stored settings.
  if (!s || s->IsClosed()) {
    s = std::make_shared<avatarimport>();
    s->Show();
  }
  return s;
}

std::shared_ptr<avatarimport> avatarimport::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

avatarimport::avatarimport() : fw::Window(Kind::MovableModal, Placement::ParentScreen, kWidth, kHeight) {
  SetTitle(Strings::importasavatar());
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);
  // The controls exist only from here on; the accessors below look them up by name, so nothing may
  // use them earlier.
  fw::LayoutTable::Apply(*this, controlRows());
  PushButton1()->SetCaption(Strings::okay());
  PushButton1()->SetDefault(true);
  PushButton2()->SetCaption(Strings::cancel());
  PushButton2()->SetCancel(true);
  CheckBox1()->SetCaption(Strings::alwaysask());
  CheckBox1()->SetValue(false);
  auto label = StaticText1();
  label->SetAlignment(fw::Label::Align::Center);
  label->SetTextSize(10);
  auto slider = Slider1();
  slider->SetLiveScroll(true);
  PushButton1()->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  PushButton2()->OnAction = [this](ThemedButton&) { Close(); };
  PopupMenu2()->OnChange = [this](ThemedPopupMenu&) { PopupMenu2_Change(); };
  PopupMenu2_Open();
  // The stored size is set before OnValueChanged is attached, so opening the dialog does not write
  // the preference or announce a change.
  slider->SetValue(Pref::importavatarsize);
  slider->OnValueChanged = [this](fw::RangeControl&) { Slider1_ValueChanged(); };
}

std::vector<std::string> avatarimport::FormatRows() {
  const std::string legacy = Strings::legacy();
  return {Strings::custom() + " (32 bit)", legacy + "  (32 bit)", legacy + "  (20 bit)", legacy + "  (s20 bit)",
          legacy + "  (8 bit)"};
}

int64_t avatarimport::ExtraFlags(int64_t frames, int64_t size, int64_t format) {
  // For example, 12 frames at size 100 get the flag in format 0 and none in format 2; at size 0
  // they get it in either format. A single frame never does.
  return frames > 1 && (size == 0 || format == 0) ? PropM::PropFlagAnimated : 0;
}

std::shared_ptr<ThemedButton> avatarimport::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }
std::shared_ptr<ThemedPopupMenu> avatarimport::PopupMenu2() const { return ControlAs<ThemedPopupMenu>("PopupMenu2"); }
std::shared_ptr<ThemedCheckBox> avatarimport::CheckBox1() const { return ControlAs<ThemedCheckBox>("CheckBox1"); }
std::shared_ptr<fw::Slider> avatarimport::Slider1() const { return ControlAs<fw::Slider>("Slider1"); }
std::shared_ptr<ThemedButton> avatarimport::PushButton2() const { return ControlAs<ThemedButton>("PushButton2"); }
std::shared_ptr<fw::Label> avatarimport::StaticText1() const { return ControlAs<fw::Label>("StaticText1"); }

// The first call fixes the source and the working copy; later calls only rebuild the preview. A
// null picture throws while there is no source, and is ignored once there is one.
void avatarimport::loadimage(const std::shared_ptr<MyPicture>& picture) {
  PropM::KeldarClutOpen();
  if (!image2) {
    if (!picture) throw fw::NilObjectException("avatarimport: no picture");
    w = picture->Width, h = picture->Height;
    // FitInto changes w and h in place. 440 is twice the 220 pixel preview, so the working copy
    // keeps spare detail at the largest size.
    PropM::FitInto(440, w, h);
    image2 = picture;
    image = picture->Resize(std::max<int64_t>(w, 1), std::max<int64_t>(h, 1), 7, true);
  }
  w = image->Width, h = image->Height;
  // The slider counts from 44 upwards: 0 gives a limit of 44, 88 gives 132, and 176 gives 220, the
  // full preview area.
  PropM::FitInto(int64_t(Pref::importavatarsize) + 44, w, h);
  // Scaled from the working copy each time, not from the last preview, so moving the slider back
  // and forth loses no detail. The lower limit of 1 keeps a very thin picture from getting a side
  // of zero.
  displaypic = image->Resize(std::max<int64_t>(w, 1), std::max<int64_t>(h, 1), 7, true);
  StaticText1()->SetText(std::to_string(w) + "x" + std::to_string(h));
  // The palette is applied to the preview alone; image keeps its colours for a switch back to
  // another format.
  if (Pref::propformat == 4) PropM::KeldarPalette(*displaypic);
  RefreshRect(kPreviewLeft, kPreviewTop, 220, 220);
}

// Call it on a dialog already built. Hiding the check box also changes what OK does, since
// PushButton1_Action leaves lockpropcreation alone when the box is not visible.
void avatarimport::AsNewProp() {
  SetTitle(Strings::createnewprop());
  CheckBox1()->SetVisible(false);
  auto popup = PopupMenu2();
  popup->SetLeft(Width() / 2 - popup->Width() / 2);
}

void avatarimport::PopupMenu2_Open() {
  auto popup = PopupMenu2();
  popup->AddRows(FormatRows());
  // The rows must be there first. The row number is the stored format itself, so the order in
  // FormatRows cannot change without changing what saved preferences mean.
  popup->SetSelectedRowIndex(Pref::propformat);
}

void avatarimport::PopupMenu2_Change() {
  if (following_) return;
  const int64_t row = PopupMenu2()->SelectedRowIndex();
  auto slider = Slider1();
  // A lowered maximum brings the value down with it, and the slider's handler stores that;
  // a size the format leaves alone is not written.
  slider->SetMaximum(row == 0 ? 176 : 88);
  Pref::propformat = row;
  // Makes sure of the limit when leaving row 0: a value of 150 ends at 88.
  if (slider->Value() > slider->Maximum()) slider->SetValue(slider->Maximum());
  if (image2) loadimage(image2);
  PrefWatch::Changed();  // an open Options and the other import window show it
}

void avatarimport::Slider1_ValueChanged() {
  if (following_) return;
  // Stored before loadimage runs, because loadimage takes the size from the preference and not
  // from the slider.
  Pref::importavatarsize = uint16_t(Slider1()->Value());
  if (image2) loadimage(image2);
  PrefWatch::Changed();
}

void avatarimport::ShowStoredSettings() {
  auto popup = PopupMenu2();
  auto slider = Slider1();
  following_ = true;
  if (popup->SelectedRowIndex() != Pref::propformat) {
    popup->SetSelectedRowIndex(Pref::propformat);
    // PopupMenu2_Change returns at once while following_ is set, so the maximum is set here. It
    // must come before the value, or a stored 150 would meet the old limit of 88.
    slider->SetMaximum(popup->SelectedRowIndex() == 0 ? 176 : 88);
  }
  slider->SetValue(Pref::importavatarsize);
  following_ = false;
  if (image2) loadimage(image2);
}

void avatarimport::PushButton1_Action() {
  // "Always ask", ticked or left as it starts, keeps the dialog coming: a plain OK must not
  // turn it off for every later import (the preferences window does that). The hidden box
  // of a new prop says nothing.
  if (CheckBox1()->Visible()) {
    Pref::lockpropcreation = false;
    PrefWatch::Changed();
  }
  if (!image2) {
    Close();
    return;
  }
  // The frames come from the untouched source. Null frames are skipped below but still count
  // towards the animated flag.
  const auto frames = PropM::ImportServices().OpenMultipleFrames(image2);
  const int64_t extra = ExtraFlags(int64_t(frames.size()), Pref::importavatarsize, Pref::propformat);
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (*it) PropM::makepasteprops(*it, true, extra);
  Close();
}

void avatarimport::Event_Open() {
  ImportDialogs::Opened(*this, *PushButton1(), *PushButton2(), *StaticText1());
  // The callback holds a bare this, so the token must not outlive the window; Event_Close drops
  // it.
  watch_ = PrefWatch::Listen([this] { ShowStoredSettings(); });
  fw::Window::Event_Open();
}

void avatarimport::Event_Activate() {
  BagPanel::KeepAboveBag(this);
  fw::Window::Event_Activate();
}

void avatarimport::Event_Close() {
  watch_.reset();
  PropM::KeldarClutClose();
  fw::Window::Event_Close();
}

void avatarimport::Event_Paint(fw::Graphics& g) {
  if (!displaypic) return;
  // Drawn from the top left corner of the area, not centred. loadimage refreshes the whole 220
  // square so that a smaller preview leaves no rest of a larger one.
  if (auto pic = displaypic->RBPicture(true)) g.DrawPicture(*pic, kPreviewLeft, kPreviewTop);
}

bool avatarimport::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
