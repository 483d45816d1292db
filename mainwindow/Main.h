#pragma once
// The program's main window: the toolbar, the strip of connection tabs, the room view of
// the shown tab with its scroll bars, and the chat bar. There is one; Main() makes it on
// first use and MainIfOpen() answers it only when it exists.
//
// Its shared state is one struct per concern (state/MainState*.h), read and written
// directly by the rest of the program; its operations are spread over Main_*.cpp by
// concern. The seventeen controls come from one layout table (Main_layout.cpp) and are
// reached through accessors that look them up by name at every call. The menu items are
// reached the same way, one accessor per name of menus/MainMenuItems.def.
//
// Edges:
// - A window built after the close has completed is hidden and leaves a trace, but opens.
// - The close runs every step even when one fails (the failure is logged), so a quit
//   always quits; a second close during the quit only logs.
// - What other parts of the program do for the window goes through MainWindowServices,
//   whose empty hooks do nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "mainwindow/state/MainStateChat.h"
#include "mainwindow/state/MainStateDesktop.h"
#include "mainwindow/state/MainStateLayout.h"
#include "mainwindow/state/MainStateRoomInput.h"
#include "mainwindow/state/MainStateScripts.h"
#include "mainwindow/state/MainStateStatus.h"
#include "mainwindow/state/MainStateTabs.h"
#include "platform/gui/Window.h"

class TheRoom;
class KeyHolder;
class HTTPFileManager;
class CustomTabPanelTabs;
class MainToolbar;
class tBarItem;
class ChatEnvironment;
namespace fw {
class FolderItem;
class Canvas;
class Label;
class ScrollBar;
class RangeControl;
class MouseCursor;
class BevelButton;
class TextField;
class MenuItem;
class Graphics;
}  // namespace fw

class Main : public fw::Window,
             public MainStateTabs,
             public MainStateChat,
             public MainStateStatus,
             public MainStateLayout,
             public MainStateRoomInput,
             public MainStateDesktop,
             public MainStateScripts {
public:
  Main();
  ~Main() override;

  // ---- construction (Main_layout.cpp)
  void _Layout();
  void CreateControls();
  void _CreateControls0();

  // ---- control accessors: a lookup by name at each call; never create a control
  KeyHolder* keyholding() const;
  std::shared_ptr<CustomTabPanelTabs> CustomTabPanelTabs1() const;
  std::shared_ptr<MainToolbar> MainToolbar1() const;
  HTTPFileManager* FileDownloader() const;
  std::shared_ptr<ChatEnvironment> ChatEnvironment1() const;
  std::shared_ptr<fw::ScrollBar> vBar() const;
  std::shared_ptr<fw::ScrollBar> hBar() const;
  std::shared_ptr<fw::Canvas> vBarSkin() const;
  std::shared_ptr<fw::Canvas> hBarSkin() const;
  std::shared_ptr<fw::Label> population() const;
  std::shared_ptr<fw::Label> StaticText2() const;
  std::shared_ptr<fw::BevelButton> btnMultiWhisper() const;
  std::shared_ptr<fw::Canvas> btnEmojiPicker() const;
  std::shared_ptr<fw::Canvas> btnTranslate() const;
  std::shared_ptr<fw::Canvas> btnGroupPM() const;
  std::shared_ptr<fw::Canvas> btnWhisperPill() const;
  std::shared_ptr<fw::TextField> TextField2() const;
  // The keyboard to the chat field, when it shows, keeping its caret and selection: a focus
  // given while the user types (the room's first layout as the log-on ends) would select the
  // whole line, and the next key would replace what was typed.
  void FocusChatField();

  // ---- menu item accessors (the menu bar's item of that name, nullptr when absent)
#define X(name, parent, kind, caption) std::shared_ptr<fw::MenuItem> name() const;
#include "mainwindow/menus/MainMenuItems.def"
#undef X
  std::shared_ptr<fw::MenuItem> HistoryItem(int64_t index) const;
  std::shared_ptr<fw::MenuItem> Soundvolume(int64_t index) const;

  // ---- status line (kept in StaticText2)
  std::string StatusMsg() const;
  void SetStatusMsg(const std::string& text);

  // ---- window events (Main_open.cpp, Main_close.cpp, Main_events.cpp, Main_menus.cpp)
  void Event_Open() override;
  void Event_Activate() override;
  void Event_Deactivate() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void Event_EnableMenuItems() override;
  void Event_Resized() override;
  void Event_Resizing() override;
  void Event_Maximize() override;
  void Event_Restore() override;
  void Event_Minimize() override;
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override;
  bool Event_KeyDown(const std::string& key) override;
  // Draws the outline one pixel outside the chat field (the window's own paint).
  void Event_Paint(fw::Graphics& g) override;

  // ---- geometry, chat bar and text sizes (Main_geometry.cpp)
  void ApplyChatInputSize();
  int64_t ChatBoxAreaNeeded() const;
  void ApplySavedWindowPosition();
  void RestoreMinimizeHidden();
  void LinuxSplashResizeAgain();
  void LinuxSplashResizeFire(fw::Timer& timer);
  void LinuxZOrderTick(fw::Timer& timer);
  void Mac_PollMiniaturize() {}
  void ChangeGlobalTextSize(int64_t step);
  int64_t BGmouseX() const;
  int64_t BGmouseY() const;
  void RefreshEmojiButtonIcon();
  // Whether the window fills its screen's available area (within 80 px or 90 % each way).
  bool LooksMaximized() const;

  // ---- tab status (Main_tabstatus.cpp)
  void ChangeTabStatus(TheRoom& room, int64_t code);
  void ForceRefreshTabIcon(const std::shared_ptr<TheRoom>& room);
  bool isKeldarHTTP(const std::string& address) const;

  // ---- bookmarks (Main_bookmarks.cpp)
  void addcurrentkeldartobookmarks();

  // ---- history, keys, the user's script (Main_history.cpp, Main_keys.cpp)
  void HistoryAdd(const std::string& caption, const std::string& tag);
  bool KeyDown(const std::string& key, bool routeToChat);
  bool KeyDownChat(const std::string& key);
  // The first character's code point of a key text (0 for an empty one); whether Control is held.
  static int64_t KeyCode(const std::string& key);
  static bool ControlHeld();
  bool parseCYBORG(const std::string& text);
  TheRoom& CurrentController() const;  // the shown tab, whose script host runs its scripts
  bool isAuthoring() const;
  void DrawNthLine(bool tool, bool behind, fw::Color colour, int64_t size, const std::vector<int64_t>& points);
  void MENUopencoms() {}

  // ---- size, toolbar, title, texts (Main_window.cpp)
  void SnapWindowSize(bool force);
  // The most the snap gives the room's width and the window's content height: within the
  // first screen's area for windows with the menu bar drawn above the content, and with the
  // window manager's frame where it tells it.
  struct SnapBounds {
    int64_t width, height;
  };
  SnapBounds SnapLimits() const;
  void ToggleToolBar(bool show, bool relayout);
  void UpdateGlobalTexts();
  static std::string TitleSafe(const std::string& text);
  void updatetitle();
  void UpdateEnvironment();

  // ---- menu swaps, tab keys, idle (Main_tabkeys.cpp)
  void swapOPERATORMENU();
  void swapUSERROOMSLIST();
  bool TabTabs(const std::string& key, bool keepFocus);
  void GoToNextTab(bool backwards, bool keepFocus);
  void SetAutoReconnect(int64_t minutes, int64_t tries);
  // With the automatic reconnect off, every tab's pending reconnect is called off.
  void StopAutoReconnectsIfOff();
  void TriggerIdleEvents();

  // ---- connection tabs and the tab switch (Main_tabs.cpp)
  void ROOMappend(bool first);
  void ROOMchange(int64_t index);
  void ROOMChange(const std::shared_ptr<TheRoom>& room);
  void ROOMremove(int64_t index);
  void CustomTabPanelTabs1_TabChanged(int64_t index);
  bool CustomTabPanelTabs1_CancelRemoveTab(int64_t index);
  void CustomTabPanelTabs1_TabRemoved(int64_t index);
  void CustomTabPanelTabs1_TabsReordered(int64_t from, int64_t to);
  // What a session's connect and disconnect change in the window (the shown tab's).
  void ConnectedUI(TheRoom& room);
  void DisconnectedUI(TheRoom& room);
  void ShowOffline(TheRoom& room);
  // Authoring mode of the shown room (the OperatorAuthoring item's check).
  void AuthorModeSet(bool on);
  void SetAuthorMode();
  // The room cursor: a cursor the shown room's scripts set wins over hover feedback.
  void SetBGcursor(const std::shared_ptr<fw::MouseCursor>& cursor);
  void keyholding_Action();
  void ChatEnvironment1_GotFocus();
  // The shown room's web views off the screen (stamping when) or back over their spots;
  // the room repainted once behind see-through ones; their see-through look set again.
  void ShowHideWebViewers(bool show);
  void RepaintBehindTransparentEmbeds();
  void ReapplyWebViewTransparency();

  // ---- saved tabs, tab auto-connect, unread badges (Main_tabs_session.cpp)
  void SaveTabSession();
  int64_t RestoreTabSession();
  void StartTabAutoConnect();
  void StopTabAutoConnect();
  void TabAutoConnectTick();
  void ApplyTabBadgePref();
  void StartTabBadgeTimer();
  void TabBadgeTick();

  // ---- the toolbar's commands and prop drops (Main_tabs_toolbar.cpp)
  void MainToolbar1_Action(const std::string& name);
  // True when the drop was taken (a prop record on Prop Bag or Prop Trash).
  bool MainToolbar1_DropObjectButton(const std::string& name);
  // A drag over Prop Bag or Prop Trash lights the button; leaving any button puts it out.
  void MainToolbar1_DragEnterButton(MainToolbar& bar, tBarItem& button);
  void MainToolbar1_DragExitButton(MainToolbar& bar, tBarItem& button);

  // ---- zoom steps and room fitting (Main_fit.cpp)
  void Zlarger();
  void Zsmaller();
  void ZoomToFit(float zoom, bool defer);
  void zoomBeds() {}
  void ApplyFitZoom(bool live);
  void UpdateFitMinimums();
  bool ApplyScreenFitZoom();
  void ForgetScreenFitZoom() { mScreenFitZoom = 0; }
  void ScreenFitAfterAnswer();
  // One zoom step of the menu or toolbar from the shown room's zoom; a beep at the end.
  void manualZoomStep(std::optional<float> (*next)(float));
  void ApplyRoomFit();
  // The area the room view may use: the window's content less toolbar, strip and chat bar.
  int64_t FitViewWidth() const;
  int64_t FitViewHeight() const;
  int64_t BarHeight() const;

  // ---- relayout, scroll bars and their skins (Main_scroll.cpp)
  void Resizer(bool userSized, bool withScrollBars, bool forceSnap);
  void SetScrollBars();
  void vBar_ValueChanged(fw::RangeControl& bar);
  void hBar_ValueChanged(fw::RangeControl& bar);
  void ApplyScrollbarPref();
  void EndLiveResize();
  // The themed skins over the two scroll bars, at the bars' places.
  void SyncScrollSkins(bool force);
  void SyncOneSkin(fw::Canvas* skin, fw::ScrollBar* bar, bool force);
  void DrawScrollSkin(fw::Graphics& g, const fw::ScrollBar& bar, bool vertical, bool hover, bool dragging);
  bool SkinMouseDown(fw::ScrollBar& bar, int64_t kind, double position, double trackLength);
  void SkinMouseDrag(fw::ScrollBar& bar, double position, double trackLength);
  // Binds a skin canvas's events (kind 1 vertical over vBar, 2 horizontal over hBar).
  void BindScrollSkin(fw::Canvas& skin, int64_t kind);
  void UpdateFieldFrame(bool force);
  bool ChatBarCompact() const;
  int64_t ToolbarHeight() const;
  // The shown room's picture size times its zoom.
  int64_t roomDisplayWidth() const;
  int64_t roomDisplayHeight() const;

  // ---- room media downloads through FileDownloader (Main_downloads.cpp)
  // The queue's events reach these once AttachFileDownloader has run (on first use).
  void AttachFileDownloader();
  // Every transfer of the media queue ends at once (a reload, the media purged); the
  // preloads that waited for them are told they failed.
  void StopFileDownloads();
  void FileDownloader_Progress(HTTPFileManager& manager, const fw::FolderItem& file, const std::string& url,
                               uint8_t percent, uint64_t received, uint64_t total);
  void FileDownloader_ReceivedFile(HTTPFileManager& manager, const fw::FolderItem& file, const std::string& url,
                                   const std::string& mimeType, const std::string& mimeSubtype);
  void FileDownloader_Error(HTTPFileManager& manager, const fw::FolderItem& file, const std::string& url,
                            const std::string& message, int64_t status, int64_t err);
  // URL -> repeats made after a broken transfer (at most 3).
  std::unique_ptr<std::map<std::string, int64_t>> mDownloadRetries;
  // ---- the chat input line (chatbar/Main_chat.cpp)
  bool TextField2_KeyDown(fw::TextField& field, const std::string& key);
  bool TextField2_MouseWheel(int64_t dx, int64_t dy);
  void TextField2_MouseEnter();
  void TextField2_MouseExit();
  // Sends a line typed in the chat field to the room, as Return does; whispered is the
  // room's whisper state when the key came.
  void SendChatLine(const std::shared_ptr<TheRoom>& room, std::string line, bool whispered);

  // ---- the chat bar's styles and repair (chatbar/Main_chatbar.cpp)
  void ApplyChatBarStyle(bool relayout);
  void RelayoutChatRow();
  void RepairChatBarIfLost();
  // The chat field's wanted height for the chat input font size (9 to 36 points).
  static int64_t WantedFieldHeight(int64_t fontSize);

  // ---- whisper pill (chatbar/Main_chatpill.cpp)
  void UpdateWhisperPill();
  // The widest the pill may grow in a window this wide, and the names cut to fit it.
  static double WhisperPillLimit(int64_t windowWidth);
  static std::string FitWhisperPillText(const std::string& full, double limit);
  void DrawWhisperPill(fw::Graphics& g);
  void WhisperPillClicked();
  // A press on the status row's user count or status text ends whispering and gives the
  // keyboard back to the room; the press goes on.
  bool population_MouseDown(fw::Label& label, int64_t x, int64_t y);
  bool StaticText2_MouseDown(fw::Label& label, int64_t x, int64_t y);

  // ---- status line and band (chatbar/Main_status.cpp)
  std::string StatusBandText() const;
  void ShowColoredStatus(const std::string& text, fw::Color colour, bool hasColor, int64_t seconds, int64_t opacity);
  void UncolorStatus();
  bool StatusBandColor(fw::Color& colour) const;
  int64_t StatusBandAlpha() const;
  fw::Color StatusBandInk() const;
  void SetStatusBand(std::string text, int64_t kind);
  void StatusBandExpire();

  // ---- chat bar icons, group PM and name tags (chatbar/Main_chaticons.cpp)
  fw::Color ChatIconInk(fw::Graphics& g, bool active, bool hover, fw::Color& background);
  void DrawTranslateIcon(fw::Graphics& g);
  void DrawEmojiIcon(fw::Graphics& g);
  void RefreshChatBarIcons();
  void EmojiPickerClicked();
  void TranslateClicked();
  void GroupPMClicked();
  void RefreshGroupPM();
  void DrawGroupPMIcon(fw::Graphics& g);
  // The shown connection opened or closed: group PM off, the toggle released (and
  // disabled when it closed), the whisper cancelled on closing.
  void ResetGroupPM(TheRoom& room, bool closed);
  // The chat bar shows the tab just shown: its group PM state and its whisper targets.
  void ShowTabChatState();
  void updateusernametags();

  // ---- menu handlers (menus/Main_menu_*.cpp), bound by name in AddMenuHandlers
  void AddMenuHandlers();
  bool _AvatarsChangeAvatarName_Action();
  bool _BookMarksAddtoBookmarks_Action();
  bool _DoorLayersMooveForwards_Action();
  bool _DoorLayersMoveBackwards_Action();
  bool _DoorLayersMovetoBottom_Action();
  bool _DoorLayersMovetoTop_Action();
  bool _ExportCurrentAvatar_Action();
  bool _ExportCurrentPropCategory_Action();
  bool _FileCloseTab_Action();
  bool _FileNextTab_Action();
  bool _FilePreviousTab_Action();
  bool _FileDisconnect_Action();
  bool _FileNewTab_Action();
  bool _FileAROff_Action();
  bool _FileAR1_Action();
  bool _FileAR2_Action();
  bool _FileAR5_Action();
  bool _FileARTries3_Action();
  bool _FileARTries5_Action();
  bool _FileARTries10_Action();
  bool _FileReconnect_Action();
  bool _OperatorAuthoring_Action();
  bool _OperatorDoorInfo_Action();
  bool _OperatorDragImages_Action();
  bool _OperatorNewDoor_Action();
  bool _OperatorNewDoorShape_Action();
  bool _OperatorNewRoom_Action();
  bool _OperatorRoomInfo_Action();
  bool _OptionsOperator_Action();
  bool _RotateDoorLeft_Action();
  bool _RotateDoorRight_Action();
  bool _Soundvolume_Action(int64_t index);
  bool _OptionsMuteSounds_Action();
  bool _ViewCustomizeToolbar_Action();
  bool _ViewThemes_Action();
  bool _ViewMakeTextBigger_Action();
  bool _ViewMakeTextNormalSize_Action();
  bool _ViewMakeTextSmaller_Action();
  bool _ViewShowCurrentAvatar_Action();
  bool _WindowAvatarMacros_Action();
  bool _WindowDecorations_Action();
  bool _WindowDecorationBag_Action();
  bool _WindowSmiley_Action();
  // The names bound by AddMenuHandlers, in binding order.
  static const std::vector<std::string>& BoundMenuNames();

  // The window's menu bar, installed by _Layout.
  std::shared_ptr<fw::MenuItem> menu() const { return MenuBar(); }

  // Non-visual members of the layout, registered by name like the controls.
  struct Parts;
  std::unique_ptr<Parts> parts;
  bool forgetting { false };  // set by ForgetMainWindow: the close does nothing

private:
  std::shared_ptr<fw::MenuItem> item(const char* name) const;
  void keepFrameOnFirstScreen(int64_t width, int64_t height);
};

// The accessor Main() that makes the window on first use is in MainAccessor.h.
// The open main window, or none: for callers that must never make one.
std::shared_ptr<Main> MainIfOpen();
// For tests: forgets the window (closing it first when it is open).
void ForgetMainWindow();
