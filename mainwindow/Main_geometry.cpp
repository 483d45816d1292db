// Window geometry: the chat field's height from its font size, the chat bar's height, the
// saved place, windows hidden by minimising, the re-snap and z-order timers, the three
// text sizes, and the pointer in room coordinates.
#include <algorithm>
#include <cstdlib>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "room/model/RoomZoom.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Declares.h"

// Fits the chat field and the window around it to the font preference, restores the saved place
// and the windows hidden by a minimise, re-snaps the window through a one-shot timer, and turns
// the pointer into room coordinates. Event_Minimize fills the handle list and places that are used
// up here. The chat bar height computed here goes into BarHeight, and from there into the room's
// zoom fits and least window size.
void Main::ApplyChatInputSize() {
  int64_t size = Pref::chatInputFontSize;
  // A size under 9 falls back to 14 instead of being raised to 9, while one over 36 is cut to 36.
  if (size < 9) size = 14;
  if (size > 36) size = 36;
  if (mBaselineFieldHeight == 0) {
    mBaselineFieldHeight = 24;
    mAppliedInputDelta = 0;
  }
  // The field never gets lower than its baseline: size 14 gives 26, but size 9 would give 21 and
  // stays at 24.
  const int64_t fieldHeight = std::max(size + 12, mBaselineFieldHeight);
  if (auto field = TextField2()) {
    field->SetTextSize(double(size));
    field->SetHeight(fieldHeight);
  }
  // The window changes just by what is not yet applied. Going from size 14 to 20 moves the delta
  // from 2 to 8 and adds 6; a repeated call adds nothing.
  const int64_t delta = fieldHeight - mBaselineFieldHeight;
  if (delta != mAppliedInputDelta) {
    SetHeight(Height() + (delta - mAppliedInputDelta));
    mAppliedInputDelta = delta;
  }
  auto view = ChatEnvironment1();
  if (view && view->bg) view->SetEnvoLocation(view->bg->Left(), view->bg->Top(), false);
}

int64_t Main::ChatBoxAreaNeeded() const {
  // A missing control or a height outside 1 to 200 counts as 24. A field of 32 and a label of 20
  // need 60, or 40 when compact.
  auto measured = [](int64_t h) { return h >= 1 && h <= 200 ? h : 24; };
  auto label = StaticText2();
  auto field = TextField2();
  const int64_t L = measured(label ? label->Height() : 0), F = measured(field ? field->Height() : 0);
  return ChatBarCompact() ? F + 8 : F + L + 8;
}

void Main::ApplySavedWindowPosition() {
  Pref::Place place = Pref::KelwinXY;
  auto snap = ViewSnapWindowtoRoomSize();
  // With the snap on, the room decides the window's size, so the saved width and height are
  // blanked and the position is kept.
  if (snap && snap->Checked() && place.size() >= 4) place[2] = place[3] = 0;
  Pref::FrameworkWindow placed(shared_from_this());
  Pref::loadwindowposition(placed, place);
}

void Main::RestoreMinimizeHidden() {
  // Still minimised: the windows stay hidden and listed for the activation that shows it.
  if (IsMinimized() || Globals::minimizeHidden.empty()) return;
  fw::Application& app = fw::App();
  // Windows are matched by handle among those now open, so one closed since the minimise is simply
  // not found.
  for (int64_t i = 0; i < app.WindowCount(); ++i) {
    auto w = app.WindowAt(i);
    if (!w || w->Visible()) continue;
    const int64_t handle = int64_t(reinterpret_cast<intptr_t>(w->Handle()));
    if (std::find(Globals::minimizeHidden.begin(), Globals::minimizeHidden.end(), handle) ==
        Globals::minimizeHidden.end())
      continue;
    // Shown again where it stood: a window manager places a window mapped anew as it
    // places a new one.
    if (auto at = mMinimizePlaces.find(handle); at != mMinimizePlaces.end()) w->Move(at->second.first, at->second.second);
    w->Show();
    Globals::DebugLogCat(Globals::UI, "[HTMLLOG] Restore SHOWED " + w->Title(), fw::Color::RGB(0xFF, 0x8C, 0x00));
  }
  // Emptied after one pass, so a later activation does not show these windows again.
  Globals::minimizeHidden.clear();
  mMinimizePlaces.clear();
}

void Main::LinuxSplashResizeAgain() {
  auto snap = ViewSnapWindowtoRoomSize();
  // A timer already held means a re-snap is pending, and no second one is started.
  if (!snap || !snap->Checked() || Pref::Maximized || mLinuxSplashResizeTimer) return;
  mLinuxSplashResizeTimer = std::make_shared<fw::Timer>();
  mLinuxSplashResizeTimer->SetPeriod(250);
  mLinuxSplashResizeTimer->Action = [this](fw::Timer& t) { LinuxSplashResizeFire(t); };
  mLinuxSplashResizeTimer->SetRunMode(fw::Timer::Mode::Single);
}

void Main::LinuxSplashResizeFire(fw::Timer& timer) {
  auto snap = ViewSnapWindowtoRoomSize();
  // Checked again because the snap setting or the maximised state can change during the delay.
  if (snap && snap->Checked() && !Pref::Maximized) SnapWindowSize(false);
  timer.SetRunMode(fw::Timer::Mode::Off);
  // The timer's own action runs now: it is dropped once the action has returned.
  std::shared_ptr<fw::Timer> done = std::move(mLinuxSplashResizeTimer);
  // The action captures this window and must not be destroyed while it runs. The deferred call
  // keeps the timer alive until then, and the emptied member lets a new re-snap be scheduled.
  fw::CallLater(0, [done] { done->Action = nullptr; });
}

void Main::LinuxZOrderTick(fw::Timer&) { Globals::RaiseAllChildrenAboveMain(); }

void Main::ChangeGlobalTextSize(int64_t step) {
  // Step 0 is the reset to the default sizes, not a step without effect.
  if (step != 0) {
    Pref::logfontsizemenu += step;
    Pref::speechfontsize += step;
    Pref::nametagfontsize += step;
  } else {
    Pref::logfontsizemenu = 13;
    Pref::speechfontsize = 13;
    Pref::nametagfontsize = 14;
  }
  // Each size is clamped by itself, so their spacing can be lost at a limit: 13, 13, 14 raised by
  // 17 become 30, 30, 30, and lowered by 17 again 13, 13, 13.
  Pref::logfontsizemenu = std::clamp<int64_t>(Pref::logfontsizemenu, 9, 30);
  Pref::speechfontsize = std::clamp<int64_t>(Pref::speechfontsize, 9, 30);
  Pref::nametagfontsize = std::clamp<int64_t>(Pref::nametagfontsize, 9, 30);
  UpdateGlobalTexts();
  if (auto& apply = MainWindowServices::Current().ChatLogApplyFontSize) apply(Pref::logfontsizemenu);
}

int64_t Main::BGmouseX() const {
  // Without a room there is no zoom to convert by, so callers need a shown room or must handle the
  // exception.
  if (!currentroom) throw fw::NilObjectException("no shown room");
  auto view = ChatEnvironment1();
  const int64_t mouse = MouseX();
  const int64_t left = view && view->bg ? view->bg->Left() : 0;
  return RoomZoom::CanvasToRoom(double(mouse - left), currentroom->zoom);
}

int64_t Main::BGmouseY() const {
  if (!currentroom) throw fw::NilObjectException("no shown room");
  auto view = ChatEnvironment1();
  const int64_t mouse = MouseY();
  const int64_t top = view && view->bg ? view->bg->Top() : 0;
  // Unlike x, y also loses the view's own Top, as the view sits below the bars but is taken to
  // span the window's full width.
  return RoomZoom::CanvasToRoom(double(mouse - top - (view ? view->Top() : 0)), currentroom->zoom);
}

void Main::RefreshEmojiButtonIcon() {
  if (auto icon = btnEmojiPicker()) icon->Invalidate(true);
}

// Asks about the window itself, whereas Pref::Maximized holds the last state accepted;
// Event_Resized compares the two to notice a change.
bool Main::LooksMaximized() const { return Declares::IsMaximized(*this); }
