#pragma once
// The translator's configuration from the maker's web service (the cluster's key and
// addresses, whether translation is allowed, the fallback engine and its key, the OpenAI
// model names and efforts, how long a cached copy stays fresh), its fetch from up to three
// seed addresses at start-up, and the readiness every translation path asks first.
//
// Edges:
// - A TranslatorConfig is complete when its constructor returns and never changes: a newer
//   one replaces the one in force whole, so a reader holding the old one reads it unchanged.
// - The seeds are asked one at a time, in order, each once per run; an empty seed address
//   ends the walk there. A failed fetch never touches the cached text or its time.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/URLRequestSocket.h"

class TranslatorConfig {
public:
  // Empty text, or text that is no JSON object, leaves the values of a new record. Raises
  // when "openaiModels" or "servers" is present as neither an array nor null.
  explicit TranslatorConfig(const std::string& json = {});

  bool Enabled { true };
  std::string ApiKey;
  std::vector<std::string> Servers;
  std::vector<std::string> OpenAIModels;
  std::optional<std::map<std::string, std::string>> OpenAIEffort;  // model-name prefix -> effort
  int64_t MaxChars { 2000 };
  std::string FallbackEngine { "mymemory" };
  int64_t ConfigCacheHours { 1 };
  std::string DeepLApiKey;

  // The effort of the longest prefix key of the trimmed, lower-cased model name; false
  // (effort untouched) when none matches.
  bool EffortFor(const std::string& model, std::string& effort) const;
  // At most 12 characters, each "a" to "z"; the empty text qualifies.
  static bool IsEffortWord(const std::string& text);
  bool IsValid() const { return !ApiKey.empty() && !Servers.empty(); }
  int64_t ServerCount() const { return int64_t(Servers.size()); }
  std::string MaskedApiKey() const { return Mask(ApiKey); }
  std::string MaskedDeepLApiKey() const { return Mask(DeepLApiKey); }
  // "(none)", "***" up to 8 characters, else the first four, "..." and the last four.
  static std::string Mask(const std::string& key);
};

// One GET of a seed address; its answer or failure goes to the module's handlers.
class ConfigFetchSocket : public URLRequestSocket {
public:
  int64_t SeedIndex { 0 };
  std::string SeedURL;
  void Fetch(const std::string& url, int64_t seedIndex);

protected:
  void Event_Error(int64_t code) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
};

namespace TranslatorModule {

// Once per run, after the preferences load: the sweep timer, the cached configuration,
// and a fetch when that is missing, invalid or stale. Returns without waiting.
void Init();
void FetchConfig();
void TryNextSeed();
std::string SeedURLForIndex(int64_t index);
void OnConfigReceived(ConfigFetchSocket& socket, const std::string& body);
void OnConfigError(ConfigFetchSocket& socket, int64_t code, const std::string& message);
void AdvanceSeed();
bool IsReady();
// Whether a cached configuration fetched at fetchTime is still fresh at now.
bool ConfigIsFresh(const TranslatorConfig* config, int64_t fetchTime, int64_t now);

}  // namespace TranslatorModule
