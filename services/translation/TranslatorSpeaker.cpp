/*
 * Learns which people already write in the reader's language, so that their lines need not be
 * sent. NoteSpeakerAnswer builds a streak from the engines' answers, and SpeakerSkips consults it
 * before a send, together with the local language tests. Both share four tables under the same
 * speaker key, which ends in "|" and the language code. One answer in another language ends the
 * trust of that speaker and, through ForgetKeldarSpeakers, of others whose keys share the same
 * beginning and language.
 */
#include "services/translation/TranslatorSpeaker.h"

#include <algorithm>

#include "platform/base/String.h"
#include "services/translation/TranslatorLanguage.h"
#include "services/translation/TranslatorLog.h"
#include "services/translation/TranslatorState.h"

namespace TranslatorModule {

namespace {
constexpr int64_t kTrusted = 3;
constexpr double kWindowSeconds = 600;
constexpr size_t kTableCap = 3000;

template <class Map, class V>
V Read(const Map& map, const std::string& key, V fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && fw::String::Equals(s.substr(s.size() - tail.size()), tail);
}

// Every table is looked at before a key goes in: lines alone (no engine answering) add a
// "seen" key each, so the cap is kept where the tables grow.
void KeepTablesCapped() {
  const size_t largest = std::max({mSpeakerStreak.size(), mSpeakerSince.size(), mSpeakerSeen.size(),
                                   mSpeakerForeign.size()});
  // All four tables are emptied together, so no streak outlives the times and counters that belong
  // to it; trust is then simply learned again.
  if (largest < kTableCap) return;
  mSpeakerStreak.clear();
  mSpeakerSince.clear();
  mSpeakerSeen.clear();
  mSpeakerForeign.clear();
}
}  // namespace

bool SpeakerSkips(const std::string& key, const std::string& text) {
  KeepTablesCapped();
  const double now = ClockMicroseconds() / 1000000.0;
  const double last = Read(mSpeakerSeen, key, 0.0);
  // Noted for every line, sent or not, and after the old value was read, since the window runs
  // from the previous line.
  mSpeakerSeen[key] = now;
  const int64_t streak = Read(mSpeakerStreak, key, int64_t(0));
  // Trust needs three confirming answers and lapses after more than ten minutes of silence, though
  // the streak itself is kept.
  if (streak < kTrusted || now - last > kWindowSeconds) return false;
  if (HasOtherScriptLetters(text)) return false;
  // Accents speak against English only; in the other languages they are ordinary spelling.
  if (EndsWith(key, "|en") && HasAccentedLatin(text)) return false;
  const size_t bar = key.rfind('|');
  const std::string lang = bar == std::string::npos ? std::string() : key.substr(bar + 1);
  if (LooksLikeOtherLanguage(text, lang)) return false;
  if (!ReadsAsReaderLanguage(text, lang)) return false;
  // Counts lines held back since the last check, not time. Three lines stay unsent, the fourth
  // goes out and the count returns to 0.
  const int64_t n = Read(mSpeakerSince, key, int64_t(0)) + 1;
  if (n >= 4) {
    mSpeakerSince[key] = 0;  // this line goes out as a check
    return false;
  }
  mSpeakerSince[key] = n;
  Log("not sent: this person writes in the target language");
  return true;
}

void NoteSpeakerAnswer(const PendingTranslation& request) {
  KeepTablesCapped();
  const std::string& key = request.SpeakerKey;
  const int64_t streak = Read(mSpeakerStreak, key, int64_t(0));
  if (request.SameLanguage) {
    mSpeakerForeign[key] = false;
    // Short lines are weak evidence: under three words they neither raise the streak nor break it.
    if (CountWords(request.Text) < 3) return;
    mSpeakerStreak[key] = streak + 1;
    if (streak + 1 == kTrusted) Log("learned: a person writes in the target language, their lines stop going out");
    return;
  }
  if (streak >= kTrusted) Log("a trusted person's line needed translating: asking about every line of theirs again");
  mSpeakerStreak[key] = 0;
  mSpeakerSince[key] = 0;
  // The others are reset only when this person turns foreign, not on every further foreign line. A
  // later same-language answer arms it again.
  if (!Read(mSpeakerForeign, key, false)) {
    mSpeakerForeign[key] = true;
    ForgetKeldarSpeakers(key);
  }
}

void ForgetKeldarSpeakers(const std::string& key) {
  const size_t hash = key.find('#');
  const size_t bar = key.rfind('|');
  if (hash == std::string::npos || bar == std::string::npos) return;
  // For the key "a:1#7#b|en" the prefix is "a:1#" and the suffix "|en", so other users with the
  // same beginning and language match.
  const std::string prefix = key.substr(0, hash + 1);
  const std::string suffix = key.substr(bar);
  int64_t trusted = 0;
  for (auto& [k, streak] : mSpeakerStreak) {
    if (fw::String::Equals(k, key) || !fw::String::Equals(k.substr(0, prefix.size()), prefix) || !EndsWith(k, suffix))
      continue;
    if (streak >= kTrusted) ++trusted;
    streak = 0;
    // This may add a key, but to a different table from the one being walked, so the loop is not
    // disturbed.
    mSpeakerSince[k] = 0;
  }
  if (trusted >= 1)
    Log("someone writes in another language: asking about everybody in this keldar again (" +
        std::to_string(trusted) + " were trusted)");
}

}  // namespace TranslatorModule
