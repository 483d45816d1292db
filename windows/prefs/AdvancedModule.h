#pragma once
// The preferences window's advanced pane: a container of 29 controls in five sections
// (sounds, props and avatars, tabs, fitting the room, web content), made from its control
// table. The window moves the settings in and out (PrefsBindings); the pane's own handlers
// keep the two slider readouts and the cache field's state, apply a browser identity at once
// and restore every setting to its default.
//
// Edges: the reset closes the window that holds the pane; it does so a loop turn after its
// handler has returned, so the pane is never destroyed under it.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/ContainerControl.h"
#include "platform/gui/LayoutTable.h"
#include "ui/ThemeAware.h"

namespace fw {
class Label;
class Slider;
class TextField;
}  // namespace fw
class ThemedButton;
class ThemedCheckBox;
class ThemedPopupMenu;

class AdvancedModule : public fw::ContainerControl, public ThemeAware {
public:
  AdvancedModule();
  const char* KindName() const override { return "AdvancedModule"; }
  // The control table, in the order the controls are made, texts in the current language.
  static std::vector<fw::ControlSpec> Layout();

#define KC_PANE_CONTROL(name, T) std::shared_ptr<T> name() const;
#include "windows/prefs/AdvancedControls.def"
#undef KC_PANE_CONTROL

  void IEversion_Open();
  void IEversion_Change();
  void proprequestdelay_ValueChanged();
  void maxpropdownloada_ValueChanged();
  void webCacheAutoClean_Action();
  void PushButton1_Action();
  void ApplyTheme() override;

  // The message of an identity row (-1: none chosen).
  static std::string IdentityMessage(int64_t row);

  bool SuppressBrowserMsg { false };
};
