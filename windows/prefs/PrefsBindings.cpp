/*
 * Moves values between the Pref variables and the controls of the preferences window, driven by
 * one table of rows. build() makes the table on the first call of Rows(), and each row holds the
 * address of its variable, so reads and writes go straight to the live setting. Load walks the
 * table for a pane and hands each row to load(), while Save also matches the phase and hands the
 * row to save(). Both find the control by name through at() and ControlOf, and a row whose control
 * is absent or of another type is skipped without an error. The two switches mirror each other, so
 * a new conversion needs a case in both. Popups must have their rows before Load runs, apart from
 * the font popups, which are filled during the load.
 */
#include "windows/prefs/PrefsBindings.h"

#include <algorithm>

#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Controls.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "windows/prefs/prefs.h"

namespace PrefsBindings {
namespace {
using C = Conversion;
using P = Phase;

// The pane counts from 0 here, while the layout table counts from 1 and keeps 0 for the window
// itself: the log pane is 3 here and 4 there.
Row row(int64_t pane, const char* control, PrefFields::Target target, Conversion c, Phase phase = P::Pane) {
  return Row {pane, control, target, c, phase};
}
// The target belongs to the first control. The partner is kept just to be shown as the opposite on
// load, since save() reads the first button alone.
Row pair(int64_t pane, const char* control, bool* target, const char* partner) {
  Row r = row(pane, control, target, C::RadioPair);
  r.partner = partner;
  return r;
}
// The longest name travels in max, and 0 turns the length test off. With 32, a chosen name of 33
// characters is saved as the fallback.
Row font(int64_t pane, const char* control, std::string* target, const char* fallback, int64_t longest = 0) {
  Row r = row(pane, control, target, C::FontPopup);
  r.fallback = fallback;
  r.max = longest;
  return r;
}
// Both limits must be given, because save() clamps to min .. max and a row left at 0 and 0 would
// store 0 whatever is typed.
Row number(int64_t pane, const char* control, int64_t* target, int64_t min, int64_t max) {
  Row r = row(pane, control, target, C::Number);
  r.min = min;
  r.max = max;
  return r;
}

// For controls that sit inside another control: ControlOf first finds the container in the window
// and then looks for the name inside it.
Row in(const char* container, int64_t pane, const char* control, PrefFields::Target target, Conversion c) {
  Row r = row(pane, control, target, c);
  r.container = container;
  return r;
}
// The container name must equal the name of the module's row in the layout table. A mismatch makes
// every one of these rows a silent skip, on load and on save.
Row advanced(const char* control, PrefFields::Target target, Conversion c) {
  return in("AdvancedControls", 8, control, target, c);
}
Row performance(const char* control, PrefFields::Target target, Conversion c) {
  return in("PerformanceControls", 9, control, target, c);
}

// Order matters where two rows share a variable. speechfontsize is bound to a popup on pane 1 and
// to bubbleSizePopup on pane 5, so whichever is saved last decides the value; the separate phase
// lets the caller put the accessibility popups after the panes.
std::vector<Row> build() {
  using namespace Pref;
  return {
      // general
      row(0, "homekeldar", &homekeldar, C::Text),
      row(0, "chkRememberTabs", &rememberTabs, C::Check),
      row(0, "chkDiscordActivity", &discordActivityEnabled, C::Check),
      row(0, "chkDiscordKeldar", &discordShowKeldar, C::Check),
      row(0, "chkDiscordRoomUsers", &discordShowRoomUsers, C::Check),
      row(0, "chkDiscordServerUsers", &discordShowServerUsers, C::Check),
      // bubbles
      row(1, "bubbleboldtext", &bubbleboldtext, C::Check),
      row(1, "bubblecentertext", &bubblecentertext, C::Check),
      pair(1, "customcolor", &customcolor, "RadioButton2"),
      row(1, "thecustomcolor", &thecustomcolor, C::Swatch),
      font(1, "speechfontmenu", &speechfontmenu, "Tahoma"),
      row(1, "speechfontsize", &speechfontsize, C::SizeRow),
      row(1, "speechBubbleDelay", &speechBubbleSpeed, C::Slider),
      // names
      pair(2, "nametagcustomcolor", &nametagcustomcolor, "nametagdefaultcolor"),
      row(2, "nametagtextcolor", &nametagtextcolor, C::Swatch),
      row(2, "nametagbgcolor", &nametagbgcolor, C::Swatch),
      font(2, "nametagfontmenu", &nametagfontmenu, "Arial"),
      row(2, "nametagfontsize", &nametagfontsize, C::SizeRow),
      pair(2, "nametagbg", &nametagbg, "bevel"),
      row(2, "nametagboldbevel", &nametagboldbevel, C::Check),
      // log
      row(3, "namechange", &namechange, C::Check),
      row(3, "timestamp", &timestamp, C::Check),
      row(3, "enterleave", &enterleave, C::Check),
      font(3, "logfontmenu", &logfontmenu, "Arial", 32),
      row(3, "logfontsizemenu", &logfontsizemenu, C::SizeRow),
      row(3, "logstyle", &logstyle, C::PopupRow),
      row(3, "logchat", &logtofile, C::Check),
      // props
      row(4, "propname", &propname, C::Text),
      row(4, "propformat", &propformat, C::PopupRow),
      pair(4, "lockpropcreation", &lockpropcreation, "RadioButton12"),
      row(4, "importavatarsize", &importavatarsize, C::Slider),
      // accessibility
      row(5, "bigPropsCheck", &bigPropsEnabled, C::Check),
      row(5, "speechFilterChat", &speechReadChat, C::Check),
      row(5, "speechFilterWhispers", &speechReadWhispers, C::Check),
      row(5, "speechFilterServerMsg", &speechReadServerMsg, C::Check),
      row(5, "speechFilterRoomMsg", &speechReadRoomMsg, C::Check),
      row(5, "speechFilterOwn", &speechReadOwn, C::Check),
      number(5, "speechMaxLengthField", &speechMaxLength, 0, 10000),
      row(5, "speechRateSlider", &speechRate, C::Slider, P::StoredByHandler),
      row(5, "speechVolumeSlider", &speechVolume, C::Slider, P::StoredByHandler),
      row(5, "linkSizesCheck", &accessibilityLinkSizes, C::Check, P::AccessibilitySecond),
      row(5, "bubbleSizePopup", &speechfontsize, C::SizeRow, P::AccessibilitySecond),
      row(5, "nameSizePopup", &nametagfontsize, C::SizeRow, P::AccessibilitySecond),
      row(5, "logSizePopup", &logfontsizemenu, C::SizeRow, P::AccessibilitySecond),
      row(5, "statusSizePopup", &statusBandFontSize, C::SizeRow, P::AccessibilitySecond),
      // translator
      row(6, "translateAlwaysOnCheck", &translateAlwaysOn, C::Check),
      row(6, "translateAllLinesCheck", &translateAllLines, C::Check),
      // operator
      row(7, "blocknewroompages", &blocknewroompages, C::Check),
      row(7, "silentservermessages", &silentservermessages, C::Check),
      row(7, "silentpages", &silentpages, C::Check),
      row(7, "autolist", &autolist, C::Check),
      row(7, "autostar", &autostar, C::Check),
      row(7, "logalldownloads", &logalldownloads, C::Check),
      row(7, "dragUsersChk", &dragUsers, C::Check),
      row(7, "signOnSoundAnyRoomChk", &signOnSoundAnyRoom, C::Check),
      row(7, "signOnOnlyChosenChk", &signOnSoundOnlyChosen, C::Check),
      row(7, "dooroutlinecolor", &dooroutlinecolor, C::Swatch),
      // advanced
      advanced("disablepropFading", &disablePropFading, C::Check),
      advanced("dontHighlightAvatars", &dontHighlightAvatars, C::Check),
      advanced("roomFitWindow", &roomFitWindow, C::RowOrFirst),
      advanced("roomFitScreen", &roomFitScreen, C::Check),
      advanced("hideRoomScrollbars", &hideRoomScrollbars, C::Check),
      advanced("tabLinks", &tabLinks, C::Check),
      advanced("chkTabUnread", &showTabUnread, C::Check),
      advanced("disableZirnPropNames", &disableZirnPropNames, C::Check),
      advanced("dlsound", &dlsound, C::Check),
      [] {  // a delay of 0 is stored as 1
        // save() raises the slider's value to min when min is above 0, so a slider at 0 writes 1
        // and one at 7 writes 7. Loading ignores min.
        Row r = advanced("proprequestdelay", &proprequestdelay, C::Slider);
        r.min = 1;
        return r;
      }(),
      advanced("IEversion", &IEversion, C::PopupRow),
      advanced("maxpropdownloada", &maxpropdownloadvalue, C::SliderLess1),
      advanced("enableJavascriptErrors", &webBrowserSilent, C::Check),
      advanced("webCacheAutoClean", &webCacheAutoClean, C::Check),
      [] {
        // The limits act on saving: 5 typed in the field is stored as 10, and 20000 as 10000.
        Row r = advanced("webCacheThresholdField", &webCacheAutoCleanMB, C::Number);
        r.min = 10;
        r.max = 10000;
        return r;
      }(),
      advanced("crashReportsCheck", &crashReportingEnabled, C::Check),
      advanced("showScriptErrorsCheck", &scriptErrorsHidden, C::Inverted),
      // performance
      performance("hideDecorations", &hideDecorations, C::Check),
      performance("animation", &animation, C::Check),
      performance("sharpRoomOff", &sharpRoomOff, C::Check),
      performance("webSoftwareRendering", &webEmbedSoftwareRendering, C::Check),
      performance("chkWebEmbedOff", &webEmbedDisabled, C::Check),
      performance("webForceLowQuality", &webForceLowQuality, C::Check),
      performance("roomAnimDisabled", &roomAnimDisabled, C::Check),
      performance("popAnimPropsFps", &animPropsFps, C::PopupTag),
      performance("popAnimBgFps", &animBgFps, C::PopupTag),
      // passwords
      pair(10, "autoop", &autoop, "RadioButton13"),
  };
}

// Widens whichever integer type the target points to. A target that is no integer gives 0 instead
// of throwing, unlike flag(), text() and colour().
int64_t integer(const PrefFields::Target& t) {
  if (auto p = std::get_if<int64_t*>(&t)) return **p;
  if (auto p = std::get_if<uint8_t*>(&t)) return **p;
  if (auto p = std::get_if<uint16_t*>(&t)) return **p;
  if (auto p = std::get_if<int8_t*>(&t)) return **p;
  return 0;
}
// Clamps to the width of the variable before narrowing, so 300 for a uint8_t is stored as 255 and
// does not wrap to 44. An int64_t is stored as it is, and a target that is no integer is left
// alone.
void setInteger(const PrefFields::Target& t, int64_t v) {
  if (auto p = std::get_if<int64_t*>(&t)) **p = v;
  else if (auto p = std::get_if<uint8_t*>(&t)) **p = uint8_t(std::clamp<int64_t>(v, 0, 255));
  else if (auto p = std::get_if<uint16_t*>(&t)) **p = uint16_t(std::clamp<int64_t>(v, 0, 65535));
  else if (auto p = std::get_if<int8_t*>(&t)) **p = int8_t(std::clamp<int64_t>(v, -128, 127));
}
// std::get throws std::bad_variant_access when the row's target is of another kind, so the
// conversion chosen in build() must fit the variable: Check, Inverted and RadioPair need a bool.
bool& flag(const PrefFields::Target& t) { return *std::get<bool*>(t); }
std::string& text(const PrefFields::Target& t) { return *std::get<std::string*>(t); }
fw::Color& colour(const PrefFields::Target& t) { return *std::get<fw::Color*>(t); }

// Gives null both for a missing control and for one of another type, which is why every case in
// load() and save() tests the pointer first. The optional name reaches the partner of a radio
// pair.
template <class T>
std::shared_ptr<T> at(const prefs& w, const Row& r, const char* name = nullptr) {
  return std::dynamic_pointer_cast<T>(ControlOf(w, r, name ? name : r.control));
}
bool isText(const PrefFields::Target& t) { return std::holds_alternative<std::string*>(t); }
// A tag as the setting's kind: a text as it is, a number read from its start.
bool tagMatches(const fw::Variant& tag, const PrefFields::Target& t) {
  return isText(t) ? tag.StringValue() == text(t) : fw::String::ToInteger(tag.StringValue()) == integer(t);
}

// Ignores the row's phase, so controls whose values are stored by their own handlers are filled
// here too.
void load(prefs& w, const Row& r) {
  switch (r.conversion) {
    case C::Check:
      if (auto c = at<ThemedCheckBox>(w, r)) c->SetValue(flag(r.target));
      break;
    case C::Inverted:
      if (auto c = at<ThemedCheckBox>(w, r)) c->SetValue(!flag(r.target));
      break;
    // Both buttons are set explicitly, so the partner is right even when the value is false and no
    // button of the pair would otherwise be selected. Either one may be missing without stopping
    // the other.
    case C::RadioPair: {
      auto c = at<ThemedRadioButton>(w, r);
      auto other = at<ThemedRadioButton>(w, r, r.partner);
      if (c) c->SetValue(flag(r.target));
      if (other) other->SetValue(!flag(r.target));
      break;
    }
    case C::Text:
      if (auto f = at<fw::TextField>(w, r)) f->SetText(text(r.target));
      break;
    case C::Number:
      if (auto f = at<fw::TextField>(w, r)) f->SetText(std::to_string(integer(r.target)));
      break;
    case C::PopupRow:
      if (auto p = at<ThemedPopupMenu>(w, r)) p->SetListIndex(integer(r.target));
      break;
    case C::RowOrFirst:
      if (auto p = at<ThemedPopupMenu>(w, r)) {
        // A value outside the popup, such as 5 with three rows, shows row 0. The setting itself
        // changes when the pane is saved, and then takes the row shown.
        const int64_t v = integer(r.target);
        p->SetListIndex(v >= 0 && v < p->RowCount() ? v : 0);
      }
      break;
    case C::SizeRow:
      // Row 0 stands for size 9, so size 12 selects row 3. The popup's rows must start at 9 and
      // rise by one, or the row shown would differ from the stored size.
      if (auto p = at<ThemedPopupMenu>(w, r)) p->SetListIndex(integer(r.target) - 9);
      break;
    case C::PopupTag:
      // Stops at the first match, so duplicate tags select the upper row. A value that no tag
      // carries leaves chosen at 0.
      if (auto p = at<ThemedPopupMenu>(w, r)) {
        int64_t chosen = 0;
        for (int64_t i = 0; i < p->RowCount(); ++i)
          if (tagMatches(p->RowTagAt(i), r.target)) {
            chosen = i;
            break;
          }
        p->SetListIndex(chosen);
      }
      break;
    case C::Slider:
      if (auto s = at<fw::Slider>(w, r)) s->SetValue(integer(r.target));
      break;
    case C::SliderLess1:
      // The slider stands one above the stored number: a stored 0 is shown as 1, and save()
      // subtracts the 1 again.
      if (auto s = at<fw::Slider>(w, r)) s->SetValue(integer(r.target) + 1);
      break;
    case C::Swatch:
      if (auto s = at<fw::RectangleControl>(w, r)) s->SetFillColor(colour(r.target));
      break;
    case C::FontPopup:
      // The window fills the popup and selects the font in one call, so this case needs no rows
      // beforehand.
      if (auto p = at<ThemedPopupMenu>(w, r)) w.populatefontmenu(*p, text(r.target), r.fallback);
      break;
  }
}

// A popup with no chosen row leaves its setting as it was: its empty text is no size.
void save(prefs& w, const Row& r) {
  // Missing controls leave their settings untouched, so a partly built window cannot overwrite
  // values with blanks.
  switch (r.conversion) {
    case C::Check:
      if (auto c = at<ThemedCheckBox>(w, r)) flag(r.target) = c->Value();
      break;
    case C::Inverted:
      if (auto c = at<ThemedCheckBox>(w, r)) flag(r.target) = !c->Value();
      break;
    case C::RadioPair:
      if (auto c = at<ThemedRadioButton>(w, r)) flag(r.target) = c->Value();
      break;
    case C::Text:
      if (auto f = at<fw::TextField>(w, r)) text(r.target) = f->Text();
      break;
    case C::Number:
      // The value is clamped twice: to the row's limits here and to the variable's width in
      // setInteger.
      if (auto f = at<fw::TextField>(w, r))
        setInteger(r.target, std::clamp<int64_t>(fw::String::ToInteger(f->Text()), r.min, r.max));
      break;
    case C::PopupRow:
    case C::RowOrFirst:
      // A negative index means no row is chosen, and storing it would replace a good setting with
      // -1.
      if (auto p = at<ThemedPopupMenu>(w, r); p && p->ListIndex() >= 0) setInteger(r.target, p->ListIndex());
      break;
    case C::SizeRow:
      // Reads the number from the row's text and not from its index, so the row "12" stores 12.
      // Loading works from the index, and the two agree as long as row 0 reads 9.
      if (auto p = at<ThemedPopupMenu>(w, r); p && p->ListIndex() >= 0)
        setInteger(r.target, fw::String::ToInteger(p->Text()));
      break;
    case C::PopupTag:
      if (auto p = at<ThemedPopupMenu>(w, r); p && p->ListIndex() >= 0) {
        // The tag goes through its string form for both kinds of target, the same way tagMatches
        // compares it, so a saved value finds its row again on the next load.
        const std::string tag = p->RowTagAt(p->ListIndex()).StringValue();
        if (isText(r.target)) text(r.target) = tag;
        else setInteger(r.target, fw::String::ToInteger(tag));
      }
      break;
    case C::Slider:
      if (auto s = at<fw::Slider>(w, r)) setInteger(r.target, r.min > 0 ? std::max(r.min, s->Value()) : s->Value());
      break;
    case C::SliderLess1:
      if (auto s = at<fw::Slider>(w, r)) setInteger(r.target, s->Value() - 1);
      break;
    case C::Swatch:
      if (auto s = at<fw::RectangleControl>(w, r)) colour(r.target) = s->FillColor();
      break;
    case C::FontPopup:
      // The length is taken by fw::String::Len and compared with max only when max is above 0.
      // Just the log font sets it.
      if (auto p = at<ThemedPopupMenu>(w, r); p && p->ListIndex() >= 0) {
        const std::string name = p->Text();
        text(r.target) = r.max > 0 && fw::String::Len(name) > r.max ? std::string(r.fallback) : name;
      }
      break;
  }
}
}  // namespace

// A missing container gives null, the same answer as a missing control. There is no second search
// in the window, where another control might carry the name.
std::shared_ptr<fw::Control> ControlOf(const prefs& w, const Row& r, const char* name) {
  if (!r.container) return w.ControlByName(name);
  auto box = w.ControlAs<fw::ContainerControl>(r.container);
  return box ? box->ControlByName(name) : nullptr;
}

// Built once, on the first call, and then shared. The rows hold pointers into Pref, so later
// changes of the settings are seen without rebuilding.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = build();
  return rows;
}

// Runs through the whole table and picks by pane, so the rows of a pane need not stand together,
// but they are filled in table order.
void Load(prefs& w, int64_t pane) {
  for (const auto& r : Rows())
    if (r.pane == pane) load(w, r);
}

// Rows of any other phase are passed over, so the caller has to ask for AccessibilitySecond
// separately or those sizes are not written.
void Save(prefs& w, int64_t pane, Phase phase) {
  for (const auto& r : Rows())
    if (r.pane == pane && r.phase == phase) save(w, r);
}

}  // namespace PrefsBindings
