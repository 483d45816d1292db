// Links in the chat log, its context menu and its dark colours.
#include <algorithm>
#include <memory>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/data/RegEx.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Screen.h"
#include "platform/gui/PopUpItem.h"
#include "platform/loop/Loop.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"

namespace {
// Group 1 spans the whole address and is the one group linksIn reads. At least one pair of slashes
// or backslashes must follow the colon, while the tail may be empty. A blank, a double quote or an
// angle bracket ends the address.
constexpr const char* kAddressPattern =
    R"re(((https?|ftp|keldar):((//)|(\\\\))+[\w\d:!|#@\*\[\]'%/;,$()~_?\+\-=\\\.&]*))re";
constexpr const char* kSearchHost = "https://www.google.com";

fw::RegEx& addressScan() {
  static fw::RegEx scan;
  // The pattern is set on first use, and the one static object then serves every view.
  if (scan.SearchPattern.empty()) scan.SearchPattern = kAddressPattern;
  return scan;
}

// Characters before a byte offset of UTF-8 text.
int64_t charsBefore(const std::string& text, int64_t byte) {
  int64_t n = 0;
  for (int64_t i = 0; i < byte && i < int64_t(text.size()); ++i)
    if ((static_cast<unsigned char>(text[size_t(i)]) & 0xC0) != 0x80) ++n;
  return n;
}

bool schemeWeOpen(const std::string& url) {
  // Lowercased so that "HTTP:" passes too. The colon belongs to each prefix, so a longer scheme
  // that merely begins with "http" is refused.
  const std::string lower = fw::String::Lowercase(url);
  for (const char* s : {"http:", "https:", "ftp:", "keldar:"})
    if (lower.rfind(s, 0) == 0) return true;
  return false;
}
}  // namespace

// chatloglen must already include the text, since the link positions are counted back from it.
void ChatLog::scanforURL(const std::string& text) {
  markLinks(text);
  caretToEnd();
}

void ChatLog::caretToEnd() {
  // The caret ends at the end; moving it lays out its line at once, so only when it is not
  // there already (it stays at the end while lines are appended).
  if (SelectionStart() != chatloglen || SelectionLength() != 0) SetSelection(chatloglen, 0);
}

std::vector<ChatLog::Link> ChatLog::linksIn(const std::string& text) {
  std::vector<Link> links;
  // A cheap look for a scheme spares lines without one the regular expression. The copy serves
  // this test alone: the search runs on the original text, so its offsets fit that text.
  const std::string lower = fw::String::Lowercase(text);
  if (lower.find("http") == std::string::npos && lower.find("ftp") == std::string::npos &&
      lower.find("keldar://") == std::string::npos)
    return links;
  int64_t from = 0;  // byte offset of the next search
  while (from <= int64_t(text.size())) {
    // The user's cancel key stops a long line's scan; the links found so far stay marked.
    if (Globals::EscapeHeld()) break;
    auto m = addressScan().Search(text, from);
    if (!m) break;
    const std::string a = m->SubExpressionString(1);
    const int64_t startB = m->SubExpressionStartB(1);
    if (a.empty() || startB < 0) break;
    // The search reports bytes but the view counts characters, so both start and length are
    // converted here.
    links.push_back({ charsBefore(text, startB), fw::String::Len(a) });
    // The next search starts one character after the character that follows the link.
    int64_t next = startB + int64_t(a.size());
    if (next < int64_t(text.size())) {
      // Stepping over a whole character keeps the next search off the middle of a UTF-8 sequence:
      // a two-byte "é" after the link moves next by two.
      ++next;
      while (next < int64_t(text.size()) && (static_cast<unsigned char>(text[size_t(next)]) & 0xC0) == 0x80) ++next;
    }
    // Each round must move forward, or the same match would be found for ever.
    if (next <= from) break;
    from = next;
  }
  return links;
}

fw::Color ChatLog::linkColour() const { return IsDark() ? kDarkLink : fw::Color::RGB(0, 0, 0xFF); }

// d is a character position in the whole view. URLstart and URLlen are parallel lists, so both get
// an entry here, and deleteremoved drops or clears them together.
void ChatLog::recordLink(int64_t d, int64_t chars, bool styled) {
  if (d < 0) return;  // the text it began in was cut off by a trim
  // The range is recorded as selecting it would report it (cut at the end of the text),
  // without selecting: each selection claims the desktop's primary selection.
  URLstart.push_back(d);
  // With 100 characters in the view, a link of 10 at position 95 is recorded as 5 long.
  URLlen.push_back(std::max<int64_t>(0, std::min(chars, SelEnd() - d)));
  if (styled) return;
  fw::TextStyle link;
  link.underline = true;
  link.color = linkColour();
  SetStyle(d, chars, link);
}

void ChatLog::markLinks(const std::string& text) {
  const int64_t textChars = fw::String::Len(text);
  // The text is taken as the last characters before chatloglen: with chatloglen 120, a text of 30
  // and a link at 5 in it, the link lies at 120 - 30 + 5 = 95.
  for (const Link& l : linksIn(text)) recordLink(chatloglen - textChars + l.start, l.chars, false);
}

// a is the first linked character and b the one after the last, both counted from the start of the
// line. A link may cross several runs, and each then gets its own styled piece. The text is only
// split, never changed, so the lengths FlushPendingLines has counted stay right.
void ChatLog::styleLinkRuns(std::vector<Run>& runs, int64_t a, int64_t b) const {
  std::vector<Run> out;
  int64_t pos = 0;
  for (Run& r : runs) {
    const int64_t n = fw::String::Len(r.text), s = pos;
    pos += n;
    if (pos <= a || s >= b) {
      out.push_back(std::move(r));
      continue;
    }
    // x and y are the link's bounds inside this run. For a run covering 10 to 30 and a link from
    // 12 to 18 they are 2 and 8, giving pieces of 2, 6 and 12 characters. Mid counts from 1, hence
    // the x + 1 and y + 1.
    const int64_t x = std::max(a, s) - s, y = std::min(b, pos) - s;
    if (x > 0) out.push_back({ fw::String::Mid(r.text, 1, x), r.colour, r.size, r.bold, r.italic, r.underline });
    out.push_back({ fw::String::Mid(r.text, x + 1, y - x), linkColour(), r.size, r.bold, r.italic, true });
    if (y < n) out.push_back({ fw::String::Mid(r.text, y + 1), r.colour, r.size, r.bold, r.italic, r.underline });
  }
  runs = std::move(out);
}

int64_t ChatLog::LinkAtPosition(int64_t p) const {
  // Searches from the newest link back. Both bounds are strict on p - 1: a link at 10 with length
  // 5 answers for p from 12 to 15.
  for (size_t n = URLstart.size(); n-- > 0;)
    if (URLstart[n] < p - 1 && p - 1 < URLstart[n] + URLlen[n]) return int64_t(n);
  return -1;
}

int64_t ChatLog::MouseOnURL(int64_t x, int64_t y) const { return LinkAtPosition(CharPosAtXY(x, y)); }

// Strictly inside, without the one-character shift of LinkAtPosition: a link at 10 with length 5
// holds positions 11 to 14.
bool ChatLog::within(int64_t pos) const {
  for (size_t n = 0; n < URLstart.size(); ++n)
    if (URLstart[n] < pos && pos < URLstart[n] + URLlen[n]) return true;
  return false;
}

bool ChatLog::OpenLink(int64_t n) {
  // The index comes from an earlier press, and the log may have been cleared before the delayed
  // call runs, so it is checked again here.
  if (n < 0 || n >= int64_t(URLstart.size())) return false;
  // The lists hold positions, not addresses, so the address is read out of the view by selecting
  // it. The selection is then collapsed to the link's start.
  SetSelection(URLstart[size_t(n)], URLlen[size_t(n)]);
  const std::string address = SelectedText();
  SetSelection(URLstart[size_t(n)], 0);
  // Only the schemes the scan marks leave the program, and only to the desktop's handler:
  // the view never dials a chat address itself.
  if (!schemeWeOpen(address)) return false;
  auto& hooks = ChatLogHooks::Current();
  return hooks.OpenURL ? hooks.OpenURL(address) : fw::ShowURL(address);
}

bool ChatLog::Event_MouseDown(int64_t x, int64_t y) {
  mBarClick_ = false;
  if (!Globals::AppActive)
    if (auto& forward = ChatLogHooks::Current().BringWindowsForward) forward();
  if (!Visible() || fw::Mouse::IsContextualClick()) return false;
  const int64_t n = MouseOnURL(x, y);
  if (n < 0) return false;
  // After the press is over, so that the text area's own caret placement comes first.
  std::weak_ptr<fw::Control> weak = shared_from_this();
  // The call holds only a weak reference, so a view destroyed before it runs is neither kept alive
  // nor touched.
  fw::CallLater(0, [weak, n] {
    if (auto self = weak.lock()) static_cast<ChatLog*>(self.get())->OpenLink(n);
  });
  return false;
}

void ChatLog::Event_MouseMove(int64_t x, int64_t y) {
  if (mBarClick_ || !Visible()) return;
  // mouseoverurl_ remembers that the finger pointer was set here, so the cursor is reset once on
  // leaving a link and left alone on other moves.
  const int64_t n = MouseOnURL(x, y);
  if (n >= 0) {
    SetMouseCursor(fw::MouseCursor::FingerPointer());
    mouseoverurl_ = true;
  } else if (mouseoverurl_) {
    SetMouseCursor(nullptr);
    mouseoverurl_ = false;
  }
}

std::string ChatLog::SearchURL(const std::string& selection) {
  // Encoding keeps a character such as & or # in the selection from ending the query early.
  return std::string(kSearchHost) + "/search?q=" + fw::Codec::EncodeURLComponent(selection);
}

namespace {
std::shared_ptr<fw::MenuItem> entry(fw::MenuItem& base, const std::string& caption, bool enabled = true) {
  // The view answers its own items: none has a menu handler by its name to enable it.
  auto item = fw::PopUpItem::Create(caption, caption, enabled);
  base.Append(item);
  return item;
}
// Building the menu and carrying it out both use this caption, so the two must get the same string
// from it.
std::string searchCaption() { return "Google " + Strings::search() + "..."; }
}  // namespace

bool ChatLog::Event_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y) {
  const int64_t n = MouseOnURL(x, y);
  if (n >= 0) {
    // Over a link the menu has this one item. Its tag carries the link's index as an int64_t, the
    // type the action handler casts to.
    entry(base, Strings::copyurl())->SetTag(n);
    return true;
  }
  const bool selected = SelectionLength() > 0;
  entry(base, Strings::copy(), selected);
  entry(base, "-");
  entry(base, Strings::selectall());
  entry(base, "-");
  entry(base, searchCaption(), selected);
  entry(base, "-");
  entry(base, Strings::find() + "...");
  entry(base, "-");
  entry(base, Strings::clearlog());
  entry(base, "-");
  entry(base, Strings::chatlogarchive() + "...");
  entry(base, Strings::options() + "...");
  entry(base, "-");
  entry(base, Strings::darkMode())->SetChecked(IsDark());
  entry(base, Strings::emojiReplacement())->SetChecked(Pref::chatLogEmoticons);
  entry(base, Strings::chatLogMenuNoTitleBar())->SetChecked(Pref::chatLogNoTitleBar);
  entry(base, "-");
  entry(base, Strings::usenewchatlog());
  return true;
}

bool ChatLog::Event_ContextualMenuAction(fw::MenuItem& item) {
  // Items are told apart by caption alone, so each comparison must build the same string as the
  // menu did, with the trailing dots where it has them.
  const std::string c = item.Caption();
  auto& hooks = ChatLogHooks::Current();
  auto call = [](const std::function<void()>& f) {
    if (f) f();
  };
  if (c == Strings::copy()) {
    Copy();
  } else if (c == Strings::selectall()) {
    SetSelection(0, 999999999);
  } else if (c == searchCaption()) {
    const std::string url = SearchURL(SelectedText());
    if (hooks.OpenURL) hooks.OpenURL(url);
    else fw::ShowURL(url);
  } else if (c == Strings::clearlog()) {
    ClearLogPublic();
  } else if (c == Strings::find() + "...") {
    call(hooks.ShowFind);
  } else if (c == Strings::chatlogarchive() + "...") {
    call(hooks.ShowArchive);
  } else if (c == Strings::options() + "...") {
    call(hooks.ShowChatLogOptions);
  } else if (c == Strings::copyurl()) {
    int64_t n = -1;
    // The pointer form of any_cast gives null for a missing or different tag instead of throwing,
    // so n stays -1 and nothing is copied.
    if (auto* tag = std::any_cast<int64_t>(&item.Tag())) n = *tag;
    if (n >= 0 && n < int64_t(URLstart.size())) {
      SetSelection(URLstart[size_t(n)], URLlen[size_t(n)]);
      Copy();
      SetSelection(URLstart[size_t(n)], 0);
    }
  } else if (c == Strings::darkMode()) {
    // The reader may decline the question, so the hook runs only if the colour really changed.
    const bool before = IsDark();
    ToggleDarkModePublic();
    if (IsDark() != before) call(hooks.DarkModeChanged);
  } else if (c == Strings::emojiReplacement()) {
    Pref::chatLogEmoticons = !Pref::chatLogEmoticons;
    call(hooks.EmojiChanged);
  } else if (c == Strings::chatLogMenuNoTitleBar()) {
    call(hooks.ToggleTitleBar);
  } else if (c == Strings::usenewchatlog()) {
    call(hooks.UseNewChatLog);
  }
  return true;
}

void ChatLog::ApplyDarkMode(bool dark) {
  // n is the plain text colour to come and o the one being replaced.
  const fw::Color n = dark ? kDarkText : fw::Color::RGB(0, 0, 0);
  const fw::Color o = dark ? fw::Color::RGB(0, 0, 0) : kDarkText;
  // IsDark reads the back colour, so this call is what switches the mode: lines formatted later
  // take their text and link colours from it.
  SetBackColor(dark ? kDarkBack : fw::Color::RGB(255, 255, 255));
  SetTextColor(n);
  const int64_t length = Length();
  if (length > 0) {
    const int64_t selStart = SelectionStart(), selLength = SelectionLength();
    int64_t p = 0;
    // Walks stretches of equal colour, so each needs one style call at most. Going dark, plain
    // black and link blue are mapped to their dark counterparts. Other colours, such as the grey
    // time stamp, match no case and stay.
    while (p < length) {
      const fw::Color c = CharTextColor(p);
      int64_t l = 1;
      while (p + l < length && CharTextColor(p + l).ToInteger() == c.ToInteger()) ++l;
      std::optional<fw::Color> to;
      if (c.ToInteger() == o.ToInteger()) to = n;
      else if (dark && c.red == 0 && c.green == 0 && c.blue == 0xFF) to = kDarkLink;
      else if (!dark && c.red == 0x4D && c.green == 0xA6 && c.blue == 0xFF) to = fw::Color::RGB(0, 0, 0xFF);
      if (to) {
        fw::TextStyle s;
        s.color = *to;
        SetStyle(p, l, s);
      }
      p += l;
    }
    SetSelection(selStart, selLength);
  }
  if (auto* log = dynamic_cast<LogWindow*>(TrueWindow())) log->WakeLogSkin(true);
  Refresh();
}

void ChatLog::ToggleDarkModePublic() {
  auto& hooks = ChatLogHooks::Current();
  const std::string question = Strings::darkModeWarn();
  const bool ok = hooks.ConfirmDarkMode ? hooks.ConfirmDarkMode(question)
                                        : Globals::ShowStandardAlert(TrueWindow(), 1, question, "", "OK", "Cancel", "") == 1;
  // Set before the answer is looked at, so the quarter second (250000 microseconds) also runs
  // after a Cancel.
  Globals::suppressBgClickUntil = fw::Microseconds() + 250000;
  if (!ok) return;
  // Clearing first leaves ApplyDarkMode no text to recolour.
  ClearLogPublic();
  // Must be read before ApplyDarkMode changes the back colour. The preference stored next is what
  // Event_Open consults when a view opens.
  const bool now = !IsDark();
  Pref::chatLogDark = now;
  ApplyDarkMode(now);
  Pref::cyborgEditorDark = now;
  if (Pref::SetMenuCheck) Pref::SetMenuCheck("CyborgDarkMode", now);
  if (hooks.ScriptEditorDark) hooks.ScriptEditorDark(now);
}
