// The table of the preferences window's 215 controls. Coordinates are window pixels, also
// for controls on the page panel; every pane control is locked to the left and top edges
// unless its row says otherwise.
#include "windows/prefs/PrefsLayout.h"

#include <memory>

#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "ui/ThemedKinds.h"
#include "ui/Theme.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/PrefsSwatches.h"

namespace {
// Single flags joined with |. A control locked to two opposite edges stretches with the window,
// while one locked to a single edge of an axis keeps its size.
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;
using Settings = std::vector<std::pair<std::string, std::string>>;
using Events = std::vector<std::string>;

// Lists the kinds that row() gives AcceptFocus false. Popups are left out because row() treats
// their focus separately, so a new clickable kind must be added here to act like the others.
bool themedClickable(const std::string& kind) {
  return kind == "ThemedButton" || kind == "ThemedCheckBox" || kind == "ThemedRadioButton" ||
         kind == "ThemedBevelButton";
}

// One row. The themed controls are drawn transparent; buttons, check boxes and radio
// buttons never take the focus, popups do unless the row says no.
PrefsRow row(int step, const char* name, const char* kind, int64_t pane, int64_t left, int64_t top, int64_t width,
             int64_t height, int64_t tab, const char* text, Settings settings = {}, Events events = {},
             unsigned locks = L | T, const char* textAs = nullptr) {
  // Builds the record in a fixed order: place and page, then the added settings, then the text,
  // then the handler names.
  PrefsRow r;
  r.step = step;
  auto& s = r.control;
  s.name = name;
  s.kind = kind;
  s.left = left;
  s.top = top;
  s.width = width;
  s.height = height;
  s.locks = locks;
  s.tabIndex = tab;
  // Pane 0 means the window itself and leaves parent and page unset. The others become pages
  // counted from 0, so pane 5 lands on page 4 of PagePanel1.
  if (pane > 0) {
    s.parent = "PagePanel1";
    s.page = pane - 1;
  }
  const std::string k = kind;
  // rfind with position 0 tests whether the kind starts with "Themed". ThemedList is left out and
  // states its settings in its own row, and "prefs.themeSwatch" does not match, so swatchPair does
  // the same.
  if (k.rfind("Themed", 0) == 0 && k != "ThemedList") {
    Settings extra = {{"Transparent", "true"}};
    if (themedClickable(k)) extra.push_back({"AcceptFocus", "false"});
    bool focusGiven = false;
    // Looks for a focus setting in the row before the default for popups is added, so that a popup
    // with AcceptFocus false does not get a second, opposite entry.
    for (auto& [key, value] : settings) focusGiven |= key == "AcceptFocus";
    if (k == "ThemedPopupMenu" && !focusGiven) extra.push_back({"AcceptFocus", "true"});
    // The added settings go to the front, so the row's own entries come after them in the list.
    settings.insert(settings.begin(), extra.begin(), extra.end());
  }
  s.settings = std::move(settings);
  // A null text leaves both text and textAs unset. Otherwise the text goes to Text for a Label and
  // to Caption for the other kinds, unless the row names another property such as HelpTag or
  // CueText.
  if (text) {
    r.text = text;
    r.textAs = textAs ? textAs : (k == "Label" ? "Text" : "Caption");
  }
  // Joins the control's name and the event, so PushButton2 with Action gives "PushButton2_Action".
  // Renaming a control therefore renames its handlers too.
  for (auto& e : events) r.handlers.push_back(std::string(name) + "_" + e);
  return r;
}

// These shared lists are set up with the file's other globals, before build() needs them. Rows()
// must not be called while another source file is still initializing its own globals, since the
// order between files is not fixed.
const Settings heading = {{"Bold", "true"}, {"Multiline", "true"}};
// Takes the base by value, so the shared lists stay unchanged. The extra entries are appended and
// nothing is merged: a key in both lists appears twice, the later one from more.
Settings with(Settings base, const Settings& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}
// Fixes dark text on a white ground for the text fields. The two colours belong together, because
// changing one alone can make the text unreadable.
const Settings field = {{"BackColor", "#FFFFFF"}, {"TextColor", "#000000"}};
// Turns a control both invisible and disabled. The control still exists, so a lookup by its name
// still finds it.
const Settings hidden = {{"Visible", "false"}, {"Enabled", "false"}};
// The white fill is a starting colour. Swatches with a row in PrefsBindings get the stored colour
// when their pane is loaded.
const Settings swatchWhite = {{"FillColor", "#FFFFFF"}, {"BorderColor", "#000000"}, {"BorderWidth", "1"}};
// For kinds that use caption properties, such as check boxes, popups and buttons. Labels need
// smallLabel, which sets the same font and size under FontName and FontSize.
const Settings small = {{"CaptionFont", "SmallSystem"}, {"CaptionSize", "11"}};
const Settings smallLabel = {{"FontName", "SmallSystem"}, {"FontSize", "11"}};
const Settings hint = {{"Italic", "true"}, {"TextColor", "#808080"}};
const Settings note = {{"Multiline", "true"}, {"TextColor", "#666666"}, {"FontName", "SmallSystem"}, {"FontSize", "11"}};

// Adds one theme colour slot as two rows, the swatch and its label. The slot must lie in 0 .. 13,
// the range of labels, which is indexed without a check.
void swatchPair(std::vector<PrefsRow>& rows, int step, int64_t i) {
  static const char* const labels[] = {
      "theme_slot_bg_window",  "theme_slot_bg_panel", "theme_slot_bg_input",     "theme_slot_text_primary",
      "theme_slot_text_secondary", "theme_slot_accent", "theme_slot_accent_hover", "theme_slot_accent_pressed",
      "theme_slot_border",     "theme_slot_shadow",   "theme_slot_error",        "theme_slot_success",
      "theme_slot_bg_toolbar", "theme_slot_bg_chrome"};
  // Slots 0 to 11 fill six rows, the left column first; the seventh row holds 12 and 13.
  const int64_t column = i < 12 ? i / 6 : i - 12;
  const int64_t line = i < 12 ? i % 6 : 6;
  const int64_t left = column == 0 ? 155 : 365, top = 80 + 30 * line;
  // All swatches carry the same name and share the handlers themeSwatch_Paint and
  // themeSwatch_MouseDown, so the index set next is what tells them apart.
  auto s = row(step, "themeSwatch", "prefs.themeSwatch", 12, left, top, 28, 22, -1, nullptr,
               {{"Transparent", "true"}, {"AcceptFocus", "false"}}, {"Paint", "MouseDown"});
  s.control.index = i;
  rows.push_back(std::move(s));
  // Starts 35 pixels right of the swatch, which is 28 wide, so a gap of 7 remains. It gets the
  // same index as its swatch to keep the pair together.
  auto l = row(step, "themeSwatchLabel", "prefs.themeSwatchLabel", 12, left + 35, top + 1, 180, 22, -1, labels[i]);
  l.control.index = i;
  rows.push_back(std::move(l));
}

// Lists the rows by step and not by pane, so the controls of one pane are spread over several
// steps. The pane number in a row decides its page, wherever the row stands.
std::vector<PrefsRow> build() {
  std::vector<PrefsRow> v;
  // Takes the row by value and moves it into the list, so the temporary from row() is not copied.
  auto add = [&](PrefsRow r) { v.push_back(std::move(r)); };
  // ---- step 0: the frame, the general pane's first controls, the bubbles pane
  add(row(0, "sidebarList", "ListBox", 0, 0, 0, 125, 628, 0, nullptr,
          {{"ColumnCount", "1"}, {"HeaderVisible", "false"}, {"DefaultRowHeight", "28"}, {"TextFont", "System"},
           {"TextSize", "13"}, {"RequiresSelection", "true"}, {"ScrollBarWhenNeeded", "true"}},
          {"CellBackgroundPaint", "CellTextPaint", "Change"}, L | T | B));
  // Its name is the parent that row() writes into every pane control, so the two strings must stay
  // equal. PageCount must cover the highest pane in the table: the themes, pane 12, use page 11.
  // It stands before the rows that name it as parent.
  add(row(0, "PagePanel1", "PagePanel", 0, 140, 5, 475, 628, 1, nullptr, {{"PageCount", "12"}, {"Value", "0"}},
          {"PanelChanged"}));
  add(row(0, "PushButton2", "ThemedButton", 1, 420, 126, 60, 20, 10, "server", {{"CaptionFont", "SmallSystem"}},
          {"Action"}));
  add(row(0, "PushButton3", "ThemedButton", 1, 492, 126, 60, 20, 11, "room", {{"CaptionFont", "SmallSystem"}},
          {"Action"}));
  add(row(0, "StaticText1", "Label", 1, 306, 126, 102, 20, 9, "settocurrent",
          {{"Bold", "false"}, {"FontName", "SmallSystem"}}));
  add(row(0, "StaticText8", "Label", 1, 155, 49, 139, 33, 0, "username", heading));
  // The profile label, its text area and the song check box below start hidden and disabled as a
  // group, so showing one of them means enabling and showing all three.
  add(row(0, "StaticText9", "Label", 1, 155, 363, 139, 126, 3, "profile", with(heading, hidden)));
  add(row(0, "StaticText10", "Label", 1, 155, 94, 139, 52, 7, "homekeldar", heading));
  add(row(0, "homekeldar", "TextField", 1, 306, 94, 283, 22, 8, nullptr, field, {"KeyDown"}));
  add(row(0, "LabelLanguage", "Label", 1, 160, 521, 139, 20, 2, "language", with({{"Bold", "true"}}, hidden)));
  // The explicit AcceptFocus false keeps row() from adding the usual true for popups.
  add(row(0, "languagePopup", "ThemedPopupMenu", 1, 311, 521, 283, 20, 3, nullptr,
          with({{"AcceptFocus", "false"}}, hidden)));
  add(row(0, "profile", "SuperTextArea", 1, 312, 363, 283, 100, 4, nullptr,
          with({{"Multiline", "true"}, {"BackColor", "#FFFFFF"}, {"HasBorder", "false"}}, hidden), {"TextChange"}));
  // The inner call adds the ticked value to the small caption style, the outer one the hidden
  // state. None of the keys repeat, so their order does not matter here.
  add(row(0, "proitunes", "ThemedCheckBox", 1, 312, 475, 283, 20, 5, "includesong",
          with(with(small, {{"Value", "true"}}), hidden)));
  add(row(0, "Separator1", "Separator", 1, 149, 75, 454, 4, 2, nullptr));
  add(row(0, "SeparatorLanguage", "Separator", 1, 160, 507, 454, 4, 2, nullptr, {{"Visible", "false"}}));
  add(row(0, "Separator2", "Separator", 1, 149, 216, 454, 4, 6, nullptr));
  // A props pane control placed among the first rows. Its place in the table has no bearing on its
  // page, which comes from the 5.
  add(row(0, "propname", "TextField", 5, 306, 210, 208, 22, 8, nullptr, field, {"KeyDown"}));
  // The row gives no entries. The font list is filled when PrefsBindings loads the pane, where
  // this control is bound on pane 3.
  add(row(0, "logfontmenu", "ThemedPopupMenu", 4, 306, 49, 184, 20, 1, nullptr));
  add(row(0, "logfontsizemenu", "ThemedPopupMenu", 4, 502, 49, 88, 20, 2, nullptr, {}, {"Open"}));
  add(row(0, "speechfontmenu", "ThemedPopupMenu", 2, 306, 49, 184, 20, 1, nullptr));
  add(row(0, "speechfontsize", "ThemedPopupMenu", 2, 502, 49, 88, 20, 2, nullptr, {}, {"Open"}));
  add(row(0, "bubblecentertext", "ThemedCheckBox", 2, 390, 81, 79, 20, 4, "center"));
  add(row(0, "bubbleboldtext", "ThemedCheckBox", 2, 306, 81, 72, 20, 3, "bold"));
  add(row(0, "StaticText25", "Label", 2, 155, 49, 139, 52, 0, "font", heading));
  add(row(0, "Separator3", "Separator", 2, 149, 113, 454, 4, 5, nullptr));
  add(row(0, "StaticText26", "Label", 2, 155, 139, 283, 52, 6, "colorr", heading));
  // The two buttons exclude each other through the same GroupName, which must match letter for
  // letter. The value here is a starting state, and the RadioPair binding sets both buttons when
  // the pane is loaded.
  add(row(0, "RadioButton2", "ThemedRadioButton", 2, 306, 139, 132, 20, 7, "default",
          {{"GroupName", "bubble_color_radios"}, {"Value", "true"}}));
  add(row(0, "customcolor", "ThemedRadioButton", 2, 306, 171, 132, 20, 8, "custom",
          {{"GroupName", "bubble_color_radios"}}));
  // No text and no caption: the control is just a filled rectangle, and a click reaches
  // thecustomcolor_MouseDown.
  add(row(0, "thecustomcolor", "RectangleControl", 2, 450, 171, 87, 20, 23, nullptr, swatchWhite, {"MouseDown"}));
  add(row(0, "StaticText27", "Label", 3, 155, 49, 139, 52, 0, "font", heading));
  // ---- step 1: names, log, the props pane's first controls, the operator heading
  add(row(1, "nametagfontmenu", "ThemedPopupMenu", 3, 306, 49, 184, 20, 1, nullptr));
  add(row(1, "nametagfontsize", "ThemedPopupMenu", 3, 502, 49, 88, 20, 2, nullptr, {}, {"Open"}));
  add(row(1, "nametagboldbevel", "ThemedCheckBox", 3, 306, 81, 80, 20, 3, "bold", {{"Value", "true"}}));
  add(row(1, "Separator4", "Separator", 3, 149, 113, 454, 4, 4, nullptr));
  add(row(1, "StaticText28", "Label", 3, 155, 139, 435, 52, 5, "style", heading));
  // Stands before bevel in the table but below it on the page. The tab numbers 6 and 7 follow the
  // page from top to bottom, so keep them in step with the top values when moving a row.
  add(row(1, "nametagbg", "ThemedRadioButton", 3, 306, 171, 250, 20, 7, "solidbackground",
          {{"GroupName", "nametag_style_radios"}}));
  add(row(1, "bevel", "ThemedRadioButton", 3, 306, 139, 250, 20, 6, "outlinedbackground",
          {{"GroupName", "nametag_style_radios"}}));
  add(row(1, "StaticText29", "Label", 3, 155, 235, 286, 52, 9, "colorr", heading));
  add(row(1, "Separator5", "Separator", 3, 149, 209, 454, 4, 8, nullptr));
  add(row(1, "StaticText12", "Label", 3, 453, 309, 113, 20, 13, "background", {{"Bold", "false"}, {"Enabled", "false"}}));
  // Spelled out instead of using swatchWhite because the background starts black, while the text
  // colour below starts white.
  add(row(1, "nametagbgcolor", "RectangleControl", 3, 453, 330, 87, 20, 35, nullptr,
          {{"FillColor", "#000000"}, {"BorderColor", "#000000"}, {"BorderWidth", "1"}}, {"MouseDown"}));
  add(row(1, "nametagtextcolor", "RectangleControl", 3, 453, 288, 87, 20, 36, nullptr, swatchWhite, {"MouseDown"}));
  add(row(1, "StaticText11", "Label", 3, 453, 267, 113, 20, 12, "foreground", {{"Bold", "false"}, {"Enabled", "false"}}));
  add(row(1, "StaticText30", "Label", 4, 155, 49, 139, 28, 0, "font", heading));
  add(row(1, "Separator6", "Separator", 4, 149, 89, 454, 4, 3, nullptr));
  add(row(1, "StaticText31", "Label", 4, 155, 115, 139, 30, 4, "style", heading));
  add(row(1, "logstyle", "ThemedPopupMenu", 4, 306, 115, 101, 20, 5, nullptr, {}, {"Open"}));
  add(row(1, "Separator7", "Separator", 4, 149, 157, 454, 4, 6, nullptr));
  add(row(1, "StaticText32", "Label", 4, 155, 183, 139, 120, 7, "options", heading));
  // The four log options are listed out of order. Their tab numbers 8 to 11 follow the tops 183,
  // 216, 249 and 282.
  add(row(1, "namechange", "ThemedCheckBox", 4, 306, 216, 284, 21, 9, "lognamechange"));
  add(row(1, "enterleave", "ThemedCheckBox", 4, 306, 183, 284, 21, 8, "loguserenterleave"));
  add(row(1, "logchat", "ThemedCheckBox", 4, 306, 282, 284, 21, 11, "streamlogtofile"));
  add(row(1, "timestamp", "ThemedCheckBox", 4, 306, 249, 284, 21, 10, "showtimestamp"));
  add(row(1, "StaticText33", "Label", 5, 155, 49, 442, 55, 0, "creationformat", heading));
  // The text is given as a setting, not through the text argument, so r.text stays empty and the
  // literal goes with the other properties. It starts disabled, like the slider and the format
  // popup of the same choice.
  add(row(1, "StaticText24", "Label", 5, 358, 146, 71, 20, 4, nullptr,
          {{"Text", "45x45"}, {"Bold", "false"}, {"Alignment", "Right"}, {"Enabled", "false"}}));
  // Starts selected, which fits the disabled size label, slider and propformat popup. If the other
  // button became the initial choice, those three would have to start enabled.
  add(row(1, "RadioButton12", "ThemedRadioButton", 5, 306, 49, 291, 20, 1, "alwaysask",
          {{"GroupName", "propformat_radios"}, {"Value", "true"}}, {"Action"}));
  add(row(1, "lockpropcreation", "ThemedRadioButton", 5, 306, 81, 291, 20, 2, "usethesesettings",
          {{"GroupName", "propformat_radios"}}, {"Action"}));
  add(row(1, "Separator8", "Separator", 5, 149, 185, 454, 4, 6, nullptr));
  add(row(1, "StaticText34", "Label", 5, 155, 211, 139, 46, 7, "defaultpropname", heading));
  add(row(1, "StaticText37", "Label", 8, 155, 49, 139, 142, 0, "options", heading));
  // ---- step 2: accessibility, text sizes and speech
  add(row(2, "bigPropsCheck", "ThemedCheckBox", 6, 155, 40, 400, 20, -1, "accessibility_bigprops"));
  // Set in by 18 pixels from the check box at 155, so that it reads as belonging to it.
  add(row(2, "bigPropsHintLabel", "Label", 6, 173, 62, 400, 20, -1, "accessibility_bigprops_hint", hint));
  add(row(2, "chatInputSizeLabel", "Label", 6, 155, 110, 200, 20, -1, "accessibility_inputsize", {{"Bold", "true"}}));
  // Has no row in PrefsBindings, so neither Load nor Save touches it; its value has to be set and
  // stored by other code.
  add(row(2, "chatInputSizePopup", "ThemedPopupMenu", 6, 360, 110, 90, 20, -1, nullptr, {}, {"Change"}));
  add(row(2, "chatInputSizeReset", "ThemedButton", 6, 460, 110, 90, 20, -1, "accessibility_reset", {}, {"Action"}));
  add(row(2, "chatInputSizeHint", "Label", 6, 155, 134, 400, 20, -1, "accessibility_inputsize_hint", hint));
  add(row(2, "textSizeHeader", "Label", 6, 155, 170, 400, 20, -1, "accessibility_textsize_header", {{"Bold", "true"}}));
  add(row(2, "linkSizesCheck", "ThemedCheckBox", 6, 155, 195, 400, 20, -1, "accessibility_link_sizes", {}, {"Action"}));
  add(row(2, "bubbleSizeLabel", "Label", 6, 175, 222, 180, 20, -1, "accessibility_bubble_size"));
  // Shares its setting with speechfontsize on the bubbles pane. PrefsBindings writes this one in a
  // later phase, and both popups need rows that start at size 9.
  add(row(2, "bubbleSizePopup", "ThemedPopupMenu", 6, 360, 222, 90, 20, -1, nullptr, {}, {"Change"}));
  add(row(2, "nameSizeLabel", "Label", 6, 175, 245, 180, 20, -1, "accessibility_name_size"));
  add(row(2, "nameSizePopup", "ThemedPopupMenu", 6, 360, 245, 90, 20, -1, nullptr, {}, {"Change"}));
  add(row(2, "logSizeLabel", "Label", 6, 175, 268, 180, 20, -1, "accessibility_log_size"));
  add(row(2, "logSizePopup", "ThemedPopupMenu", 6, 360, 268, 90, 20, -1, nullptr, {}, {"Change"}));
  add(row(2, "statusSizeLabel", "Label", 6, 175, 291, 180, 20, -1, "accessibility_status_size"));
  add(row(2, "statusSizePopup", "ThemedPopupMenu", 6, 360, 291, 90, 20, -1, nullptr, {}, {"Change"}));
  add(row(2, "usersSizeLabel", "Label", 6, 175, 314, 180, 20, -1, "accessibility_users_size"));
  // Looks like the four size popups above it but is not bound in PrefsBindings, so a change to the
  // table there does not reach it.
  add(row(2, "usersSizePopup", "ThemedPopupMenu", 6, 360, 314, 90, 20, -1, nullptr, {}, {"Change"}));
  add(row(2, "resetAllButton", "ThemedButton", 6, 155, 346, 200, 20, -1, "accessibility_reset_all", {}, {"Action"}));
  // The speech switch and the voice popup have no binding row either, unlike the rate, the volume
  // and the filters of the same section.
  add(row(2, "speechEnabledCheck", "ThemedCheckBox", 6, 155, 379, 300, 20, -1, "speechEnabled", {{"Bold", "true"}}));
  add(row(2, "speechMoreVoicesButton", "ThemedButton", 6, 435, 379, 150, 20, -1, "speechMoreVoices", {}, {"Action"}));
  add(row(2, "speechVoiceLabel", "Label", 6, 173, 404, 80, 20, -1, "speechVoice"));
  add(row(2, "speechVoicePopup", "ThemedPopupMenu", 6, 255, 404, 240, 20, -1, nullptr, {}, {"Change"}));
  add(row(2, "speechTestButton", "ThemedButton", 6, 505, 404, 80, 20, -1, "speechTest", {}, {"Action"}));
  add(row(2, "speechRateLabel", "Label", 6, 173, 434, 80, 20, -1, "speechRate"));
  // PrefsBindings fills this slider but leaves it out of the pane save, because its handler stores
  // the value. Removing ValueChanged would lose changes to the rate.
  add(row(2, "speechRateSlider", "Slider", 6, 255, 434, 240, 22, -1, nullptr,
          {{"Minimum", "50"}, {"Maximum", "200"}, {"Value", "100"}, {"LineStep", "10"}, {"PageStep", "25"},
           {"LiveScroll", "false"}},
          {"ValueChanged"}));
  // A literal that repeats the slider's starting value of 100. Change both together, or the label
  // is wrong until something updates it.
  add(row(2, "speechRateVal", "Label", 6, 505, 434, 80, 20, -1, nullptr, {{"Text", "100%"}}));
  add(row(2, "speechVolumeLabel", "Label", 6, 173, 461, 80, 20, -1, "speechVolume"));
  // Works like the rate slider: filled on load, stored by its handler. The label beside it starts
  // at 80% to agree with the value here.
  add(row(2, "speechVolumeSlider", "Slider", 6, 255, 461, 240, 22, -1, nullptr,
          {{"Minimum", "0"}, {"Maximum", "100"}, {"Value", "80"}, {"LineStep", "5"}, {"PageStep", "10"},
           {"LiveScroll", "false"}},
          {"ValueChanged"}));
  add(row(2, "speechVolumeVal", "Label", 6, 505, 461, 80, 20, -1, nullptr, {{"Text", "80%"}}));
  // ---- step 3: the rest of accessibility, operator, and the first of general and translator
  add(row(3, "speechFilterSectionLabel", "Label", 6, 173, 491, 90, 20, -1, "speechFilterSection"));
  // The four filters on this line are packed with gaps of 3 pixels: this one ends at 342 and the
  // next starts at 345. The last ends at 606, just inside the panel's right edge at 615, so
  // widening one means moving the rest.
  add(row(3, "speechFilterChat", "ThemedCheckBox", 6, 267, 491, 75, 20, -1, "speechFilterChat", {{"Value", "true"}}));
  add(row(3, "speechFilterWhispers", "ThemedCheckBox", 6, 345, 491, 85, 20, -1, "speechFilterWhispers",
          {{"Value", "true"}}));
  add(row(3, "speechFilterServerMsg", "ThemedCheckBox", 6, 433, 491, 80, 20, -1, "speechFilterServerMsg",
          {{"Value", "true"}}));
  add(row(3, "speechFilterRoomMsg", "ThemedCheckBox", 6, 516, 491, 90, 20, -1, "speechFilterRoomMsg",
          {{"Value", "true"}}));
  add(row(3, "speechFilterOwn", "ThemedCheckBox", 6, 173, 519, 240, 20, -1, "speechFilterOwn"));
  add(row(3, "speechMaxLengthLabel", "Label", 6, 173, 549, 270, 20, -1, "speechMaxLength"));
  // Five characters are just enough for 10000, the upper limit in PrefsBindings. The text argument
  // goes to HelpTag here, because the field's own text is the number.
  add(row(3, "speechMaxLengthField", "TextField", 6, 447, 546, 55, 22, -1, "speechMaxLengthHelpTag",
          with(field, {{"Text", "0"}, {"MaximumCharactersAllowed", "5"}}), {"KeyDown"}, L | T, "HelpTag"));
  add(row(3, "speechMaxLengthSuffix", "Label", 6, 508, 549, 100, 20, -1, "speechMaxLengthSuffix"));
  // The first five operator check boxes are listed from the bottom up, from top 146 to 49. Read
  // the top values and not the row order when adding one.
  add(row(3, "blocknewroompages", "ThemedCheckBox", 8, 306, 146, 291, 20, -1, "blocknewroompages"));
  add(row(3, "silentservermessages", "ThemedCheckBox", 8, 306, 122, 291, 20, -1, "silentservermsgs"));
  add(row(3, "silentpages", "ThemedCheckBox", 8, 306, 98, 291, 20, -1, "silentpages"));
  add(row(3, "autolist", "ThemedCheckBox", 8, 306, 73, 291, 20, -1, "autolistlogons"));
  add(row(3, "autostar", "ThemedCheckBox", 8, 306, 49, 291, 20, -1, "autoasterisks"));
  add(row(3, "Separator10", "Separator", 8, 149, 398, 454, 4, -1, nullptr));
  add(row(3, "StaticText38", "Label", 8, 155, 424, 139, 30, -1, "doorlinecolor", heading));
  add(row(3, "dooroutlinecolor", "RectangleControl", 8, 306, 424, 87, 20, -1, nullptr,
          {{"FillColor", "#E6E6E6"}, {"BorderColor", "#000000"}, {"BorderWidth", "1"}}, {"MouseDown"}));
  // Starts disabled to match the initial choice of always asking; its binding stores the chosen
  // row's number, so the order of its entries is part of the saved value.
  add(row(3, "propformat", "ThemedPopupMenu", 5, 441, 145, 156, 20, 5, nullptr, {{"Enabled", "false"}},
          {"Change", "Open"}));
  // Its partner nametagdefaultcolor follows in step 4. The group name ties them together, although
  // they stand far apart in the table.
  add(row(3, "nametagcustomcolor", "ThemedRadioButton", 3, 306, 267, 135, 20, -1, "custom",
          {{"GroupName", "nametag_color_radios"}}, {"Action"}));
  // Ends at 569, exactly where the arrow button starts, so the two look like one combined field.
  // Together they reach 589, the right edge of the homekeldar field.
  add(row(3, "nametext", "TextField", 1, 306, 49, 263, 20, 1, nullptr, field, {"KeyDown"}));
  // Locked to the right and top edges instead of the left one. The explicit locks argument
  // replaces the default of left and top completely.
  add(row(3, "nametextArrow", "ThemedBevelButton", 1, 569, 49, 20, 20, 2, nullptr,
          {{"HasMenu", "true"}, {"MenuValue", "0"}, {"Value", "false"}, {"TabStop", "false"}},
          {"BuildMenu", "Action"}, R | T));
  // This switch and the language popup below are not in PrefsBindings, while the two check boxes
  // after them are.
  add(row(3, "translateEnabledCheck", "ThemedCheckBox", 7, 155, 50, 400, 20, 0, "translate_enabled", small));
  add(row(3, "translateLangLabel", "Label", 7, 155, 85, 200, 20, 1, "translate_select_lang",
          with(smallLabel, {{"Bold", "true"}})));
  add(row(3, "translateLangPopup", "ThemedPopupMenu", 7, 155, 110, 300, 20, 2, nullptr, small));
  add(row(3, "translateAlwaysOnCheck", "ThemedCheckBox", 7, 155, 188, 400, 20, 4, "translate_always_on", small));
  add(row(3, "translateAllLinesCheck", "ThemedCheckBox", 7, 155, 211, 430, 20, 5, "translate_all_lines", small));
  // The note style wraps text, so the height limits how many lines can show: 30 pixels here,
  // against 48 for the longer explanation below.
  add(row(3, "translateAllLinesNote", "Label", 7, 175, 233, 410, 30, 4, "translate_all_lines_note", note));
  add(row(3, "translateExplanation", "Label", 7, 155, 268, 430, 48, 4, "translator_explanation", note));
  add(row(3, "translateCacheExplanation", "Label", 7, 155, 321, 290, 45, 5, "translate_cache_explanation", note));
  add(row(3, "translateClearCacheBtn", "ThemedButton", 7, 455, 325, 130, 22, 6, "translate_clear_cache", small,
          {"Action"}));
  // ---- step 4: the translator's own-key section, bubbles and names later controls, operator,
  // the two containers and the first of passwords
  add(row(4, "translateByoSeparator", "Separator", 7, 155, 375, 430, 4, 7, nullptr));
  add(row(4, "translateByoNoticeLabel", "Label", 7, 155, 388, 430, 58, 7, "translate_byo_notice",
          with(smallLabel, {{"Bold", "true"}, {"Multiline", "true"}, {"TextColor", "#CC0033"}})));
  add(row(4, "translateByoProviderLabel", "Label", 7, 155, 454, 130, 22, 8, "translate_byo_provider", smallLabel));
  add(row(4, "translateByoProviderPopup", "ThemedPopupMenu", 7, 290, 454, 180, 22, 9, nullptr, small, {"Change"}));
  add(row(4, "translateByoApiKeyLabel", "Label", 7, 155, 484, 80, 22, 10, "translate_byo_apikey_label", smallLabel));
  // The one masked field in the table. It takes its colours from the shared field style and adds
  // just the mask and the size.
  add(row(4, "translateByoApiKeyField", "TextField", 7, 240, 484, 345, 22, 11, nullptr,
          with(field, {{"Masked", "true"}, {"FontSize", "11"}}), {"KeyDown"}));
  // The model label, popup and text field all start invisible but, unlike the hidden group of the
  // general pane, are not disabled. They have to be shown together.
  add(row(4, "translateByoOpenAIModelLabel", "Label", 7, 155, 514, 130, 22, 12, "translate_byo_openai_model",
          with(smallLabel, {{"Visible", "false"}})));
  add(row(4, "translateByoOpenAIModelPopup", "ThemedPopupMenu", 7, 290, 514, 130, 22, 13, nullptr,
          with(small, {{"Visible", "false"}}), {"Change"}));
  // The text argument becomes the CueText, so the field itself starts empty.
  add(row(4, "translateByoCustomModelField", "TextField", 7, 430, 514, 155, 22, 14, "translate_byo_custom_model",
          with(field, {{"FontSize", "11"}, {"Visible", "false"}}), {"KeyDown"}, L | T, "CueText"));
  // The name is the container that PrefsBindings looks up for the advanced settings, so renaming
  // it here alone would stop them from loading and saving. The kind must have been registered by
  // InstallKinds.
  add(row(4, "AdvancedControls", "AdvancedModule", 9, 155, 15, 442, 620, 0, nullptr));
  add(row(4, "Separator12", "Separator", 2, 149, 209, 454, 4, -1, nullptr));
  add(row(4, "StaticText40", "Label", 2, 155, 235, 139, 52, -1, "delay", heading));
  // Needs no events, because its value is read from the control when the pane is saved.
  add(row(4, "speechBubbleDelay", "Slider", 2, 314, 263, 276, 24, -1, nullptr,
          {{"Minimum", "50"}, {"Maximum", "200"}, {"Value", "133"}, {"LineStep", "1"}, {"PageStep", "10"},
           {"LiveScroll", "false"}}));
  add(row(4, "StaticText13", "Label", 2, 314, 235, 99, 20, -1, "shorter"));
  // Right aligned and ending at 590, which is also the slider's right end (314 + 276), so the word
  // stands under neither more nor less than the end it describes.
  add(row(4, "StaticText14", "Label", 2, 502, 235, 88, 20, -1, "longer", {{"Alignment", "Right"}}));
  add(row(4, "nametagdefaultcolor", "ThemedRadioButton", 3, 306, 235, 135, 20, -1, "default",
          {{"GroupName", "nametag_color_radios"}}, {"Action"}));
  // The one slider here with LiveScroll on. It starts disabled together with the size label in
  // front of it.
  add(row(4, "importavatarsize", "Slider", 5, 358, 113, 239, 23, 9, nullptr,
          {{"Minimum", "0"}, {"Maximum", "176"}, {"Value", "1"}, {"LineStep", "1"}, {"PageStep", "6"},
           {"LiveScroll", "true"}, {"Enabled", "false"}},
          {"ValueChanged"}));
  add(row(4, "logalldownloads", "ThemedCheckBox", 8, 306, 170, 291, 20, -1, "logalldownloads"));
  add(row(4, "dragUsersChk", "ThemedCheckBox", 8, 306, 194, 291, 20, -1, "dragUsersOption"));
  add(row(4, "signOnSoundAnyRoomChk", "ThemedCheckBox", 8, 306, 218, 291, 20, -1, "signOnSoundAnyRoomOption", {},
          {"Action"}));
  // Moved in by 20 pixels and made 20 narrower than the option above (326 and 271 against 306 and
  // 291), so both still end at 597.
  add(row(4, "signOnOnlyChosenChk", "ThemedCheckBox", 8, 326, 242, 271, 20, -1, "signOnOnlyChosenOption", {},
          {"Action"}));
  // Sets Transparent and AcceptFocus itself, because row() skips ThemedList. Its bottom at 386
  // leaves 12 pixels before the separator at 398.
  add(row(4, "signOnKeldarList", "ThemedList", 8, 326, 266, 271, 120, -1, nullptr,
          {{"Transparent", "true"}, {"AcceptFocus", "true"}},
          {"PaintCell", "CellClick"}));
  // As with AdvancedControls, the name is looked up as a container by PrefsBindings, and the
  // performance settings depend on it.
  add(row(4, "PerformanceControls", "PerformanceModule", 10, 155, 12, 432, 618, 0, nullptr));
  add(row(4, "passwordsOperatorHeader", "Label", 11, 155, 49, 400, 20, -1, "operator", {{"Bold", "true"}}));
  add(row(4, "operatorPasswordsBtn", "ThemedButton", 11, 175, 80, 240, 24, -1, "operatorpasswords", {}, {"Action"}));
  add(row(4, "autoop", "ThemedRadioButton", 11, 175, 120, 260, 20, -1, "offersavepass",
          {{"GroupName", "password_save_radios"}}));
  // Selected at the start, so passwords are not offered for saving until the stored value of
  // autoop has been loaded.
  add(row(4, "RadioButton13", "ThemedRadioButton", 11, 175, 145, 260, 20, -1, "neversavepass",
          {{"GroupName", "password_save_radios"}, {"Value", "true"}}));
  add(row(4, "passwordsAuthHeader", "Label", 11, 155, 210, 400, 20, -1, "authentication", {{"Bold", "true"}}));
  add(row(4, "authPasswordsBtnNew", "ThemedButton", 11, 175, 240, 180, 24, -1, "authpasswords", {}, {"Action"}));
  add(row(4, "removeAllAuthBtnNew", "ThemedButton", 11, 370, 240, 180, 24, -1, "removeallauthpasswords", {},
          {"Action"}));
  // ---- step 5: the lock section, the themes pane's picker row and swatch pairs 0 to 8
  add(row(5, "passwordsAppLockHeader", "Label", 11, 155, 290, 400, 20, -1, "appLockHeader", {{"Bold", "true"}}));
  // None of the lock controls has a row in PrefsBindings, so their state does not pass through
  // Load or Save and depends on their handlers and other code.
  add(row(5, "appLockChk", "ThemedCheckBox", 11, 175, 318, 420, 22, -1, "appLockOnCaption", {}, {"Action"}));
  add(row(5, "appLockChangeBtn", "ThemedButton", 11, 175, 348, 180, 24, -1, "appLockChange", {}, {"Action"}));
  add(row(5, "appLockCodeBtn", "ThemedButton", 11, 370, 348, 180, 24, -1, "appLockNewCode", {}, {"Action"}));
  add(row(5, "appLockHelp", "Label", 11, 175, 382, 420, 54, -1, "appLockHelp",
          {{"Multiline", "true"}, {"FontSize", "11"}}));
  add(row(5, "appLockWaitLabel", "Label", 11, 175, 444, 420, 36, -1, "appLockWaitLabel", {{"Multiline", "true"}}));
  add(row(5, "appLockWaitPop", "ThemedPopupMenu", 11, 175, 484, 200, 22, -1, nullptr, {{"AcceptFocus", "false"}},
          {"Open", "Change"}));
  add(row(5, "lblThemePicker", "Label", 12, 155, 14, 100, 20, -1, "theme_picker_label", {{"Bold", "true"}}));
  add(row(5, "themePopup", "ThemedPopupMenu", 12, 255, 12, 180, 24, -1, nullptr, {}, {"Change"}));
  add(row(5, "btnNewTheme", "ThemedButton", 12, 445, 12, 60, 26, -1, "theme_btn_new", {}, {"Action"}));
  add(row(5, "btnDeleteTheme", "ThemedButton", 12, 510, 12, 60, 26, -1, "theme_btn_delete", {}, {"Action"}));
  // Fills the strip from 48 to 68 between the picker row and the first swatches at 80.
  add(row(5, "lblBuiltinReadonly", "Label", 12, 155, 48, 415, 20, -1, "theme_builtin_readonly"));
  // Slots 0 to 8 fill the left column and the first three lines of the right one; the others
  // follow in step 6 with the same arithmetic, so the split does not show on the page.
  for (int64_t i = 0; i <= 8; ++i) swatchPair(v, 5, i);
  // ---- step 6: swatch pairs 9 to 13 around the file buttons, the props pane's backup rows,
  // the general pane's tabs section
  for (int64_t i = 9; i <= 11; ++i) swatchPair(v, 6, i);
  // The buttons stand at 300 because the seventh swatch line ends at 282. An eighth line would
  // start at 290 and run into them.
  add(row(6, "btnSaveTheme", "ThemedButton", 12, 155, 300, 80, 26, -1, "theme_btn_save", {}, {"Action"}));
  add(row(6, "btnSaveAsTheme", "ThemedButton", 12, 245, 300, 90, 26, -1, "theme_btn_saveas", {}, {"Action"}));
  add(row(6, "btnImportTheme", "ThemedButton", 12, 345, 300, 90, 26, -1, "theme_btn_import", {}, {"Action"}));
  add(row(6, "btnExportTheme", "ThemedButton", 12, 445, 300, 90, 26, -1, "theme_btn_export", {}, {"Action"}));
  // Added after the buttons but placed above them, at top 260, one in each column.
  for (int64_t i = 12; i <= 13; ++i) swatchPair(v, 6, i);
  add(row(6, "lblEditPropSaveMode", "Label", 5, 155, 250, 150, 20, 85, "prop_edit_save_label", {{"Bold", "true"}}));
  add(row(6, "popEditPropSaveMode", "ThemedPopupMenu", 5, 306, 248, 240, 22, 86, nullptr, {}, {"Open", "Change"}));
  add(row(6, "SeparatorBagBackup", "Separator", 5, 149, 285, 454, 4, 90, nullptr));
  // Also locked to the right edge, so the line grows with the width. The empty braces before it
  // are needed to reach the locks argument.
  add(row(6, "bagBackupSectionLabel", "Label", 5, 155, 305, 442, 20, 91, "bag_backup_section", {{"Bold", "true"}}, {},
          L | T | R));
  add(row(6, "chkAutoBackupBag", "ThemedCheckBox", 5, 170, 335, 300, 20, 92, "bag_auto_backup_at_startup", {},
          {"Action"}));
  // Indented 20 pixels further than the check box above, to show that the frequency and the number
  // kept belong to the automatic backup.
  add(row(6, "lblBagBackupFrequency", "Label", 5, 190, 365, 80, 20, 93, "bag_freq_label"));
  add(row(6, "popBagBackupFrequency", "ThemedPopupMenu", 5, 270, 363, 145, 22, 94, nullptr, {}, {"Open", "Change"}));
  add(row(6, "lblBagBackupKeep", "Label", 5, 430, 365, 40, 20, 95, "bag_keep_label"));
  add(row(6, "popBagBackupKeep", "ThemedPopupMenu", 5, 485, 363, 95, 22, 96, nullptr, {}, {"Open", "Change"}));
  // Starts with the text for no backup yet, which stays until other code replaces it.
  add(row(6, "lblBagBackupStatus", "Label", 5, 170, 395, 430, 16, 97, "bag_last_backup_never",
          {{"Italic", "true"}, {"TextColor", "#666666"}}, {}, L | T | R));
  add(row(6, "btnRestoreBackup", "ThemedButton", 5, 170, 425, 280, 22, 98, "bag_restore_btn", {}, {"Action"}));
  add(row(6, "Separator13", "Separator", 1, 150, 347, 454, 4, 12, nullptr));
  add(row(6, "TabsLabel", "Label", 1, 155, 158, 143, 52, 40, "tabs", heading));
  // The caption takes the single text argument, so the help tag is written out as a setting.
  add(row(6, "chkRememberTabs", "ThemedCheckBox", 1, 310, 158, 288, 22, 41, "opt_reopentabs",
          {{"HelpTag", "They come back NOT connected, and they take the place of Home Keldar at startup"}},
          {"Action"}));
  // Indented by 16 pixels under the option above and 16 narrower, so both end at 598. Unlike that
  // option it has no row in PrefsBindings.
  add(row(6, "chkAutoConnectTabs", "ThemedCheckBox", 1, 326, 184, 272, 22, 42, "opt_connecttabs",
          {{"HelpTag", "One try each, spaced out. Nothing is retried and nothing loops"}}));
  // A name that is given literally through the settings, as with the size label of the props pane,
  // so r.text stays empty.
  add(row(6, "DiscordLabel", "Label", 1, 155, 232, 143, 94, 13, nullptr, with({{"Text", "Discord"}}, heading)));
  // ---- step 7: the Discord check boxes and the window's button
  add(row(7, "chkDiscordActivity", "ThemedCheckBox", 1, 310, 232, 288, 22, 14, "opt_discord_activity", {}, {"Action"}));
  add(row(7, "chkDiscordKeldar", "ThemedCheckBox", 1, 310, 258, 288, 22, 15, "opt_discord_keldar", {}, {"Action"}));
  add(row(7, "chkDiscordRoomUsers", "ThemedCheckBox", 1, 310, 286, 288, 22, 16, "opt_discord_roomusers"));
  add(row(7, "chkDiscordServerUsers", "ThemedCheckBox", 1, 310, 312, 288, 22, 17, "opt_discord_serverusers"));
  // On the window itself, wholly below its 638-pixel client area: never seen, yet visible and
  // enabled, so that Return and Enter push it and close the window.
  add(row(7, "PushButton1", "ThemedButton", 0, 526, 642, 80, 22, 2, nullptr, {{"Default", "true"}}, {"Action"}));
  return v;
}
}  // namespace

namespace PrefsLayout {

// Built on the first call and kept for the life of the program, so the reference stays valid and
// callers must copy a row before changing it.
const std::vector<PrefsRow>& Rows() {
  static const std::vector<PrefsRow> rows = build();
  return rows;
}

// Must run before a window is made from the rows, since they name their kinds as strings. A kind's
// string here must equal the one used in the table.
void InstallKinds() {
  InstallThemedControlKinds();
  // The function makes a new object on each call, which the swatches need: fourteen rows share
  // this one kind.
  fw::LayoutTable::RegisterKind("prefs.themeSwatch", [] { return std::make_shared<prefsThemeSwatch>(); });
  fw::LayoutTable::RegisterKind("prefs.themeSwatchLabel", [] { return std::make_shared<prefsThemeSwatchLabel>(); });
  fw::LayoutTable::RegisterKind("AdvancedModule", [] { return std::make_shared<AdvancedModule>(); });
  fw::LayoutTable::RegisterKind("PerformanceModule", [] { return std::make_shared<PerformanceModule>(); });
}

}  // namespace PrefsLayout
