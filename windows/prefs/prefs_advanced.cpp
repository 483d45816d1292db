// The advanced and performance panes' share of loading and saving that no binding row says:
// the rows the window builds, the states that follow a value, and the effects of a save on
// the running program.
#include <array>
#include <utility>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/gui/Controls.h"
#include "props/GETprops.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/PrefsGuard.h"
#include "windows/prefs/prefs.h"

namespace {
std::shared_ptr<Main> openMain() { return Globals::MainClosed ? nullptr : MainIfOpen(); }
}  // namespace

void prefs::populateRateMenu(ThemedPopupMenu& popup) {
  popup.RemoveAllRows();
  const std::array<std::pair<std::string, const char*>, 4> rows = {
      {{Strings::anim_fps_native(), "0"}, {"60 FPS", "60"}, {"30 FPS", "30"}, {"15 FPS", "15"}}};
  for (const auto& [text, tag] : rows) {
    popup.AddRow(text);
    popup.SetRowTagAt(popup.RowCount() - 1, fw::Variant(std::string(tag)));
  }
}

// ---- advanced

void prefs::prepareAdvanced() {
  auto pane = AdvancedControls();
  if (!pane) return;
  if (auto fit = pane->roomFitWindow()) {
    fit->RemoveAllRows();
    for (const auto& text : {Strings::roomfit_off(), Strings::roomfit_release(), Strings::roomfit_live()}) fit->AddRow(text);
  }
  // Selecting the stored identity shows no message, should a change handler run.
  pane->SuppressBrowserMsg = true;
}

void prefs::loadAdvanced() {
  auto pane = AdvancedControls();
  if (!pane) return;
  pane->SuppressBrowserMsg = false;
}

// The cache field and its "MB" follow the auto-clean box as shown. A slider set to the value
// it already had reports nothing: the readouts are written here.
void prefs::applyAdvancedRules() {
  auto pane = AdvancedControls();
  if (!pane) return;
  if (pane->webCacheAutoClean() && pane->webCacheThresholdField()) pane->webCacheAutoClean_Action();
  if (pane->proprequestdelay() && pane->StaticText5()) pane->proprequestdelay_ValueChanged();
  if (pane->maxpropdownloada() && pane->StaticText51()) pane->maxpropdownloada_ValueChanged();
}

void prefs::saveAdvanced(bool scrollbarsHiddenBefore) {
  auto main = openMain();
  if (!main) return;
  PrefsGuard::Step("the scroll bars", [&] {
    if (Pref::hideRoomScrollbars != scrollbarsHiddenBefore) main->ApplyScrollbarPref();
  });
  PrefsGuard::Step("the tab badges", [&] { main->ApplyTabBadgePref(); });
  // The window's smallest size follows the fit at once, not at its next resize.
  PrefsGuard::Step("the room fit", [&] { main->UpdateFitMinimums(); });
  // Every open connection downloads and asks at the new pace at once.
  PrefsGuard::Step("the prop requests", [&] {
    for (const auto& room : main->roomarray) {
      if (!room) continue;
      if (room->GP) room->GP->maxSockets = int64_t(Pref::maxpropdownloadvalue);
      room->PropRequester.SetPeriod(Pref::proprequestdelay);
      room->PropRequester.Reset();
      room->PropRequester.SetRunMode(fw::Timer::Mode::Multiple);
    }
  });
  main->ShowScriptErrors = !Pref::scriptErrorsHidden;
}

// ---- performance

void prefs::preparePerformance() {
  auto pane = PerformanceControls();
  if (!pane) return;
  pane->SuppressAnimLog = true;
  // The sharp-room switch does nothing here: hidden, and the two boxes below close the gap.
  if (auto sharp = pane->sharpRoomOff()) {
    sharp->SetVisible(false);
    if (auto soft = pane->webSoftwareRendering()) {
      const int64_t gap = soft->Top() - sharp->Top();
      if (gap > 0) {
        soft->SetTop(soft->Top() - gap);
        if (auto off = pane->chkWebEmbedOff()) off->SetTop(off->Top() - gap);
      }
    }
  }
  for (auto menu : {pane->popAnimPropsFps(), pane->popAnimBgFps()})
    if (menu) populateRateMenu(*menu);
}

void prefs::loadPerformance() {
  if (auto pane = PerformanceControls()) pane->SuppressAnimLog = false;
}

void prefs::savePerformance(bool embedsOffBefore, bool roomAnimOffBefore) {
  auto main = openMain();
  if (!main) return;
  // Turned off: every live embed of every tab closes, shown or not.
  if (Pref::webEmbedDisabled && !embedsOffBefore)
    PrefsGuard::Step("closing web embeds", [&] {
      for (const auto& room : main->roomarray)
        if (room)
          for (const auto& door : room->door)
            if (door && door->webViewerActive) door->closeWebEmbed(false);
    });
  // Changed by other code while the pane was open: the shown room's players follow, video too.
  if (Pref::roomAnimDisabled != roomAnimOffBefore)
    if (auto room = main->currentroom) room->SetAnimationTimersRunning(!Pref::roomAnimDisabled);
}
