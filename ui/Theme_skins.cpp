// Themed scroll-bar skins and frames over native controls, and the clock that keeps them
// in step with the controls under them.
#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/NativeLook.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextArea.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/ThemeSkin.h"

namespace Theme {

namespace {
constexpr int kClassicScrollbarSearch = 4;  // the widget and its three nearest ancestors
constexpr int64_t kSkinClockMs = 100;
}  // namespace

// A scroll bar gets a drawn skin over it, while a list box or text area keeps its native bars and
// only has them switched to the classic kind. Other controls are left alone, and showArrows and
// vertical matter only for the first case.
void AttachScrollSkin(fw::Control* control, bool vertical, bool showArrows) {
  if (!control) return;
  if (dynamic_cast<fw::ScrollBar*>(control)) {
    std::shared_ptr<ThemeSkin> skin = ThemeSkins::New();
    skin->SetShowArrows(showArrows);
    skin->Attach(*control, vertical, ThemeSkin::kScrollBar);
    // mSkins holds weak references, so this entry does not keep the skin alive. Once its last
    // owner lets go, the next tick drops the entry.
    mSkins.push_back(skin);
    StartSkinClock();
  } else if (dynamic_cast<fw::ListBox*>(control) || dynamic_cast<fw::TextArea*>(control)) {
    LinuxClassicScrollbars(control);
  }
}

// A frame is four separate skins, one for each side number from 0 to 3, and each has its own entry
// in mSkins.
void AttachFrame(fw::Control* control) {
  if (!control) return;
  for (int64_t side = 0; side < 4; ++side) {
    std::shared_ptr<ThemeSkin> skin = ThemeSkins::New();
    skin->AttachFrame(*control, side);
    mSkins.push_back(skin);
  }
  StartSkinClock();
}

// Climbs from the control's own widget towards the root and stops at the first scrolled window. A
// control with no handle yet is passed over silently, so call this once the native widget exists.
void LinuxClassicScrollbars(fw::Control* control) {
  if (!control || !control->Handle()) return;
  void* widget = control->Handle();
  for (int looked = 0; widget && looked < kClassicScrollbarSearch; ++looked) {
    if (GTypeName(widget) == "GtkScrolledWindow") {
      fw::NativeLook::SetOverlayScrolling(widget, false);
      return;
    }
    widget = fw::NativeLook::Parent(widget);
  }
  Globals::DebugLogCat(Globals::UI,
                       "[THEME] " + control->Name() + ": no GtkScrolledWindow for the classic scrollbar (handle " +
                           GTypeName(control->Handle()) + ")",
                       fw::Color::RGB(0, 255, 0));
}

// Never returns an empty string, so the log line above stays readable; names are cut to 64 bytes.
std::string GTypeName(void* widget) {
  if (!widget) return "(none)";
  std::string name = fw::NativeLook::TypeName(widget);
  if (name.empty()) return "(unknown)";
  return name.substr(0, 64);
}

// One timer serves all skins. The run mode is set on each call because SkinClockTick turns the
// timer off when no skins remain.
void StartSkinClock() {
  if (!mSkinTimer) {
    mSkinTimer = std::make_unique<fw::Timer>();
    mSkinTimer->SetPeriod(kSkinClockMs);
    mSkinTimer->Action = [](fw::Timer& t) { SkinClockTick(t); };
  }
  mSkinTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void SkinClockTick(fw::Timer& timer) {
  if (Globals::MainClosed) {
    timer.SetRunMode(fw::Timer::Mode::Off);
    return;
  }
  // Last to first, so that removing an entry moves none still to be visited.
  for (size_t i = mSkins.size(); i-- > 0;) {
    // The locked pointer keeps the skin alive through Sync and Fail, even if its control goes away
    // meanwhile.
    std::shared_ptr<ThemeSkin> skin = mSkins[i].lock();
    if (!skin) {
      mSkins.erase(mSkins.begin() + std::ptrdiff_t(i));
      continue;
    }
    try {
      skin->Sync(false);
    } catch (const std::exception& e) {
      skin->Fail(e, "Sync");
      // Sync or Fail may have shortened the list, so the index is checked again before erasing.
      if (i < mSkins.size()) mSkins.erase(mSkins.begin() + std::ptrdiff_t(i));
    } catch (...) {
      skin->Fail(fw::RuntimeException("a failure of no known kind"), "Sync");
      if (i < mSkins.size()) mSkins.erase(mSkins.begin() + std::ptrdiff_t(i));
    }
  }
  if (mSkins.empty()) timer.SetRunMode(fw::Timer::Mode::Off);
}

}  // namespace Theme
