// The chat input line: what a key in the chat field does (ChatKey decides, this carries it
// out), the road of a sent line to the shown room, and the field's wheel and hover.
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "core/Strings.h"
#include "host/KeldarController.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/chatbar/ChatKey.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/base/String.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"

namespace {
constexpr fw::Color kNoticeRed = fw::Color::RGB(255, 0, 0);

// Globals::AsyncKeyDown, when set, answers in place of the keyboard itself.
bool physicallyDown(Globals::KeyIndex key) {
  const uint8_t code = Globals::Keys[size_t(key)];
  if (code == 0) return false;  // unmapped: never taken for the key of code 0
  return Globals::AsyncKeyDown ? Globals::AsyncKeyDown(code) : fw::Keyboard::AsyncKeyDown(code);
}

ChatKey::Held heldKeys() {
  ChatKey::Held h;
  h.enter = physicallyDown(Globals::kEnter);
  h.backspace = physicallyDown(Globals::kBackspace);
  h.returnKey = physicallyDown(Globals::kReturn);
  h.left = physicallyDown(Globals::kLeft);
  h.right = physicallyDown(Globals::kRight);
  h.up = physicallyDown(Globals::kUp);
  h.down = physicallyDown(Globals::kDown);
  return h;
}

// Never empty: LineEnds counts 0 for an empty line end, so the limit on breaks would never be
// reached and a break would insert nothing.
std::string lineEnd() { return Globals::MyLineEnd.empty() ? std::string("\n") : Globals::MyLineEnd; }
}  // namespace

// Offers the key to each taker in turn: TabTabs, the break step, the window's and room's own keys,
// then Decide. True ends the key here; false leaves it to the field.
bool Main::TextField2_KeyDown(fw::TextField& field, const std::string& key) {
  PerfLog::InputEvent();
  if (TabTabs(key, false)) return true;
  ChatKey::Input in;
  in.code = KeyCode(key);
  in.control = ControlHeld();
  in.text = field.Text();
  in.lineEnd = lineEnd();
  ChatKey::Answer a = ChatKey::BreakStep(in);
  if (a.kind == ChatKey::Kind::Consume) return true;
  if (a.kind == ChatKey::Kind::InsertBreak) {
    const int64_t start = field.SelectionStart(), length = field.SelectionLength();
    const std::string& t = in.text;
    // The selection start counts from 0 and Mid from 1, hence the + 1. In "abcd" with start 1 and
    // length 2, Left keeps "a" and Mid from 4 keeps "d", so the break replaces "bc".
    field.SetText(fw::String::Left(t, start) + in.lineEnd + fw::String::Mid(t, start + length + 1));
    field.SetSelection(start + fw::String::Len(in.lineEnd), 0);
    return true;
  }
  // The window's and the room's own keys (macros, faces) need a shown room.
  if (currentroom && KeyDown(key, false)) return true;
  // Escape moves the focus to the room view but does not end here: the key still goes on to
  // Decide.
  if (in.code == 27)
    if (auto view = ChatEnvironment1(); view && view->bg) view->bg->SetFocus();
  // Read again rather than reused from the break step, since KeyDown has run in between and may
  // have changed the field.
  in.text = field.Text();
  in.selectionLength = field.SelectionLength();
  in.held = heldKeys();
  in.historySize = int64_t(chathistory.size());
  in.historyIndex = historyindex;
  // Whether the line is whispered is decided now, from the state at its own key.
  const bool whispered = currentroom && currentroom->HasWhisperTargets();
  a = ChatKey::Decide(in);
  switch (a.kind) {
    case ChatKey::Kind::Pass:
    case ChatKey::Kind::Undecided:
      return false;
    case ChatKey::Kind::Consume:
    case ChatKey::Kind::InsertBreak:
      return true;
    case ChatKey::Kind::Recall: {
      // Decide answers Recall only for a history that is not empty and wraps the index at both
      // ends, so it can be used on chathistory directly.
      historyindex = a.index;
      const std::string& entry = chathistory[size_t(a.index)];
      field.SetText(entry);
      field.SetSelection(0, fw::String::Len(entry));
      return true;
    }
    case ChatKey::Kind::Send:
      // Cleared first: a Return that comes while the scripts run finds an empty line.
      field.SetText("");
      SendChatLine(currentroom, in.text, whispered);
      return true;
  }
  return false;
}

// Takes the line by value, because the room's scripts may rewrite it after the history has stored
// it as typed. Without a room the line is still remembered, but goes nowhere.
void Main::SendChatLine(const std::shared_ptr<TheRoom>& room, std::string line, bool whispered) {
  if (line.empty()) return;
  chathistory.push_back(ChatKey::HistoryEntry(line));
  // One past the newest entry, so the next Up recalls the line just sent: with 5 entries the index
  // is 5 and Up gives 4.
  historyindex = int64_t(chathistory.size());
  if (!room) return;
  switch (ChatKey::Classify(line)) {
    case ChatKey::LineKind::Script: {
      if (room->cyborgsAREon()) {
        KeldarController::Of(*room).executeScript(line.substr(1), false);
        return;
      }
      // Only the first reason that applies is shown; when none does, the script line ends without
      // a notice.
      std::string notice;
      if (room->ZirnGagged) notice = Strings::zirngagon();
      else if ((room->serverflags & 2) == 0) notice = Strings::cyborgdisabledserver();
      else if ((room->ROOMINFOflags & 16) != 0) notice = Strings::cyborgdisabledroom();
      if (!notice.empty()) room->logmsg(notice, kNoticeRed);
      return;
    }
    case ChatKey::LineKind::Command:
      if (auto& coms = ChatBarServices::Current().ChatComs) coms(*room, line, true);
      return;
    case ChatKey::LineKind::Talk:
      break;
  }
  room->runscriptOUTCHAT(line);
  // The scripts may have closed the tab meanwhile: a closed or destroyed room gets nothing.
  if (room->mDestroyed || std::find(roomarray.begin(), roomarray.end(), room) == roomarray.end()) return;
  // The line was not empty on entry, so an empty one here means the scripts took it and nothing is
  // left to send.
  if (line.empty()) return;
  // Offline, the line would go nowhere without a word; it stays in the history (Up).
  if (!room->ryit || room->error) {
    room->logmsg(Strings::notsentoffline(), kNoticeRed);
    return;
  }
  if (!whispered) {
    room->mWhisperSentCount = 0;
    room->sendXtlk(line, room->currentUserId);
    return;
  }
  // Offline targets are collected first and removed afterwards, so whisperIds does not change
  // under the loop that reads it.
  std::vector<int64_t> gone;
  for (int64_t id : room->whisperIds)
    if (!room->IsUserOnlineGlobally(id)) gone.push_back(id);
  for (int64_t id : gone) room->RemoveWhisperUser(id);
  // A whisper whose targets have all gone is dropped with a notice; it never falls through to
  // public talk.
  if (!room->HasWhisperTargets()) {
    room->logmsg(Strings::msgnotsent(), kNoticeRed);
    return;
  }
  // Counted after the removal, so only the remaining targets matter: with 3 left, the skip is 2
  // and the text gets the group prefix; with 1 left, the skip is untouched and the text goes out
  // plain.
  const int64_t n = int64_t(room->whisperIds.size());
  if (n > 1) room->mGroupWhisperSkip = n - 1;
  room->mWhisperSentCount = n;
  room->mWhisperSentTime = fw::Microseconds();
  const std::string text = n > 1 ? ChatKey::kGroupPrefix + line : line;
  // A copy, so the loop still reaches each target if whisperIds changes while the whispers go out.
  const std::vector<int64_t> targets = room->whisperIds;
  for (int64_t id : targets) room->sendWhisper(room->currentUserId, id, text);
}

// Passes the wheel on to the room view, with the vertical step first, and reports the event as not
// consumed.
bool Main::TextField2_MouseWheel(int64_t dx, int64_t dy) {
  if (auto view = ChatEnvironment1()) view->wheel(dy, dx);
  return false;
}

// While the mouse is over the field and vBar is not visible, the room view reaches down to the
// field's top edge. With the field at 600, a toolbar of 42 and a tab strip of 24, its height
// becomes 534.
void Main::TextField2_MouseEnter() {
  auto v = vBar();
  auto view = ChatEnvironment1();
  auto field = TextField2();
  if (!view || !field || (v && v->Visible())) return;
  auto strip = CustomTabPanelTabs1();
  auto bar = MainToolbar1();
  view->SetHeight(field->Top() - ((bar ? bar->Height() : 0) + (strip ? strip->Height() : 0)));
}

// Works the height out afresh from the window instead of restoring a saved one, so a resize during
// the hover does no harm. A bar that is absent counts as 0, and so does hBar while hidden.
void Main::TextField2_MouseExit() {
  auto view = ChatEnvironment1();
  if (!view) return;
  auto strip = CustomTabPanelTabs1();
  auto bar = MainToolbar1();
  auto h = hBar();
  view->SetHeight(Height() - (bar ? bar->Height() : 0) - (strip ? strip->Height() : 0) - ChatBoxAreaNeeded() -
                  (h && h->Visible() ? h->Height() : 0));
}
