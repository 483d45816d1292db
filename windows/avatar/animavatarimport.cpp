/*
 * Sets up the animated import dialog, loads its frames and keeps its size slider in step with a
 * stored preference. Loading stores the frames and flags, restarts the preview from the first
 * frame and decides whether the timer runs. Moving the slider writes the preference and announces
 * the change; an announcement from elsewhere comes back through ShowStoredSize, which sets the
 * slider without writing. Closing ends both the listening and the timer.
 */
#include "windows/avatar/animavatarimport.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Slider.h"
#include "props/PropM.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/avatar/AvatarKinds.h"
#include "windows/avatar/ImportDialogs.h"
#include "windows/bag/BagPanel.h"

namespace {

using fw::LockBottomEdge, fw::LockLeftEdge, fw::LockRightEdge, fw::LockTopEdge;
constexpr int64_t kWidth = 312, kHeight = 420;

// Holds a strong reference, so a closed dialog stays in memory until Instance replaces it.
std::shared_ptr<animavatarimport>& slot() {
  static std::shared_ptr<animavatarimport> instance;
  return instance;
}

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    // Registering while the rows are built makes the kinds known before the constructor applies
    // the table.
    AvatarKinds::Register();
    // The slider's 0 to 176, plus the 44 added by the size rule, gives bounds from 44 to 220; the
    // marks fall on 44, 88, 132, 176 and 220.
    return std::vector<fw::ControlSpec> {
        AvatarKinds::Row("btnOK", "ThemedButton", 167, 388, 93, 22, LockBottomEdge | LockRightEdge),
        AvatarKinds::Row("btnCancel", "ThemedButton", 52, 388, 93, 22, LockBottomEdge | LockRightEdge),
        AvatarKinds::Row("sldSize", "Slider", 46, 282, 220, 30, LockLeftEdge | LockTopEdge,
            {{"Minimum", "0"}, {"Maximum", "176"}, {"Value", "1"}, {"LineStep", "1"}, {"PageStep", "1"},
             {"TickInterval", "44"}}),  // a mark at each further prop a side
        AvatarKinds::Row("lblSize", "Label", 46, 257, 220, 20, LockLeftEdge | LockTopEdge),
        AvatarKinds::Row("popMode", "ThemedPopupMenu", 20, 322, 180, 16, LockLeftEdge | LockTopEdge,
            {{"CaptionSize", "10"}, {"AcceptFocus", "true"}}),  // Tab stops on it
        AvatarKinds::Row("lblFrames", "Label", 20, 348, 272, 20, LockLeftEdge | LockTopEdge),
    };
  }();
  return rows;
}

}  // namespace

std::shared_ptr<animavatarimport> animavatarimport::Instance() {
  auto& s = slot();
  // A closed dialog is not reused: the new one starts without frames and with its flags at their
  // defaults.
  if (!s || s->IsClosed()) s = std::make_shared<animavatarimport>();
  return s;
}

std::shared_ptr<animavatarimport> animavatarimport::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

animavatarimport::animavatarimport() : fw::Window(Kind::MovableModal, Placement::ParentScreen, kWidth, kHeight) {
  SetTitle(Strings::importasavatar());
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
  fw::LayoutTable::Apply(*this, controlRows());
  btnOK()->SetCaption(Strings::okay());
  btnOK()->SetDefault(true);
  btnCancel()->SetCaption(Strings::cancel());
  btnCancel()->SetCancel(true);
  lblSize()->SetAlignment(fw::Label::Align::Center);
  lblSize()->SetTextSize(10);
  lblFrames()->SetTextSize(9);
  lblFrames()->SetTextColor(fw::Color::RGB(102, 102, 102));
  sldSize()->SetLiveScroll(true);
  // Set before the handlers are attached, so restoring the stored size does not reach
  // sldSize_ValueChanged.
  sldSize()->SetValue(Pref::importavatarsize);
  popMode_Open();
  btnOK()->OnAction = [this](ThemedButton&) { btnOK_Action(); };
  btnCancel()->OnAction = [this](ThemedButton&) { btnCancel_Action(); };
  sldSize()->OnValueChanged = [this](fw::RangeControl&) { sldSize_ValueChanged(); };
  // The timer is only prepared here; loadAnimatedFrames starts it.
  mTimer.SetPeriod(100);
  mTimer.Action = [this](fw::Timer&) { tmrAnim_Action(); };
}

// The timer's action captures this, so it must not fire once the dialog is being destroyed.
animavatarimport::~animavatarimport() { mTimer.SetRunMode(fw::Timer::Mode::Off); }

std::shared_ptr<ThemedButton> animavatarimport::btnOK() const { return ControlAs<ThemedButton>("btnOK"); }
std::shared_ptr<ThemedButton> animavatarimport::btnCancel() const { return ControlAs<ThemedButton>("btnCancel"); }
std::shared_ptr<fw::Slider> animavatarimport::sldSize() const { return ControlAs<fw::Slider>("sldSize"); }
std::shared_ptr<fw::Label> animavatarimport::lblSize() const { return ControlAs<fw::Label>("lblSize"); }
std::shared_ptr<ThemedPopupMenu> animavatarimport::popMode() const { return ControlAs<ThemedPopupMenu>("popMode"); }
std::shared_ptr<fw::Label> animavatarimport::lblFrames() const { return ControlAs<fw::Label>("lblFrames"); }

void animavatarimport::popMode_Open() {
  auto popup = popMode();
  popup->AddRows({Strings::gifAnimBtnAnimated(), Strings::gifAnimBtnClassic()});
  popup->SetSelectedRowIndex(0);
}

void animavatarimport::btnCancel_Action() {
  mTimer.SetRunMode(fw::Timer::Mode::Off);
  Close();
}

void animavatarimport::sldSize_ValueChanged() {
  // Without this return, a value set by ShowStoredSize could be written back and announced again,
  // calling the listeners in a circle.
  if (following_) return;
  // The slider's range of 0 to 176 fits the unsigned 16-bit value.
  Pref::importavatarsize = uint16_t(sldSize()->Value());
  updatePreview();
  PrefWatch::Changed();  // an open Options and the other import window show it
}

void animavatarimport::ShowStoredSize() {
  following_ = true;
  sldSize()->SetValue(Pref::importavatarsize);
  following_ = false;
  // The slider's handler was muted above, so the preview has to be refreshed here.
  updatePreview();
}

void animavatarimport::loadAnimatedImage(const std::shared_ptr<MyPicture>& picture, bool saveToBag) {
  PropM::KeldarClutOpen();
  savetobag = saveToBag;
  sourceImage = picture;
  allFrames.clear();
  allDelays.clear();
  // The stored head and ghost flags are handed back unchanged.
  loadAnimatedFrames({}, {}, savetobag, mHeadFlag, mGhostFlag);
}

void animavatarimport::loadAnimatedFrames(const std::vector<std::shared_ptr<MyPicture>>& frames,
                                          const std::vector<int64_t>& delays, bool saveToBag, bool headFlag,
                                          bool ghostFlag) {
  PropM::KeldarClutOpen();
  savetobag = saveToBag;
  mHeadFlag = headFlag;
  mGhostFlag = ghostFlag;
  allFrames = frames;
  allDelays = delays;
  sldSize()->SetValue(Pref::importavatarsize);
  currentFrame = 0;
  // A single frame has nothing to advance and no mode to choose. An empty list takes the other
  // branch.
  if (allFrames.size() == 1) {
    popMode()->SetVisible(false);
    mTimer.SetRunMode(fw::Timer::Mode::Off);
  } else {
    popMode()->SetVisible(true);
    // A reload begins at 100 ms again, whatever period the timer had before.
    mTimer.SetPeriod(100);
    mTimer.SetRunMode(fw::Timer::Mode::Multiple);
  }
  updatePreview();
}

void animavatarimport::Event_Open() {
  ImportDialogs::Opened(*this, *btnOK(), *btnCancel(), *lblSize());
  // The token is kept for as long as the dialog listens. Event_Close drops it, because the closed
  // dialog may still sit in the static slot and would go on following the preference.
  watch_ = PrefWatch::Listen([this] { ShowStoredSize(); });
  fw::Window::Event_Open();
}

void animavatarimport::Event_Activate() {
  // Repeated at each activation, not just at opening, so the dialog is put above the bag again
  // when the user returns to it.
  BagPanel::KeepAboveBag(this);
  fw::Window::Event_Activate();
}

void animavatarimport::Event_Close() {
  watch_.reset();
  mTimer.SetRunMode(fw::Timer::Mode::Off);
  PropM::KeldarClutClose();
  fw::Window::Event_Close();
}

bool animavatarimport::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
