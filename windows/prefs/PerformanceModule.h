#pragma once
// The preferences window's performance pane: a container of 19 controls made from its
// control table: the switches that trade looks for speed, the frame-rate caps, the bag
// thumbnail cache and the cache of decoded animation frames. The window moves most settings
// in and out (PrefsBindings); the three animation switches and the two caps store at once and
// act on the room the main window shows, unless the window is loading the pane
// (SuppressAnimLog); the frame cache box is stored by its handler alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/LayoutTable.h"
#include "ui/ThemeAware.h"

namespace fw {
class Label;
}  // namespace fw
class TheRoom;
class ThemedButton;
class ThemedCheckBox;
class ThemedPopupMenu;

class PerformanceModule : public fw::ContainerControl, public ThemeAware {
public:
  PerformanceModule();
  const char* KindName() const override { return "PerformanceModule"; }
  // The control table, in the order the controls are made, texts in the current language.
  static std::vector<fw::ControlSpec> Layout();

#define KC_PANE_CONTROL(name, T) std::shared_ptr<T> name() const;
#include "windows/prefs/PerformanceControls.def"
#undef KC_PANE_CONTROL

  void animation_Action();
  void hideDecorations_Action();
  void roomAnimDisabled_Action();
  void precacheBagBtn_Action();
  void rebuildThumbCacheBtn_Action();
  void popAnimPropsFps_Change();
  void popAnimBgFps_Change();
  void chkCacheAnimFrames_Action();
  void btnAnimCacheManage_Action();
  // Widens the pane and its right-hand controls, shows the frame cache setting and its hint.
  void Event_Open() override;
  // The status line from the cache's index: total size, servers, a colour by size.
  void RefreshAnimCacheStatus();
  static std::string HumanBytes(int64_t bytes);
  void ApplyTheme() override;

  bool SuppressAnimLog { false };

private:
  void actOnShownRoom(const std::function<void(TheRoom&)>& act) const;
  void rateChanged(int64_t& setting, ThemedPopupMenu& menu, const std::string& caption);
  void setStatusColor(fw::Color c);

  fw::Color mStatusColor;
  bool mStatusColorSet { false };
};
