/*
 * Sends a typed line to the shown chat tab, translated first when a translator takes it. Return in
 * the field and the button both end in doSendTranslated, which checks the line, records it for
 * recall, and either sends it at once or hands a callback to Translate. Each way out to the tab
 * runs through SendToRoom, so direct and late lines are sent alike. The window lives in one static
 * slot; its place, last language and visibility are kept in Pref, and the chat bar icons are
 * refreshed when the visibility changes.
 */
#include "windows/small/TranslatorComposer.h"

#include <algorithm>
#include <cctype>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "services/translation/TranslatorOutgoing.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"

std::function<bool(const std::string&, const std::string&, TranslatorComposer::Done)> TranslatorComposer::Translate;
std::function<std::shared_ptr<TheRoom>()> TranslatorComposer::ShownRoomForTests;

namespace {
// The slot keeps its reference after a close, so Instance and IfOpen must both test IsClosed
// before trusting it.
std::shared_ptr<TranslatorComposer>& slot() {
  static std::shared_ptr<TranslatorComposer> instance;
  return instance;
}
// Null once the main window is closed, so callers must test it, as refreshChatBar does.
std::shared_ptr<Main> mainWindow() { return Globals::MainClosed ? nullptr : MainIfOpen(); }
void refreshChatBar() {
  if (auto m = mainWindow()) m->RefreshChatBarIcons();
}

struct Language {
  const char* name;
  const char* code;
};
// The names are UTF-8 bytes. Some literals are split because a hex escape takes in every hex digit
// after it: an "a" or "e" straight after "\xA7" would become part of the escape. The first row is
// also the fallback choice in populateLangPicker.
constexpr Language kLanguages[] = {
    {"English", "en"},   {"Espa\xC3\xB1ol", "es"}, {"Fran\xC3\xA7" "ais", "fr"}, {"Deutsch", "de"},
    {"Italiano", "it"},  {"\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", "ru"},
    {"T\xC3\xBCrk\xC3\xA7" "e", "tr"}, {"Portugu\xC3\xAAs", "pt"}, {"\xE4\xB8\xAD\xE6\x96\x87", "zh"},
    {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "ja"}, {"Svenska", "sv"},
};

// Reads the key's state at this moment through the code held in Globals::Keys. A code of 0 counts
// as not pressed, and a function set in Globals::AsyncKeyDown replaces the platform's.
bool physicallyDown(Globals::KeyIndex key) {
  const uint8_t code = Globals::Keys[size_t(key)];
  if (code == 0) return false;
  return Globals::AsyncKeyDown ? Globals::AsyncKeyDown(code) : fw::Keyboard::AsyncKeyDown(code);
}

constexpr fw::Color kRefused = fw::Color::RGB(204, 0, 0);
constexpr fw::Color kFailed = fw::Color::RGB(170, 102, 0);
constexpr fw::Color kEcho = fw::Color::RGB(0, 136, 102);
}  // namespace

std::shared_ptr<TranslatorComposer> TranslatorComposer::Instance() {
  auto& s = slot();
  // Made hidden; its open step runs at its first showing, from ShowNear.
  if (!s || s->IsClosed()) s = std::make_shared<TranslatorComposer>();
  return s;
}

std::shared_ptr<TranslatorComposer> TranslatorComposer::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

// Equal minimum and maximum sizes hold the window at 480 by 100, which the fixed bounds below rely
// on. The language list stays empty here; Event_Open fills it.
TranslatorComposer::TranslatorComposer() : fw::Window(Kind::Floating, Placement::OverParent, 480, 100) {
  SetTitle(Strings::translateOutTitle());
  SetMinimumSize(480, 100);
  SetMaximumSize(480, 100);
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
  SetBackColor(fw::Color::RGB(242, 242, 242));

  lblLang = std::make_shared<fw::Label>();
  lblLang->SetBounds(10, 12, 20, 20);
  lblLang->SetTextSize(12);
  lblLang->SetAlignment(fw::Label::Align::Right);
  lblLang->SetText("\xE2\x86\x92");
  AddControl(lblLang, "lblLang");

  popLang = std::make_shared<ThemedPopupMenu>();
  popLang->SetBounds(35, 10, 150, 22);
  AddControl(popLang, "popLang");

  txtInput = std::make_shared<fw::TextField>();
  txtInput->SetBounds(195, 10, 275, 22);
  txtInput->OnKeyDown = [this](fw::TextField&, const std::string& key) { return txtInput_KeyDown(key); };
  AddControl(txtInput, "txtInput");

  btnSend = std::make_shared<ThemedButton>();
  btnSend->SetCaption(Strings::translateOutSendBtn());
  btnSend->SetBounds(330, 40, 140, 24);
  btnSend->SetDefault(true);
  btnSend->SetTabStop(false);
  btnSend->OnAction = [this](ThemedButton&) { btnSend_Action(); };
  AddControl(btnSend, "btnSend");

  lblHint = std::make_shared<fw::Label>();
  lblHint->SetBounds(10, 72, 460, 20);
  lblHint->SetItalic(true);
  lblHint->SetTextSize(10);
  lblHint->SetTextColor(fw::Color::RGB(102, 102, 102));
  lblHint->SetText(Strings::translateOutHint());
  AddControl(lblHint, "lblHint");
}

// Puts the window above the button, its right edge 30 past x. With a 480 by 100 window on a 1920
// wide screen, (900, 700) gives left 450 and top 596. At x 1900 the left of 1450 would overrun the
// screen, so it becomes 1432; at y 50 the top would be -54, so the window goes below, at 80.
void TranslatorComposer::PlaceNear(int64_t x, int64_t y, int64_t w, int64_t h, int64_t screenWidth, int64_t& left,
                                   int64_t& top) {
  left = std::max<int64_t>(0, x - w + 30);
  if (screenWidth < w + left) left = screenWidth - w - 8;
  top = y - h - 4;
  if (top < 0) top = y + 30;
}

// Wraps at both ends. After a send the index equals count, one past the newest entry: with three
// entries, Up goes from 3 to 2, and from 0 back to 2, while Down goes from 2 or 3 to 0.
int64_t TranslatorComposer::HistoryStep(int64_t count, int64_t index, bool up) {
  if (count <= 0) return index;
  if (up) return index - 1 < 0 ? count - 1 : index - 1;
  return index + 1 > count - 1 ? 0 : index + 1;
}

// The room's whisper counters are set before the first whisper leaves. Three targets give a skip
// of 2 and a sent count of 3; a single target leaves the skip as it was, and room talk resets the
// sent count to 0.
void TranslatorComposer::SendToRoom(TheRoom& room, const std::string& line, const std::vector<int64_t>& targets) {
  if (line.empty()) return;
  if (targets.empty()) {
    room.mWhisperSentCount = 0;
    room.sendXtlk(line, room.currentUserId);
    return;
  }
  const int64_t n = int64_t(targets.size());
  if (n >= 2) room.mGroupWhisperSkip = n - 1;
  room.mWhisperSentCount = n;
  room.mWhisperSentTime = fw::Microseconds();
  const std::string text = n >= 2 ? "[Group PM] " + line : line;
  for (int64_t id : targets) room.sendWhisper(room.currentUserId, id, text);
}

void TranslatorComposer::populateLangPicker() {
  popLang->DeleteAllRows();
  for (const Language& l : kLanguages) {
    popLang->AddRow(std::string(l.name) + " (" + l.code + ")");
    popLang->SetRowTagAt(popLang->RowCount() - 1, fw::Variant(std::string(l.code)));
  }
  // The last language used here wins, then the general translation target, then English. A code
  // that matches no row leaves row 0 chosen.
  std::string preferred = Pref::translateOutLastLang;
  if (preferred.empty()) preferred = Pref::translateTargetLang;
  if (preferred.empty()) preferred = "en";
  int64_t chosen = 0;
  for (int64_t r = 0; r < popLang->RowCount(); ++r)
    if (fw::String::Equals(popLang->RowTagAt(r).StringValue(), preferred)) chosen = r;
  popLang->SetListIndex(chosen);
}

// Return (13) and Enter (3) send, Escape (27) closes. The arrows are recognised by their physical
// state rather than by the key text, Up winning when both are held. True tells the field the key
// was used; a recalled entry replaces the text and is selected whole, so typing overwrites it.
bool TranslatorComposer::txtInput_KeyDown(const std::string& key) {
  if (key.empty()) return false;
  if (key[0] == 13 || key[0] == 3) {
    doSendTranslated();
    return true;
  }
  if (key[0] == 27) {
    Close();
    return true;
  }
  if (mChatHistory.empty()) return false;
  const bool up = physicallyDown(Globals::kUp), down = !up && physicallyDown(Globals::kDown);
  if (!up && !down) return false;
  mHistoryIndex = HistoryStep(int64_t(mChatHistory.size()), mHistoryIndex, up);
  const std::string& entry = mChatHistory[size_t(mHistoryIndex)];
  txtInput->SetText(entry);
  txtInput->SetSelection(0, int64_t(fw::String::Len(entry)));
  return true;
}

void TranslatorComposer::btnSend_Action() { doSendTranslated(); }

void TranslatorComposer::doSendTranslated() {
  const std::string line = fw::String::Trim(txtInput->Text());
  if (line.empty()) return;
  auto m = mainWindow();
  std::shared_ptr<TheRoom> room = ShownRoomForTests ? ShownRoomForTests() : m ? m->currentroom : nullptr;
  // A refused command stays in the field for editing, since the text is cleared only further down.
  if (line[0] == '/' || line[0] == '~') {
    if (room) room->logmsg(Strings::translateOutRejectCmd(), kRefused);
    return;
  }
  if (popLang->ListIndex() < 0) return;
  const std::string target = popLang->RowTagAt(popLang->ListIndex()).StringValue();
  if (target.empty()) return;
  // Stored before the tab is checked, so the choice is remembered even when there is no tab to
  // send to.
  Pref::translateOutLastLang = target;
  if (!room) return;
  // A line repeated straight after itself is kept once. The index then moves past the end, so the
  // next Up recalls the newest line.
  if (mChatHistory.empty() || mChatHistory.back() != line) mChatHistory.push_back(line);
  mHistoryIndex = int64_t(mChatHistory.size());
  // The targets as they stand now: a later change in the chat bar is for later lines.
  const std::vector<int64_t> targets = room->HasWhisperTargets() ? room->whisperIds : std::vector<int64_t>();
  txtInput->SetText("");
  if (TranslatorModule::IsTrivialMessage(line)) {
    SendToRoom(*room, line, targets);
    return;
  }
  std::weak_ptr<TheRoom> weak = room;
  // Captures copies and a weak tab but not this, because the answer may come after the window is
  // gone. A failed or empty translation still sends the original line, followed by a notice.
  auto done = [weak, line, target, targets](bool ok, const std::string& translated) {
    auto r = weak.lock();
    // A tab can be marked destroyed while something still holds it, so a successful lock alone is
    // not enough.
    if (!r || r->mDestroyed) {
      Globals::DebugLogCat(Globals::BOO, "[TRANSLATE] a translation came for a closed tab; dropped", kFailed);
      return;
    }
    if (ok && !translated.empty()) {
      SendToRoom(*r, translated, targets);
      r->logmsg("  \xE2\x86\x92 " + Strings::Fill(Strings::translateOutEcho(), {fw::String::Uppercase(target), line}),
                kEcho);
    } else {
      SendToRoom(*r, line, targets);
      r->logmsg(Strings::translateOutFailed(), kFailed);
    }
  };
  // On false the line is sent here, so a translator that returns false must not also call done, or
  // the line would go out twice.
  if (!Translate || !Translate(line, target, done)) {
    // No translator took it: the line goes as typed.
    if (!Translate) room->logmsg(Strings::translateOutFailed(), kFailed);
    SendToRoom(*room, line, targets);
  }
}

bool TranslatorComposer::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

// The list is filled at opening, so it starts from the preferences of that moment.
void TranslatorComposer::Event_Open() {
  auto self = std::static_pointer_cast<fw::Window>(shared_from_this());
  auto placed = std::make_shared<Pref::FrameworkWindow>(self);
  Pref::loadwindowposition(*placed, Pref::TranslatorComposerXY);
  Globals::MakeOwnedByMain(self);
  populateLangPicker();
  try {
    Theme::Apply(this);
    lblLang->SetTextColor(Theme::GetColor("text_primary"));
  } catch (...) {
    // The window opens unthemed.
  }
  fw::Window::Event_Open();
}

// The base class is called but its answer is dropped; this window's own answer is always false.
// While the program quits, the chat bar is left alone.
bool TranslatorComposer::Event_CancelClose(bool appQuitting) {
  if (!appQuitting) {
    Pref::TranslatorComposerVisible = false;
    refreshChatBar();
  }
  fw::Window::Event_CancelClose(appQuitting);
  return false;
}

void TranslatorComposer::Event_Close() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::TranslatorComposerXY);
  Pref::TranslatorComposerVisible = false;
  if (!Globals::appIsQuitting) refreshChatBar();
  fw::Window::Event_Close();
}

void TranslatorComposer::ShowNear(int64_t x, int64_t y) {
  // A saved position of (0, 0) stands for none saved; only then is the window placed by the
  // button.
  if (Pref::TranslatorComposerXY.size() >= 2 && Pref::TranslatorComposerXY[0] == 0 && Pref::TranslatorComposerXY[1] == 0) {
    int64_t left = 0, top = 0;
    PlaceNear(x, y, Width(), Height(), fw::ScreenAt(0).Width, left, top);
    Move(left, top);
  }
  Pref::TranslatorComposerVisible = true;
  refreshChatBar();
  Show();
  txtInput->SetFocus();
}
