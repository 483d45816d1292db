#pragma once
// The preferences window "KeldarChat Options": a sidebar of twelve panes down its left edge
// and a page panel beside it, one page per pane, with its 215 controls made from one table
// (PrefsLayout). A pane is filled from the store the first time it is shown in the life of
// the window; closing the window writes back the panes that were shown, unless the program
// quits or a reset of all settings said not to. One window at a time: prefs() makes it on
// first use and shows it; prefsIfOpen() never makes one.
//
// Edges: a handler may close the window; the window is let go a loop turn later. A closed
// window keeps nothing: the next prefs() builds a new one with every viewed flag false.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"
#include "ui/ThemeAware.h"
#include "windows/prefs/PrefsState.h"

namespace fw {
class FolderItem;
class Canvas;
class DragItem;
class Graphics;
class Label;
class ListBox;
class PagePanel;
class RectangleControl;
class Separator;
class Slider;
class TextField;
}  // namespace fw
class AdvancedModule;
class PerformanceModule;
class SuperTextArea;
class ThemedBevelButton;
class ThemedButton;
class ThemedCheckBox;
class TheRoom;
class ThemedList;
class ThemedListRow;
class ThemedPopupMenu;
class ThemedRadioButton;

class prefs : public fw::Window, public ThemeAware, public PrefsState {
public:
  // The open window, or a new one, shown.
  static std::shared_ptr<prefs> Instance();
  static std::shared_ptr<prefs> IfOpen();

  prefs();

  // ---- creation: the table's eight steps, in order
  void CreateControls();
  void _CreateControls(int step);

  // ---- accessors: the control under the name, or null
#define KC_PREFS_CONTROL(name, T) std::shared_ptr<T> name() const;
#include "windows/prefs/PrefsControls.def"
#undef KC_PREFS_CONTROL
  std::shared_ptr<fw::Canvas> themeSwatch(int64_t index) const;
  std::shared_ptr<fw::Label> themeSwatchLabel(int64_t index) const;

  // ---- the window's frame
  bool sidebarList_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool sidebarList_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column, int64_t x, int64_t y);
  void sidebarList_Change();
  void PagePanel1_PanelChanged();
  void PushButton1_Action();
  // The text fields' keys: Return and Enter push "Close".
  bool DialogKeyDown(const std::string& key);
  void profile_TextChange();
  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_CancelClose(bool appQuitting) override;
  void ApplyTheme() override;
  // A theme switched elsewhere: the themes pane shows the current one, which Save and Delete act on.
  void ThemeChanged() override;

  // ---- used from outside
  void selectnametext();
  void ShowThemesPage();
  // Shows the page of a pane index (0 general .. 11 themes) as a click on its row does.
  void ShowPage(int64_t index);
  void populateFontSizeMenu(ThemedPopupMenu& popup);
  // The four frame-rate rows, tagged by rate.
  static void populateRateMenu(ThemedPopupMenu& popup);
  void populatefontmenu(ThemedPopupMenu& popup, const std::string& stored, const std::string& fallback);
  void fillcolor(fw::RectangleControl& swatch);

  // ---- load and save
  void LoadTab(int64_t index);
  // The pane's controls from the store (first: also the lists edited in place).
  void fillPane(int64_t index, bool first);
  // The rules that tie the pane's controls to one another (enabled, range, look, shown),
  // applied to what the controls show: after a fill and after a follow.
  void applyPaneRules(int64_t index);
  // Before a pane's save: the controls the user left alone show the store as it is now.
  void followStore(int64_t index);
  // While the window is open: a rename of the shown connection made elsewhere shows at once.
  void followElsewhere();
  // Runs one of the window's handlers; what it stores counts as the window's own, not as a
  // change made elsewhere.
  void OwnChange(const std::function<void()>& handler);
  // Every shown pane from the last down, the accessibility sizes, then the store written and
  // the main window refreshed; the two parts before the write, one pane and the sizes:
  void SaveChanges();
  void savePane(int64_t index);
  void saveAccessibilitySizes();
  // The stored log font as the tabs' log views take it: a name of more than 32 characters is Arial.
  static std::string LogViewFont();

  // ---- pane handlers (prefs_panes.cpp)
  void PushButton2_Action();
  void PushButton3_Action();
  void logstyle_Open();
  void RadioButton12_Action();
  void lockpropcreation_Action();
  void importavatarsize_ValueChanged();
  void nametagcustomcolor_Action();
  void nametagdefaultcolor_Action();
  void popEditPropSaveMode_Open();
  void popBagBackupFrequency_Open();
  void popBagBackupKeep_Open();
  void btnRestoreBackup_Action();
  void nametextArrow_BuildMenu();
  void nametextArrow_Action();
  void chkRememberTabs_Action();
  void chkDiscordActivity_Action();
  void chkDiscordKeldar_Action();
  void propformat_Open();
  void propformat_Change();
  void popEditPropSaveMode_Change();
  void chkAutoBackupBag_Action();
  void popBagBackupFrequency_Change();
  void popBagBackupKeep_Change();
  void RefreshBagBackupStatusLabel();
  // A theme file dropped on the window is imported and made current.
  void Event_DropObject(fw::DragItem& item, int64_t action) override;
  void themeSwatch_Paint(int64_t index, fw::Graphics& g);

  // ---- translator pane (prefs_translator.cpp)
  void UpdateByoOpenAIVisibility();
  void translateByoProviderPopup_Change();
  void translateByoOpenAIModelPopup_Change();
  void translateClearCacheBtn_Action();

  // ---- passwords pane (prefs_passwords.cpp)
  void operatorPasswordsBtn_Action();
  void authPasswordsBtnNew_Action();
  void removeAllAuthBtnNew_Action();
  void appLockChk_Action();
  void appLockChangeBtn_Action();
  void appLockCodeBtn_Action();
  void appLockWaitPop_Open();
  void appLockWaitPop_Change();
  void AppLockWaitApply();
  void AppLockButtonsUpdate();

  // ---- operator pane (prefs_operator.cpp)
  static std::string SignOnKeldarKey(const TheRoom& room);
  void LoadSignOnKeldars();
  void SaveSignOnKeldars();
  void UpdateSignOnEnabled();
  void signOnSoundAnyRoomChk_Action();
  void signOnOnlyChosenChk_Action();
  bool signOnKeldarList_PaintCell(fw::Graphics& g, int64_t column, ThemedListRow& row);
  bool signOnKeldarList_CellClick(int64_t row);

  // ---- accessibility pane (prefs_accessibility.cpp)
  void chatInputSizePopup_Change();
  void chatInputSizeReset_Action();
  void linkSizesCheck_Action();
  // bubbleSizePopup_Change, nameSizePopup_Change ... usersSizePopup_Change
  void sizePopup_Change(ThemedPopupMenu& source);
  void syncLinkedSizes(ThemedPopupMenu* source);
  void resetAllButton_Action();
  void applyAccessibilityDefaults();
  void speechVoicePopup_Change();
  void speechTestButton_Action();
  void speechRateSlider_ValueChanged();
  void speechVolumeSlider_ValueChanged();
  void speechMoreVoicesButton_Action();

  // ---- themes pane (prefs_themes.cpp)
  void RefreshThemesPage();
  void themePopup_Change();
  void btnNewTheme_Action();
  void btnSaveAsTheme_Action();
  void btnDeleteTheme_Action();
  void btnSaveTheme_Action();
  void btnImportTheme_Action();
  void btnExportTheme_Action();
  bool themeSwatch_MouseDown(fw::Canvas& swatch);

private:
  void bindHandlers(int step);
  void focusContainer(int64_t index);
  void fillBackupPopups();
  void applyGeneralEnabling();
  enum class LockAnswer { Cancelled, Wrong, Right };
  LockAnswer askCurrentLockPassword(bool codeToo);
  void setLockBox(bool ticked);
  void loadPasswords();
  void loadTranslator();
  void prepareAccessibilityRows();
  void loadGeneral();
  void applyPropsRules();
  void saveGeneral();
  void saveLog(bool loggedToFile);  // whether logs went to files before the save
  void saveProps();
  void saveAccessibility();
  void saveTranslator();
  void prepareAdvanced();
  void loadAdvanced();
  void applyAdvancedRules();
  void saveAdvanced(bool scrollbarsHiddenBefore);
  void preparePerformance();
  void loadPerformance();
  void savePerformance(bool embedsOffBefore, bool roomAnimOffBefore);
  std::vector<std::shared_ptr<ThemedPopupMenu>> linkedSizePopups() const;
  void loadAccessibility();
  void loadSpeech();
  void showSpeechLevels();
  void newThemeFrom(const std::string& title, const std::string& proposed);
  void importTheme(const fw::FolderItem& file, bool save);
  // What a pane's fill read: the settings and the shown connection's own user name.
  static std::string storeRecord();

  PrefWatch::Token mWatch;
};
