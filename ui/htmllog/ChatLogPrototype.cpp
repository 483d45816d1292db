#include "ui/htmllog/ChatLogPrototype.h"

#include <algorithm>
#include <cstdio>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/base/Exceptions.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Screen.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/emoticons/Emoticons.h"
#include "ui/webviews/WebViewMac.h"

namespace {

constexpr fw::Color kTrace = fw::Color::RGB(0x00, 0xCC, 0xFF);
constexpr fw::Color kError = fw::Color::RGB(0xCC, 0x00, 0x00);
constexpr fw::Color kRecover = fw::Color::RGB(0xFF, 0x8C, 0x00);
constexpr fw::Color kLive = fw::Color::RGB(0x00, 0xCC, 0x00);
const char* trueFalse(bool b) { return b ? "True" : "False"; }
constexpr fw::Color kEntry = fw::Color::RGB(0x00, 0xFF, 0x00);
// A text on one debug line: its line feeds become blanks.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::shared_ptr<ChatLogPrototype>& instance() {
  static std::shared_ptr<ChatLogPrototype> window;
  return window;
}

// The code point at i (advancing i); a broken sequence gives U+FFFD and skips one byte.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<uint8_t>(s[i]);
  const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<uint8_t>(s[i + size_t(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

void appendU(std::string& out, uint32_t unit) {
  static const char* hex = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && fw::String::Equals(text.substr(0, prefix.size()), prefix);
}

bool containsNoCase(const std::string& text, const std::string& part) {
  return fw::String::Contains(text, part);
}


// A line-buffer-sized cut that never splits a character.
std::string cutUTF8(const std::string& s, size_t max) {
  if (s.size() <= max) return s;
  size_t n = max;
  while (n > 0 && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

}  // namespace

// ---------------------------------------------------------------- text helpers

std::string ChatLogPrototype::RawTime() {
  if (!Pref::timestamp) return {};
  const fw::DateTime now = fw::DateTime::Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(now.Hour()), int(now.Minute()), int(now.Second()));
  return buf;
}

std::string ChatLogPrototype::jsEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = nextCodePoint(text, i);
    switch (cp) {
      case '\'': out += "\\'"; continue;
      case '\\': out += "\\\\"; continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': continue;  // a carriage return carries nothing: CR LF ends as one break
      default: break;
    }
    if (cp < 0x20) continue;  // other control characters (NUL, BEL, ...) carry nothing a reader sees
    if (cp < 0x7F) {
      out += char(cp);
    } else if (cp < 0x10000) {
      appendU(out, cp);
    } else {
      const uint32_t v = cp - 0x10000;
      appendU(out, 0xD800 + (v >> 10));
      appendU(out, 0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string ChatLogPrototype::colorHex(fw::Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", unsigned(c.red), unsigned(c.green), unsigned(c.blue));
  return buf;
}

std::string ChatLogPrototype::PageCall(const std::string& function, std::initializer_list<std::string> args) {
  std::string call = function + "(";
  bool first = true;
  for (const auto& a : args) {
    call += first ? "'" : ",'";
    call += jsEscape(a);
    call += "'";
    first = false;
  }
  return call + ");";
}

std::string ChatLogPrototype::BodyText(const std::string& raw) {
  const std::string text = cutUTF8(raw, kBodyMaxBytes);
  // One pass: the chat break (11), CR LF and CR become LF; a run of breaks keeps at most two.
  std::string out;
  out.reserve(text.size());
  int run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      c = '\n';
    } else if (c == '\x0B') {
      c = '\n';
    }
    if (c == '\n') {
      if (++run > 2) continue;
    } else {
      run = 0;
    }
    out += c;
  }
  return out;
}

std::string ChatLogPrototype::ChatBodyText(const std::string& raw) {
  std::string out = BodyText(raw);
  size_t lines = 1, cut = std::string::npos;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\n') continue;
    if (++lines == 13) {
      cut = i;
      break;
    }
  }
  if (cut != std::string::npos) out = out.substr(0, cut) + "\n[...]";
  return out;
}

// ---------------------------------------------------------------- window

ChatLogPrototype::ChatLogPrototype() : fw::Window(Kind::Floating, Placement::OverParent, 400, 600) {
  SetTitle("Chat Log");
  SetMinimumSize(160, 160);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  mViewer = std::make_shared<fw::HTMLViewer>();
  mViewer->SetBounds(0, 0, 400, 600);
  mViewer->SetLocks(true, true, true, true);
  AddControl(mViewer, "viewer");
  // Until its page has loaded the viewer would show the engine's white: the window's own
  // colour shows instead.
  mViewer->SetVisible(false);
  ApplyThemeBackColor();
  // The program's own page: no permission is granted to it, and it carries the browser
  // identity the other viewers carry.
  WebViewMac::HardenLinuxViewer(*mViewer, "chat log");
  // The page's own find and tab keys come before the main menu bar's, whose User List and
  // Smileys items share the find keys.
  mViewer->SetKeysBeforeMenus({"Ctrl+F", "Ctrl+Shift+F", "Meta+F", "Ctrl+Tab", "Ctrl+Shift+Tab"});
  // Chat text never needs the clipboard written behind the user's back.
  mViewer->SetPageClipboardWrite(false);
  // A page of chat lines needs no GPU compositing, whose buffers would cost its web
  // process some 70 MB at rest.
  mViewer->SetSoftwareDrawingOnly();
  mViewer->OnCancelNavigation = [this](fw::HTMLViewer&, const fw::HTMLViewer::Navigation& n) {
    return viewer_CancelLoad(n);
  };
  mViewer->OnDocumentComplete = [this](fw::HTMLViewer&, const std::string& url) { viewer_DocumentComplete(url); };
  mFollow.SetPeriod(300);
  mFollow.Action = [this](fw::Timer&) { followShownRoom(); };
  mFollow.SetRunMode(fw::Timer::Mode::Multiple);
  mLoadWatchdog.SetPeriod(2500);
  mLoadWatchdog.Action = [this](fw::Timer&) { loadWatchdogFired(); };
  mPendingDetailsTimer.Action = [this](fw::Timer&) { userDetailsTimeoutFired(); };
  // The band a window without a title bar is moved by.
  mGrip = std::make_shared<fw::Canvas>();
  mGrip->SetBounds(0, 0, 400, 1);
  mGrip->SetLocks(true, true, true, false);
  mGrip->OnPaint = [](fw::Canvas& c, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    const int64_t h = Globals::LogGripHeight();
    if (h < 1) return;
    g.SetForeColor(Theme::IsDark ? fw::Color::RGB(0x0D, 0x11, 0x17) : fw::Color::RGB(0xFA, 0xFA, 0xFA));
    g.FillRect(0, 0, c.Width(), h);
  };
  mGrip->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t y) {
    return Globals::LogGripDown(this, y, Globals::LogGripHeight());
  };
  mGrip->OnMouseDrag = [this](fw::Canvas&, int64_t, int64_t) { Globals::LogGripDrag(this); };
  mGrip->OnMouseUp = [this](fw::Canvas&, int64_t, int64_t) { Globals::LogGripUp(this); };
  mGrip->OnMouseMove = [](fw::Canvas& c, int64_t, int64_t y) {
    c.SetMouseCursor(Globals::LogGripCursorWanted(y, Globals::LogGripHeight()) ? fw::MouseCursor::ArrowAllDirections()
                                                                                 : nullptr);
  };
  mGrip->OnMouseExit = [](fw::Canvas& c) { c.SetMouseCursor(nullptr); };
  AddControl(mGrip, "grip");
  // The Edit menu works on the page's own selection.
  for (const auto& [item, command] : std::initializer_list<std::pair<const char*, const char*>>{
           {"EditCopy", "Copy"}, {"EditCut", "Cut"}, {"EditPaste", "Paste"}, {"EditSelectAll", "SelectAll"}}) {
    const std::string c = command;
    AddMenuHandler(item, [this, c](fw::MenuItem&) {
      mViewer->RunEditingCommand(c);
      return true;
    });
  }
  AddMenuHandler("EditClear", [this](fw::MenuItem&) {
    ExecJS("try{document.execCommand('delete');}catch(e){}");
    return true;
  });
}

void ChatLogPrototype::showViewer() {
  if (mViewer->Visible()) return;
  mViewer->SetVisible(true);
  // The window showed before its page, with nothing to take the keyboard: the page takes it
  // now, as a window's first control does as it opens. Else a click given to the window
  // meanwhile leaves the keys to the menus, and Ctrl+F opens the user list.
  if (!Focus()) mViewer->SetFocus();
}

void ChatLogPrototype::armLoadWatchdog() {
  mLoadWatchdog.SetRunMode(fw::Timer::Mode::Single);
  mLoadWatchdog.Reset();
}

void ChatLogPrototype::loadWatchdogFired() {
  mLoadWatchdog.SetRunMode(fw::Timer::Mode::Off);
  if (mViewer) showViewer();
  if (mLoadRetries > 1) {
    Globals::DebugLogCat(Globals::UI, "[HTMLLOG] the file:// did NOT load after 2 retries, the log stays empty",
                         kError);
    DumpLogDiagnostics("watchdog ran out of retries");
    mLoadRetries = 0;
    // A page woken from rest that will not load gives up as a first load does: the still
    // picture goes and the calls that waited for the page are no longer held.
    if (mRest == Rest::Waking) {
      mWakeFailedAt = fw::Microseconds();
      wokenPageDrawn();
    }
    return;
  }
  ++mLoadRetries;
  mAutoReplayPending = true;
  loadExamples();
}

void ChatLogPrototype::DumpLogDiagnostics(const std::string& reason) {
  ++mDiagCount;
  if (mDiagCount != 1 && mDiagCount % 10 != 0) return;
  std::string line = "[HTMLDIAG] " + reason;
  // Always the first folder's file, whichever folder took the page: a page that went to
  // the fallback shows here as missing where it should be.
  const std::string path = logTempFile();
  if (path.empty()) {
    line += " | logTempFile returned nil";
  } else {
    fw::FolderItem f(path);
    line += " | path=" + path + " exists=" + (f.Exists() ? "True" : "False");
    if (f.Exists()) {
      line += " size=" + std::to_string(f.Length());
      std::string bytes;
      std::shared_ptr<fw::BinaryStream> in;
      try {
        in = fw::BinaryStream::Open(f, false);
        bytes = in->Read(in->Length());
      } catch (const fw::IOException&) {
        bytes.clear();
      }
      if (in) in->Close();
      if (bytes.empty()) {
        line += " (could not be read)";
      } else {
        auto has = [&](const char* part) { return bytes.find(part) != std::string::npos ? "True" : "False"; };
        line += std::string(" hasScript=") + has("<script>") + " hasStrings=" + has("window.__chatLogStrings") +
                " endsClean=" + has("</html>");
      }
    }
  }
  Globals::DebugLogCat(Globals::UI, line, kError);
}

ChatLogPrototype::~ChatLogPrototype() {
  // The page file is this run's own: it goes with the window.
  if (!mPageFile.empty()) std::remove(mPageFile.c_str());
  mFollow.SetRunMode(fw::Timer::Mode::Off);
  mLoadWatchdog.SetRunMode(fw::Timer::Mode::Off);
  mPendingDetailsTimer.SetRunMode(fw::Timer::Mode::Off);
  mRestTimer.SetRunMode(fw::Timer::Mode::Off);
}

void ChatLogPrototype::KeepGeometry() {
  // The program's own placements and the half second after them are not the user's.
  if (mApplyingGeometry || !mGeometryLive || !Visible() || IsMinimized()) return;
  if (fw::Microseconds() < mQuietUntil) return;
  StorePlace();
}

void ChatLogPrototype::StorePlace() {
  if (!mGeometryLive || !Visible()) return;
  Pref::FrameworkWindow placed(shared_from_this());
  placed.htmlChatLog = true;
  Pref::savewindowposition(placed, Pref::chatLogPrototypeXY);
}

void ChatLogPrototype::Event_Moved() {
  fw::Window::Event_Moved();
  KeepGeometry();
}

void ChatLogPrototype::Event_Resized() {
  fw::Window::Event_Resized();
  NoteActivity();
  KeepGeometry();
}

bool ChatLogPrototype::Event_CancelClose(bool appQuitting) {
  Globals::DebugLogCat(Globals::UI,
                       std::string("[HTMLLOG] CancelClose appQuitting=") + trueFalse(appQuitting) +
                           " priorVisible=" + trueFalse(Visible()),
                       kRecover);
  if (appQuitting) return false;
  // Closed by its own button: the menu's Chat Log item follows, so that it opens it again.
  if (Pref::SetMenuCheck) Pref::SetMenuCheck("OptionsChatLog", false);
  StorePlace();
  Hide();
  Pref::chatLogPrototypeVisible = false;
  Globals::DebugLogCat(Globals::UI, "[HTMLLOG] CancelClose -> hidden, return true (cancel destroy)", kRecover);
  return true;
}

// ---------------------------------------------------------------- rooms and buffers

ChatLogPrototype::RoomEntry* ChatLogPrototype::entryFor(TheRoom& room, bool create) {
  auto it = mRooms.find(&room);
  // A room at the address of a closed one is a new room: its own rid and an empty buffer.
  if (it != mRooms.end() && it->second.life.expired()) {
    mSeededRids.erase(it->second.rid);
    mRooms.erase(it);
    it = mRooms.end();
  }
  if (it != mRooms.end()) return &it->second;
  if (!create) return nullptr;
  RoomEntry& e = mRooms[&room];
  e.room = &room;
  e.life = room.LifeToken();
  e.rid = "r" + std::to_string(++mNextRid);
  return &e;
}

ChatLogPrototype::RoomEntry* ChatLogPrototype::entryForRid(const std::string& rid) {
  if (rid.empty()) return nullptr;
  for (auto it = mRooms.begin(); it != mRooms.end(); ++it) {
    if (it->second.rid != rid) continue;
    if (it->second.life.expired()) {
      mRooms.erase(it);
      return nullptr;
    }
    return &it->second;
  }
  return nullptr;
}

void ChatLogPrototype::RemoveRoomBuffer(TheRoom& room) {
  for (auto it = mRooms.begin(); it != mRooms.end();) {
    if (it->first != &room && !it->second.life.expired()) {
      ++it;
      continue;
    }
    mSeededRids.erase(it->second.rid);
    it = mRooms.erase(it);
  }
}

std::string ChatLogPrototype::getRid(TheRoom* room) { return room ? entryFor(*room, true)->rid : std::string(); }

TheRoom* ChatLogPrototype::findRoomByRid(const std::string& rid) {
  RoomEntry* e = entryForRid(rid);
  return e ? e->room : nullptr;
}

TheRoom* ChatLogPrototype::ActiveRoom() {
  if (mActiveRoom && mActiveLife.expired()) mActiveRoom = nullptr;
  return mActiveRoom;
}

const std::deque<std::string>* ChatLogPrototype::Buffer(TheRoom& room) {
  RoomEntry* e = entryFor(room, false);
  return e ? &e->lines : nullptr;
}

bool ChatLogPrototype::DarkMode(TheRoom& room) {
  RoomEntry* e = entryFor(room, false);
  return e && e->dark;
}

void ChatLogPrototype::bufferAppend(TheRoom& room, const std::string& call) {
  RoomEntry& e = *entryFor(room, true);
  auto dropOldest = [&e] {
    e.bytes -= e.lines.front().size();
    e.lines.pop_front();
  };
  // A full buffer loses its oldest lines before the new one, a cut every few hundred lines.
  if (e.lines.size() >= kBufferMaxLines)
    for (size_t i = 0; i < kBufferTrimLines; ++i) dropOldest();
  e.lines.push_back(call);
  e.bytes += call.size();
  while (e.bytes > kBufferMaxBytes && e.lines.size() > 1) dropOldest();
}

void ChatLogPrototype::replay(RoomEntry& e) {
  if (!mDocEverLoaded || mSeededRids.count(e.rid)) return;
  mSeededRids.insert(e.rid);
  const size_t from = e.lines.size() > kReplayLines ? e.lines.size() - kReplayLines : 0;
  std::string script;
  for (size_t i = from; i < e.lines.size(); ++i) script += "try{" + e.lines[i] + "}catch(e){}\n";
  if (!script.empty()) ExecJS(script);
}

// ---------------------------------------------------------------- host to page

void ChatLogPrototype::ExecJS(const std::string& script) {
  if (!mJsSeen) {
    mJsSeen = true;
    Globals::DebugLogCat(Globals::UI, "[HTMLLOG] ExecJS live -- re-entry counter armed, reports from depth 2", kLive);
  }
  NoteActivity();
  if (!mDocEverLoaded && mRest != Rest::Awake && mViewer) {
    // The page is away at rest or on its way back: the call waits, in order, in the viewer.
    if (!script.empty()) toViewer(script, false);
    return;
  }
  if (!mDocEverLoaded || !mViewer) {
    mPendingScript.clear();  // the buffer replays them once there is a page
    return;
  }
  // The page just came back: its refill goes ahead of the calls that waited for it.
  const bool ahead = mViewer->ScriptsHeld();
  if (mPendingScript.empty()) {
    toViewer(script, ahead);
    return;
  }
  std::string all = std::move(mPendingScript);
  mPendingScript.clear();
  toViewer(all + script, ahead);
}

void ChatLogPrototype::toViewer(const std::string& script, bool ahead) {
  if (++mJsDepth >= 2)
    Globals::DebugLogCat(Globals::UI, "[HTMLLOG] ExecuteJavaScript re-entered, depth " + std::to_string(mJsDepth),
                         kRecover);
  // Back out also when the call fails; the failure goes on to the caller.
  struct Out {
    int64_t& depth;
    ~Out() { depth = std::max<int64_t>(0, depth - 1); }
  } out {mJsDepth};
  auto viewer = mViewer;  // the call may run the loop
  if (ahead) viewer->ExecuteJavaScriptAhead(script);
  else viewer->ExecuteJavaScript(script);
}

void ChatLogPrototype::FlushPendingScript() {
  if (mPendingScript.empty()) return;
  ExecJS("");
  // The shown room's lines were appended: its part of the page must be showing, as after
  // each line outside a read.
  if (TheRoom* shown = services.ShownRoom ? services.ShownRoom() : nullptr) HealActiveRoomVisibility(*shown);
}

void ChatLogPrototype::execAppend(TheRoom& room, const std::string& call) {
  if (!mDocEverLoaded && mRest != Rest::Awake) {
    // In the buffer already: the page that comes back replays it, in its place.
    NoteActivity();
    return;
  }
  if (room.ReceivingMessages() && mDocEverLoaded && mViewer) {
    // Each in its own guard, as separate scripts would be: one failing line stops no other.
    mPendingScript += "try{" + call + "}catch(e){}\n";
    return;
  }
  ExecJS(call);
  HealActiveRoomVisibility(room);
}

void ChatLogPrototype::AppendRealChat(TheRoom& room, const std::string& name, const std::string& text, bool whisper,
                                      fw::Color colour) {
  if (text.empty()) return;
  lineArrives(room, "[HTMLLOG] AppendRealChat AUTO-RECOVER");
  const bool own = room.currentUser && fw::String::Equals(room.currentUser->name, name);
  std::string body = text, tooltip;
  bool group = false;
  if (whisper && startsWithNoCase(body, "[Group PM] ")) {
    group = true;
    body = body.substr(11);
    if (own && !room.whisperIds.empty()) tooltip = "Sent to: " + fw::String::Join(room.whisperNames, ", ");
  }
  std::string kind = !whisper ? (own ? "me" : "chat")
                     : group  ? (own ? "whisper multi out" : "whisper multi in")
                              : (own ? "whisper out" : "whisper in");
  if (!body.empty() && body[0] == ')') kind += " sound";
  else if (containsNoCase(body, "http://") || containsNoCase(body, "https://")) kind += " haslink";
  const std::string ts = RawTime(), shown = ChatBodyText(Emoticons::ReplaceWithUnicode(body)), hex = colorHex(colour);
  std::string call;
  if (whisper && !group) {
    const std::string other = own ? (room.whisperNames.empty() ? std::string() : room.whisperNames.front()) : name;
    const std::string header = (own ? Strings::whisperToLabel() : Strings::whisperFromLabel()) + " " + other;
    call = PageCall("appendWhisper", {getRid(&room), kind, ts, name, other, shown, own ? "to" : "from", hex, header});
  } else {
    call = PageCall("appendMsg", {getRid(&room), kind, ts, name, shown, tooltip, hex});
  }
  bufferAppend(room, call);
  // The trace names the speaker and the kind: the chat words stay out of the diagnostics.
  Globals::DebugLogCat(Globals::UI,
                       std::string("[HTMLLOG] AppendRealChat EXEC active=") + trueFalse(ActiveRoom() == &room) +
                           " vis=" + trueFalse(Visible()) + " nick=" + name + " kind=" + kind,
                       kTrace);
  execAppend(room, call);
  if (mDocEverLoaded) mSeededRids.insert(getRid(&room));
}

void ChatLogPrototype::AppendRealMessage(TheRoom& room, const std::string& text, fw::Color colour) {
  if (text.empty()) {
    Globals::DebugLogCat(Globals::UI, "[HTMLLOG] AppendRealMessage REJECT text='' room=obj", kError);
    return;
  }
  // Replies to a user-details request are gathered into its bubble, not shown one by one.
  if (tryCaptureVerifyLine(room, text) || tryCaptureUserDetailsLine(room, text)) return;
  const bool current = services.ShownRoom && services.ShownRoom() == &room;
  const auto* buffer = Buffer(room);
  Globals::DebugLogCat(Globals::UI,
                       std::string("[HTMLLOG] AppendRealMessage room=") + (current ? "CUR" : "?") +
                           (ActiveRoom() == &room ? "/ACT" : "") + " vis=" + trueFalse(Visible()) +
                           " demo=False buf=" + std::to_string(buffer ? int64_t(buffer->size()) : -1) + " txt='" +
                           oneLine(fw::String::Left(text, 40)) + "'",
                       kEntry);
  lineArrives(room, "[HTMLLOG] AUTO-RECOVER: optionschatlog.checked=True but Visible=False, calling Show",
              "[HTMLLOG] safety-net SwitchToRoom (room=current but != mActiveRoom)");
  const bool helpOpen = mHelpRoom == &room && !mHelpLife.expired() && fw::Ticks() < mHelpUntil;
  const Classified c = Classify(text, colour, helpOpen);
  if (c.kind == "adminlog usage" || c.kind == "adminlog helptext") {
    mHelpRoom = &room;
    mHelpLife = room.LifeToken();
    mHelpUntil = fw::Ticks() + 90;
  }
  const std::string ts = RawTime(), shown = BodyText(Emoticons::ReplaceWithUnicode(c.body));
  const std::string call =
      c.kind.find("remote") != std::string::npos
          ? PageCall("appendWhisper", {getRid(&room), c.kind, ts, "", "", shown, "from", "", Strings::remoteWhisper()})
          : PageCall("appendMsg", {getRid(&room), c.kind, ts, c.name, shown});
  bufferAppend(room, call);
  Globals::DebugLogCat(Globals::UI,
                       "[HTMLLOG] EXEC kind=" + c.kind + " active=" + trueFalse(ActiveRoom() == &room) +
                           " vis=" + trueFalse(Visible()) + " body='" + oneLine(fw::String::Left(shown, 40)) + "'",
                       kTrace);
  execAppend(room, call);
  if (mDocEverLoaded) mSeededRids.insert(getRid(&room));
}

void ChatLogPrototype::lineArrives(TheRoom& room, const char* recoverLine, const char* switchLine) {
  if (services.ShownRoom && services.ShownRoom() == &room && ActiveRoom() != &room) {
    if (switchLine) Globals::DebugLogCat(Globals::UI, switchLine, kRecover);
    SwitchToRoom(room);
  }
  if (ShouldShowAgain()) {
    Globals::DebugLogCat(Globals::UI, recoverLine, kRecover);
    showAgain();
  }
  if (Visible() && ActiveRoom() == &room) SyncOperatorTabIfNeeded();
}

bool ChatLogPrototype::ShouldShowAgain() {
  if (Visible() || !Pref::useNewChatLog || !services.MainWindow) return false;
  const std::shared_ptr<fw::Window> main = services.MainWindow();
  return main && !main->IsMinimized() && Pref::MenuChecked("OptionsChatLog");
}

void ChatLogPrototype::showAgain() {
  // A window that was never put up has no place and no page yet: it gets both.
  if (!mGeometryLive || mPageFile.empty()) {
    ShowAndReplay(nullptr);
    return;
  }
  Show();
  Pref::chatLogPrototypeVisible = true;
}

void ChatLogPrototype::HealActiveRoomVisibility(TheRoom& room) {
  if (!services.ShownRoom || services.ShownRoom() != &room || !Visible()) return;
  const std::string rid = jsEscape(getRid(&room));
  ExecJS("try{(function(){var d=getOrCreateRdiv('" + rid + "');if(d&&(d.hidden||d.style.display==='none')){switchRoom('" +
         rid + "');}})();}catch(e){}");
}

std::string ChatLogPrototype::OperatorTabLabel(TheRoom* room) {
  if (!room) return {};
  if (room->currentUserStatus & 2) return "God";
  return room->isOperator() ? "Wizard" : "";
}

void ChatLogPrototype::SyncOperatorTabIfNeeded() {
  if (!mDocEverLoaded) return;
  const std::string label = OperatorTabLabel(ActiveRoom());
  if (label == mLastOpTabLabel) return;
  mLastOpTabLabel = label;
  if (!label.empty()) {
    ExecJS("try{ensureOperatorTab('" + label + "');}catch(e){}");
  } else {
    ExecJS("(function(){ var t=document.querySelector('.tab[data-filter=\"operator\"]'); if(t) "
           "t.parentNode.removeChild(t); window.__hasOpTab=false; })();");
  }
}

void ChatLogPrototype::ApplyRoomUIState() {
  TheRoom* room = ActiveRoom();
  if (!room) return;
  ExecJS("try{applyRoomState('" + jsEscape(room->chatLogActiveFilter) + "','" + (room->chatLogStrictMode ? "1" : "0") +
         "','" + (room->chatLogCompactMode ? "1" : "0") + "');}catch(e){}");
}

void ChatLogPrototype::ApplyThemeBackColor() {
  SetBackColor(Theme::IsDark ? fw::Color::RGB(0x0D, 0x11, 0x17) : fw::Color::RGB(0xFA, 0xFA, 0xFA));
}

void ChatLogPrototype::SyncToActiveTheme() {
  ApplyThemeBackColor();
  const std::string mode = Theme::IsDark ? "dark" : "light";
  ExecJS("try{setTheme('" + mode + "');try{window.localStorage.setItem('chatlog.theme','" + mode +
         "');}catch(e){}}catch(e){}");
}

void ChatLogPrototype::SwitchToRoom(TheRoom& room) {
  TheRoom* prior = ActiveRoom();
  Globals::DebugLogCat(Globals::UI,
                       std::string("[HTMLLOG] SwitchToRoom visible=") + trueFalse(Visible()) +
                           " prior=" + (!prior ? "nil" : prior == &room ? "same" : "different"),
                       kTrace);
  mActiveRoom = &room;
  mActiveLife = room.LifeToken();
  RoomEntry& e = *entryFor(room, true);
  if (!Visible()) {
    // Hidden on purpose: the room waits as the active one for the next ShowAndReplay.
    if (!ShouldShowAgain()) return;
    Globals::DebugLogCat(Globals::UI, "[HTMLLOG] SwitchToRoom AUTO-RECOVER: hidden but should show, calling Show",
                         kRecover);
    showAgain();
    if (!Visible()) return;
  }
  SyncOperatorTabIfNeeded();
  replay(e);
  ExecJS("switchRoom('" + jsEscape(e.rid) + "');");
  ApplyRoomUIState();
}

void ChatLogPrototype::ShowAndReplay(TheRoom* shown) {
  if (!ActiveRoom()) {
    TheRoom* r = shown ? shown : services.ShownRoom ? services.ShownRoom() : nullptr;
    if (r) {
      mActiveRoom = r;
      mActiveLife = r->LifeToken();
    }
  }
  Globals::DebugLogCat(Globals::UI,
                       std::string("[HTMLLOG] ShowAndReplay priorVisible=") + trueFalse(Visible()) +
                           " mActiveRoom=" + (ActiveRoom() ? "set" : "nil"),
                       kTrace);
  if (!mGeometryLive) {
    // The stored place, once: later moves and resizes are the user's and get stored.
    Pref::FrameworkWindow placed(shared_from_this());
    placed.htmlChatLog = true;
    mApplyingGeometry = true;
    Pref::loadwindowposition(placed, Pref::chatLogPrototypeXY);
    if (std::all_of(Pref::chatLogPrototypeXY.begin(), Pref::chatLogPrototypeXY.end(), [](int64_t v) { return v == 0; }))
      placeBesideMainWindow();
    if (Pref::chatLogNoTitleBar) ApplyTitleBar();
    mApplyingGeometry = false;
    mGeometryLive = true;
    mQuietUntil = fw::Microseconds() + 500000;
  }
  Show();
  Pref::chatLogPrototypeVisible = true;
  mAutoReplayPending = true;
  if (mPageFile.empty()) loadExamples();
  if (!mDocEverLoaded) {
    Globals::DebugLogCat(Globals::UI,
                         "[HTMLLOG] ShowAndReplay: the viewer has not loaded a document yet, deferring the replay to "
                         "DocumentComplete",
                         kTrace);
    return;
  }
  if (TheRoom* r = ActiveRoom()) SwitchToRoom(*r);
  mAutoReplayPending = false;
}

void ChatLogPrototype::placeBesideMainWindow() {
  // No place of its own yet: right of the main window, so that neither covers the other
  // where nothing else arranges the windows; inside the screen's right edge when it must.
  const std::shared_ptr<fw::Window> main = services.MainWindow ? services.MainWindow() : nullptr;
  const std::vector<Pref::ScreenArea> screens = Pref::CurrentScreens();
  if (!main || !main->Visible() || main->IsMinimized() || screens.empty()) return;
  const Pref::ScreenArea& screen = screens.front();
  constexpr int64_t kGap = 8;
  int64_t left = main->Left() + main->Width() + kGap;
  const int64_t right = screen.AvailableLeft + screen.AvailableWidth;
  if (left + Width() > right) left = std::max(screen.AvailableLeft, right - Width());
  Move(left, std::max(screen.AvailableTop, main->Top()));
}

void ChatLogPrototype::followShownRoom() {
  if (!services.ShownRoom) return;
  // A tab change reaches a hidden window too: it brings the window back when it should be
  // on screen, else the room waits as the active one.
  TheRoom* shown = services.ShownRoom();
  if (shown && shown != ActiveRoom()) SwitchToRoom(*shown);
  // The user's rank can change with any status message: the tab follows it.
  if (Visible()) SyncOperatorTabIfNeeded();
}

void ChatLogPrototype::viewer_DocumentComplete(const std::string& url) {
  if (!mPageURL.empty() && url != mPageURL) return;
  mLoadWatchdog.SetRunMode(fw::Timer::Mode::Off);
  // A later stalled load gets its two retries again.
  mLoadRetries = 0;
  mDocEverLoaded = true;
  mWakeFailedAt = 0;
  mSeededRids.clear();
  mLastOpTabLabel = mPageOpTabLabel;
  SyncToActiveTheme();
  ApplyDpiZoom();
  showViewer();
  TheRoom* r = ActiveRoom();
  if (!r && services.ShownRoom) r = services.ShownRoom();
  // A new page shows its general tab and says so at its start-up ("save-filter:"); the room
  // takes it now, whether or not that command is in before the load is.
  if (r) r->chatLogActiveFilter = "general";
  if (r) SwitchToRoom(*r);
  mAutoReplayPending = false;
  if (mRest == Rest::Waking) {
    // Refilled: the calls that waited run now, in order; the still picture goes once the
    // page has drawn a frame.
    // It rested at the bottom, so it comes back there, once laid out.
    mViewer->ReleaseScripts();
    mViewer->ExecuteJavaScript(
        "try{jumpToBottom();}catch(e){}" + takeStillClick() +
        "requestAnimationFrame(function(){try{jumpToBottom();}catch(e){}"
        "requestAnimationFrame(function(){goCmd('page-drawn');});});");
  }
}

// ---------------------------------------------------------------- page to host

namespace {

struct ParsedURL {
  std::string scheme, host, path;  // path after the host's slash, before "?" and "#"
};

ParsedURL parseURL(const std::string& url) {
  ParsedURL p;
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return p;
  p.scheme = fw::String::Lowercase(url.substr(0, colon));
  if (url.compare(colon, 3, "://") != 0) return p;
  const size_t start = colon + 3, slash = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
  // Credentials or a port make it some other address than the bare command host.
  p.host = fw::String::Lowercase(authority);
  if (slash != std::string::npos && url[slash] == '/') {
    std::string rest = url.substr(slash + 1);
    rest = rest.substr(0, rest.find('?'));
    p.path = rest.substr(0, rest.find('#'));
  }
  return p;
}

bool flag(const std::string& v) { return v == "1"; }

}  // namespace

bool ChatLogPrototype::viewer_CancelLoad(const fw::HTMLViewer::Navigation& n) {
  if (!mPageURL.empty() && n.url == mPageURL && !n.linkClick && !n.newWindow) return false;
  const ParsedURL u = parseURL(n.url);
  if (u.scheme == "http" && u.host == kCommandHost) {
    // Only the page's own script sends commands; a clicked link to the host is refused.
    if (!n.linkClick && !n.newWindow) {
      dispatchInternalCmd(u.path);
      // The page sends its next command once this one is in. A page that went to rest is
      // gone (an answer would only wake it); one on its way back is answered ahead.
      if (mViewer && mRest != Rest::Resting) {
        const std::string taken = "try{window.cmdTaken&&window.cmdTaken();}catch(e){}";
        if (mViewer->ScriptsHeld()) mViewer->ExecuteJavaScriptAhead(taken);
        else mViewer->ExecuteJavaScript(taken);
      }
    }
    return true;
  }
  if ((u.scheme == "http" || u.scheme == "https") && (n.linkClick || n.newWindow || n.userGesture)) {
    if (services.OpenInBrowser) services.OpenInBrowser(n.url);
    else fw::ShowURL(n.url);
  }
  return true;
}

void ChatLogPrototype::dispatchInternalCmd(const std::string& command) {
  auto arg = [&](const std::string& verb, std::string& out) {
    if (command.size() < verb.size() || !fw::String::Equals(command.substr(0, verb.size()), verb)) return false;
    out = command.substr(verb.size());
    return true;
  };
  std::string a;
  TheRoom* room = ActiveRoom();
  if (room && arg("save-filter:", a)) {
    // Kept as the page named it: a name no tab carries shows the general tab when it comes back.
    room->chatLogActiveFilter = a;
  } else if (room && arg("save-dark:", a)) {
    // Stored on the room but never pushed back: the theme decides the page's look.
    entryFor(*room, true)->dark = fw::String::Equals(a, "dark");
  } else if (room && arg("save-strict:", a)) {
    room->chatLogStrictMode = flag(a);
  } else if (room && arg("save-compact:", a)) {
    room->chatLogCompactMode = Pref::chatLogCompactMode = flag(a);
  } else if (arg("save-time12h:", a)) {
    Pref::chatLogTime12h = flag(a);
  } else if (arg("arrow-down:", a) || arg("arrow-up:", a)) {
    const bool down = startsWithNoCase(command, "arrow-down:");
    int64_t code = 0;
    for (char c : a) {
      if (c < '0' || c > '9' || code > 100) break;
      code = code * 10 + (c - '0');
    }
    if (code >= 28 && code <= 31 && services.ArrowKey) {
      auto key = services.ArrowKey;
      fw::CallLater(0, [key, code, down] { key(code, down); });
    }
  } else if (arg("clear-buf:", a)) {
    if (RoomEntry* e = entryForRid(a); e && !e->lines.empty()) {
      e->lines.clear();
      e->bytes = 0;
      Globals::DebugLogCat(Globals::UI, "[HTMLLOG] cleared buffer for rid=" + e->rid, kTrace);
    }
  } else if (fw::String::Equals(command, "next-tab") || fw::String::Equals(command, "prev-tab")) {
    if (services.MainWindow && services.MainWindow()) {
      Globals::DebugLogCat(Globals::UI, "[HTMLLOG] " + command + " from the log page", kTrace);
      if (services.SelectTab) services.SelectTab(fw::String::Equals(command, "next-tab"));
    }
  } else if (fw::String::Equals(command, "page-drawn")) {
    wokenPageDrawn();
  } else if (fw::String::Equals(command, "toggle-titlebar")) {
    if (services.ToggleTitleBar) services.ToggleTitleBar();
  } else if (fw::String::Equals(command, "open-archive")) {
    if (services.OpenArchive) services.OpenArchive();
  } else if (fw::String::Equals(command, "switch-to-legacy")) {
    if (services.SwitchToLegacy) services.SwitchToLegacy();
  }
}

// ---------------------------------------------------------------- the instance

std::shared_ptr<ChatLogPrototype> ChatLogPrototypeInstance() {
  auto& w = instance();
  if (!w) {
    w = std::make_shared<ChatLogPrototype>();
    w->services = ChatLogPrototypeServices();
    if (w->services.RestAfter) w->SetRestAfter(w->services.RestAfter());
  }
  return w;
}

ChatLogPrototype::Services& ChatLogPrototypeServices() {
  static ChatLogPrototype::Services services;
  return services;
}

bool ChatLogPrototypeExists() { return instance() != nullptr; }

void ChatLogPrototypeReset() {
  if (auto& w = instance()) {
    w->Hide();
    w.reset();
  }
}
