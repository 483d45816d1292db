#pragma once
// The chat log text view: a read-only styled text area to which lines are only ever added
// at the end. Each line is a few styled runs (time stamp, name, text); addresses become
// links; a view on the classic log window keeps its text bounded and holds its lines back
// until that window has been shown once. The view follows the newest line unless the
// reader has scrolled back. Positions count characters throughout (insertion, chatloglen,
// trimming, links and find).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/gui/TextArea.h"
#include "ui/ThemeAware.h"

class TheRoom;

// What a view asks of windows above it; each empty hook does nothing.
struct ChatLogHooks {
  std::function<bool(const std::string& url)> OpenURL;  // empty: the desktop's handler
  std::function<std::string(const std::string& text)> ReplaceWithUnicode;  // emoticon shortcodes
  std::function<void()> ShowFind;            // the classic window's find bar, when it is open
  std::function<void()> ShowArchive;         // the chat log archive window
  std::function<void()> ShowChatLogOptions;  // the preferences' chat log pane
  std::function<void()> ToggleTitleBar;      // every open chat log window's title bar
  std::function<void()> UseNewChatLog;       // over to the HTML chat log window
  std::function<void()> DarkModeChanged;     // after a confirmed switch: the window's button
  std::function<void()> EmojiChanged;        // after the emoji setting flipped
  std::function<void(bool dark)> ScriptEditorDark;  // an open script editor follows
  std::function<void()> BringWindowsForward;  // a press while the program is in the background
  // The dark-mode question; true to go on. Empty: the program's standard alert.
  std::function<bool(const std::string& message)> ConfirmDarkMode;

  static ChatLogHooks& Current() {
    static ChatLogHooks hooks;
    return hooks;
  }
};

class ChatLog : public fw::TextArea, public DarkModeChatLog {
public:
  static constexpr fw::Color kDarkBack = fw::Color::RGB(0x0D, 0x11, 0x17);
  static constexpr fw::Color kDarkText = fw::Color::RGB(0xC9, 0xD1, 0xD9);
  static constexpr fw::Color kDarkLink = fw::Color::RGB(0x4D, 0xA6, 0xFF);
  static constexpr int64_t kTrimAbove = 80000;
  static constexpr int64_t kTrimCut = 40000;

  // onClassicWindow: the view sits on the classic log window (trimmed, gated).
  explicit ChatLog(bool onClassicWindow = false);
  const char* KindName() const override { return "ChatLog"; }

  int64_t chatloglen = 0;
  bool hyperLinks = true;
  int64_t maxpos = 0;
  std::vector<int64_t> URLstart, URLlen;
  // The room whose lines the view shows; its whisper targets name a group whisper.
  TheRoom* ownerRoom = nullptr;

  bool Limit() const { return limit_; }
  // Cut the oldest half of the text once it holds more than chars characters, as the classic
  // log does at its own size (a view off that window that can be fed without end, such as
  // the packet log); 0 never cuts.
  void SetTrimmedAbove(int64_t chars) { trimAbove_ = chars > 0 ? chars : 0; }
  int64_t TrimmedAbove() const { return limit_ ? kTrimAbove : trimAbove_; }
  // Whether any view on the classic window was ever asked to log while it showed.
  static bool& mLogEverOpened();

  void ClearLogPublic();
  void ScrollToEdge(bool toTop);
  int64_t SelEnd() const { return Length(); }
  void deleteremoved(int64_t count);
  void SkinCatchUp() {}

  void logchat(const std::string& name, fw::Color colour, const std::string& text, bool whisper);
  void logmsg(const std::string& text, fw::Color colour) { logmsg(text, colour, false); }
  void logmsg(const std::string& text, fw::Color colour, bool bold);
  bool ShouldLog();
  void logthechat(const std::string& name, fw::Color colour, const std::string& text, bool whisper);
  void logthemsg(const std::string& text, fw::Color colour, bool bold);

  // Marks the links of the text last appended, which ends at chatloglen.
  void scanforURL(const std::string& text);
  // Lines that came while the owner room's read ran, appended now in one go.
  void FlushPendingLines();
  size_t PendingLines() const { return pending_.size(); }
  int64_t MouseOnURL(int64_t x, int64_t y) const;
  // The link under a character position, -1 for none (the hit test's rule).
  int64_t LinkAtPosition(int64_t p) const;
  bool within(int64_t pos) const;
  // Opens link n through the desktop; false when there is none or nothing took it.
  bool OpenLink(int64_t n);

  bool IsDark() const { return BackColor() && SameRGB(*BackColor(), kDarkBack); }
  void ApplyDarkMode(bool dark) override;
  void ToggleDarkModePublic();
  bool InClassicLogWindow() const override { return limit_; }
  fw::Color CurrentBackColor() const override { return BackColor().value_or(fw::Color::RGB(255, 255, 255)); }

  // The view's font and text size (TS of the line formats).
  void SetLogFont(const std::string& family, int64_t size);
  int64_t LogTextSize() const { return textSize_; }

  // The context menu, built and carried out as a contextual click would.
  bool Event_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y) override;
  bool Event_ContextualMenuAction(fw::MenuItem& item) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseMove(int64_t x, int64_t y) override;
  void Event_Open() override;
  // The web search address for a selection.
  static std::string SearchURL(const std::string& selection);

  static bool SameRGB(fw::Color a, fw::Color b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

private:
  struct Run {
    std::string text;
    fw::Color colour;
    int64_t size;
    bool bold = false, italic = false, underline = false;
  };
  // One line's runs and the text whose links it carries (none when scan is false).
  struct Line {
    std::vector<Run> runs;
    std::string scanText;
    bool scan;
  };
  // Appends the line now, or after the owner room's read when one is under way.
  void appendLine(Line line);
  static void addRuns(const std::vector<Run>& runs, std::vector<fw::TextRun>& out);
  // The links of a text that ends at chatloglen, without moving the caret; a link that
  // would start before the text does (cut off by a trim) is left out.
  void markLinks(const std::string& text);
  // An address in a text: its first character and its length, in characters.
  struct Link {
    int64_t start, chars;
  };
  static std::vector<Link> linksIn(const std::string& text);
  fw::Color linkColour() const;
  // Records the link at d; styled: its runs already carry the link style.
  void recordLink(int64_t d, int64_t chars, bool styled);
  // Gives characters a to b of a line's runs the link style, splitting runs where needed.
  void styleLinkRuns(std::vector<Run>& runs, int64_t a, int64_t b) const;
  // The caret to the end, unless it is there already.
  void caretToEnd();
  std::vector<Line> pending_;
  // The steps around a line: before returns whether the view will follow.
  struct Place {
    bool follow = true;
    int64_t p = 0, selStart = 0, selLength = 0;
    bool hadSelection = false;
    int64_t cut = 0;  // characters trimmed off the front
  };
  // Before the lines of a batch: the selection and scroll place taken, cut characters
  // trimmed off the front.
  Place beforeLine(int64_t cut);
  void afterLine(const Place& place);
  std::string timeStamp() const;
  fw::Color defaultText() const { return IsDark() ? kDarkText : fw::Color::RGB(0, 0, 0); }

  bool limit_ = false;
  int64_t trimAbove_ = 0;
  bool mouseoverurl_ = false;
  bool mBarClick_ = false;
  int64_t textSize_ = 13;
};
