#pragma once
// The preferences store: every setting of the client is a namespace variable here, read and
// assigned directly by the code that uses it. The settings record, the side files and the
// toolbar file of the preferences folder are read over their initial values at start-up and
// written back at every save. Everything runs on the loop thread; nothing is locked.
//
// Layers above reach the menus, the screens, the main window's toolbar and the secret store
// through the hooks at the end; unset, each has a plain fallback kept here, so the store
// works (and is tested) without any window.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "platform/base/Color.h"
#include "platform/base/TextEncoding.h"
#include "platform/files/FolderItem.h"
#include "platform/base/TextEncoding.h"

namespace fw {
class Window;
}

namespace Pref {

using TextList = std::vector<std::string>;
// A window's stored place: top, left, height, width (two-element places: top, left).
using Place = std::vector<int64_t>;

inline constexpr fw::Color kWhite = fw::Color::RGB(255, 255, 255);
inline constexpr fw::Color kBlack = fw::Color::RGB(0, 0, 0);
// The largest import size the preferences let be chosen (props of 220 pixels a side); a
// larger one read from a hand-edited file would cut one paste into thousands of props.
inline constexpr int64_t kImportAvatarSizeMax = 176;
// Build settings: the maker's servers. The domain is a build setting of its own; until a
// build names the real one it stays under a reserved name that never resolves, so no
// request of ours can reach a stranger's host.
inline const std::string kMakerDomain = "keldarchat.example";
inline const std::string kWelcomeServerHost = "welcome." + kMakerDomain;
inline const std::string kDefaultHomeServer = kWelcomeServerHost + ":7777";
inline const std::string kSeedURL1 = "https://tr1." + kMakerDomain + "/qzr4m2w/config.json";
inline const std::string kSeedURL2 = "https://tr2." + kMakerDomain + "/qzr4m2w/config.json";
inline const std::string kSeedURL3 = "https://" + kMakerDomain + "/qzr4m2w/config.json";
// The maker's web address (named in the media search's User-Agent) and its support site,
// which serves the search services' key files.
inline const std::string kMakerWebAddress = "https://www." + kMakerDomain;
inline const std::string kMakerSupportSite = "https://support." + kMakerDomain;
// The maker's location service, which the chat log page asks where a user's address lies.
inline const std::string kLocationService = "https://geo." + kMakerDomain;

// The key the servers check a session's attestation digest with (40 hexadecimal digits).
inline const std::string kDefaultAttestKeyHex = "5e1c0a9b3f7d2e4a8c6b1f0e9d3a7c5b2e8f4a6d";

// ============================================================ Settings and initial values
// type, name, initial value
#define KC_PREF_PROPERTIES(X) \
  X(std::string, homekeldar, std::string()) \
  X(TextList, nametextAry, TextList()) \
  X(TextList, connecthistory, TextList()) \
  X(std::string, profile, std::string()) \
  X(bool, proitunes, false) \
  X(std::string, languageOverride, std::string()) \
  X(bool, rememberTabs, false) \
  X(bool, autoConnectTabs, false) \
  X(TextList, savedTabs, TextList()) \
  X(bool, showTabUnread, true) \
  X(bool, tabLinks, false) \
  X(int64_t, autoReconnectMinutes, 0) \
  X(int64_t, autoReconnectTries, 5) \
  X(int64_t, BlowInfoFlags, 0) \
  X(int64_t, encodinglist, 0) \
  X(bool, Maximized, false) \
  X(bool, MaximizedFromFile, false) \
  X(bool, autoop, true) \
  X(bool, autostar, false) \
  X(bool, autolist, false) \
  X(TextList, autooplist, TextList()) \
  X(TextList, autooplistPass, TextList()) \
  X(TextList, autoauthlist, TextList()) \
  X(TextList, autoauthlistPass, TextList()) \
  X(bool, appLockOn, false) \
  X(std::string, appLockSalt, std::string()) \
  X(std::string, appLockHash, std::string()) \
  X(std::string, appLockCodeSalt, std::string()) \
  X(std::string, appLockCodeHash, std::string()) \
  X(double, appLockResetAt, 0.0) \
  X(int64_t, appLockWaitHours, 72) \
  X(bool, animation, false) \
  X(bool, roomAnimDisabled, false) \
  X(int64_t, animPropsFps, 0) \
  X(int64_t, animBgFps, 0) \
  X(bool, cacheAnimFramesToDisk, true) \
  X(bool, sharpRoomOff, false) \
  X(bool, hideDecorations, false) \
  X(int64_t, currentDecorationID, 0) \
  X(bool, disablePropFading, false) \
  X(bool, dontHighlightAvatars, false) \
  X(fw::Color, dooroutlinecolor, kWhite) \
  X(int64_t, roomFitWindow, 0) \
  X(bool, roomFitScreen, false) \
  X(bool, hideRoomScrollbars, false) \
  X(bool, superslidelive, false) \
  X(bool, lockavatar, false) \
  X(bool, dragUsers, true) \
  X(bool, antialiasing, false) \
  X(bool, disableGPUrendering, false) \
  X(bool, gpuRenderResetV1, false) \
  X(bool, roomFitScreenOnV1, false) \
  X(fw::Color, nametagtextcolor, kBlack) \
  X(fw::Color, nametagbgcolor, kBlack) \
  X(std::string, nametagfontmenu, std::string()) \
  X(int64_t, nametagfontsize, 0) \
  X(bool, nametagboldbevel, false) \
  X(bool, nametagbg, false) \
  X(bool, nametagcustomcolor, false) \
  X(bool, nametagShowMigratedV1, false) \
  X(bool, nametagShowMigratedV2, false) \
  X(std::string, speechfontmenu, std::string()) \
  X(int64_t, speechfontsize, 0) \
  X(bool, bubbleboldtext, false) \
  X(bool, bubblecentertext, true) \
  X(bool, customcolor, false) \
  X(fw::Color, thecustomcolor, kBlack) \
  X(uint8_t, speechBubbleSpeed, 0) \
  X(std::string, speechVoiceName, std::string()) \
  X(int64_t, speechRate, 100) \
  X(int64_t, speechVolume, 80) \
  X(bool, speechReadChat, true) \
  X(bool, speechReadWhispers, true) \
  X(bool, speechReadServerMsg, false) \
  X(bool, speechReadRoomMsg, false) \
  X(bool, speechReadOwn, false) \
  X(int64_t, speechMaxLength, 0) \
  X(std::string, logfontmenu, std::string("Arial")) \
  X(int64_t, logfontsizemenu, 13) \
  X(int64_t, logstyle, 0) \
  X(bool, logtofile, true) \
  X(bool, timestamp, false) \
  X(bool, namechange, false) \
  X(bool, enterleave, false) \
  X(bool, logalldownloads, false) \
  X(bool, chatLogDark, false) \
  X(bool, chatLogClassicMode, false) \
  X(bool, useNewChatLog, true) \
  X(bool, chatLogPrototypeVisible, false) \
  X(bool, chatLogEmoticons, true) \
  X(bool, chatLogCompactMode, false) \
  X(bool, chatLogTime12h, false) \
  X(bool, chatLogNoTitleBar, false) \
  X(bool, linuxChatLogsMoved, false) \
  X(bool, chatBarCompact, true) \
  X(bool, chatBarPinned, false) \
  X(int64_t, chatInputFontSize, 14) \
  X(int64_t, statusBandFontSize, 11) \
  X(int64_t, usersListFontSize, 0) \
  X(bool, accessibilityLinkSizes, false) \
  X(bool, bigPropsEnabled, false) \
  X(bool, toolbarSmallIcons, false) \
  X(bool, EmojiPickerVisible, false) \
  X(bool, TranslatorComposerVisible, false) \
  X(bool, fontPrefsResetV1, false) \
  X(bool, silentpages, false) \
  X(bool, silentservermessages, false) \
  X(bool, blocknewroompages, false) \
  X(bool, dlsound, false) \
  X(bool, signOnSoundAnyRoom, false) \
  X(bool, signOnSoundOnlyChosen, false) \
  X(std::string, signOnSoundKeldars, std::string()) \
  X(std::string, attestKeyHex, kDefaultAttestKeyHex) \
  X(std::string, propname, std::string()) \
  X(int64_t, propformat, 0) \
  X(uint16_t, importavatarsize, 0) \
  X(bool, lockpropcreation, false) \
  X(uint8_t, maxpropdownloadvalue, 0) \
  X(int64_t, proprequestdelay, 0) \
  X(bool, disableZirnPropNames, false) \
  X(bool, useWebPForProps, false) \
  X(bool, showPropIndicators, false) \
  X(bool, classicPropBag, false) \
  X(int64_t, propBagCellSize, 66) \
  X(uint16_t, catListboxHeight, 0) \
  X(int64_t, propwindowscrollpos, 0) \
  X(fw::Color, backgroundColor, kBlack) \
  X(fw::Color, foregroundColor, kWhite) \
  X(bool, autoBackupBag, false) \
  X(int64_t, bagBackupIntervalDays, 7) \
  X(int64_t, bagBackupKeepCount, 1) \
  X(int64_t, lastBagBackup, 0) \
  X(std::string, pendingRestoreBackup, std::string()) \
  X(int8_t, editPropSaveMode, 0) \
  X(std::string, smilefile, std::string()) \
  X(double, smileydate, 0.0) \
  X(uint8_t, edittool, 0) \
  X(uint8_t, editpensize, 0) \
  X(fw::Color, editpencolor, kBlack) \
  X(bool, editpenantialias, false) \
  X(uint8_t, editfilltolerance, 0) \
  X(bool, editflooderase, false) \
  X(bool, editcutselection, false) \
  X(bool, editcheckerboard, false) \
  X(fw::Color, editBGcolor, kBlack) \
  X(bool, editshowNametag, false) \
  X(uint8_t, propeditcolorpickerstyle, 0) \
  X(bool, propeditconstrainproportions, false) \
  X(uint8_t, propeditresizequality, 0) \
  X(bool, painttool, false) \
  X(fw::Color, paintcolor, kBlack) \
  X(fw::Color, fillpaintcolor, kBlack) \
  X(int64_t, paintsize, 0) \
  X(bool, penback, false) \
  X(uint8_t, penAlpha, 255) \
  X(uint8_t, fillAlpha, 255) \
  X(std::string, paintTextFontName, std::string("Arial")) \
  X(int64_t, paintTextPoints, 24) \
  X(int64_t, paintTextStyle, 0) \
  X(int64_t, paintStampShape, 2) \
  X(int64_t, paintStampSize, 40) \
  X(int64_t, paintStampTurn, 0) \
  X(int64_t, paintStampSpacing, 140) \
  X(bool, paintStampFollow, false) \
  X(uint8_t, LiveDirectorySize, 0) \
  X(uint8_t, LiveDirectortCats, 0) \
  X(int64_t, liveDirectoryPageSize, 50) \
  X(bool, liveDirectoryPageSized, false) \
  X(std::string, liveDirectorySort, std::string("pop")) \
  X(std::string, liveDirectoryLanguage, std::string()) \
  X(bool, classicDirectory, false) \
  X(bool, classicUsersRooms, false) \
  X(bool, showHidden, false) \
  X(bool, showHiddenRooms, true) \
  X(bool, showHiddenUsers, true) \
  X(double, webEmbedZoom, 1.0) \
  X(bool, webEmbedDisabled, false) \
  X(std::string, webEmbedReaperMode, std::string("suspend")) \
  X(bool, webEmbedSoftwareRendering, false) \
  X(bool, webForceLowQuality, false) \
  X(bool, webCacheAutoClean, true) \
  X(int64_t, webCacheAutoCleanMB, 200) \
  X(bool, webBrowserSilent, false) \
  X(uint8_t, IEversion, 0) \
  X(bool, translateEnabled, false) \
  X(std::string, translateTargetLang, std::string()) \
  X(std::string, translateOutLastLang, std::string()) \
  X(bool, translateBubbles, false) \
  X(bool, translateAlwaysOn, false) \
  X(bool, translateAllLines, false) \
  X(uint8_t, translateEngine, 0) \
  X(std::string, translateConfigSeedURL1, kSeedURL1) \
  X(std::string, translateConfigSeedURL2, kSeedURL2) \
  X(std::string, translateConfigSeedURL3, kSeedURL3) \
  X(std::string, translateLastConfigJSON, std::string()) \
  X(int64_t, translateLastConfigFetchTime, 0) \
  X(bool, translateCacheInvalidatedV2, false) \
  X(int64_t, translateCacheMaxRows, 100000) \
  X(std::string, translateMyMemoryURL, std::string("https://api.mymemory.translated.net")) \
  X(std::string, translateDeepLFreeURL, std::string("https://api-free.deepl.com")) \
  X(std::string, translateDeepLPaidURL, std::string("https://api.deepl.com")) \
  X(std::string, translateGoogleURL, std::string("https://translation.googleapis.com")) \
  X(std::string, translateOpenAIURL, std::string("https://api.openai.com")) \
  X(std::string, translateCustomProvider, std::string()) \
  X(std::string, translateCustomApiKey, std::string()) \
  X(std::string, UserKey, std::string()) \
  X(std::string, translateOpenAIModel, std::string()) \
  X(bool, syntaxHighlight, false) \
  X(bool, cyborgEditorDark, false) \
  X(bool, scriptErrorsHidden, false) \
  X(std::string, externalTextEditor, std::string()) \
  X(int64_t, layoutHelperLabels, 3) \
  X(bool, debugConsoleEnabled, false) \
  X(int64_t, debugCategoryFlags, 0) \
  X(std::string, debugAuthCacheJSON, std::string()) \
  X(int64_t, debugAuthCacheTime, 0) \
  X(bool, crashReportingEnabled, true) \
  X(bool, betaNotify, false) \
  X(int64_t, skippedBetaCode, 0) \
  X(int64_t, lastSeenWhatsNew, 0) \
  X(std::string, themeName, std::string("classic")) \
  X(bool, discordActivityEnabled, false) \
  X(bool, discordShowKeldar, true) \
  X(bool, discordShowRoomUsers, true) \
  X(bool, discordShowServerUsers, true) \
  X(std::string, discordApplicationId, std::string()) \
  X(bool, pcheck, false) \
  X(Place, KeldarwinXY, Place(4, 0)) \
  X(Place, ChatlogXY, Place(4, 0)) \
  X(Place, chatLogPrototypeXY, Place(4, 0)) \
  X(Place, PropwinXY, Place(4, 0)) \
  X(Place, usersXY, Place(4, 0)) \
  X(Place, livedirectoryXY, Place(4, 0)) \
  X(Place, BrowserWindowXY, Place(4, 0)) \
  X(Place, CyborgwinXY, Place(4, 0)) \
  X(Place, PropEditWinXY, Place(4, 0)) \
  X(Place, macrowinXY, Place(4, 0)) \
  X(Place, smileywinXY, Place(4, 0)) \
  X(Place, soundsXY, Place(4, 0)) \
  X(Place, scripterrorXY, Place(4, 0)) \
  X(Place, debugConsoleXY, Place(4, 0)) \
  X(Place, EmojiPickerXY, Place(4, 0)) \
  X(Place, TranslatorComposerXY, Place(4, 0)) \
  X(Place, giphyWindowXY, Place(4, 0)) \
  X(Place, decorationWindowXY, Place(4, 0)) \
  X(Place, bookmarksXY, Place(4, 0)) \
  X(Place, paintcordinates, Place(4, 0)) \
  X(Place, authorScriptEditor, Place(4, 0)) \
  X(Place, authorWindow, Place(2, 0)) \
  X(Place, layoutHelperXY, Place(2, 0)) \
  X(std::string, giphyApiBase, std::string("https://api.giphy.com")) \
  X(std::string, pixabayApiBase, std::string("https://pixabay.com")) \
  X(std::string, makerWebAddress, kMakerWebAddress) \
  X(std::string, makerSupportSite, kMakerSupportSite) \
  X(std::string, chatLogLocationService, kLocationService) \
  X(int64_t, mediaAssetMaxBytes, 64LL * 1024 * 1024) \
  /* A key issued by the service is configuration: held for the run, never stored. */ \
  X(std::string, giphyFallbackApiKey, std::string()) \
  X(int64_t, mPlacedTop, 0) \
  X(int64_t, mPlacedLeft, 0)


#define KC_PREF_DECLARE(type, name, init) inline type name = init;
KC_PREF_PROPERTIES(KC_PREF_DECLARE)
#undef KC_PREF_DECLARE

// The main window's place under the shorter name some callers know it by.
inline Place& KelwinXY = KeldarwinXY;

// Every setting back to its initial value (what a fresh start has before anything is read).
void ResetToInitialValues();

// =============================================================== User name, recent names
// The current name: the first recent name, else the package name and " User".
std::string nametext();
// Moves a non-empty name to the front of the recent names (byte-exact match), at most 10.
void nametext(const std::string& name);
// The recent names packed as length-prefixed texts, newest first, at most 255 bytes.
std::string nametextLoadSave();
// Appends every name of such a packing to the recent names.
void nametextLoadSave(std::string_view packed);

// ================================================================ Folder, load and save
// true: copies older preference folders once, reads every preference file and answers what
// the settings reader answered (false when a record was read). false: writes the settings
// record and the side files, answers false.
bool LoadSavePrefs(bool load);
// Puts a freshly written "<name>.tmp" in place of "<name>" in one rename, so that the old
// file or the new one is there at every moment.
void DeleteAndRename(const fw::FolderItem& temporary);
// The first ".tmp" taken out of a file name.
std::string FinalName(const std::string& temporaryName);

// ======================================================================= Settings record
// Reads the record (none, missing or unreadable: the defaults). false when a record was
// read; else what defaultsettings answered. A damaged record is kept as "<name>.damaged"
// beside it before anything can overwrite it, and the settings it held up to the damage
// are read over the defaults.
bool LoadSettings(const fw::FolderItem& file);
bool ReadAccessWarning(const fw::FolderItem& file);
// Writes the record to the given ".tmp" file and puts it in place.
void SaveSettings(const fw::FolderItem& file);
// The record's bytes as the writer lays them out, and the reading of such bytes (for
// callers that hold a record in memory). ReadRecord answers false when the bytes end or
// break where no record may.
std::string RecordBytes();
bool ReadRecord(std::string_view bytes);
// Installs the first-run settings, name and menu check marks. true when all was done.
bool defaultsettings();
// Valid UTF-8 as it is, anything else read as Windows ANSI.
std::string DecodeStoredText(std::string_view bytes);

// ====================================================================== Texts from servers
// Chat bytes as UTF-8: empty and valid UTF-8 texts as they are, anything else read in the
// encoding (Windows Latin-1 when none is given).
std::string DefineChatUTF8(std::string_view text, const std::optional<fw::TextEncoding>& encoding = std::nullopt);
// Bytes read in the encoding (Windows Latin-1 when none is given) and made UTF-8; bytes of
// a UTF-8 encoding are taken as they are.
std::string DefineUTF8(std::string_view bytes, const std::optional<fw::TextEncoding>& encoding = std::nullopt);
// Every "&#x" hex ";" reference of 1 to 6 digits replaced by its character; one that names
// no character (0, a surrogate, above U+10FFFF) stays as it is.
std::string DecodeVideoTitleEntities(std::string_view text);
// The longest start of the text of at most maxBytes that does not split a UTF-8 character.
using fw::CutUTF8;

// ============================================================ History, profile, kdns map
void LoadHistory(const fw::FolderItem& file);
void SaveHistory(const fw::FolderItem& file);
void LoadProfile(const fw::FolderItem& file);
void SaveProfile(const fw::FolderItem& file);
void LoadKdns(const fw::FolderItem& file);
void SaveKdns(const fw::FolderItem& file, const std::string& text);
// The server address map (host:port to host:port, letter case ignored) and its stamp.
// The socket layer looks each address up here before it connects.
inline std::optional<Globals::TextMap> kdns;
inline int64_t kdnsMtime = 0;
// The address to connect to for host:port; the address itself when the map has none.
std::string KdnsLookup(const std::string& hostPort);

// ============================================================ Saved passwords of servers
void LoadAutoOp(const fw::FolderItem& file);
void SaveAutoOp(const fw::FolderItem& file);
void LoadAutoAuth(const fw::FolderItem& file);
void SaveAutoAuth(const fw::FolderItem& file);
// A connection as the automatic operator and log-on answers drive it; the session's
// connection implements it.
class AutoLogonTarget {
public:
  virtual ~AutoLogonTarget() = default;
  virtual std::string servername() = 0;
  virtual std::string Kaddy() = 0;
  virtual int64_t Kport() = 0;
  virtual void SetPassword(const std::string& enciphered) = 0;
  virtual void sendOperatorRequest(const std::string& enciphered) = 0;
  virtual std::string sessionNick() = 0;
  virtual void sendUserName(const std::string& name, bool keep) = 0;
  // Sends "name:password" (deciphered), which the connection enciphers for the wire.
  virtual void sendAutr(const std::string& answer) = 0;
};
void AddAutoOperator(const std::string& serverName, const std::string& encipheredPassword);
void AutoOperator(AutoLogonTarget& connection);
bool AutoAuthenticate(AutoLogonTarget& connection);

// ====================================================================== Window places
struct ScreenArea {
  int64_t Left = 0, Top = 0, Width = 0, Height = 0;  // the whole screen
  int64_t AvailableLeft = 0, AvailableTop = 0, AvailableWidth = 0, AvailableHeight = 0;
};
// A window as its place is read and stored: plain values, so the rules hold without one.
class PlacedWindow {
public:
  virtual ~PlacedWindow() = default;
  virtual int64_t Left() = 0;
  virtual int64_t Top() = 0;
  virtual int64_t Width() = 0;
  virtual int64_t Height() = 0;
  virtual int64_t MaximumWidth() = 0;   // 0: no limit
  virtual int64_t MaximumHeight() = 0;  // 0: no limit
  // The place and the size each in one request: a shown window keeps reading its old place
  // and size until the desktop has carried a request out, so one side set after the other
  // would take the other side back from before.
  virtual void Move(int64_t left, int64_t top) = 0;
  virtual void Resize(int64_t width, int64_t height) = 0;
  virtual bool Visible() = 0;
  virtual bool Maximized() { return false; }
  virtual bool Minimized() { return false; }
  virtual bool IsHTMLChatLog() { return false; }
  // Not resizable: it keeps the size its code gives it, whatever size is stored.
  virtual bool Resizeable() { return true; }
};
// A framework window as the placement rules see it: everything is read from the window
// but whether it is an HTML chat log, which its owner says.
class FrameworkWindow : public PlacedWindow {
public:
  explicit FrameworkWindow(std::shared_ptr<fw::Window> window);
  int64_t Left() override;
  int64_t Top() override;
  int64_t Width() override;
  int64_t Height() override;
  int64_t MaximumWidth() override;
  int64_t MaximumHeight() override;
  bool Resizeable() override;
  void Move(int64_t left, int64_t top) override;
  void Resize(int64_t width, int64_t height) override;
  bool Visible() override;
  bool Maximized() override;
  bool Minimized() override;
  bool IsHTMLChatLog() override { return htmlChatLog; }

  bool htmlChatLog = false;

private:
  std::shared_ptr<fw::Window> window_;
};
// The desktop's screens, the main one first (the Screens hook when set).
std::vector<ScreenArea> CurrentScreens();
// What a stored place comes to on the given screens (the first is the main one).
struct Placement {
  int64_t left = 0, top = 0;
  std::optional<int64_t> height, width;
};
std::optional<Placement> PlacementFor(const Place& place, const std::vector<ScreenArea>& screens,
                                      int64_t maximumWidth, int64_t maximumHeight);
void loadwindowposition(PlacedWindow& window, const Place& place);
void savewindowposition(PlacedWindow& window, Place& place);
// Places the window, logs where it landed and puts it back where wanted 250 ms later.
void PlaceWindow(const std::shared_ptr<PlacedWindow>& window, const Place& place, const std::string& name);
bool HandWindowPosition(PlacedWindow* window, Place& from, Place& to);

// ============================================================================ Toolbar
struct ToolbarButton {
  std::string caption;
  std::string id;
};
// The catalogue in its order: caption and id of each button kind.
std::vector<ToolbarButton> ToolbarButtonList();
// The caption of a catalogue id; anything else unchanged.
std::string ToolbarIconList(const std::string& id);
const TextList& DefaultToolbar();
// A toolbar's item list: items are made from a caption and an id as the toolbar makes them.
class ToolbarTarget {
public:
  virtual ~ToolbarTarget() = default;
  virtual void RemoveAllItems() = 0;
  virtual void AppendItem(const std::string& caption, const std::string& id) = 0;
  virtual size_t ItemCount() = 0;
};
void ToolbarLoad(ToolbarTarget& toolbar);
void ToolbarReset(ToolbarTarget& toolbar);
void ToolbarSave();

// ================================================================ Environment, version
void SetEnvoColor(fw::Color colour);
int64_t versionNumber();

// ============================================================================== Hooks
// Menu check marks by item name ("ViewShowNames", ...; the sound-volume steps are
// "Soundvolume0" to "Soundvolume10"). The menu bar installs these; unset, the marks live here.
inline std::function<std::optional<bool>(const std::string& item)> GetMenuCheck;
inline std::function<void(const std::string& item, bool checked)> SetMenuCheck;
inline std::map<std::string, bool> menuChecks;
bool MenuChecked(const std::string& item);
void SetMenuChecked(const std::string& item, bool checked);
// Puts the worn decoration (0: none) in currentDecorationID; the open windows that show it
// look again when it changed, whoever changed it (a click, a "~" command, a script, a macro,
// a tab switch).
void SetCurrentDecoration(int64_t id);
// Sound-volume steps in the menu (11), and the audio output's step.
inline int64_t soundVolumeSteps = 11;
inline std::function<void(int64_t step)> SetAudioVolume;
// The browser level and user agent chosen for the embedded web views.
inline std::function<void(int64_t level, const std::string& userAgent)> SetBrowserProfile;
// The browser identities the advanced settings offer, by row of Pref::IEversion: the name
// shown, the user agent (empty: the web engine's own), the browser level, and whether the
// change waits for a restart.
struct BrowserIdentity {
  const char* name;
  const char* userAgent;
  int64_t level;
  bool needsRestart;
};
const std::vector<BrowserIdentity>& BrowserIdentities();
// The row's identity; the first (Chrome) for a row outside the table.
const BrowserIdentity& BrowserIdentityOf(int64_t row);
// The standard question of the alert: 1 for the first button.
inline std::function<int64_t(const std::string& message, const std::string& first, const std::string& second)> AskAlert;
// The screens, first the main one; unset, the desktop's.
inline std::function<std::vector<ScreenArea>()> Screens;
// The desktop's secret store. Store answers false when no secret service took the value.
struct SecretHooks {
  std::function<bool(const std::string& key, const std::string& secret)> Store;
  std::function<std::optional<std::string>(const std::string& key)> Lookup;
  std::function<void(const std::string& key)> Clear;
};
inline SecretHooks Secrets;
// Binds the hooks above to the desktop's secret service (the load does so when unset).
void UseDesktopSecretStore();
// The secret service answers over the desktop bus, which may first have to start: while
// this is set (the start-up sets it until its first window is shown) the load leaves its
// reads of the store for TakeDeferredSecrets, which every save runs first.
inline bool DeferSecretReads = false;
void DeferSecretRead(std::function<void()> read);
void TakeDeferredSecrets();
// The chat protocol's text cipher, undone: the session installs it at start-up.
inline std::function<std::string(const std::string& enciphered)> DecipherText;
// The main window's toolbar item ids, left to right; unset, there is none to save.
inline std::function<std::optional<TextList>()> MainToolbarIds;
// The parts of the main window the environment colour reaches.
inline std::function<void(fw::Color)> SetToolbarCustomColor;
inline std::function<bool()> PropBagOpen;
inline std::function<void(fw::Color)> SetBagBackColor;
inline std::function<void()> FocusRoom;

}  // namespace Pref
