// The Edit menu's sound volume and mute, the View menu's toolbar, theme, user name and text
// size commands, the Window menu's smiley, macro and decoration windows, the name-tag
// decoration and "Show Current Avatar".
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/SoundMenu.h"
#include "mainwindow/toolbar/ToolbarMenu.h"
#include "platform/gui/MenuItem.h"
#include "props/PropAnimHolds.h"
#include "room/TheRoom.h"

namespace {
ChatBarServices& S() { return ChatBarServices::Current(); }
// The services are optional hooks, and calling an empty std::function would throw.
void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

bool Main::_Soundvolume_Action(int64_t index) {
  // Step 0 is "off": what is already playing is stopped as well, not just the volume set for later
  // sounds.
  if (index == 0) {
    call(S().StopSound);
    call(S().StopMidi);
  }
  SoundMenu::SetStep(index);
  return true;
}

// Mute remembers the step and the next call restores it: at step 7 it stores 7 and sets 0, then at
// 0 it sets 7 again.
bool Main::_OptionsMuteSounds_Action() {
  const int64_t step = SoundMenu::Step();
  if (step > 0) {
    mMuteMemory = step;
    SoundMenu::SetStep(0);
    call(S().StopSound);
    call(S().StopMidi);
  } else {
    // The volume was already off with nothing remembered, so unmuting goes to the loudest step,
    // 10.
    if (mMuteMemory <= 0) mMuteMemory = 10;
    SoundMenu::SetStep(mMuteMemory);
  }
  return true;
}

bool Main::_ViewCustomizeToolbar_Action() {
  ToolbarMenu::ShowCustomizeWindow(*this);
  return true;
}

bool Main::_ViewThemes_Action() {
  call(S().ShowThemesPage);
  return true;
}

bool Main::_AvatarsChangeAvatarName_Action() {
  call(S().SelectUserNameText);
  return true;
}

bool Main::_ViewMakeTextBigger_Action() {
  ChangeGlobalTextSize(1);
  return true;
}
bool Main::_ViewMakeTextSmaller_Action() {
  ChangeGlobalTextSize(-1);
  return true;
}
bool Main::_ViewMakeTextNormalSize_Action() {
  ChangeGlobalTextSize(0);
  return true;
}

bool Main::_ViewShowCurrentAvatar_Action() {
  if (PropM::PropEditorInUse()) return true;
  if (!currentroom || !currentroom->currentUser) return true;
  if (S().LocateProps) S().LocateProps(currentroom->currentUser->props);
  return true;
}

bool Main::_WindowAvatarMacros_Action() {
  auto item = WindowAvatarMacros();
  // A missing item counts as unchecked, so the command then opens the window.
  call(item && item->Checked() ? S().CloseAvatarMacros : S().ShowAvatarMacros);
  return true;
}

bool Main::_WindowSmiley_Action() {
  auto item = WindowSmiley();
  call(item && item->Checked() ? S().CloseSmileys : S().ShowSmileys);
  return true;
}

// Three cases: a worn decoration is taken off, a saved one is put on, and with neither the picker
// opens. IDs start at 1, so 0 means none.
bool Main::_WindowDecorations_Action() {
  if (!currentroom || !currentroom->currentUser) return true;
  TheRoom& room = *currentroom;
  UserInfo& me = *room.currentUser;
  auto item = WindowDecorations();
  // Tested before the saved choice, so a click while wearing one takes it off and leaves the saved
  // ID alone here for the next click.
  if (me.currentDecorationID >= 1) {
    room.DecoWear(0);
    if (item) item->SetChecked(false);
  } else if (Pref::currentDecorationID < 1) {
    call(S().ShowDecorationPicker);
  } else {
    // With 5 saved and none worn, this wears 5 and ticks the item.
    room.DecoWear(Pref::currentDecorationID);
    if (item) item->SetChecked(true);
  }
  return true;
}

bool Main::_WindowDecorationBag_Action() {
  call(S().ShowDecorationPicker);
  return true;
}
