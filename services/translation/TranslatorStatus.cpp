#include "services/translation/TranslatorStatus.h"

#include "core/Strings.h"
#include "platform/base/String.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorState.h"

namespace TranslatorModule {

std::string AgeToHuman(int64_t seconds) {
  if (seconds < 60) return fw::String::Str(seconds) + "s";
  if (seconds < 3600) return fw::String::Str(seconds / 60) + "m";
  if (seconds < 86400) return fw::String::Str(seconds / 3600) + "h";
  return fw::String::Str(seconds / 86400) + "d";
}

std::string FormatStatus() {
  if (!Config || !Config->IsValid()) return Strings::tcfg_notready();
  const TranslatorConfig& c = *Config;
  std::string out = Strings::tcfg_header() + "\n";
  out += "  " + Strings::tcfg_enabled() + ": " + fw::String::Str(c.Enabled) + "\n";
  out += "  " + Strings::tcfg_apikey() + ": " + c.MaskedApiKey() + "\n";
  out += "  " + Strings::tcfg_servers() + ": " + fw::String::Join(c.Servers, ", ") + "\n";
  out += "  maxChars: " + fw::String::Str(c.MaxChars) + "\n";
  out += "  " + Strings::tcfg_fallback() + ": " + c.FallbackEngine + "\n";
  if (!c.DeepLApiKey.empty()) out += "  DeepL: " + c.MaskedDeepLApiKey() + "\n";
  if (LastFetchTime > 0)
    out += "  " + fw::String::ReplaceAll(Strings::tcfg_cached(), "%1", AgeToHuman(SecondsSince1970() - LastFetchTime));
  return out;
}

}  // namespace TranslatorModule
