// The users the chat input whispers to, and what shows them: the status text, the chat
// bar's label and pill, and the room's marks on them (a full repaint).
#include "core/Strings.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/TheRoomChatText.h"
#include "room/session/SessionHooks.h"

namespace {
// Checked only while multiWhisperOn is set; without it, AddWhisperUser holds the list to one
// entry.
constexpr size_t kMaxWhisperTargets = 5;
}

bool TheRoom::HasWhisperTargets() { return !whisperIds.empty(); }

bool TheRoom::IsWhisperTarget(int64_t userId) {
  return std::find(whisperIds.begin(), whisperIds.end(), userId) != whisperIds.end();
}

// Works as a toggle: adding someone already on the list takes them off. whisperIds and
// whisperNames run in parallel, so each change must touch both at the same index.
void TheRoom::AddWhisperUser(int64_t userId, const std::string& name) {
  if (IsWhisperTarget(userId)) {
    RemoveWhisperUser(userId);
    return;
  }
  // With five targets a sixth is refused and the list stays as it was. Without multiWhisperOn the
  // new user replaces whoever was there.
  if (multiWhisperOn && whisperIds.size() >= kMaxWhisperTargets) {
    logmsg(Strings::maxwhispertargets(), TheRoomChatText::RGB(0xFF0000));
    return;
  }
  if (!multiWhisperOn) {
    whisperIds.clear();
    whisperNames.clear();
  }
  whisperIds.push_back(userId);
  whisperNames.push_back(name);
  // whisperuserid mirrors the first target and is 0 when there is none, so it has to be set again
  // after each change to the list.
  whisperuserid = whisperIds.front();
  UpdateWhisperText();
  auto& chat = ChatHooks::Get();
  chat.SetStatusLabelItalic(true);
  setWhisperStatus();
  chat.ShowAndFocusChatInput();
  PAINTROOM();
}

void TheRoom::RemoveWhisperUser(int64_t userId) {
  auto at = std::find(whisperIds.begin(), whisperIds.end(), userId);
  if (at != whisperIds.end()) {
    // The name goes first: its index comes from the iterator, which erasing the id would
    // invalidate.
    whisperNames.erase(whisperNames.begin() + (at - whisperIds.begin()));
    whisperIds.erase(at);
  }
  whisperuserid = whisperIds.empty() ? 0 : whisperIds.front();
  UpdateWhisperText();
  if (whisperuserid == 0) ChatHooks::Get().SetStatusLabelItalic(false);
  setWhisperStatus();
  PAINTROOM();
}

void TheRoom::CancelWhisper() {
  // Returns early when there is nothing to cancel, which spares the full repaint.
  if (whisperuserid <= 0 && whisperIds.empty()) return;
  ChatHooks::Get().SetStatusLabelItalic(false);
  whisperuserid = 0;
  whisperIds.clear();
  whisperNames.clear();
  mWhisperSentCount = 0;
  mGroupWhisperSkip = 0;
  whispertext.clear();
  setWhisperStatus();
  PAINTROOM();
}

void TheRoom::UpdateWhisperText() {
  if (whisperNames.empty()) {
    whispertext.clear();
  } else if (whisperNames.size() == 1) {
    whispertext = Strings::whisperingto() + ": " + whisperNames.front();
  } else {
    std::string names;
    // The separator is empty only before the first name, so Ann and Bob read as "Ann, Bob".
    for (const auto& n : whisperNames) names += (names.empty() ? "" : ", ") + n;
    whispertext = Strings::groupwhisper() + ": " + names + "  [X]";
  }
  ChatHooks::Get().SetStatusLabelAccent(whisperIds.size() >= 2);
}

void TheRoom::setWhisperStatus() {
  auto& chat = ChatHooks::Get();
  if (whisperIds.empty()) whispertext.clear();
  if (mouseoveruserid < 1) {
    chat.SetWhisperStatusLine(whispertext);
    chat.SetStatusLabelAccent(whisperIds.size() > 1);
  } else {
    // The user under the mouse keeps the status line; its roll-over is shown afresh.
    mouseoveruserid = 0;
    chat.MouseOverUserAgain(*this);
  }
  if (SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(*this)) chat.UpdateWhisperPill();
}
