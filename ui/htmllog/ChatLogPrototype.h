#pragma once
// The HTML chat log window: the chat of every connection tab in one generated page, one
// section per room. The host writes into the page only by running page calls whose text
// arguments went through jsEscape; the page asks the host for things only by a script
// navigation to the command host, which the window cancels and dispatches. Every line is
// kept in its room's buffer first, so a page that loads later, or a room switched to, is
// filled by replaying the buffer. Rooms are held weakly: a closed tab's room goes at once.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/base/Color.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "ui/ThemeAware.h"

class TheRoom;

class ChatLogPrototype : public fw::Window, public ThemeAware {
public:
  ChatLogPrototype();
  ~ChatLogPrototype() override;

  // The host name of page commands: the same in page and handler, and one that can never
  // resolve (".invalid").
  static constexpr const char* kCommandHost = "keldarchat-log.invalid";
  static constexpr size_t kBufferMaxLines = 2001, kBufferTrimLines = 500, kBufferMaxBytes = 4u << 20;
  static constexpr size_t kReplayLines = 600, kBodyMaxBytes = 16u << 10;

  static std::string jsEscape(const std::string& text);
  static std::string colorHex(fw::Color colour);
  // The local time as HH:MM:SS when log lines carry a time, else empty.
  static std::string RawTime();
  // One page call: name('a','b',...); every argument escaped.
  static std::string PageCall(const std::string& function, std::initializer_list<std::string> args);
  // A status or server line as the page gets it: line breaks normalised, runs of blank
  // lines collapsed to one, cut at 16 KiB; a listing of many lines stays whole.
  static std::string BodyText(const std::string& text);
  // A chat line as the page gets it: the same, and at most 12 lines (then "[...]").
  static std::string ChatBodyText(const std::string& text);
  // The kind of a server or status line, its body and the speaker's name of a chat-looking
  // line; helpOpen: the room is listing the server's help.
  struct Classified {
    std::string kind, body, name;
  };
  static Classified Classify(const std::string& text, fw::Color colour, bool helpOpen);

  std::shared_ptr<fw::HTMLViewer> viewer() const { return mViewer; }
  std::string getRid(TheRoom* room);
  TheRoom* findRoomByRid(const std::string& rid);

  // Runs the script in the page, after any appends still held back.
  void ExecJS(const std::string& script);
  // The appends held back while a room's read ran go to the page as one script.
  void FlushPendingScript();
  void AppendRealChat(TheRoom& room, const std::string& name, const std::string& text, bool whisper, fw::Color colour);
  void AppendRealMessage(TheRoom& room, const std::string& text, fw::Color colour);
  void ShowAndReplay(TheRoom* shown);
  void SwitchToRoom(TheRoom& room);
  // A closed tab's lines go, with those of any other room that is gone.
  // The dark flag the page last reported for the room.
  bool DarkMode(TheRoom& room);
  void RemoveRoomBuffer(TheRoom& room);
  // Whether the hidden window should come back by itself: the HTML log is the chosen one,
  // the main window is open and not minimised, and its Chat Log item is checked.
  bool ShouldShowAgain();
  // After a line of the main window's current room, while the window is on screen: the
  // page shows that room's section, switching to it when it is hidden.
  void HealActiveRoomVisibility(TheRoom& room);
  void ApplyRoomUIState();
  // The page's operator tab: "God", "Wizard" or none, after the user's rank in the shown room.
  void SyncOperatorTabIfNeeded();
  static std::string OperatorTabLabel(TheRoom* room);
  void SyncToActiveTheme();
  // The window's own colour, shown where the page is not (yet): the theme's page colour.
  void ApplyThemeBackColor();
  // The page file in the first folder the page is written to, "" when there is none.
  std::string logTempFile() const;
  // A theme switch: the page's colours follow the theme's dark flag.
  void ThemeChanged() override { SyncToActiveTheme(); }
  // Builds the page and loads it; false when it could be written nowhere.
  bool loadExamples();

  // Settings that reach a loaded page without a reload, each as a style of its own.
  void ApplyFontSize(int64_t size);  // clamped to 9..30 pixels
  void ApplyFontName(const std::string& name);
  // The whole view drawn again once the page has the scripts handed to it so far.
  void redrawWholeOnceStyled();
  // The window's title bar after Pref::chatLogNoTitleBar, the drag band and the menu mark.
  void ApplyTitleBar();
  void ApplyDpiZoom(double factor = 1.0);
  void OpenFindBox();
  // The options menu's title-bar item: its text and the mark when the bar is hidden.
  static std::string TitleBarLabel();

  // ---- user details: one request at a time, for the whole program
  void RequestUserDetails(TheRoom& room, int64_t userId, const std::string& name);
  // A server line of the room that answers the pending request: taken (true) and not shown.
  bool tryCaptureVerifyLine(TheRoom& room, const std::string& line);
  bool tryCaptureUserDetailsLine(TheRoom& room, const std::string& line);
  void userDetailsTimeoutFired();
  void clearPendingUserDetails();
  static bool isLikelyIPv4(const std::string& token);
  bool DetailsPending() const { return !mPendingDetailsNick.empty(); }
  int64_t DetailsTimerPeriod() const { return mPendingDetailsTimer.Period(); }
  const std::map<std::string, std::string>& DetailsData() const { return mPendingDetailsData; }

  // The room buffer as it stands (tests, replay).
  const std::deque<std::string>* Buffer(TheRoom& room);
  bool DocumentLoaded() const { return mDocEverLoaded; }
  std::string PageFile() const { return mPageFile; }
  TheRoom* ActiveRoom();

  // Decides one navigation of the viewer: true cancels it.
  bool viewer_CancelLoad(const fw::HTMLViewer::Navigation& n);
  void viewer_DocumentComplete(const std::string& url);
  void dispatchInternalCmd(const std::string& command);
  // A page that has not completed 2.5 s after its load is written and loaded again, twice.
  void armLoadWatchdog();
  void loadWatchdogFired();
  // The viewer shown in the window once it has a page to show.
  void showViewer();
  int64_t LoadRetries() const { return mLoadRetries; }
  // The page file's state in the debug log: the first request of the run and every tenth.
  void DumpLogDiagnostics(const std::string& reason);

  // What the window asks of the program around it; each empty one does nothing.
  struct Services {
    std::function<bool(const std::string& url)> OpenInBrowser;  // empty: the desktop's browser
    std::function<TheRoom*()> ShownRoom;                         // the main window's current room
    std::function<std::shared_ptr<fw::Window>()> MainWindow;     // the main window while it is open
    std::function<void(bool next)> SelectTab;
    std::function<void(int64_t code, bool down)> ArrowKey;
    std::function<void()> ToggleTitleBar, OpenArchive, SwitchToLegacy;
    // Where the page file goes: a private folder of ours, then the fallback.
    std::function<std::string()> PrivateFolder, FallbackFolder;
    std::function<int64_t()> Ticks;  // empty: the loop's tick count
    std::function<int64_t()> RestAfter;  // the quiet time before the page rests (ms); empty: never
  } services;

  // ---- rest: after a quiet time the page's web process ends and a still picture of the
  // page stands in its place; any activity brings the page back, rebuilt from the buffers.
  // Quiet means: no line, no page call, the pointer outside the window, the window not
  // focused, no user-details request, and the page at its bottom with nothing open.
  // 0 (the default) never rests.
  void SetRestAfter(int64_t milliseconds);
  int64_t RestAfter() const { return mRestAfterMs; }
  enum class Rest { Awake, Probing, Resting, Waking };
  Rest RestState() const { return mRest; }
  // How often a rest was weighed once the quiet time had passed (tests wait on it).
  int64_t RestQuestions() const { return mRestQuestions; }
  // Brings a resting page back (and counts as activity while awake).
  void NoteActivity();

  // Stores where the shown window stands, as the user leaves it (closed or hidden).
  void StorePlace();

  bool Event_CancelClose(bool appQuitting) override;
  void Event_Moved() override;
  void Event_Resized() override;
  void Event_Activate() override;
  void Event_Deactivate() override;

private:
  struct RoomEntry {
    TheRoom* room = nullptr;
    std::weak_ptr<const void> life;
    std::string rid;
    std::deque<std::string> lines;
    size_t bytes = 0;
    bool dark = false;  // the page's last word on its theme for this room, never pushed back
  };
  RoomEntry* entryFor(TheRoom& room, bool create);
  RoomEntry* entryForRid(const std::string& rid);
  void bufferAppend(TheRoom& room, const std::string& call);
  void replay(RoomEntry& e);
  void followShownRoom();
  // The steps every incoming line takes first: the page follows the main window's room
  // (saying so with switchLine when given), a window that should be on screen comes back
  // (saying so with recoverLine), the operator tab follows the rank.
  void lineArrives(TheRoom& room, const char* recoverLine, const char* switchLine = nullptr);
  void showAgain();
  void placeBesideMainWindow();
  void KeepGeometry();
  void LayoutGrip();
  std::string buildPage();
  int64_t now() const;
  void emitUserDetailsLoading(TheRoom& room, const std::string& name);
  void renderUserDetailsBubble();

  std::shared_ptr<fw::HTMLViewer> mViewer;
  std::map<TheRoom*, RoomEntry> mRooms;
  int64_t mNextRid = 0;
  std::set<std::string> mSeededRids;
  TheRoom* mActiveRoom = nullptr;
  TheRoom* mHelpRoom = nullptr;  // the room listing the server's help, until mHelpUntil (ticks)
  std::weak_ptr<const void> mHelpLife;
  int64_t mHelpUntil = 0;
  std::weak_ptr<const void> mActiveLife;
  // Appends of a read under way: one page script per read, not one per line.
  std::string mPendingScript;
  void execAppend(TheRoom& room, const std::string& call);
  // Hands a script to the viewer, counting how deep such calls nest (the viewer may run the
  // loop, and a page command may send a script of its own meanwhile).
  void toViewer(const std::string& script, bool ahead);
  bool mJsSeen = false;   // the first ExecJS has told that the nesting count is live
  int64_t mJsDepth = 0;
  bool mGeometryLive = false, mDocEverLoaded = false, mAutoReplayPending = false, mNoticeShown = false;
  std::string mPageFile, mPageURL, mLastOpTabLabel, mPageOpTabLabel;
  fw::Timer mFollow, mLoadWatchdog;
  int64_t mLoadRetries = 0, mDiagCount = 0;
  std::shared_ptr<fw::Canvas> mGrip;
  bool mApplyingGeometry = false;
  double mQuietUntil = 0;

  // The pending user-details request (an empty name: none).
  TheRoom* mPendingDetailsRoom = nullptr;
  std::weak_ptr<const void> mPendingDetailsLife;
  std::string mPendingDetailsNick, mVerifyNick;
  bool mPendingDetailsVerify = false;
  int64_t mVerifyUntil = 0, mPendingDetailsUserID = 0, mPendingDetailsLineCount = 0;
  TheRoom* mVerifyRoom = nullptr;
  std::map<std::string, std::string> mPendingDetailsData;  // flags as "1"
  fw::Timer mPendingDetailsTimer;

  void restTick();
  bool quietNow();
  void goToRest(const std::shared_ptr<fw::Picture>& still);
  void wake();
  void wokenPageDrawn();
  // The page script that gives the page back the click made on its picture, if any.
  std::string takeStillClick();
  int64_t mStillClickX = -1, mStillClickY = -1;
  Rest mRest = Rest::Awake;
  int64_t mRestAfterMs = 0, mRestQuestions = 0;
  double mLastActivity = 0, mWokenAt = 0;  // microseconds
  double mWakeFailedAt = 0;  // when a page woken from rest last failed to load; 0: it did not
  bool mWindowActive = false;
  fw::Timer mRestTimer;
  std::shared_ptr<fw::Canvas> mStill;
};

// The window's single instance, made hidden on first use.
std::shared_ptr<ChatLogPrototype> ChatLogPrototypeInstance();
// The services every new instance starts with (set at start-up, before any window exists).
ChatLogPrototype::Services& ChatLogPrototypeServices();
// Whether it was made yet (nothing is made by asking).
bool ChatLogPrototypeExists();
// Drops the instance (tests).
void ChatLogPrototypeReset();
