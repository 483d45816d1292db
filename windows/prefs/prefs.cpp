// The preferences window's construction from its table, its accessors and the binding of
// its controls' events to its handlers.
#include "windows/prefs/prefs.h"

#include <functional>
#include <map>

#include "core/Strings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Controls.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/themedlist/ThemedList.h"
#include "ui/themedlist/ThemedListRow.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/PrefsLayout.h"

namespace {
// Holds the one window for the whole program. A closed window stays here until Instance puts a new
// one in its place, so callers have to ask IsClosed before using what they find.
std::shared_ptr<prefs>& slot() {
  static std::shared_ptr<prefs> instance;
  return instance;
}

// Each handler name of the table, and how it is attached to its control.
using Bind = std::function<void(prefs&, fw::Control&)>;
// A reference cast throws std::bad_cast on the wrong kind, so a row that names a handler for
// another kind of control fails as soon as the handler is bound.
template <class T>
T& as(fw::Control& c) { return dynamic_cast<T&>(c); }

// A handler run as the window's own change: what it stores is no change made elsewhere.
void run(prefs& w, void (prefs::*m)()) {
  w.OwnChange([&w, m] { (w.*m)(); });
}
// Tries the three kinds in turn and leaves the bevel button to the throwing cast, so any other
// kind fails at binding. The method pointer is copied into the handler, while the window is held
// by reference: a handler must not run once the window is gone.
Bind action(void (prefs::*m)()) {
  return [m](prefs& w, fw::Control& c) {
    if (auto* b = dynamic_cast<ThemedButton*>(&c)) b->OnAction = [&w, m](ThemedButton&) { run(w, m); };
    else if (auto* x = dynamic_cast<ThemedCheckBox*>(&c)) x->OnAction = [&w, m](ThemedCheckBox&) { run(w, m); };
    else if (auto* r = dynamic_cast<ThemedRadioButton*>(&c)) r->OnAction = [&w, m](ThemedRadioButton&) { run(w, m); };
    else as<ThemedBevelButton>(c).OnAction = [&w, m](ThemedBevelButton&) { run(w, m); };
  };
}
// Calls the method directly and not through run, so what an open handler does is not counted as
// the window's own change.
Bind opened(void (prefs::*m)()) {
  return [m](prefs& w, fw::Control& c) { c.OnOpen = [&w, m](fw::Control&) { (w.*m)(); }; };
}
Bind changed(void (prefs::*m)()) {
  return [m](prefs& w, fw::Control& c) {
    as<ThemedPopupMenu>(c).OnChange = [&w, m](ThemedPopupMenu&) { run(w, m); };
  };
}
// The popup that changed is passed on, which lets the five size popups share one method.
Bind sizeChanged() {
  return [](prefs& w, fw::Control& c) {
    // The inner lambda holds p by reference, so it is valid only while this event is being
    // handled.
    as<ThemedPopupMenu>(c).OnChange = [&w](ThemedPopupMenu& p) { w.OwnChange([&] { w.sizePopup_Change(p); }); };
  };
}
Bind slid(void (prefs::*m)()) {
  return [m](prefs& w, fw::Control& c) { as<fw::Slider>(c).OnValueChanged = [&w, m](fw::RangeControl&) { run(w, m); }; };
}
// The answer of DialogKeyDown goes back to the field as the event's result, and the fields bound
// here share that one key handling.
Bind keys() {
  return [](prefs& w, fw::Control& c) {
    as<fw::TextField>(c).OnKeyDown = [&w](fw::TextField&, const std::string& key) { return w.DialogKeyDown(key); };
  };
}
// One handler serves the four colour swatches; fillcolor learns from r which was pressed. The
// event answers false whatever fillcolor did.
Bind swatchPick() {
  return [](prefs& w, fw::Control& c) {
    as<fw::RectangleControl>(c).OnMouseDown = [&w](fw::RectangleControl& r, int64_t, int64_t) {
      w.OwnChange([&] { w.fillcolor(r); });
      return false;
    };
  };
}
// The cast happens when the control opens and not when it is bound, so a wrong kind would show
// itself later than with the other binders.
Bind sizeRows() {
  return [](prefs& w, fw::Control& c) {
    c.OnOpen = [&w](fw::Control& self) { w.populateFontSizeMenu(as<ThemedPopupMenu>(self)); };
  };
}

// Built on the first call and then shared by every window. The key is matched as a whole against a
// row's handler names; the control it is attached to is the one made from that row, not one looked
// up from the part before the underscore.
const std::map<std::string, Bind>& bindings() {
  static const std::map<std::string, Bind> table = {
      {"sidebarList_CellBackgroundPaint",
       [](prefs& w, fw::Control& c) {
         as<fw::ListBox>(c).OnCellBackgroundPaint = [&w](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t col) {
           return w.sidebarList_CellBackgroundPaint(g, row, col);
         };
       }},
      {"sidebarList_CellTextPaint",
       [](prefs& w, fw::Control& c) {
         as<fw::ListBox>(c).OnCellTextPaint = [&w](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t col,
                                                   int64_t x, int64_t y) {
           return w.sidebarList_CellTextPaint(g, row, col, x, y);
         };
       }},
      {"sidebarList_Change",
       [](prefs& w, fw::Control& c) { as<fw::ListBox>(c).OnChange = [&w](fw::ListBox&) { w.sidebarList_Change(); }; }},
      {"PagePanel1_PanelChanged",
       [](prefs& w, fw::Control& c) {
         as<fw::PagePanel>(c).OnChange = [&w](fw::PagePanel&) { w.PagePanel1_PanelChanged(); };
       }},
      {"PushButton1_Action", action(&prefs::PushButton1_Action)},
      {"PushButton2_Action", action(&prefs::PushButton2_Action)},
      {"PushButton3_Action", action(&prefs::PushButton3_Action)},
      {"homekeldar_KeyDown", keys()},
      {"propname_KeyDown", keys()},
      {"nametext_KeyDown", keys()},
      {"speechMaxLengthField_KeyDown", keys()},
      {"translateByoApiKeyField_KeyDown", keys()},
      {"translateByoCustomModelField_KeyDown", keys()},
      {"profile_TextChange",
       [](prefs& w, fw::Control& c) {
         // Typing in the profile does not go through OwnChange, unlike the handlers made by
         // action, changed and slid.
         as<fw::TextArea>(c).OnTextChange = [&w](fw::TextArea&) { w.profile_TextChange(); };
       }},
      {"speechfontsize_Open", sizeRows()},
      {"nametagfontsize_Open", sizeRows()},
      {"logfontsizemenu_Open", sizeRows()},
      {"logstyle_Open", opened(&prefs::logstyle_Open)},
      {"thecustomcolor_MouseDown", swatchPick()},
      {"nametagtextcolor_MouseDown", swatchPick()},
      {"nametagbgcolor_MouseDown", swatchPick()},
      {"dooroutlinecolor_MouseDown", swatchPick()},
      {"RadioButton12_Action", action(&prefs::RadioButton12_Action)},
      {"lockpropcreation_Action", action(&prefs::lockpropcreation_Action)},
      {"nametagcustomcolor_Action", action(&prefs::nametagcustomcolor_Action)},
      {"nametagdefaultcolor_Action", action(&prefs::nametagdefaultcolor_Action)},
      {"importavatarsize_ValueChanged", slid(&prefs::importavatarsize_ValueChanged)},
      {"popEditPropSaveMode_Open", opened(&prefs::popEditPropSaveMode_Open)},
      {"popBagBackupFrequency_Open", opened(&prefs::popBagBackupFrequency_Open)},
      {"popBagBackupKeep_Open", opened(&prefs::popBagBackupKeep_Open)},
      {"btnRestoreBackup_Action", action(&prefs::btnRestoreBackup_Action)},
      {"nametextArrow_BuildMenu",
       [](prefs& w, fw::Control& c) {
         // The same arrow has two entries: building its menu calls the window directly, while its
         // action goes through run.
         as<ThemedBevelButton>(c).OnBuildMenu = [&w](ThemedBevelButton&) { w.nametextArrow_BuildMenu(); };
       }},
      {"nametextArrow_Action", action(&prefs::nametextArrow_Action)},
      {"chkRememberTabs_Action", action(&prefs::chkRememberTabs_Action)},
      {"chkDiscordActivity_Action", action(&prefs::chkDiscordActivity_Action)},
      {"chkDiscordKeldar_Action", action(&prefs::chkDiscordKeldar_Action)},
      {"propformat_Open", opened(&prefs::propformat_Open)},
      {"propformat_Change", changed(&prefs::propformat_Change)},
      {"popEditPropSaveMode_Change", changed(&prefs::popEditPropSaveMode_Change)},
      {"chkAutoBackupBag_Action", action(&prefs::chkAutoBackupBag_Action)},
      {"popBagBackupFrequency_Change", changed(&prefs::popBagBackupFrequency_Change)},
      {"popBagBackupKeep_Change", changed(&prefs::popBagBackupKeep_Change)},
      {"themePopup_Change", changed(&prefs::themePopup_Change)},
      {"translateByoProviderPopup_Change", changed(&prefs::translateByoProviderPopup_Change)},
      {"translateByoOpenAIModelPopup_Change", changed(&prefs::translateByoOpenAIModelPopup_Change)},
      {"translateClearCacheBtn_Action", action(&prefs::translateClearCacheBtn_Action)},
      {"operatorPasswordsBtn_Action", action(&prefs::operatorPasswordsBtn_Action)},
      {"authPasswordsBtnNew_Action", action(&prefs::authPasswordsBtnNew_Action)},
      {"removeAllAuthBtnNew_Action", action(&prefs::removeAllAuthBtnNew_Action)},
      {"appLockChk_Action", action(&prefs::appLockChk_Action)},
      {"appLockChangeBtn_Action", action(&prefs::appLockChangeBtn_Action)},
      {"appLockCodeBtn_Action", action(&prefs::appLockCodeBtn_Action)},
      {"appLockWaitPop_Open", opened(&prefs::appLockWaitPop_Open)},
      {"appLockWaitPop_Change", changed(&prefs::appLockWaitPop_Change)},
      {"signOnSoundAnyRoomChk_Action", action(&prefs::signOnSoundAnyRoomChk_Action)},
      {"signOnOnlyChosenChk_Action", action(&prefs::signOnOnlyChosenChk_Action)},
      {"signOnKeldarList_PaintCell",
       [](prefs& w, fw::Control& c) {
         // The row object is passed on instead of its number, so painting needs no lookup by
         // index; the two flags are dropped.
         as<ThemedList>(c).PaintCell = [&w](ThemedList&, fw::Graphics& g, int64_t, int64_t col, ThemedListRow& r, bool,
                                            bool) { return w.signOnKeldarList_PaintCell(g, col, r); };
       }},
      {"signOnKeldarList_CellClick",
       [](prefs& w, fw::Control& c) {
         // Only the row counts: a click in whichever column, at whichever point, leads to the same
         // call.
         as<ThemedList>(c).CellClick = [&w](ThemedList&, int64_t row, int64_t, int64_t, int64_t) {
           return w.signOnKeldarList_CellClick(row);
         };
       }},
      {"chatInputSizePopup_Change", changed(&prefs::chatInputSizePopup_Change)},
      {"chatInputSizeReset_Action", action(&prefs::chatInputSizeReset_Action)},
      {"linkSizesCheck_Action", action(&prefs::linkSizesCheck_Action)},
      {"bubbleSizePopup_Change", sizeChanged()},
      {"nameSizePopup_Change", sizeChanged()},
      {"logSizePopup_Change", sizeChanged()},
      {"statusSizePopup_Change", sizeChanged()},
      {"usersSizePopup_Change", sizeChanged()},
      {"resetAllButton_Action", action(&prefs::resetAllButton_Action)},
      {"speechVoicePopup_Change", changed(&prefs::speechVoicePopup_Change)},
      {"speechTestButton_Action", action(&prefs::speechTestButton_Action)},
      {"speechMoreVoicesButton_Action", action(&prefs::speechMoreVoicesButton_Action)},
      {"speechRateSlider_ValueChanged", slid(&prefs::speechRateSlider_ValueChanged)},
      {"speechVolumeSlider_ValueChanged", slid(&prefs::speechVolumeSlider_ValueChanged)},
      {"btnNewTheme_Action", action(&prefs::btnNewTheme_Action)},
      {"btnSaveAsTheme_Action", action(&prefs::btnSaveAsTheme_Action)},
      {"btnDeleteTheme_Action", action(&prefs::btnDeleteTheme_Action)},
      {"btnSaveTheme_Action", action(&prefs::btnSaveTheme_Action)},
      {"btnImportTheme_Action", action(&prefs::btnImportTheme_Action)},
      {"btnExportTheme_Action", action(&prefs::btnExportTheme_Action)},
      {"themeSwatch_MouseDown",
       [](prefs& w, fw::Control& c) {
         as<fw::Canvas>(c).OnMouseDown = [&w](fw::Canvas& self, int64_t, int64_t) {
           return w.themeSwatch_MouseDown(self);
         };
       }},
      {"themeSwatch_Paint",
       [](prefs& w, fw::Control& c) {
         // The swatches share this handler, and the index tells the window which colour slot to
         // paint.
         as<fw::Canvas>(c).OnPaint = [&w](fw::Canvas& self, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
           w.themeSwatch_Paint(self.Index(), g);
         };
       }},
  };
  return table;
}
}  // namespace

// Answers the open window or makes and shows a new one, so two calls in a row give the same window
// as long as it was not closed between them.
std::shared_ptr<prefs> prefs::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    // The slot is filled before Show, so code that Show leads to finds this window through
    // Instance or IfOpen. While the constructor still runs, the slot holds nothing or the closed
    // window, and IfOpen answers null.
    s = std::make_shared<prefs>();
    s->Show();
  }
  return s;
}

// Never makes a window: null means there was none yet or the last one is closed.
std::shared_ptr<prefs> prefs::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

// 620 wide as laid out, widened on open.
prefs::prefs() : fw::Window(Kind::Document, Placement::ParentScreen, 620, 638) {
  SetTitle(Strings::kchatoptions());
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);
  CreateControls();
}

// The kinds have to be installed first, since the layout table creates controls of the program's
// own kinds from the rows. A row with a step outside 0 to 7 would never be created.
void prefs::CreateControls() {
  PrefsLayout::InstallKinds();
  for (int step = 0; step <= 7; ++step) _CreateControls(step);
}

// Goes through the whole table for one step, so a row of step 1 is made after every row of step 0,
// even if it stands earlier in the table. Within a step the table's order holds.
void prefs::_CreateControls(int step) {
  for (const auto& row : PrefsLayout::Rows()) {
    if (row.step != step) continue;
    // Works on a copy because the text and the position are changed below. Changing the shared row
    // would shift its control again the next time the window is made.
    auto made = std::make_shared<fw::ControlSpec>(row.control);
    // The text first, so that the row's own settings may style it.
    if (!row.text.empty()) made->settings.insert(made->settings.begin(), {row.textAs, Strings::Lookup(row.text)});
    // The table gives window coordinates; a page's controls are placed inside the panel.
    if (!made->parent.empty())
      if (auto parent = ControlByName(made->parent)) {
        // With the panel at left 200, a row at left 230 ends up at 30 inside it. This needs the
        // parent to exist already, so it must come in an earlier step or earlier in the same one;
        // if it is not found, the window coordinates stay as they are.
        made->left -= parent->Left();
        made->top -= parent->Top();
      }
    // Handlers are attached only after Create returns, so nothing raised during creation reaches
    // them.
    auto c = fw::LayoutTable::Create(*this, made);
    // A name without an entry in bindings is passed over silently, and the control then lacks that
    // handler. A misspelt name shows up only as a control that does not react.
    for (const auto& name : row.handlers)
      if (auto it = bindings().find(name); it != bindings().end()) it->second(*this, *c);
  }
}

// Each entry of the list becomes an accessor that looks its control up by the accessor's own name,
// so that name must equal the control's name in the layout table.
#define KC_PREFS_CONTROL(name, T) \
  std::shared_ptr<T> prefs::name() const { return ControlAs<T>(#name); }
#include "windows/prefs/PrefsControls.def"
#undef KC_PREFS_CONTROL

// A member by its index only: an index no member has answers null.
std::shared_ptr<fw::Canvas> prefs::themeSwatch(int64_t index) const {
  // The members share one name, so the index alone tells them apart; a negative one is answered
  // here without a lookup.
  return index < 0 ? nullptr : ControlAs<fw::Canvas>("themeSwatch", index);
}
std::shared_ptr<fw::Label> prefs::themeSwatchLabel(int64_t index) const {
  return index < 0 ? nullptr : ControlAs<fw::Label>("themeSwatchLabel", index);
}
