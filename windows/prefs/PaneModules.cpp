// The two container panes with their named controls, stacked in one column until the panes
// get their own layout.
#include <string>
#include <utility>
#include <vector>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "platform/gui/LayoutTable.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedCanvas.h"
#include "ui/ThemedKinds.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"

namespace {
// Lays the controls out one under another from top 10 in steps of 26, which leaves a gap of 6
// below a height of 20: the third control stands at 62 and ends at 82.
std::vector<fw::ControlSpec> column(const std::vector<std::pair<const char*, const char*>>& controls) {
  std::vector<fw::ControlSpec> rows;
  int64_t top = 10;
  for (auto& [name, kind] : controls) {
    fw::ControlSpec s;
    s.name = name;
    s.kind = kind;
    s.left = 10;
    s.top = top;
    s.width = 300;
    s.height = 20;
    // Read before the row is pushed, so tab numbers run 0, 1, 2 in list order.
    s.tabIndex = int64_t(rows.size());
    // rfind with position 0 can match just at the start, so this asks whether the kind begins with
    // Themed; a plain Slider or Label gets no settings here.
    if (std::string(kind).rfind("Themed", 0) == 0) s.settings = {{"Transparent", "true"}};
    rows.push_back(std::move(s));
    top += 26;
  }
  return rows;
}
// Passes the theme on to the controls of the box that are ThemedCanvas; the cast gives null for
// the others, which are left as they are.
void themeChildren(fw::ContainerControl& box) {
  for (auto& c : box.Controls())
    if (auto* t = dynamic_cast<ThemedCanvas*>(c.get())) t->ApplyTheme();
}
}  // namespace

// The themed kinds are installed first because the list asks for them by name. List order decides
// both position and tab order, so moving a line moves the control. With 19 entries the last one
// stands at 10 + 18 * 26 = 478.
AdvancedModule::AdvancedModule() {
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, column({{"tabLinks", "ThemedCheckBox"},
                                        {"chkTabUnread", "ThemedCheckBox"},
                                        {"dlsound", "ThemedCheckBox"},
                                        {"dontHighlightAvatars", "ThemedCheckBox"},
                                        {"disablepropFading", "ThemedCheckBox"},
                                        {"disableZirnPropNames", "ThemedCheckBox"},
                                        {"IEversion", "ThemedPopupMenu"},
                                        {"proprequestdelay", "Slider"},
                                        {"maxpropdownloada", "Slider"},
                                        {"enableJavascriptErrors", "ThemedCheckBox"},
                                        {"webCacheAutoClean", "ThemedCheckBox"},
                                        {"webCacheThresholdField", "TextField"},
                                        {"webCacheMBLabel", "Label"},
                                        {"roomFitWindow", "ThemedCheckBox"},
                                        {"roomFitScreen", "ThemedCheckBox"},
                                        {"hideRoomScrollbars", "ThemedCheckBox"},
                                        {"showScriptErrorsCheck", "ThemedCheckBox"},
                                        {"crashReportsCheck", "ThemedCheckBox"},
                                        {"PushButton1", "ThemedButton"}}));
}

void AdvancedModule::ApplyTheme() { themeChildren(*this); }

// Built like the pane above, from a list of 11: the last control stands at 10 + 10 * 26 = 270 and
// the column ends at 290.
PerformanceModule::PerformanceModule() {
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, column({{"animation", "ThemedCheckBox"},
                                        {"hideDecorations", "ThemedCheckBox"},
                                        {"roomAnimDisabled", "ThemedCheckBox"},
                                        {"webForceLowQuality", "ThemedCheckBox"},
                                        {"sharpRoomOff", "ThemedCheckBox"},
                                        {"webSoftwareRendering", "ThemedCheckBox"},
                                        {"chkWebEmbedOff", "ThemedCheckBox"},
                                        {"popAnimPropsFps", "ThemedPopupMenu"},
                                        {"popAnimBgFps", "ThemedPopupMenu"},
                                        {"precacheBagBtn", "ThemedButton"},
                                        {"rebuildThumbCacheBtn", "ThemedButton"}}));
}

void PerformanceModule::ApplyTheme() { themeChildren(*this); }

// The preference is stored even when there is no main window or room to act on. The argument says
// disabled while the room is told whether its timers run, hence the negation.
void PerformanceModule::roomAnimDisabled_Action(bool disabled) {
  Pref::roomAnimDisabled = disabled;
  if (auto main = MainIfOpen(); main && main->currentroom) main->currentroom->SetAnimationTimersRunning(!disabled);
}
