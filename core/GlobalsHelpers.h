#pragma once
// The shared helpers of the module Globals beside its diagnostics: the application's own
// data, program folders, server addresses and the new-connection entry, version numbers,
// error texts, the chat-log page head, small one-step helpers, and the program-wide state
// that windows and subsystems share. Everything runs on the loop thread; nothing is locked.
//
// Classes of higher layers appear here only by name (forward declarations): this layer
// keeps their objects but never looks inside them.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/PerfLog.h"
#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"
#include "platform/base/MemoryBlock.h"

namespace fw {
class Control;
class Window;
class Picture;
class MouseCursor;
class URLConnection;
class TextArea;
struct FileType;
}  // namespace fw
class MyPicture;
class ThemedDropdownOverlay;
class ToolTip2;
class LayoutHelper;
class TheRoom;
class WhatIsMyIPSocket;
class GiphyKeyFetcher;
class PixabayKeyFetcher;

namespace Globals {

// Text keys compared without regard to letter case, as the program's dictionaries do.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
  static bool Equal(const std::string& a, const std::string& b);
};
using TextMap = std::map<std::string, std::string, NoCaseLess>;

// =========================================================== The application's own data
// Filled by the application object at start-up; the defaults are this build's.
struct ApplicationData {
  int64_t MajorVersion = 5;
  int64_t MinorVersion = 0;
  int64_t BugVersion = 311;
  int64_t NonReleaseVersion = 4;
  std::string PackageName = "KeldarChat";
  fw::FolderItem UserSupport;     // the user's data folder; nil until start-up resolves it
  fw::FolderItem ResourceFiles;   // "Interface Graphics" beside the program
  fw::FolderItem ExecutableFile;  // nil: the running program's file as the framework finds it
  bool AppLocked = false;         // the start-up lock is in force
  std::string browserUserAgent;   // web views made from now on ask with it; empty: the engine's own
};
extern ApplicationData App;

// ===================================================== Settings of the preferences store
// The few settings read and written here. The store installs these when it is set up;
// unset, a fresh store's values apply (and the move flag lives for the run only).
extern std::function<bool()> PrefLinuxChatLogsMoved;
extern std::function<void(bool)> SetPrefLinuxChatLogsMoved;
extern std::function<std::string()> PrefLogFontMenu;  // "Arial" when unset
extern std::function<std::string()> PrefNameText;     // the user's current name

// ======================================================================= Program folders
// The build's package name; "KeldarChat" when that is blank.
std::string PackageName();
// The variable's value as given when it is not empty, else HOME + "/" + homeSubpath; nil
// when neither gives a usable path. Not created, not tested for existence.
fw::FolderItem LinuxXDGFolder(const std::string& variableName, const std::string& homeSubpath);
// "KeldarChat 5" in the configuration folder (made when missing) or, without one, in
// "Preferences" beside the program. The folder itself is not made here.
fw::FolderItem PrefsFolderForApp();
// KeldarChat/Chat Logs in the documents folder, else in HOME, else "Chat Logs" in the data
// folder. Found once a run; the first call moves the data folder's old logs over.
fw::FolderItem ChatLogsFolder();
// Moves every non-empty ".html" file of source that destination lacks. A file leaves the
// source only after a complete copy stands in the destination under its own name; the
// first copy that fails ends the walk. True when nothing failed.
bool MigrateLinuxChatLogs(const fw::FolderItem& source, const fw::FolderItem& destination);

// ===================================================== Server addresses, new connections
// Reads [keldar://]host[:port][/room]. Host and port are always written (9998 without a
// port), room only when the address has a "/" (its first 100 characters). The address comes
// from outside, so a host that is not of host-name or address shape, or a port that is not
// a number from 1 to 65535, leaves host empty: the connect then fails in the socket layer
// as any unusable address does. True when the address gave a port.
bool parseKeldarUrl(const std::string& address, std::string& host, int64_t& port, std::string& room);
// The room number of a room text: its decimal value when it is one from 0 to 65535, else 0
// (the server's entry room).
int64_t RoomNumber(const std::string& roomText);

// A tab's connection as the new-connection entry drives it; the connection class, at once
// socket and room, implements it.
class ConnectionTarget {
public:
  virtual ~ConnectionTarget() = default;
  virtual void StopAutoReconnect() = 0;
  // A connection that is connected and fully logged on gets the good-bye message, flushed.
  virtual bool IsConnected() = 0;
  virtual bool FullyLoggedIn() = 0;
  virtual void SendByeAndFlush() = 0;
  // Not logged on, no server name, no day log, the nick, byte order unknown, no whispers.
  virtual void ResetSession(const std::string& nick) = 0;
  // Kaddy and the socket's address, Kport and the socket's port, userroomid.
  virtual void SetServer(const std::string& host, int64_t port, int64_t roomNumber) = 0;
  virtual std::string SocketAddress() = 0;
  // A line in the connection's chat log, in the log's own colour or the given one.
  virtual void LogMessage(const std::string& text) = 0;
  virtual void LogMessage(const std::string& text, fw::Color colour) = 0;
  virtual void ClearRetryRegistration() = 0;
  // What the performance log stamps the connect start on (the connection itself).
  virtual PerfLog::RoomProbe* PerfProbe() { return nullptr; }
  // The socket's own name resolution, then the TCP connect; the outcome comes as events.
  // The entry passes true, as the socket layer's own connect takes it.
  virtual void ConnectDNS(bool allowRemembered, int64_t port) = 0;
  // The connection's tab was closed: it must not be connected again.
  virtual bool Closed() { return false; }
  // A room's script asked for the move from a tab on this chat server address: the addresses
  // the connection goes to are held to the range rule against it.
  virtual void HoldConnectsTo(const std::string& chatServerAddress) { (void)chatServerAddress; }
};
// The main window's side: the visible tab's connection (none without a main window), and
// a new tab that becomes the visible one.
extern std::function<std::shared_ptr<ConnectionTarget>()> CurrentConnection;
extern std::function<void()> AppendConnectionTab;
// The IPv4 addresses of the machine's network interfaces, lowest interface number first
// (the empty text for an interface without one).
std::vector<std::string> NetworkInterfaceAddresses();

// Whether Escape is held to cancel a connect to the address that names no connection; the
// visible tab's log then says so.
bool ConnectCancelledByEscape(const std::string& address);
// The connection an entry that names none connects: the visible tab's, or a new tab's with
// newTab or Control held, its automatic reconnect stopped; none when held Escape cancels it.
std::shared_ptr<ConnectionTarget> ConnectionTabFor(const std::string& address, bool newTab);
// Connects the given connection, or ConnectionTabFor's, to the address. userName empty: the user's current name. announce false: no
// "Connecting to" line. Held Escape cancels an entry that names no connection.
void newconnection(bool newTab, bool announce, const std::string& address, const std::string& userName,
                   const std::shared_ptr<ConnectionTarget>& connection = nullptr);

// ========================================================= Version numbers and installs
std::string BuildArch();            // "x64"
std::string VersionSurveyQuery();   // empty on this platform
std::string AppVersionText();       // "5.0.3114": the stage number straight after the bug number
std::string UserAgent();            // "KeldarChat/5.0.3114 (Linux) gzip"
int64_t AppVersionCode();           // 50031104
int64_t AppVersionShort();          // 503114
// "appimage", "aur", "arch", "deb" or empty, worked out from the disk on every call.
std::string LinuxInstallKind();
// The same with the file system's root at root (tests) and the executable path given.
std::string LinuxInstallKindFor(const std::string& executablePath, const std::string& root);
// The public-address checks in flight. StartWhatIsMyIP lives with its socket in the network
// layer (net/WhatIsMyIPSocket.h); each socket forgets itself after its one outcome.
void ForgetWhatIsMyIPSocket(const std::shared_ptr<WhatIsMyIPSocket>& socket);

// ========================================================== Keyboard map and held keys
// Whether a key is held at this moment (the live keyboard state, not an event's): the
// framework's keyboard, replaceable so that a test can hold keys.
extern std::function<bool(int64_t code)> AsyncKeyDown;
extern std::function<bool()> AsyncControlKey;
extern std::function<bool()> AsyncCommandKey;
// Fills the key maps from the keyboard's key names, the local-address table, and the text
// helpers' accent filters and byte converter. Run once at start-up.
void LoadKeyboardMap();
bool FunctionKeyHeld();
// The cancel key (Esc) held at this moment; never before the keyboard map is loaded.
bool EscapeHeld();
// The face number of the held keypad key (the highest when several are), else -1.
int64_t KeyDownFaceChange();
// -1 while keypad minus is held, else 1 while keypad plus is, else 0.
int64_t KeyDownFaceColorChange();
// Whether a web page embedded in the shown room holds the keyboard focus and is marked to
// keep it; the room's web layer installs the question. False when unset.
extern std::function<bool()> ShownRoomWebFocusHeld;
bool WebFocusHeld();

// ============================================== Window ownership, alerts and dialog keys
// The main window (made when none exists; none when it cannot be) and the test for tooltip
// windows; the main window's layer installs both.
extern std::function<std::shared_ptr<fw::Window>()> MainWindow;
extern std::function<bool(const fw::Window& window)> IsTooltipWindow;
// Keeps the window above the main window and managed with it; once per native window.
void MakeOwnedByMain(const std::shared_ptr<fw::Window>& window);
// Every visible window but the main window and tooltips made owned by the main window.
void RaiseAllChildrenAboveMain();
// The standard alert: 1 action, 2 cancel, 3 alternate, 0 anything else. The cancel and
// alternate buttons show only with a caption. Clicks on the room behind are ignored for a
// quarter of a second after it closes.
int64_t ShowStandardAlert(fw::Window* owner, int64_t icon, const std::string& message,
                          const std::string& explanation, const std::string& actionCaption,
                          const std::string& cancelCaption, const std::string& alternateCaption);
// What the dialog key rule asks of the program's themed push button, which implements it.
class DialogButton {
public:
  virtual ~DialogButton() = default;
  virtual bool IsDefaultButton() const = 0;
  virtual bool IsCancelButton() const = 0;
  virtual void PushButton() = 0;  // as if clicked: raises its Action
};
// Return or Enter presses the window's one visible, enabled default button, Escape its one
// cancel button; true when a button was pressed. Nothing while Control or the command key
// is held, and nothing when two buttons qualify.
bool DialogKey(fw::Window* window, const std::string& key);

// ============================================================================ Error texts
std::string errormsg(int64_t code);
std::string PosixSocketErrorName(int64_t code);  // empty for a number it does not name
std::string FolderItemError(const fw::FolderItem& item);  // "File is nil." for a nil item
// Right after creating a folder: when the item's last error code is 100 or more, shows why
// in a message box and answers true once it is dismissed; else false. A code of 100 or more
// given stands in for the item's own, for a folder that is there but may not be used.
bool FolderItemCreateError(const fw::FolderItem& item, int64_t code = -1);

// ================================================================ Pictures and sounds
// The picture model lives above this layer and installs this: the framework picture a
// picture wraps (none for an empty one).
extern std::function<std::shared_ptr<fw::Picture>(const MyPicture& picture)> MyPictureFramework;
// The seventeen toolbar icons, in the order they load ("back" ... "translate").
extern const std::array<const char*, 17> kInterfaceIconNames;
// Loads the bookmark icon and the toolbar icons of the resource folder with the
// framework's decoder; a missing file leaves its picture out, a damaged one is kept as an
// empty entry (no picture).
void InitInterfaceResources();
// The name (no folder) of a file the user picks, starting in the server's media pictures
// folder; empty when the user cancels.
std::string GetPictureName(const std::string& serverMediaName);
// "MID", "WAV" or "MP3" by the first four bytes of a file of 11 bytes or more; empty for
// anything else, a missing file or one that cannot be opened.
std::string whatFormat(const fw::FolderItem& file);

// ======================================================================== Chat-log head
// The 40 lines that open every chat-log file, up to and including "<body>".
std::string LogToFileCSS(const std::string& serverName, const std::string& dateText);

// ========================================================================= Small helpers
// A debug line without a category: to the debug console while the main window is open
// with debugging on, and in every case into the crash ring under "LOG".
void DebugLog(const std::string& text, fw::Color colour);
// Swaps the two bytes of count 16-bit values from offset on; the block's byte order stays.
fw::MemoryBlock EndianSwap16(fw::MemoryBlock block, int64_t offset, int64_t count);
std::string iTunesSong();               // no music player is asked here: always empty
void MacPumpBoost(int64_t durationMs);  // nothing to boost on this platform
std::string MacPumpModeName();          // "auto", or the sleep time as "20 ms"
void Mac_FloatToFront(fw::Window* window);  // nothing on this platform
// The script message box; the windows layer installs it. True when OK was pressed.
extern std::function<bool(const std::string& title, const std::string& message, bool showCancel)>
    ScriptMessageBoxAsk;
bool ScriptBox(const std::string& title, const std::string& message, bool showCancel);
// A drag's picture: the framework picture behind a prop's picture drawn at the zoom, so
// it covers the drag's rectangle (the desktop shows drag images as given). None for none
// or an empty picture.
std::shared_ptr<fw::Picture> DragPictureAtZoom(const MyPicture* picture, double zoom);
std::shared_ptr<fw::Picture> DragPictureAtZoom(const std::shared_ptr<fw::Picture>& picture, double zoom);
// Clears the room-authoring tip (title, then text); the tooltip's own layer installs the
// clearing. Nothing before the room view has made the tip.
extern std::function<void(ToolTip2& tip)> ClearToolTip;
void CloseHelpTag();
// Shows the text as the room-authoring tip without a title, or hides that tip; the
// tooltip's own layer installs both. Nothing before the room view has made the tip.
extern std::function<void(ToolTip2& tip, const std::string& text)> ShowToolTip;
extern std::function<void(ToolTip2& tip)> HideToolTip;
void ShowHelpTag(const std::string& text);
void HideHelpTag();
// Whether the pointer is over the shared tool tip window (another control's tip may have
// put it up over the room), asked through the room-authoring tip; and that tip taken away
// at once. The tooltip's own layer installs both; false when there is no tip to ask or to
// take away.
extern std::function<bool(const ToolTip2& tip)> ToolTipPointerIsOver;
extern std::function<void(ToolTip2& tip)> HideToolTipNow;
bool HelpTagPointerIsOver();
bool HideHelpTagNow();
// The two controls change left positions, and both become 30 pixels high.
void flipcancelbuttonwithokbutton(fw::Control& first, fw::Control& second);
// Scrolls the area so that the line where its selection starts shows with up to three
// lines above it; the selection is not changed. Nothing for nullptr.
void RevealTextAreaSelection(fw::TextArea* area);

// Opens the folder that holds the file in the desktop's file manager.
bool RevealinFinder(const fw::FolderItem& file);  // false when nothing could show it

// ======================================================================== Shared state
// Application and main window
extern bool appIsQuitting;
extern std::vector<int64_t> minimizeHidden;  // native handles hidden with the main window
extern std::shared_ptr<ThemedDropdownOverlay> gActiveDropdown;
// Windows already owned by main, by native handle, each with the window it was made for: a
// handle freed with its window can come back for a new one, which is then owned anew.
extern std::unordered_map<int64_t, std::weak_ptr<fw::Window>> mOwnedHandles;
extern double suppressBgClickUntil;  // room background clicks ignored until this time
extern bool bgMouseDownReceived;
extern std::shared_ptr<ToolTip2> AuthorSpotTip;
extern std::string MyLineEnd;
// The height of the drag band atop a chat log window without a title bar: 4, else 0.
int64_t LogGripHeight();
// Moving a chat log window without a title bar by its top band (0 <= y < bottom): a press
// starts the move (true when taken), a drag moves the window with the mouse, a release ends
// it. The cursor shows the four-way arrow over the band (a y of -1 restores it).
bool LogGripDown(fw::Window* window, int64_t y, int64_t bottom);
void LogGripDrag(fw::Window* window);
void LogGripUp(fw::Window* window);
bool LogGripCursorWanted(int64_t y, int64_t bottom);
// Gives the window its title bar or takes it away as Pref::chatLogNoTitleBar says, keeping
// its place and size; a change is written to the UI log under the tag.
void ApplyLogTitleBar(fw::Window* window, const std::string& placeTag);
extern std::array<fw::Color, 16> bubblecolors;

// Key maps
enum KeyIndex { kLeft, kRight, kDown, kUp, kReturn, kEnter, kDelete, kBackspace, kEsc, kPadMinus, kPadPlus,
                kSpace, kTab };
extern std::array<uint8_t, 13> Keys;
extern std::array<uint8_t, 12> FunctionKeys;
extern std::array<uint8_t, 10> NumberKeys;
extern std::array<uint8_t, 13> NumberPadKeys;
extern std::shared_ptr<TextMap> blockList;  // none until the key map is loaded

// Interface pictures
extern std::shared_ptr<fw::Picture> bookmark;
extern std::map<std::string, std::shared_ptr<fw::Picture>, NoCaseLess> iconCache;

// Chat-log window grip drag
extern std::shared_ptr<fw::Window> mGripWin;
extern int64_t mGripMouseX, mGripMouseY, mGripLeft, mGripTop;

// Mouse, drags and moves in the room (times in microseconds of the loop's clock)
extern int64_t lastSpotDragX, lastSpotDragY;
extern double lastSpotDragTime, lastDragSetposTime, lastDragLocalTime;
extern int64_t lastSpotMoveX, lastSpotMoveY;
extern double lastSpotMoveTime;
extern int64_t lastSpotMoveDoorID;  // -1: no spot yet
extern double lastAuthorKeyMoveTime;
extern bool glideNetMoves;
extern bool DragGrabSet;
extern int64_t DragGrabDX, DragGrabDY;
extern int64_t mWinBagDragWidth, mWinBagDragHeight;

// Layout helper
extern std::shared_ptr<LayoutHelper> LayoutHelperWin;
extern bool LayoutPinMode;
extern std::vector<int64_t> LayoutPinsX, LayoutPinsY;
extern std::weak_ptr<TheRoom> LayoutPinsRoom;
extern int64_t LayoutPinsRoomId;
extern int64_t LayoutMouseX, LayoutMouseY;
extern std::shared_ptr<fw::MouseCursor> mLayoutCursor;
extern bool LayoutShowNumbers, LayoutShowNames;
extern int64_t LayoutGridStep;

// The last unhandled exception, waiting for the bug-report dialog
extern std::string pendingCrashSummary, pendingCrashStack, pendingCrashException;

// Paint benchmark
extern bool mPaintBenchActive;
extern int64_t mPaintBenchPaintRoomCount, mPaintBenchPaintRectCount, mPaintBenchRectsCumul;
extern double mPaintBenchLastDumpMicros;

// Network helpers
extern double LastResolverChildUs;
extern std::vector<std::shared_ptr<WhatIsMyIPSocket>> mPendingWhatIsMyIP;

// Media search keys fetched at run time
extern std::string giphyApiKeyRuntime;
extern std::shared_ptr<GiphyKeyFetcher> mPendingGiphyKeyFetcher;
extern std::string pixabayApiKeyRuntime;
extern std::shared_ptr<PixabayKeyFetcher> mPendingPixabayKeyFetcher;

// Messages waiting for a room log
extern std::string pendingAutoCleanMsg, pendingBagBackupMsg;

// Switches
extern bool updateTestOnce;
extern bool macPumpAuto;
extern int64_t macPumpSleepMs;

}  // namespace Globals

namespace FileTypes {
// "Images": the picture and video files that picture open dialogs offer.
const std::vector<fw::FileType>& GDIplusImages();
}  // namespace FileTypes
