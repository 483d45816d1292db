// The binding table against the window's controls: every control that edits a setting is
// bound or named as moved by its pane's own code, and every row names a control of the
// layout of a kind its conversion can read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <algorithm>

#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/PrefsBindings.h"
#include "windows/prefs/PrefsLayout.h"

namespace {

// Two hand-kept lists meet the table here. Each name in editing must be found either among the
// controls of the binding rows or in paneCode, and no name may be in both places. A new setting
// control has to be added to editing by hand, since a bound name that is absent from that list is
// not reported.
TEST(PrefsBindings, EverySettingsControlIsBoundOrMovedByItsPane) {
  // The controls of the window that edit a setting.
  const std::set<std::string> editing = {
      "homekeldar", "languagePopup", "propname", "logfontmenu", "logfontsizemenu", "speechfontmenu", "speechfontsize",
      "bubblecentertext", "bubbleboldtext", "RadioButton2", "customcolor", "thecustomcolor", "nametagfontmenu",
      "nametagfontsize", "nametagboldbevel", "nametagbg", "bevel", "nametagbgcolor", "nametagtextcolor", "logstyle",
      "namechange", "enterleave", "logchat", "timestamp", "RadioButton12", "lockpropcreation", "bigPropsCheck",
      "chatInputSizePopup", "linkSizesCheck", "bubbleSizePopup", "nameSizePopup", "logSizePopup", "statusSizePopup",
      "usersSizePopup", "speechEnabledCheck", "speechVoicePopup", "speechRateSlider", "speechVolumeSlider",
      "speechFilterChat", "speechFilterWhispers", "speechFilterServerMsg", "speechFilterRoomMsg", "speechFilterOwn",
      "speechMaxLengthField", "blocknewroompages", "silentservermessages", "silentpages", "autolist", "autostar",
      "dooroutlinecolor", "propformat", "nametagcustomcolor", "nametext", "translateEnabledCheck", "translateLangPopup",
      "translateAlwaysOnCheck", "translateAllLinesCheck", "translateByoProviderPopup", "translateByoApiKeyField",
      "translateByoOpenAIModelPopup", "translateByoCustomModelField", "speechBubbleDelay",
      "nametagdefaultcolor", "importavatarsize", "logalldownloads", "dragUsersChk", "signOnSoundAnyRoomChk",
      "signOnOnlyChosenChk", "signOnKeldarList", "autoop", "RadioButton13", "appLockChk",
      "appLockWaitPop", "themePopup", "themeSwatch", "popEditPropSaveMode", "chkAutoBackupBag",
      "popBagBackupFrequency", "popBagBackupKeep", "chkRememberTabs", "chkAutoConnectTabs", "chkDiscordActivity",
      "chkDiscordKeldar", "chkDiscordRoomUsers", "chkDiscordServerUsers",
      // the advanced and performance panes
      "disablepropFading", "dontHighlightAvatars", "roomFitWindow", "roomFitScreen", "hideRoomScrollbars", "tabLinks",
      "chkTabUnread", "disableZirnPropNames", "dlsound", "proprequestdelay", "IEversion", "maxpropdownloada",
      "enableJavascriptErrors", "webCacheAutoClean", "webCacheThresholdField", "crashReportsCheck",
      "showScriptErrorsCheck", "animation", "hideDecorations", "roomAnimDisabled", "webForceLowQuality",
      "sharpRoomOff", "webSoftwareRendering", "chkWebEmbedOff", "popAnimPropsFps", "popAnimBgFps",
      "chkCacheAnimFrames"};
  // Moved by their pane's own code, for the reason given.
  const std::map<std::string, const char*> paneCode = {
      {"nametext", "the user name and the connection's name"},
      {"languagePopup", "the restart notice"},
      {"chkAutoConnectTabs", "ticked only with its parent"},
      {"chatInputSizePopup", "its own sizes, applied at once"},
      {"usersSizePopup", "the automatic size"},
      {"speechEnabledCheck", "a menu item's check"},
      {"speechVoicePopup", "the speech bridge's voices"},
      {"translateEnabledCheck", "off without a language"},
      {"translateLangPopup", "its languages"},
      {"translateByoProviderPopup", "the engine and its key"},
      {"translateByoApiKeyField", "the cleaned key"},
      {"translateByoOpenAIModelPopup", "the model or the custom name"},
      {"translateByoCustomModelField", "the model or the custom name"},
      {"signOnKeldarList", "the sign-on list"},
      {"appLockChk", "the lock's own handlers"},
      {"appLockWaitPop", "the lock's own handlers"},
      {"themePopup", "the theme module"},
      {"themeSwatch", "the theme module"},
      {"popEditPropSaveMode", "stored by its handler, shown at open"},
      {"chkAutoBackupBag", "stored by its handler, shown at open"},
      {"popBagBackupFrequency", "stored by its handler, shown at open"},
      {"popBagBackupKeep", "stored by its handler, shown at open"},
      {"chkCacheAnimFrames", "stored by its handler alone, shown by the pane's opening"},
  };
  // A row can cover two controls, the second one in partner, which is null when there is none.
  // Both names go in; without the partner the second button of a radio pair would be reported as
  // having no row.
  std::set<std::string> bound;
  for (const auto& r : PrefsBindings::Rows()) {
    bound.insert(r.control);
    if (r.partner) bound.insert(r.partner);
  }
  // The expectation does not stop the loop, so one run lists all the controls left without an
  // owner.
  for (const auto& name : editing)
    EXPECT_TRUE(bound.count(name) || paneCode.count(name)) << name << " edits a setting and has no row";
  // The lists must stay disjoint: a control with a row as well as pane code would be moved from
  // two places. Once a control gets a row, its paneCode entry has to go; the reason is printed to
  // show what the row collides with.
  for (const auto& [name, why] : paneCode) EXPECT_FALSE(bound.count(name)) << name << " is bound and " << why;
}

// Each row is looked up by name in the layout, or in its container's own layout, then checked for
// pane and for a kind that its conversion accepts.
TEST(PrefsBindings, RowsNameControlsOfTheLayoutOnTheirPane) {
  using C = PrefsBindings::Conversion;
  // Points into the table that PrefsLayout::Rows() returns, so nothing is copied. Elements of
  // control arrays have an index of 0 or more and share one name, so only single controls are
  // entered.
  std::map<std::string, const PrefsRow*> layout;
  for (const auto& r : PrefsLayout::Rows())
    if (r.control.index < 0) layout[r.control.name] = &r;
  // A pane control's own controls, by container.
  const std::map<std::string, std::vector<fw::ControlSpec>> containers = {
      {"AdvancedControls", AdvancedModule::Layout()}, {"PerformanceControls", PerformanceModule::Layout()}};
  // The lookup below uses at(), which throws for a missing key, so a conversion used by a row
  // needs an entry here first.
  const std::map<C, std::set<std::string>> kinds = {
      {C::Check, {"ThemedCheckBox"}},        {C::RadioPair, {"ThemedRadioButton"}}, {C::Text, {"TextField"}},
      {C::Number, {"TextField"}},            {C::PopupRow, {"ThemedPopupMenu"}},    {C::SizeRow, {"ThemedPopupMenu"}},
      {C::PopupTag, {"ThemedPopupMenu"}},    {C::Slider, {"Slider"}},               {C::Swatch, {"RectangleControl"}},
      {C::FontPopup, {"ThemedPopupMenu"}},  {C::Inverted, {"ThemedCheckBox"}},    {C::RowOrFirst, {"ThemedPopupMenu"}},
      {C::SliderLess1, {"Slider"}}};
  for (const auto& r : PrefsBindings::Rows()) {
    SCOPED_TRACE(r.control);
    // The control of such a row is not in the window's table. The container must be there, and the
    // control is then sought in the container's own specs.
    if (r.container) {
      ASSERT_TRUE(layout.count(r.container)) << r.container;
      // Rows count panes from 0 and the layout from 1, with 0 left for controls outside the panel.
      // AdvancedControls is on layout pane 9, so its rows carry 8.
      EXPECT_EQ(PrefsLayout::Pane(*layout.at(r.container)), r.pane + 1);
      const auto& own = containers.at(r.container);
      auto row = std::find_if(own.begin(), own.end(), [&](const fw::ControlSpec& s) { return s.name == r.control; });
      // A fatal check, because the next line dereferences the iterator. It ends the whole test, so
      // later rows go unchecked until this one is right.
      ASSERT_NE(row, own.end()) << "no such control in " << r.container;
      EXPECT_TRUE(kinds.at(r.conversion).count(row->kind)) << row->kind;
      continue;
    }
    auto it = layout.find(r.control);
    ASSERT_NE(it, layout.end()) << "no such control";
    EXPECT_EQ(PrefsLayout::Pane(*it->second), r.pane + 1);
    EXPECT_TRUE(kinds.at(r.conversion).count(it->second->control.kind)) << it->second->control.kind;
    // The partner is the other half of a radio pair, so it must exist as a single control and be a
    // radio button itself.
    if (r.partner) {
      ASSERT_TRUE(layout.count(r.partner)) << r.partner;
      EXPECT_EQ(layout.at(r.partner)->control.kind, "ThemedRadioButton");
    }
  }
}

}  // namespace
