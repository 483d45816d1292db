/*
 * Sends a finished line either as whispers or as room chat, keeping the room's whisper counters in
 * step, and separately tests whether a typed line is too slight to translate. The test reduces the
 * line to its letters and compares them with a fixed list.
 */
#include "services/translation/TranslatorOutgoing.h"

#include <algorithm>

#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "services/translation/TranslatorLanguage.h"

namespace TranslatorModule {

void SendOutgoingChatMessage(TheRoom* room, const std::string& text) {
  if (!room || text.empty()) return;
  if (room->HasWhisperTargets()) {
    // A copy, so the counts and the loop rest on the same targets even if the selection changes
    // while sending.
    const std::vector<int64_t> targets = room->whisperIds;
    std::string line = text;
    if (targets.size() >= 2) {
      line = "[Group PM] " + text;
      // One less than the number of whispers: three targets give 2.
      room->mGroupWhisperSkip = int64_t(targets.size()) - 1;
    }
    room->mWhisperSentCount = int64_t(targets.size());
    room->mWhisperSentTime = fw::Microseconds();
    for (int64_t id : targets) room->sendWhisper(room->currentUserId, id, line);
    return;
  }
  room->mWhisperSentCount = 0;
  room->sendXtlk(text, room->currentUserId);
}

bool IsTrivialMessage(const std::string& text) {
  static const char* const kTrivial[] = {"ok",    "okay", "lol", "lmao", "rofl", "haha", "hahaha", "jaja", "jajaja",
                                         "jeje",  "xd",   "xdd", "lmfao", "wtf", "omg",  "brb",    "afk",  "thx",
                                         "wow",   "ah",   "oh",  "eh",   "hmm",  "uhm",  "mmm",    "uff"};
  const std::string trimmed = fw::String::Trim(text);
  if (trimmed.empty()) return true;
  std::string letters;
  int64_t count = 0;
  for (char32_t c : CodePoints(trimmed)) {
    // Digits, spaces and ASCII punctuation drop out, so "l.o.l!" becomes "lol" and is trivial.
    // Words run together too: "haha lol" becomes "hahalol", which is not in the list.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 192) {
      AppendUTF8(letters, c);
      ++count;
    }
  }
  if (count <= 2) return true;
  letters = fw::String::Lowercase(letters);
  return std::any_of(std::begin(kTrivial), std::end(kTrivial), [&](const char* w) { return letters == w; });
}

}  // namespace TranslatorModule
