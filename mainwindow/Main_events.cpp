// The window's size, minimise, paint, wheel and key events.
#include <algorithm>
#include <cstdlib>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Application.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/TextField.h"

namespace {
// Size events settle whether the window counts as maximised, then lay the controls out through
// Resizer and refresh the view, refitting the room's zoom where the preference asks for it. A
// resize, maximise or restore not made by the program arms the fit, without which ApplyFitZoom
// returns at once. Minimising records the floating windows it hides, for RestoreMinimizeHidden to
// bring back. The wheel and key handlers return true when they have used the event.
constexpr fw::Color kUiBlue = fw::Color::RGB(0x00, 0x88, 0xCC);
constexpr fw::Color kHtmlLogOrange = fw::Color::RGB(0xFF, 0x8C, 0x00);
}  // namespace

void Main::Event_Resized() {
  const double started = fw::Microseconds();
  bool maximized = LooksMaximized();
  // Just the step into maximised is questioned: once Pref::Maximized is set, later resizes skip
  // this test.
  if (maximized && !Pref::Maximized) {
    // A snap of the window to the room that happens to fill the screen is no maximise.
    bool snapped = fuckerSnatch;
    // Without the flag, a snap is known by time and size. Within two seconds of mSnapAtUs, a
    // wanted 1000x700 still matches 1016x748, but not 1017x700.
    if (!snapped)
      snapped = fw::Microseconds() - mSnapAtUs < 2000000.0 && std::llabs(Width() - mSnapWantW) <= 16 &&
                std::llabs(Height() - mSnapWantH) <= 48;
    if (snapped) {
      maximized = false;
      if (!mSnapFillLogged) {
        mSnapFillLogged = true;
        Globals::DebugLogCat(Globals::UI,
                             "[maximized] the window fills the screen because it was snapped to the room (" +
                                 std::to_string(Width()) + "x" + std::to_string(Height()) +
                                 "): not taken as a maximize",
                             kUiBlue);
      }
    }
  }
  if (Globals::appIsQuitting) return;
  // Taken before Pref::Maximized is overwritten below, because the choice of Resizer arguments
  // still depends on the old value.
  const bool unmaximized = Pref::Maximized && !maximized;
  interfaceBusy = true;
  if (unmaximized)
    if (auto view = ChatEnvironment1()) view->resetbgloc();
  Pref::Maximized = maximized;
  // A lean tab switch skips the toolbar redraw and the environment update, but still fits and lays
  // out.
  const bool lean = mTabSwitchFit && FitLean;
  if (!lean)
    if (auto bar = MainToolbar1()) bar->reDraw();
  // The zoom is settled before Resizer runs, so the layout works with the room's new display size.
  if (Pref::roomFitWindow >= 1) ApplyFitZoom(false);
  ScreenFitAfterAnswer();
  UpdateFitMinimums();
  if (!fuckerSnatch) {
    if (unmaximized) Resizer(false, true, true);
    else Resizer(true, true, false);
  }
  if (!lean) UpdateEnvironment();
  if (mTabSwitchFit) {
    ++mTsResizedN;
    mTsResizedUs += fw::Microseconds() - started;
  }
}

void Main::Event_Resizing() {
  interfaceBusy = true;
  LiveResizing = true;
  // Each resize event replaces the pending call, so EndLiveResize runs once, a full delay after
  // the last event. The weak pointer lets the window be destroyed meanwhile.
  mEndLiveResize.Cancel();
  std::weak_ptr<fw::Window> self = weak_from_this();
  mEndLiveResize = fw::CallLater(350, [self] {
    if (auto w = self.lock()) static_cast<Main&>(*w).EndLiveResize();
  });
  // The window's own sizing (its first show, the snaps to the room) leaves the fit unarmed.
  if (!ChangeFromProgram()) mFitArmed = true;
  // Live fitting is held to one pass per four ticks. Passing true leaves the web embeds stale
  // until a fit that is not deferred.
  if (Pref::roomFitWindow >= 2 && fw::Ticks() - mLastFitTicks >= 4) {
    mLastFitTicks = fw::Ticks();
    ApplyFitZoom(true);
  }
  Resizer(true, true, false);
  UpdateEnvironment();
}

void Main::Event_Maximize() {
  if (!ChangeFromProgram()) mFitArmed = true;  // not by a maximise stored from the last run
  Pref::Maximized = true;
  if (auto view = ChatEnvironment1()) view->SetMouseCursor(fw::MouseCursor::HandOpen());
  Resizer(true, true, false);
  UpdateEnvironment();
}

void Main::Event_Restore() {
  if (!ChangeFromProgram()) mFitArmed = true;
  Pref::Maximized = false;
  if (auto view = ChatEnvironment1()) view->resetbgloc();
  interfaceBusy = true;
  // The web viewers stay hidden while the layout changes and come back once it is done.
  ShowHideWebViewers(false);
  Resizer(false, true, true);
  UpdateEnvironment();
  ShowHideWebViewers(true);
  RepaintBehindTransparentEmbeds();
}

void Main::Event_Minimize() {
  Globals::minimizeHidden.clear();
  mMinimizePlaces.clear();
  fw::Application& app = fw::App();
  for (int64_t i = app.WindowCount() - 1; i >= 0; --i) {
    auto w = app.WindowAt(i);
    // Windows already hidden are not listed, so restoring does not show one that was closed from
    // view before the minimise.
    if (!w || w.get() == this || w->WindowKind() != Kind::Floating || !w->Visible()) continue;
    const int64_t handle = int64_t(reinterpret_cast<intptr_t>(w->Handle()));
    Globals::minimizeHidden.push_back(handle);
    mMinimizePlaces[handle] = {w->Left(), w->Top()};
    w->Hide();
    Globals::DebugLogCat(Globals::UI, "[HTMLLOG] Minimize HID " + w->Title(), kHtmlLogOrange);
  }
}

void Main::Event_Paint(fw::Graphics& g) {
  auto field = TextField2();
  if (!field || !field->Visible()) return;
  auto& theme = MainWindowServices::Current().ThemeColor;
  std::optional<fw::Color> border = theme ? theme("border") : std::nullopt;
  g.SetForeColor(border ? *border : fw::Color::RGB(0x80, 0x80, 0x80));
  // The frame lies one pixel outside the field: a 100x24 field at 10,20 gets a 102x26 rectangle at
  // 9,19.
  g.DrawRect(double(field->Left() - 1), double(field->Top() - 1), double(field->Width() + 2), double(field->Height() + 2));
}

bool Main::Event_MouseWheel(int64_t, int64_t, int64_t, int64_t dy) {
  const bool ctrl = Globals::AsyncControlKey ? Globals::AsyncControlKey() : fw::Keyboard::AsyncControlKey();
  if (!ctrl) return false;
  auto& services = MainWindowServices::Current();
  if (dy < 0) {
    if (services.Zlarger) services.Zlarger();
  } else if (services.Zsmaller) {
    services.Zsmaller();
  }
  // With Control held the wheel counts as used even when no zoom service is set.
  return true;
}

bool Main::Event_KeyDown(const std::string& key) {
  if (TabTabs(key, false)) return true;
  const bool ctrl = Globals::AsyncControlKey ? Globals::AsyncControlKey() : fw::Keyboard::AsyncControlKey();
  // Plain Tab moves the focus from the chat field to the room's background, and from anywhere else
  // to the field. It is swallowed even if neither exists.
  if (key == "\t" && !ctrl) {
    auto field = TextField2();
    auto view = ChatEnvironment1();
    if (field && Focus() == field.get()) {
      if (view && view->bg) view->bg->SetFocus();
    } else if (field) {
      field->SetFocus();
    }
    return true;
  }
  return KeyDown(key, true);
}
