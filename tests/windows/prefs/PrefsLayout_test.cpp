// The preferences window's control table against the window's design: every control's
// step, kind, pane, rectangle, tab place, text and handlers; the creation order with the
// two arrays in their places; and the counts by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Strings.h"
#include "windows/prefs/PrefsLayout.h"

namespace {

// One expected row for a control that is not part of an array. The theme swatches and their labels
// have no cells; the tests on creation order and on the swatch grid cover them.
struct Cell {
  const char* name;
  // The creation step, from 0 to 7. Steps 0 to 6 hold thirty controls each and step 7 the last
  // five, array elements included.
  int step;
  const char* kind;
  // Pane 0 means outside the page panel, as for sidebarList, PagePanel1 and PushButton1; panes 1
  // to 12 are pages of the panel.
  int64_t pane, left, top, width, height, tab;  // tab -1: not fixed
  // An empty key switches the comparison off; it does not demand an empty text. A field can have a
  // key too, as speechMaxLengthField does.
  const char* text;                               // Strings key, "" for none
  // The order of the names does not matter, because they are compared as a set. An empty string
  // demands that the row has no handlers.
  const char* handlers;                           // space-separated
};

// The single controls in creation order, as designed.
const std::vector<Cell>& designed() {
  // Built on the first call and shared by the tests that walk it, so the returned reference stays
  // valid for the whole run. The order of the cells is itself under test: the creation order is
  // rebuilt from it, so a cell moved here changes what is expected.
  static const std::vector<Cell> cells = {
    {"sidebarList", 0, "ListBox", 0, 0, 0, 125, 628, 0, "", "sidebarList_CellBackgroundPaint sidebarList_CellTextPaint sidebarList_Change"},
    {"PagePanel1", 0, "PagePanel", 0, 140, 5, 475, 628, 1, "", "PagePanel1_PanelChanged"},
    {"PushButton2", 0, "ThemedButton", 1, 420, 126, 60, 20, 10, "server", "PushButton2_Action"},
    {"PushButton3", 0, "ThemedButton", 1, 492, 126, 60, 20, 11, "room", "PushButton3_Action"},
    {"StaticText1", 0, "Label", 1, 306, 126, 102, 20, 9, "settocurrent", ""},
    {"StaticText8", 0, "Label", 1, 155, 49, 139, 33, 0, "username", ""},
    {"StaticText9", 0, "Label", 1, 155, 363, 139, 126, 3, "profile", ""},
    {"StaticText10", 0, "Label", 1, 155, 94, 139, 52, 7, "homekeldar", ""},
    {"homekeldar", 0, "TextField", 1, 306, 94, 283, 22, 8, "", "homekeldar_KeyDown"},
    {"LabelLanguage", 0, "Label", 1, 160, 521, 139, 20, 2, "language", ""},
    {"languagePopup", 0, "ThemedPopupMenu", 1, 311, 521, 283, 20, 3, "", ""},
    {"profile", 0, "SuperTextArea", 1, 312, 363, 283, 100, 4, "", "profile_TextChange"},
    {"proitunes", 0, "ThemedCheckBox", 1, 312, 475, 283, 20, 5, "includesong", ""},
    {"Separator1", 0, "Separator", 1, 149, 75, 454, 4, 2, "", ""},
    {"SeparatorLanguage", 0, "Separator", 1, 160, 507, 454, 4, 2, "", ""},
    {"Separator2", 0, "Separator", 1, 149, 216, 454, 4, 6, "", ""},
    {"propname", 0, "TextField", 5, 306, 210, 208, 22, 8, "", "propname_KeyDown"},
    {"logfontmenu", 0, "ThemedPopupMenu", 4, 306, 49, 184, 20, 1, "", ""},
    {"logfontsizemenu", 0, "ThemedPopupMenu", 4, 502, 49, 88, 20, 2, "", "logfontsizemenu_Open"},
    {"speechfontmenu", 0, "ThemedPopupMenu", 2, 306, 49, 184, 20, 1, "", ""},
    {"speechfontsize", 0, "ThemedPopupMenu", 2, 502, 49, 88, 20, 2, "", "speechfontsize_Open"},
    {"bubblecentertext", 0, "ThemedCheckBox", 2, 390, 81, 79, 20, 4, "center", ""},
    {"bubbleboldtext", 0, "ThemedCheckBox", 2, 306, 81, 72, 20, 3, "bold", ""},
    {"StaticText25", 0, "Label", 2, 155, 49, 139, 52, 0, "font", ""},
    {"Separator3", 0, "Separator", 2, 149, 113, 454, 4, 5, "", ""},
    {"StaticText26", 0, "Label", 2, 155, 139, 283, 52, 6, "colorr", ""},
    {"RadioButton2", 0, "ThemedRadioButton", 2, 306, 139, 132, 20, 7, "default", ""},
    {"customcolor", 0, "ThemedRadioButton", 2, 306, 171, 132, 20, 8, "custom", ""},
    {"thecustomcolor", 0, "RectangleControl", 2, 450, 171, 87, 20, 23, "", "thecustomcolor_MouseDown"},
    {"StaticText27", 0, "Label", 3, 155, 49, 139, 52, 0, "font", ""},
    {"nametagfontmenu", 1, "ThemedPopupMenu", 3, 306, 49, 184, 20, 1, "", ""},
    {"nametagfontsize", 1, "ThemedPopupMenu", 3, 502, 49, 88, 20, 2, "", "nametagfontsize_Open"},
    {"nametagboldbevel", 1, "ThemedCheckBox", 3, 306, 81, 80, 20, 3, "bold", ""},
    {"Separator4", 1, "Separator", 3, 149, 113, 454, 4, 4, "", ""},
    {"StaticText28", 1, "Label", 3, 155, 139, 435, 52, 5, "style", ""},
    {"nametagbg", 1, "ThemedRadioButton", 3, 306, 171, 250, 20, 7, "solidbackground", ""},
    {"bevel", 1, "ThemedRadioButton", 3, 306, 139, 250, 20, 6, "outlinedbackground", ""},
    {"StaticText29", 1, "Label", 3, 155, 235, 286, 52, 9, "colorr", ""},
    {"Separator5", 1, "Separator", 3, 149, 209, 454, 4, 8, "", ""},
    {"StaticText12", 1, "Label", 3, 453, 309, 113, 20, 13, "background", ""},
    {"nametagbgcolor", 1, "RectangleControl", 3, 453, 330, 87, 20, 35, "", "nametagbgcolor_MouseDown"},
    {"nametagtextcolor", 1, "RectangleControl", 3, 453, 288, 87, 20, 36, "", "nametagtextcolor_MouseDown"},
    {"StaticText11", 1, "Label", 3, 453, 267, 113, 20, 12, "foreground", ""},
    {"StaticText30", 1, "Label", 4, 155, 49, 139, 28, 0, "font", ""},
    {"Separator6", 1, "Separator", 4, 149, 89, 454, 4, 3, "", ""},
    {"StaticText31", 1, "Label", 4, 155, 115, 139, 30, 4, "style", ""},
    {"logstyle", 1, "ThemedPopupMenu", 4, 306, 115, 101, 20, 5, "", "logstyle_Open"},
    {"Separator7", 1, "Separator", 4, 149, 157, 454, 4, 6, "", ""},
    {"StaticText32", 1, "Label", 4, 155, 183, 139, 120, 7, "options", ""},
    {"namechange", 1, "ThemedCheckBox", 4, 306, 216, 284, 21, 9, "lognamechange", ""},
    {"enterleave", 1, "ThemedCheckBox", 4, 306, 183, 284, 21, 8, "loguserenterleave", ""},
    {"logchat", 1, "ThemedCheckBox", 4, 306, 282, 284, 21, 11, "streamlogtofile", ""},
    {"timestamp", 1, "ThemedCheckBox", 4, 306, 249, 284, 21, 10, "showtimestamp", ""},
    {"StaticText33", 1, "Label", 5, 155, 49, 442, 55, 0, "creationformat", ""},
    {"StaticText24", 1, "Label", 5, 358, 146, 71, 20, 4, "", ""},
    {"RadioButton12", 1, "ThemedRadioButton", 5, 306, 49, 291, 20, 1, "alwaysask", "RadioButton12_Action"},
    {"lockpropcreation", 1, "ThemedRadioButton", 5, 306, 81, 291, 20, 2, "usethesesettings", "lockpropcreation_Action"},
    {"Separator8", 1, "Separator", 5, 149, 185, 454, 4, 6, "", ""},
    {"StaticText34", 1, "Label", 5, 155, 211, 139, 46, 7, "defaultpropname", ""},
    {"StaticText37", 1, "Label", 8, 155, 49, 139, 142, 0, "options", ""},
    {"bigPropsCheck", 2, "ThemedCheckBox", 6, 155, 40, 400, 20, -1, "accessibility_bigprops", ""},
    {"bigPropsHintLabel", 2, "Label", 6, 173, 62, 400, 20, -1, "accessibility_bigprops_hint", ""},
    {"chatInputSizeLabel", 2, "Label", 6, 155, 110, 200, 20, -1, "accessibility_inputsize", ""},
    {"chatInputSizePopup", 2, "ThemedPopupMenu", 6, 360, 110, 90, 20, -1, "", "chatInputSizePopup_Change"},
    {"chatInputSizeReset", 2, "ThemedButton", 6, 460, 110, 90, 20, -1, "accessibility_reset", "chatInputSizeReset_Action"},
    {"chatInputSizeHint", 2, "Label", 6, 155, 134, 400, 20, -1, "accessibility_inputsize_hint", ""},
    {"textSizeHeader", 2, "Label", 6, 155, 170, 400, 20, -1, "accessibility_textsize_header", ""},
    {"linkSizesCheck", 2, "ThemedCheckBox", 6, 155, 195, 400, 20, -1, "accessibility_link_sizes", "linkSizesCheck_Action"},
    {"bubbleSizeLabel", 2, "Label", 6, 175, 222, 180, 20, -1, "accessibility_bubble_size", ""},
    {"bubbleSizePopup", 2, "ThemedPopupMenu", 6, 360, 222, 90, 20, -1, "", "bubbleSizePopup_Change"},
    {"nameSizeLabel", 2, "Label", 6, 175, 245, 180, 20, -1, "accessibility_name_size", ""},
    {"nameSizePopup", 2, "ThemedPopupMenu", 6, 360, 245, 90, 20, -1, "", "nameSizePopup_Change"},
    {"logSizeLabel", 2, "Label", 6, 175, 268, 180, 20, -1, "accessibility_log_size", ""},
    {"logSizePopup", 2, "ThemedPopupMenu", 6, 360, 268, 90, 20, -1, "", "logSizePopup_Change"},
    {"statusSizeLabel", 2, "Label", 6, 175, 291, 180, 20, -1, "accessibility_status_size", ""},
    {"statusSizePopup", 2, "ThemedPopupMenu", 6, 360, 291, 90, 20, -1, "", "statusSizePopup_Change"},
    {"usersSizeLabel", 2, "Label", 6, 175, 314, 180, 20, -1, "accessibility_users_size", ""},
    {"usersSizePopup", 2, "ThemedPopupMenu", 6, 360, 314, 90, 20, -1, "", "usersSizePopup_Change"},
    {"resetAllButton", 2, "ThemedButton", 6, 155, 346, 200, 20, -1, "accessibility_reset_all", "resetAllButton_Action"},
    {"speechEnabledCheck", 2, "ThemedCheckBox", 6, 155, 379, 300, 20, -1, "speechEnabled", ""},
    {"speechMoreVoicesButton", 2, "ThemedButton", 6, 435, 379, 150, 20, -1, "speechMoreVoices", "speechMoreVoicesButton_Action"},
    {"speechVoiceLabel", 2, "Label", 6, 173, 404, 80, 20, -1, "speechVoice", ""},
    {"speechVoicePopup", 2, "ThemedPopupMenu", 6, 255, 404, 240, 20, -1, "", "speechVoicePopup_Change"},
    {"speechTestButton", 2, "ThemedButton", 6, 505, 404, 80, 20, -1, "speechTest", "speechTestButton_Action"},
    {"speechRateLabel", 2, "Label", 6, 173, 434, 80, 20, -1, "speechRate", ""},
    {"speechRateSlider", 2, "Slider", 6, 255, 434, 240, 22, -1, "", "speechRateSlider_ValueChanged"},
    {"speechRateVal", 2, "Label", 6, 505, 434, 80, 20, -1, "", ""},
    {"speechVolumeLabel", 2, "Label", 6, 173, 461, 80, 20, -1, "speechVolume", ""},
    {"speechVolumeSlider", 2, "Slider", 6, 255, 461, 240, 22, -1, "", "speechVolumeSlider_ValueChanged"},
    {"speechVolumeVal", 2, "Label", 6, 505, 461, 80, 20, -1, "", ""},
    {"speechFilterSectionLabel", 3, "Label", 6, 173, 491, 90, 20, -1, "speechFilterSection", ""},
    {"speechFilterChat", 3, "ThemedCheckBox", 6, 267, 491, 75, 20, -1, "speechFilterChat", ""},
    {"speechFilterWhispers", 3, "ThemedCheckBox", 6, 345, 491, 85, 20, -1, "speechFilterWhispers", ""},
    {"speechFilterServerMsg", 3, "ThemedCheckBox", 6, 433, 491, 80, 20, -1, "speechFilterServerMsg", ""},
    {"speechFilterRoomMsg", 3, "ThemedCheckBox", 6, 516, 491, 90, 20, -1, "speechFilterRoomMsg", ""},
    {"speechFilterOwn", 3, "ThemedCheckBox", 6, 173, 519, 240, 20, -1, "speechFilterOwn", ""},
    {"speechMaxLengthLabel", 3, "Label", 6, 173, 549, 270, 20, -1, "speechMaxLength", ""},
    {"speechMaxLengthField", 3, "TextField", 6, 447, 546, 55, 22, -1, "speechMaxLengthHelpTag", "speechMaxLengthField_KeyDown"},
    {"speechMaxLengthSuffix", 3, "Label", 6, 508, 549, 100, 20, -1, "speechMaxLengthSuffix", ""},
    {"blocknewroompages", 3, "ThemedCheckBox", 8, 306, 146, 291, 20, -1, "blocknewroompages", ""},
    {"silentservermessages", 3, "ThemedCheckBox", 8, 306, 122, 291, 20, -1, "silentservermsgs", ""},
    {"silentpages", 3, "ThemedCheckBox", 8, 306, 98, 291, 20, -1, "silentpages", ""},
    {"autolist", 3, "ThemedCheckBox", 8, 306, 73, 291, 20, -1, "autolistlogons", ""},
    {"autostar", 3, "ThemedCheckBox", 8, 306, 49, 291, 20, -1, "autoasterisks", ""},
    {"Separator10", 3, "Separator", 8, 149, 398, 454, 4, -1, "", ""},
    {"StaticText38", 3, "Label", 8, 155, 424, 139, 30, -1, "doorlinecolor", ""},
    {"dooroutlinecolor", 3, "RectangleControl", 8, 306, 424, 87, 20, -1, "", "dooroutlinecolor_MouseDown"},
    {"propformat", 3, "ThemedPopupMenu", 5, 441, 145, 156, 20, 5, "", "propformat_Change propformat_Open"},
    {"nametagcustomcolor", 3, "ThemedRadioButton", 3, 306, 267, 135, 20, -1, "custom", "nametagcustomcolor_Action"},
    {"nametext", 3, "TextField", 1, 306, 49, 263, 20, 1, "", "nametext_KeyDown"},
    {"nametextArrow", 3, "ThemedBevelButton", 1, 569, 49, 20, 20, 2, "", "nametextArrow_Action nametextArrow_BuildMenu"},
    {"translateEnabledCheck", 3, "ThemedCheckBox", 7, 155, 50, 400, 20, 0, "translate_enabled", ""},
    {"translateLangLabel", 3, "Label", 7, 155, 85, 200, 20, 1, "translate_select_lang", ""},
    {"translateLangPopup", 3, "ThemedPopupMenu", 7, 155, 110, 300, 20, 2, "", ""},
    {"translateAlwaysOnCheck", 3, "ThemedCheckBox", 7, 155, 188, 400, 20, 4, "translate_always_on", ""},
    {"translateAllLinesCheck", 3, "ThemedCheckBox", 7, 155, 211, 430, 20, 5, "translate_all_lines", ""},
    {"translateAllLinesNote", 3, "Label", 7, 175, 233, 410, 30, 4, "translate_all_lines_note", ""},
    {"translateExplanation", 3, "Label", 7, 155, 268, 430, 48, 4, "translator_explanation", ""},
    {"translateCacheExplanation", 3, "Label", 7, 155, 321, 290, 45, 5, "translate_cache_explanation", ""},
    {"translateClearCacheBtn", 3, "ThemedButton", 7, 455, 325, 130, 22, 6, "translate_clear_cache", "translateClearCacheBtn_Action"},
    {"translateByoSeparator", 4, "Separator", 7, 155, 375, 430, 4, 7, "", ""},
    {"translateByoNoticeLabel", 4, "Label", 7, 155, 388, 430, 58, 7, "translate_byo_notice", ""},
    {"translateByoProviderLabel", 4, "Label", 7, 155, 454, 130, 22, 8, "translate_byo_provider", ""},
    {"translateByoProviderPopup", 4, "ThemedPopupMenu", 7, 290, 454, 180, 22, 9, "", "translateByoProviderPopup_Change"},
    {"translateByoApiKeyLabel", 4, "Label", 7, 155, 484, 80, 22, 10, "translate_byo_apikey_label", ""},
    {"translateByoApiKeyField", 4, "TextField", 7, 240, 484, 345, 22, 11, "", "translateByoApiKeyField_KeyDown"},
    {"translateByoOpenAIModelLabel", 4, "Label", 7, 155, 514, 130, 22, 12, "translate_byo_openai_model", ""},
    {"translateByoOpenAIModelPopup", 4, "ThemedPopupMenu", 7, 290, 514, 130, 22, 13, "", "translateByoOpenAIModelPopup_Change"},
    {"translateByoCustomModelField", 4, "TextField", 7, 430, 514, 155, 22, 14, "translate_byo_custom_model", "translateByoCustomModelField_KeyDown"},
    {"AdvancedControls", 4, "AdvancedModule", 9, 155, 15, 442, 620, -1, "", ""},
    {"Separator12", 4, "Separator", 2, 149, 209, 454, 4, -1, "", ""},
    {"StaticText40", 4, "Label", 2, 155, 235, 139, 52, -1, "delay", ""},
    {"speechBubbleDelay", 4, "Slider", 2, 314, 263, 276, 24, -1, "", ""},
    {"StaticText13", 4, "Label", 2, 314, 235, 99, 20, -1, "shorter", ""},
    {"StaticText14", 4, "Label", 2, 502, 235, 88, 20, -1, "longer", ""},
    {"nametagdefaultcolor", 4, "ThemedRadioButton", 3, 306, 235, 135, 20, -1, "default", "nametagdefaultcolor_Action"},
    {"importavatarsize", 4, "Slider", 5, 358, 113, 239, 23, 9, "", "importavatarsize_ValueChanged"},
    {"logalldownloads", 4, "ThemedCheckBox", 8, 306, 170, 291, 20, -1, "logalldownloads", ""},
    {"dragUsersChk", 4, "ThemedCheckBox", 8, 306, 194, 291, 20, -1, "dragUsersOption", ""},
    {"signOnSoundAnyRoomChk", 4, "ThemedCheckBox", 8, 306, 218, 291, 20, -1, "signOnSoundAnyRoomOption", "signOnSoundAnyRoomChk_Action"},
    {"signOnOnlyChosenChk", 4, "ThemedCheckBox", 8, 326, 242, 271, 20, -1, "signOnOnlyChosenOption", "signOnOnlyChosenChk_Action"},
    {"signOnKeldarList", 4, "ThemedList", 8, 326, 266, 271, 120, -1, "", "signOnKeldarList_CellClick signOnKeldarList_PaintCell"},
    {"PerformanceControls", 4, "PerformanceModule", 10, 155, 12, 432, 618, -1, "", ""},
    {"passwordsOperatorHeader", 4, "Label", 11, 155, 49, 400, 20, -1, "operator", ""},
    {"operatorPasswordsBtn", 4, "ThemedButton", 11, 175, 80, 240, 24, -1, "operatorpasswords", "operatorPasswordsBtn_Action"},
    {"autoop", 4, "ThemedRadioButton", 11, 175, 120, 260, 20, -1, "offersavepass", ""},
    {"RadioButton13", 4, "ThemedRadioButton", 11, 175, 145, 260, 20, -1, "neversavepass", ""},
    {"passwordsAuthHeader", 4, "Label", 11, 155, 210, 400, 20, -1, "authentication", ""},
    {"authPasswordsBtnNew", 4, "ThemedButton", 11, 175, 240, 180, 24, -1, "authpasswords", "authPasswordsBtnNew_Action"},
    {"removeAllAuthBtnNew", 4, "ThemedButton", 11, 370, 240, 180, 24, -1, "removeallauthpasswords", "removeAllAuthBtnNew_Action"},
    {"passwordsAppLockHeader", 5, "Label", 11, 155, 290, 400, 20, -1, "appLockHeader", ""},
    {"appLockChk", 5, "ThemedCheckBox", 11, 175, 318, 420, 22, -1, "appLockOnCaption", "appLockChk_Action"},
    {"appLockChangeBtn", 5, "ThemedButton", 11, 175, 348, 180, 24, -1, "appLockChange", "appLockChangeBtn_Action"},
    {"appLockCodeBtn", 5, "ThemedButton", 11, 370, 348, 180, 24, -1, "appLockNewCode", "appLockCodeBtn_Action"},
    {"appLockHelp", 5, "Label", 11, 175, 382, 420, 54, -1, "appLockHelp", ""},
    {"appLockWaitLabel", 5, "Label", 11, 175, 444, 420, 36, -1, "appLockWaitLabel", ""},
    {"appLockWaitPop", 5, "ThemedPopupMenu", 11, 175, 484, 200, 22, -1, "", "appLockWaitPop_Change appLockWaitPop_Open"},
    {"lblThemePicker", 5, "Label", 12, 155, 14, 100, 20, -1, "theme_picker_label", ""},
    {"themePopup", 5, "ThemedPopupMenu", 12, 255, 12, 180, 24, -1, "", "themePopup_Change"},
    {"btnNewTheme", 5, "ThemedButton", 12, 445, 12, 60, 26, -1, "theme_btn_new", "btnNewTheme_Action"},
    {"btnDeleteTheme", 5, "ThemedButton", 12, 510, 12, 60, 26, -1, "theme_btn_delete", "btnDeleteTheme_Action"},
    {"lblBuiltinReadonly", 5, "Label", 12, 155, 48, 415, 20, -1, "theme_builtin_readonly", ""},
    {"btnSaveTheme", 6, "ThemedButton", 12, 155, 300, 80, 26, -1, "theme_btn_save", "btnSaveTheme_Action"},
    {"btnSaveAsTheme", 6, "ThemedButton", 12, 245, 300, 90, 26, -1, "theme_btn_saveas", "btnSaveAsTheme_Action"},
    {"btnImportTheme", 6, "ThemedButton", 12, 345, 300, 90, 26, -1, "theme_btn_import", "btnImportTheme_Action"},
    {"btnExportTheme", 6, "ThemedButton", 12, 445, 300, 90, 26, -1, "theme_btn_export", "btnExportTheme_Action"},
    {"lblEditPropSaveMode", 6, "Label", 5, 155, 250, 150, 20, 85, "prop_edit_save_label", ""},
    {"popEditPropSaveMode", 6, "ThemedPopupMenu", 5, 306, 248, 240, 22, 86, "", "popEditPropSaveMode_Change popEditPropSaveMode_Open"},
    {"SeparatorBagBackup", 6, "Separator", 5, 149, 285, 454, 4, 90, "", ""},
    {"bagBackupSectionLabel", 6, "Label", 5, 155, 305, 442, 20, 91, "bag_backup_section", ""},
    {"chkAutoBackupBag", 6, "ThemedCheckBox", 5, 170, 335, 300, 20, 92, "bag_auto_backup_at_startup", "chkAutoBackupBag_Action"},
    {"lblBagBackupFrequency", 6, "Label", 5, 190, 365, 80, 20, 93, "bag_freq_label", ""},
    {"popBagBackupFrequency", 6, "ThemedPopupMenu", 5, 270, 363, 145, 22, 94, "", "popBagBackupFrequency_Change popBagBackupFrequency_Open"},
    {"lblBagBackupKeep", 6, "Label", 5, 430, 365, 40, 20, 95, "bag_keep_label", ""},
    {"popBagBackupKeep", 6, "ThemedPopupMenu", 5, 485, 363, 95, 22, 96, "", "popBagBackupKeep_Change popBagBackupKeep_Open"},
    {"lblBagBackupStatus", 6, "Label", 5, 170, 395, 430, 16, 97, "bag_last_backup_never", ""},
    {"btnRestoreBackup", 6, "ThemedButton", 5, 170, 425, 280, 22, 98, "bag_restore_btn", "btnRestoreBackup_Action"},
    {"Separator13", 6, "Separator", 1, 150, 347, 454, 4, 12, "", ""},
    {"TabsLabel", 6, "Label", 1, 155, 158, 143, 52, 40, "tabs", ""},
    {"chkRememberTabs", 6, "ThemedCheckBox", 1, 310, 158, 288, 22, 41, "opt_reopentabs", "chkRememberTabs_Action"},
    {"chkAutoConnectTabs", 6, "ThemedCheckBox", 1, 326, 184, 272, 22, 42, "opt_connecttabs", ""},
    {"DiscordLabel", 6, "Label", 1, 155, 232, 143, 94, 13, "", ""},
    {"chkDiscordActivity", 7, "ThemedCheckBox", 1, 310, 232, 288, 22, 14, "opt_discord_activity", "chkDiscordActivity_Action"},
    {"chkDiscordKeldar", 7, "ThemedCheckBox", 1, 310, 258, 288, 22, 15, "opt_discord_keldar", "chkDiscordKeldar_Action"},
    {"chkDiscordRoomUsers", 7, "ThemedCheckBox", 1, 310, 286, 288, 22, 16, "opt_discord_roomusers", ""},
    {"chkDiscordServerUsers", 7, "ThemedCheckBox", 1, 310, 312, 288, 22, 17, "opt_discord_serverusers", ""},
    {"PushButton1", 7, "ThemedButton", 0, 526, 642, 80, 22, 2, "", "PushButton1_Action"},
  };
  return cells;
}

// Splits on any white space and gives a set, so order and repeats are lost. "propformat_Change
// propformat_Open" gives two names, and an empty string gives an empty set, which is how a control
// without handlers is matched.
std::set<std::string> words(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

// Looks a row up by name and array index together. The default of -1 finds single controls only:
// find("themeSwatch") gives null, while find("themeSwatch", 3) gives the fourth swatch. The
// pointer refers to the element inside the table that Rows() returns, so the caller must not free
// it.
const PrefsRow* find(const std::string& name, int64_t index = -1) {
  for (const auto& r : PrefsLayout::Rows())
    if (r.control.name == name && r.control.index == index) return &r;
  // Null means no row has this name with this index. The tests use it both to report a missing
  // control and to prove that an array has ended.
  return nullptr;
}

// Goes from the design to the table: each cell must have its row with the same values. A row with
// no cell is not seen here; the test on creation order catches it, because that one compares the
// two complete lists.
TEST(PrefsLayout, EveryControlStandsWhereItWasDesigned) {
  for (const auto& c : designed()) {
    SCOPED_TRACE(c.name);
    const PrefsRow* r = find(c.name);
    // Fatal, since the lines below read through the pointer. The trace above names the control in
    // the failure, and the cells after it are not checked in that run.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->step, c.step);
    EXPECT_EQ(r->control.kind, c.kind);
    // The pane is worked out from the row by PrefsLayout::Pane, the same function the binding
    // tests use, so the numbering in the cells and in those tests is one and the same.
    EXPECT_EQ(PrefsLayout::Pane(*r), c.pane);
    // A pane number above 0 only makes sense for a child of the page panel, so the parent is
    // checked with it. For pane 0 the parent is left open.
    if (c.pane > 0) { EXPECT_EQ(r->control.parent, "PagePanel1"); }
    EXPECT_EQ(r->control.left, c.left);
    EXPECT_EQ(r->control.top, c.top);
    EXPECT_EQ(r->control.width, c.width);
    EXPECT_EQ(r->control.height, c.height);
    // Only a designed tab place is held. bigPropsCheck has -1, so its index may change without
    // failing, while propname must keep 8. Places can repeat within a pane: Separator1 and
    // nametextArrow both have 2 on pane 1.
    if (c.tab >= 0) { EXPECT_EQ(r->control.tabIndex, c.tab); }
    // A blank cell skips the comparison, so StaticText24 or DiscordLabel may have a key in the
    // table without failing here.
    if (*c.text) { EXPECT_EQ(r->text, c.text); }
    // Applies to the row's own key, even where the cell is blank, so a mistyped or removed string
    // is found for each designed control. The key is printed on failure.
    EXPECT_TRUE(r->text.empty() || Strings::HasKey(r->text)) << r->text;
    // Both sides become sets, so the table may list the handlers in another order, but a missing
    // or extra name fails.
    EXPECT_EQ(std::set<std::string>(r->handlers.begin(), r->handlers.end()), words(c.handlers));
  }
  // The loop passes over blank texts, so the empty caption of this button needs a check of its
  // own. The pointer can be used directly, because the loop has already required a row for
  // PushButton1.
  EXPECT_EQ(find("PushButton1")->text, "") << "the window's default button has no caption";
}

// Most controls hold to the left and top edges. The test names the exceptions and demands the
// plain pair of all other rows, so a control given different locks must be added to the map.
TEST(PrefsLayout, LocksFollowTheEdgesEachControlKeeps) {
  // sidebarList keeps top and bottom, so its height has to follow the window; the two backup
  // labels keep left and right, so their width does. nametextArrow keeps the right edge in place
  // of the left and so moves with it.
  const std::map<std::string, unsigned> own = {
      {"sidebarList", fw::LockLeftEdge | fw::LockTopEdge | fw::LockBottomEdge},
      {"nametextArrow", fw::LockRightEdge | fw::LockTopEdge},
      {"bagBackupSectionLabel", fw::LockLeftEdge | fw::LockTopEdge | fw::LockRightEdge},
      {"lblBagBackupStatus", fw::LockLeftEdge | fw::LockTopEdge | fw::LockRightEdge},
  };
  // Walks the table, not the design, so the theme swatches and their labels are held to the left
  // and top edges as well.
  for (const auto& r : PrefsLayout::Rows()) {
    auto it = own.find(r.control.name);
    // The locks are compared as a whole mask, so an extra edge fails just as a missing one does.
    // The cast gives both branches of the choice the same unsigned type.
    EXPECT_EQ(r.control.locks, it == own.end() ? unsigned(fw::LockLeftEdge | fw::LockTopEdge) : it->second)
        << r.control.name;
  }
}

// Compares the complete creation sequence. The expected list is the designed single controls with
// the fourteen swatch pairs put in at three points, so a control that is added, dropped or moved
// on either side shows up.
TEST(PrefsLayout, CreationOrderPutsTheSwatchPairsAroundTheFileButtons) {
  std::vector<std::string> order;
  // Array elements get their index in the text, such as themeSwatch(9), because the name alone
  // could not tell one from the next. A single control keeps its bare name.
  for (const auto& r : PrefsLayout::Rows())
    order.push_back(r.control.index < 0 ? r.control.name : r.control.name + "(" + std::to_string(r.control.index) + ")");
  std::vector<std::string> expected;
  // A swatch is created directly before its own label, so each pair adds two entries: pair(0)
  // gives themeSwatch(0) and then themeSwatchLabel(0).
  auto pair = [&](int k) {
    expected.push_back("themeSwatch(" + std::to_string(k) + ")");
    expected.push_back("themeSwatchLabel(" + std::to_string(k) + ")");
  };
  // The place of each test around the push of the name decides the order: pairs added above it
  // come before that control, pairs added below it come after.
  for (const auto& c : designed()) {
    const std::string n = c.name;
    // Pairs 9 to 11 come right after pairs 0 to 8, since btnSaveTheme follows lblBuiltinReadonly
    // in the design. The split between 8 and 9 is where step 5 ends and step 6 begins.
    if (n == "btnSaveTheme")
      for (int k = 9; k <= 11; ++k) pair(k);
    // The comma keeps both calls under the one condition. These pairs land after btnExportTheme,
    // which is the control before this one, so the four file buttons stand between pairs 11 and
    // 12.
    if (n == "lblEditPropSaveMode") pair(12), pair(13);
    expected.push_back(n);
    // Adds eighteen entries after the note on built-in themes, the first nine pairs.
    if (n == "lblBuiltinReadonly")
      for (int k = 0; k <= 8; ++k) pair(k);
  }
  EXPECT_EQ(order, expected);

  // Counts rows by step with the array elements included. Step 5 has twelve single controls and
  // nine swatch pairs, 12 + 18 = 30; step 6 has twenty single controls and five pairs, 20 + 10 =
  // 30.
  std::map<int, int> perStep;
  for (const auto& r : PrefsLayout::Rows()) ++perStep[r.step];
  // A control added in the middle of the order makes its step too large, so the rows after it have
  // to be shifted from step to step, in the table and in the cells alike.
  EXPECT_EQ(perStep, (std::map<int, int>{{0, 30}, {1, 30}, {2, 30}, {3, 30}, {4, 30}, {5, 30}, {6, 30}, {7, 5}}));
  // The cells hold no steps for the arrays, so the border is checked here: swatches 9 to 13 belong
  // to step 6, and the label of swatch 8 still to step 5.
  for (int k = 9; k <= 13; ++k) EXPECT_EQ(find("themeSwatch", k)->step, 6) << k;
  EXPECT_EQ(find("themeSwatchLabel", 8)->step, 5);
}

// Totals that catch a control swapped for another kind or added without a matching change here.
// The contents of the advanced and performance modules are not counted; each module is one control
// in this table.
TEST(PrefsLayout, CountsByKind) {
  std::map<std::string, int> controls;
  std::set<std::string> names;
  for (const auto& r : PrefsLayout::Rows()) {
    ++controls[r.control.kind];
    // The set folds the elements of an array into one name, which is why the two totals below
    // differ.
    names.insert(r.control.name);
  }
  // 187 single controls and 2 arrays of 14 make 187 + 28 = 215.
  EXPECT_EQ(PrefsLayout::Rows().size(), 215u);
  // The same 187 single controls with one name for each array make 189. A single control that
  // reused a name would lower this number and leave the row count as it was.
  EXPECT_EQ(names.size(), 189u);
  // The figures add up to the 215 rows above, so a new control changes both its kind's count here
  // and the totals. The maps are compared whole, so a kind that is not listed fails too.
  const std::map<std::string, int> expected = {
      {"Label", 62},           {"ThemedCheckBox", 36},    {"ThemedPopupMenu", 24},   {"ThemedButton", 20},
      {"Separator", 14},       {"ThemedRadioButton", 10}, {"TextField", 6},          {"Slider", 4},
      {"RectangleControl", 4}, {"prefs.themeSwatch", 14}, {"prefs.themeSwatchLabel", 14},
      {"ThemedList", 1},       {"ThemedBevelButton", 1},  {"SuperTextArea", 1},      {"ListBox", 1},
      {"PagePanel", 1},        {"AdvancedModule", 1},     {"PerformanceModule", 1}};
  EXPECT_EQ(controls, expected);
}

// Checks the place, size, text and handlers of the pairs by index, which the cells of the single
// controls do not cover.
TEST(PrefsLayout, TheSwatchGridHasTwoColumnsOfSeven) {
  // The position in this list is the swatch's index, and the label's key is built from it: index 6
  // is accent_hover, so its label must use theme_slot_accent_hover. A name put in the middle would
  // shift all the later slots.
  const char* const slots[] = {"bg_window", "bg_panel", "bg_input", "text_primary", "text_secondary", "accent",
                               "accent_hover", "accent_pressed", "border", "shadow", "error", "success",
                               "bg_toolbar", "bg_chrome"};
  // The top left corner of a swatch. For slots 0 to 11 the corners follow left = 155 + 210 * (k /
  // 6) and top = 80 + 30 * (k % 6), so slot 8 is at 365, 140. Slots 12 and 13 leave that pattern
  // and share the row at 260, which is why the corners are listed.
  struct Place {
    int64_t left, top;
  };
  // Slots 0-5 and 12 down the left column, 6-11 and 13 down the right.
  const Place at[] = {{155, 80},  {155, 110}, {155, 140}, {155, 170}, {155, 200}, {155, 230}, {365, 80},
                      {365, 110}, {365, 140}, {365, 170}, {365, 200}, {365, 230}, {155, 260}, {365, 260}};
  for (int k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    const PrefsRow* s = find("themeSwatch", k);
    const PrefsRow* l = find("themeSwatchLabel", k);
    // Both rows of the pair must exist before either pointer is read.
    ASSERT_TRUE(s && l);
    EXPECT_EQ(PrefsLayout::Pane(*s), 12);
    // Comparing pairs puts both coordinates into one failure message.
    EXPECT_EQ(std::make_pair(s->control.left, s->control.top), std::make_pair(at[k].left, at[k].top));
    // The casts give the expected pair the same type as the one built from the 64-bit fields.
    EXPECT_EQ(std::make_pair(s->control.width, s->control.height), std::make_pair(int64_t(28), int64_t(22)));
    // The label is placed from its swatch: 35 to the right, which leaves 7 after the swatch's
    // width of 28, and 1 lower. Slot 0 at 155, 80 has its label at 190, 81.
    EXPECT_EQ(std::make_pair(l->control.left, l->control.top), std::make_pair(at[k].left + 35, at[k].top + 1));
    EXPECT_EQ(std::make_pair(l->control.width, l->control.height), std::make_pair(int64_t(180), int64_t(22)));
    EXPECT_EQ(l->text, std::string("theme_slot_") + slots[k]);
    // The two names are joined and split again so that their order does not matter. A swatch with
    // no handlers gives the empty set and fails the comparison without reading an element.
    EXPECT_EQ(words(s->handlers.empty() ? "" : s->handlers[0] + " " + s->handlers[1]),
              words("themeSwatch_Paint themeSwatch_MouseDown"));
  }
  // The indexes end at 13. With the loop having found 0 to 13, this shows that no fifteenth swatch
  // follows them.
  EXPECT_FALSE(find("themeSwatch", 14));
}

}  // namespace
