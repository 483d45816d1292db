/*
 * Builds the advanced settings pane from a table of control rows, then attaches the handlers that
 * act at once. A control's name is the link between its row, its handler and its accessor, so the
 * steps after the table find controls by name. Handlers read the controls afresh when they run and
 * pass the result to a label, the cache field or Pref. A reset runs in two steps: the defaults are
 * written and applied inside the handler, and the window is replaced a loop turn later.
 */
#include "windows/prefs/AdvancedModule.h"

#include <functional>
#include <utility>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/prefs/PaneRows.h"
#include "windows/prefs/PrefsServices.h"
#include "windows/prefs/prefs.h"

namespace {
using PaneRows::Row;
using PaneRows::Settings;

const Settings kHeading = {{"Bold", "true"}, {"TextColor", "#000000"}};
const Settings kLabel = {{"TextColor", "#000000"}};
Settings sliderRange(const char* min, const char* max, const char* value) {
  return {{"Minimum", min}, {"Maximum", max}, {"Value", value}, {"LineStep", "1"}, {"PageStep", "20"},
          {"LiveScroll", "true"}};
}
Settings withTip(const std::string& text, Settings more = {}) {
  more.push_back({"HelpTag", text});
  return more;
}
const Settings kTicked = {{"Value", "true"}};
}  // namespace

// Row order sets the order of making, not the place on screen or the tab order: dlsound is fourth
// here, yet stands at top 24 with tab number 7. A row renamed here must be renamed in handlers(),
// ApplyTheme and the accessor list too.
std::vector<fw::ControlSpec> AdvancedModule::Layout() {
  using namespace Strings;
  // Some texts need the Strings:: prefix because the class has an accessor of the same name, which
  // would be found first. Rows given {} as text get no Text or Caption setting, so the two slider
  // readouts start blank until their handlers fill them.
  return {
      Row("StaticText1", "Label", 20, 264, 362, 20, 3, tabs(), kHeading),
      Row("tabLinks", "ThemedCheckBox", 41, 288, 341, 20, 4, linksopennewtabs()),
      Row("chkTabUnread", "ThemedCheckBox", 41, 312, 341, 20, 40, opt_tabunread(),
          withTip("Off hides the number only. Nothing is counted and nothing repaints")),
      Row("dlsound", "ThemedCheckBox", 41, 24, 341, 20, 7, attemptdownloadplayedsounds()),
      Row("StaticText3", "Label", 20, 0, 362, 20, 8, sounds(), kHeading),
      Row("StaticText4", "Label", 20, 54, 362, 20, 9, propsandavatars(), kHeading),
      Row("StaticText5", "Label", 182, 164, 157, 20, 11, {}, kLabel),
      Row("StaticText6", "Label", 41, 134, 341, 20, 12, propdownloaddelay(), kLabel),
      Row("dontHighlightAvatars", "ThemedCheckBox", 41, 192, 341, 20, 14, disableavatarlight()),
      Row("disablepropFading", "ThemedCheckBox", 41, 214, 341, 20, 15, disablepropfade()),
      Row("disableZirnPropNames", "ThemedCheckBox", 41, 236, 341, 20, 16, disablezirnnames()),
      Row("StaticText11", "Label", 19, 430, 362, 20, 17, webcontent(), kHeading),
      Row("IEversion", "ThemedPopupMenu", 222, 459, 80, 20, 18),
      Row("StaticText61", "Label", 40, 459, 170, 20, 19, ieversion(), kLabel),
      Row("proprequestdelay", "Slider", 70, 164, 100, 23, 20, {}, sliderRange("0", "5000", "0")),
      Row("StaticText51", "Label", 182, 104, 157, 20, 21, {}, kLabel),
      Row("StaticText62", "Label", 41, 78, 341, 20, 22, maxsimultaneouslydownloadedprops(), kLabel),
      Row("maxpropdownloada", "Slider", 70, 104, 100, 23, 23, {}, sliderRange("1", "12", "2")),
      Row("enableJavascriptErrors", "ThemedCheckBox", 40, 492, 341, 20, 24, enabledialogboxes()),
      Row("webCacheAutoClean", "ThemedCheckBox", 40, 514, 260, 20, 28, Strings::webCacheAutoClean(),
          withTip(webCacheThreshold(), kTicked)),
      Row("roomFitHeader", "Label", 20, 336, 341, 20, 38, roomfitwindow(), kHeading),
      // Of the pane's popups only the web-view one takes the focus.
      Row("roomFitWindow", "ThemedPopupMenu", 41, 358, 341, 22, 37, {}, {{"AcceptFocus", "false"}}),
      Row("roomFitScreen", "ThemedCheckBox", 41, 382, 341, 20, 39, roomfitscreen(), withTip(roomfitscreen_tip())),
      Row("hideRoomScrollbars", "ThemedCheckBox", 41, 406, 341, 20, 41, Strings::hideRoomScrollbars(),
          withTip(hideRoomScrollbarsTip())),
      Row("showScriptErrorsCheck", "ThemedCheckBox", 40, 540, 400, 20, 42, showscripterrors(),
          withTip(showscripterrors_tip(), kTicked)),
      Row("crashReportsCheck", "ThemedCheckBox", 40, 564, 400, 20, 36, crashreporting_pref(),
          withTip(crashreporting_pref_tip(), kTicked)),
      Row("webCacheThresholdField", "TextField", 305, 514, 55, 22, 30, "200",
          withTip(webCacheThreshold(), {{"BackColor", "#FFFFFF"}, {"TextColor", "#000000"}})),
      Row("webCacheMBLabel", "Label", 365, 514, 30, 20, 31, "MB", kLabel),
      Row("PushButton1", "ThemedButton", 92, 588, 246, 22, 25, resetalloptions()),
  };
}

namespace {
// Each handler of the table, attached to its control once made.
using Bind = std::function<void(AdvancedModule&, fw::Control&)>;
// Built on the first call and shared by later panes, which works because a binder is handed its
// pane instead of capturing one. The handlers it attaches do hold the pane by reference, so they
// must not run after the pane is gone.
const std::vector<std::pair<const char*, Bind>>& handlers() {
  static const std::vector<std::pair<const char*, Bind>> table = {
      {"IEversion",
       [](AdvancedModule& m, fw::Control& c) {
         c.OnOpen = [&m](fw::Control&) { m.IEversion_Open(); };
         // OnOpen belongs to the base control, but OnChange needs the real type. The reference
         // cast throws std::bad_cast if the control made from the row is of another kind.
         dynamic_cast<ThemedPopupMenu&>(c).OnChange = [&m](ThemedPopupMenu&) { m.IEversion_Change(); };
       }},
      {"proprequestdelay",
       [](AdvancedModule& m, fw::Control& c) {
         dynamic_cast<fw::Slider&>(c).OnValueChanged = [&m](fw::RangeControl&) { m.proprequestdelay_ValueChanged(); };
       }},
      {"maxpropdownloada",
       [](AdvancedModule& m, fw::Control& c) {
         dynamic_cast<fw::Slider&>(c).OnValueChanged = [&m](fw::RangeControl&) { m.maxpropdownloada_ValueChanged(); };
       }},
      {"webCacheAutoClean",
       [](AdvancedModule& m, fw::Control& c) {
         dynamic_cast<ThemedCheckBox&>(c).OnAction = [&m](ThemedCheckBox&) { m.webCacheAutoClean_Action(); };
       }},
      {"PushButton1",
       [](AdvancedModule& m, fw::Control& c) {
         dynamic_cast<ThemedButton&>(c).OnAction = [&m](ThemedButton&) { m.PushButton1_Action(); };
       }},
  };
  return table;
}
}  // namespace

AdvancedModule::AdvancedModule() {
  InstallThemedControlKinds();
  SetBounds(32, 32, 432, 760);
  // Values come before handlers, so that making the pane runs none of them.
  fw::LayoutTable::Apply(*this, Layout());
  for (const auto& [name, bind] : handlers())
    if (auto c = ControlByName(name)) bind(*this, *c);
}

// #name turns the accessor's own name into the control name it looks up, so IEversion() asks for
// "IEversion". The header expands the same list for the declarations, which keeps the two in step.
#define KC_PANE_CONTROL(name, T) \
  std::shared_ptr<T> AdvancedModule::name() const { return ControlAs<T>(#name); }
#include "windows/prefs/AdvancedControls.def"
#undef KC_PANE_CONTROL

// ---- browser identity

void AdvancedModule::IEversion_Open() {
  // Rows are added in the order of BrowserIdentities, because the selected row number is later
  // used as an index into that same list.
  auto menu = IEversion();
  for (const auto& identity : Pref::BrowserIdentities()) menu->AddRow(identity.name);
}

std::string AdvancedModule::IdentityMessage(int64_t row) {
  const auto& rows = Pref::BrowserIdentities();
  // With three identities, rows 0 to 2 are known, while -1 and 3 read as Default and do not ask
  // for a restart.
  const bool known = row >= 0 && row < int64_t(rows.size());
  const bool restart = known && rows[size_t(row)].needsRestart;
  return std::string("Browser identity set to: ") + (known ? rows[size_t(row)].name : "Default") + ".\n\n" +
         (restart ? "Please restart KeldarChat for this change to take effect." : "Changes will apply to new web content.");
}

void AdvancedModule::IEversion_Change() {
  const int64_t row = IEversion()->SelectedRowIndex();
  const auto& rows = Pref::BrowserIdentities();
  // A row outside the list falls back to the first identity's level with an empty user agent, so
  // the list must hold at least one entry.
  const bool known = row >= 0 && row < int64_t(rows.size());
  // Applied before anything is shown.
  if (Pref::SetBrowserProfile)
    Pref::SetBrowserProfile(known ? rows[size_t(row)].level : rows.front().level, known ? rows[size_t(row)].userAgent : "");
  // The flag silences the message alone; the profile has been handed over by then.
  if (SuppressBrowserMsg) return;
  fw::MessageBox(IdentityMessage(row));
}

// ---- readouts and the cache field

void AdvancedModule::proprequestdelay_ValueChanged() {
  // Dividing by 1000.0 instead of 1000 keeps the fraction, so a slider value of 2500 reads as 2.5
  // before the word for seconds.
  StaticText5()->SetText(fw::String::Format(double(proprequestdelay()->Value()) / 1000.0, "0.0") + " " +
                         Strings::seconds());
}

void AdvancedModule::maxpropdownloada_ValueChanged() {
  StaticText51()->SetText(std::to_string(maxpropdownloada()->Value()));
}

void AdvancedModule::webCacheAutoClean_Action() {
  const bool on = webCacheAutoClean()->Value();
  webCacheThresholdField()->SetEnabled(on);
  Theme::SetLabelEnabledLook(webCacheMBLabel().get(), on);
}

// ---- reset

void AdvancedModule::PushButton1_Action() {
  fw::MessageDialog d;
  d.Message = Strings::prefresetwarningmsg();
  d.Title = Strings::warning();
  d.ActionButton.Caption = "OK";
  d.AlternateActionButton.Caption = "Cancel";
  d.AlternateActionButton.Visible = true;
  // ShowModal hands back the button that ended the dialog, so it is compared by address; anything
  // but OK leaves the settings untouched.
  if (d.ShowModal() != &d.ActionButton) return;
  // Copied before defaultsettings runs, so that ApplySettingsReset is given the smiley set from
  // before the reset.
  const std::string smileySet = Pref::smilefile;
  Pref::defaultsettings();
  // The defaults are only written; the menus, windows and timers take them here, so that
  // what they show is what the program does.
  if (auto& apply = PrefsServices::Current().ApplySettingsReset) apply(smileySet);
  auto old = prefs::IfOpen();
  // The flag goes up now, a turn ahead of Close, so that it already stands if the window is closed
  // in between.
  if (old) old->dontSave = true;
  // The window holding this pane goes a turn later, once this handler has returned; from
  // then on only the new window is touched.
  fw::CallLater(0, [old] {
    // The old window may have been closed during the wait, hence the second check. With none open
    // at the reset, this turn still opens one.
    if (old && !old->IsClosed()) old->Close();
    auto w = prefs::Instance();
    w->Show();
    w->selectnametext();
  });
}

// ---- theming: the plain labels and the field; the themed controls colour themselves

void AdvancedModule::ApplyTheme() {
  try {
    // Looked up ahead of the loop, so if it throws, no label has been recoloured yet.
    const fw::Color primary = Theme::GetColor("text_primary");
    for (const char* name : {"StaticText1", "StaticText3", "StaticText4", "StaticText5", "StaticText6", "StaticText11",
                             "roomFitHeader", "StaticText51", "StaticText61", "StaticText62"})
      if (auto l = ControlAs<fw::Label>(name)) l->SetTextColor(primary);
    auto mb = webCacheMBLabel();
    auto box = webCacheAutoClean();
    // This label is left out of the list above because its look depends on whether the box is
    // ticked.
    if (mb && box) Theme::SetLabelEnabledLook(mb.get(), box->Value());
    if (auto f = webCacheThresholdField()) {
      f->SetBackColor(Theme::GetColor("bg_input"));
      f->SetTextColor(Theme::GetColor("text_primary"));
    }
  } catch (...) {
    // A failed look-up leaves the rest as it was.
  }
}
