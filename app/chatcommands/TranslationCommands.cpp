// Translation commands: automatic translation on and off, the reader's language, bubble
// translation, one text on demand, the cache and the translator's status.
#include "app/chatcommands/Handlers.h"
#include "app/chatcommands/Xt.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorEntry.h"
#include "services/translation/TranslatorFallback.h"
#include "services/translation/TranslatorQueue.h"
#include "services/translation/TranslatorStatus.h"

namespace ChatCommands {
namespace {

// Carries out the translation commands by changing the translation preferences or calling the
// translator and its cache, then logging the result. The on, off, language and bubble commands set
// Pref values, and on and off also set the Options menu mark so that the two agree. TranslateText
// only starts a request, whose answer comes later. The two Xt commands put load or a stale entry
// into the request queue, and their outcome has to be watched elsewhere.
constexpr fw::Color kOn = fw::Color::RGB(0, 0xAA, 0);
constexpr fw::Color kOff = fw::Color::RGB(0xAA, 0, 0);
constexpr fw::Color kOffState = fw::Color::RGB(0xAA, 0x66, 0);
constexpr fw::Color kStats = fw::Color::RGB(0, 0x66, 0xAA);

std::string Filled(const std::string& text, const std::string& value) {
  return fw::String::ReplaceAllB(text, "%1", value);
}

// Trimming and lower-casing let " FR " be stored as "fr" and "Clear" match "clear".
std::string Code(const std::string& rest) { return fw::String::Lowercase(fw::String::Trim(rest)); }

// The pieces of a multi-line report, split at the line ending, empty ones included.
std::vector<std::string> Lines(const std::string& text) {
  // The list starts with one empty line, so there is always a last element to append to. An empty
  // text gives one empty line, and "a\n" gives "a" and an empty one.
  std::vector<std::string> out(1);
  for (const char ch : text)
    if (ch == '\n') out.emplace_back();
    else out.back().push_back(ch);
  return out;
}

}  // namespace

End TranslateOn(Command& c) {
  Pref::translateEnabled = true;
  // Without an argument the language chosen earlier stays in force.
  if (!c.rest.empty()) Pref::translateTargetLang = Code(c.rest);
  Pref::SetMenuChecked("OptionsTranslate", true);
  // Failures counted before this point no longer weigh on the translator once the user turns it on
  // again.
  TranslatorModule::ResetFailureCounter();
  // The message asks for the resolved language instead of echoing the argument, which may be
  // absent.
  c.log(Filled(Strings::translate_on(), TranslatorModule::ResolveTargetLang()), kOn);
  return End::Common;
}

End TranslateOff(Command& c) {
  Pref::translateEnabled = false;
  Pref::SetMenuChecked("OptionsTranslate", false);
  c.log(Strings::translate_off(), kOff);
  return End::Common;
}

End TranslateLanguage(Command& c) {
  if (c.rest.empty()) {
    c.log(Filled(Strings::translate_lang_current(), TranslatorModule::ResolveTargetLang()), kBlue);
  } else {
    Pref::translateTargetLang = Code(c.rest);
    c.log(Filled(Strings::translate_lang_set(), Pref::translateTargetLang), kOn);
  }
  return End::Common;
}

End TranslateBubbles(Command& c) {
  const std::string a = Code(c.rest);
  // Any other word, or none, leaves the preference alone and only reports it. The report uses
  // kOffState when bubbles were already off and kOff when this command asked for off.
  if (a == "on") Pref::translateBubbles = true;
  else if (a == "off") Pref::translateBubbles = false;
  if (Pref::translateBubbles) c.log(Strings::translate_bubble_on(), kOn);
  else c.log(Strings::translate_bubble_off(), a == "off" ? kOff : kOffState);
  return End::Common;
}

End TranslateText(Command& c) {
  // The first blank parts the target language from the text: "fr good morning" has pos 2, giving
  // "fr" and "good morning". A missing blank or one at position 0 would leave no text or no
  // language, so the usage is shown.
  const size_t pos = c.rest.find(' ');
  if (c.rest.empty() || pos == std::string::npos || pos < 1) {
    c.log(Strings::translate_usage(), kBlue);
    return End::Common;
  }
  // The answer is logged by the translator when it arrives.
  TranslatorModule::Translate(c.rest.substr(pos + 1), "auto", c.rest.substr(0, pos), "tilde", nullptr, false, "");
  return End::Common;
}

End TranslationCache(Command& c) {
  if (Code(c.rest) == "clear") {
    TranslatorCache::Clear();
    c.log(Strings::tcache_cleared(), kOn);
  } else {
    // Empty lines are logged here as spacing, while the status report below skips them.
    for (const auto& line : Lines(TranslatorCache::FormatStats())) c.log(line, kStats);
  }
  return End::Common;
}

End TranslatorStatus(Command& c) {
  for (const auto& line : Lines(TranslatorModule::FormatStatus()))
    if (!line.empty()) c.log(line, kBlue);
  return End::Common;
}

// A burst of distinct requests at the translator's connection cap; the first one tells
// whether the translator takes requests at all.
End XtTranslateFlood(Command& c, const std::string&) {
  constexpr int64_t kTotal = 80;
  // The tick stamp sets this run's texts apart from those of an earlier run, and the index sets
  // them apart from each other. Repeated texts would not make a burst of distinct requests.
  const std::string stamp = std::to_string(fw::Ticks());
  auto fire = [&](int64_t i) {
    return TranslatorModule::Translate("xtflood " + stamp + " " + std::to_string(i), "en", "fr", "xtflood", nullptr,
                                       false, "");
  };
  // This probe is itself the first request of the burst. A negative result is taken as a refusal,
  // and the rest is then not sent.
  if (fire(0) < 0) {
    c.log("~xt transflood: translation is OFF or not ready -- turn it on in Options > Translator, then retry. "
          "Nothing was sent.", kOrange);
    return End::Common;
  }
  c.log("~xt transflood: firing " + std::to_string(kTotal) +
            " unique translate requests. Watch [TRANSLATE] in ~cvdb -- inflight must NEVER exceed cap=6; the "
            "overflow shows as queued= and drains as slots free.",
        kBlue);
  // Starts at 1 because request 0 has already gone out, so the total is 1 + 79 = 80.
  for (int64_t i = 1; i < kTotal; ++i) fire(i);
  c.log("~xt transflood: burst sent. PASS = inflight stayed <= cap=6 the whole time (rest queued). An old/unpatched "
        "build climbs toward " + std::to_string(kTotal) + " and stack-overflows -- the HCBFHMEI crash.",
        kOrange);
  return End::Common;
}

End XtTranslateStuck(Command& c, const std::string&) {
  // Only plants the entry; this command does not wait to see it removed.
  TranslatorModule::DebugInjectStaleRequest();
  c.log("~xt transstuck: injected a stale request -- watch ~cvdb for [TRANSLATE] reaped stale within ~15s (the "
        "timeout sweep). If it never appears, the reaper Timer is not armed.",
        kOrange);
  return End::Common;
}

}  // namespace ChatCommands
