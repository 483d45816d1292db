// The binding table against the window's controls: every control that edits a setting is
// bound or named as moved by its pane's own code, and every row names a control of the
// layout of a kind its conversion can read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "windows/prefs/PrefsBindings.h"
#include "windows/prefs/PrefsLayout.h"

namespace {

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
      "translateByoOpenAIModelPopup", "translateByoCustomModelField", "AdvancedControls", "speechBubbleDelay",
      "nametagdefaultcolor", "importavatarsize", "logalldownloads", "dragUsersChk", "signOnSoundAnyRoomChk",
      "signOnOnlyChosenChk", "signOnKeldarList", "PerformanceControls", "autoop", "RadioButton13", "appLockChk",
      "appLockWaitPop", "themePopup", "themeSwatch", "popEditPropSaveMode", "chkAutoBackupBag",
      "popBagBackupFrequency", "popBagBackupKeep", "chkRememberTabs", "chkAutoConnectTabs", "chkDiscordActivity",
      "chkDiscordKeldar", "chkDiscordRoomUsers", "chkDiscordServerUsers"};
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
      {"AdvancedControls", "the advanced pane's own controls"},
      {"PerformanceControls", "the performance pane's own controls"},
  };
  std::set<std::string> bound;
  for (const auto& r : PrefsBindings::Rows()) {
    bound.insert(r.control);
    if (r.partner) bound.insert(r.partner);
  }
  for (const auto& name : editing)
    EXPECT_TRUE(bound.count(name) || paneCode.count(name)) << name << " edits a setting and has no row";
  for (const auto& [name, why] : paneCode) EXPECT_FALSE(bound.count(name)) << name << " is bound and " << why;
}

TEST(PrefsBindings, RowsNameControlsOfTheLayoutOnTheirPane) {
  using C = PrefsBindings::Conversion;
  std::map<std::string, const PrefsRow*> layout;
  for (const auto& r : PrefsLayout::Rows())
    if (r.control.index < 0) layout[r.control.name] = &r;
  const std::map<C, std::set<std::string>> kinds = {
      {C::Check, {"ThemedCheckBox"}},        {C::RadioPair, {"ThemedRadioButton"}}, {C::Text, {"TextField"}},
      {C::Number, {"TextField"}},            {C::PopupRow, {"ThemedPopupMenu"}},    {C::SizeRow, {"ThemedPopupMenu"}},
      {C::PopupTag, {"ThemedPopupMenu"}},    {C::Slider, {"Slider"}},               {C::Swatch, {"RectangleControl"}},
      {C::FontPopup, {"ThemedPopupMenu"}}};
  for (const auto& r : PrefsBindings::Rows()) {
    SCOPED_TRACE(r.control);
    auto it = layout.find(r.control);
    ASSERT_NE(it, layout.end()) << "no such control";
    EXPECT_EQ(PrefsLayout::Pane(*it->second), r.pane + 1);
    EXPECT_TRUE(kinds.at(r.conversion).count(it->second->control.kind)) << it->second->control.kind;
    if (r.partner) {
      ASSERT_TRUE(layout.count(r.partner)) << r.partner;
      EXPECT_EQ(layout.at(r.partner)->control.kind, "ThemedRadioButton");
    }
  }
}

}  // namespace
