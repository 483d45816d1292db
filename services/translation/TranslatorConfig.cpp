#include "services/translation/TranslatorConfig.h"

#include <cmath>

#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/JSONItem.h"
#include "platform/loop/Loop.h"
#include "services/translation/TranslatorQueue.h"
#include "services/translation/TranslatorState.h"

namespace {

// A present value of any type, as the field's type wants it.
std::string AsText(const fw::Variant& v) { return v.IsNil() ? std::string() : v.StringValue(); }
int64_t AsInteger(const fw::Variant& v) { return v.IsNil() ? 0 : v.IntegerValue(); }

// "servers" and "openaiModels": missing or null leave the list empty, an array gives its
// non-empty texts in order, anything else refuses the whole configuration.
std::vector<std::string> TextList(const fw::JSONItem& root, const char* name) {
  std::vector<std::string> out;
  if (!root.HasName(name) || root.TypeOf(name) == fw::JSONItem::Type::Null) return out;
  if (root.TypeOf(name) != fw::JSONItem::Type::Array)
    throw fw::RuntimeException(std::string("translator configuration: \"") + name + "\" is not an array");
  const fw::JSONItem list = root.Child(name);
  for (int64_t i = 0; i < list.Count(); ++i) {
    const auto type = list.TypeAt(i);
    if (type == fw::JSONItem::Type::Object || type == fw::JSONItem::Type::Array) continue;
    std::string entry = AsText(list.ValueAt(i));
    if (!entry.empty()) out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

TranslatorConfig::TranslatorConfig(const std::string& json) {
  if (json.empty()) return;
  fw::JSONItem root;
  try {
    root = fw::JSONItem::Parse(json);
  } catch (...) {
    return;  // not JSON: the values of a new record, which is not valid
  }
  if (root.IsArray()) return;
  auto read = [&](const char* name) { return root.Value(name); };
  if (root.HasName("enabled")) Enabled = root.TypeOf("enabled") != fw::JSONItem::Type::Null && read("enabled").BooleanValue();
  if (root.HasName("apiKey")) ApiKey = AsText(read("apiKey"));
  if (root.HasName("maxChars")) MaxChars = AsInteger(read("maxChars"));
  if (root.HasName("fallbackEngine")) FallbackEngine = AsText(read("fallbackEngine"));
  if (root.HasName("deeplApiKey")) DeepLApiKey = AsText(read("deeplApiKey"));
  if (root.HasName("configCacheHours")) ConfigCacheHours = AsInteger(read("configCacheHours"));
  OpenAIModels = TextList(root, "openaiModels");
  if (root.HasName("openaiEffort") && root.TypeOf("openaiEffort") == fw::JSONItem::Type::Object) {
    try {
      const fw::JSONItem efforts = root.Child("openaiEffort");
      std::map<std::string, std::string> map;
      for (const auto& member : efforts.Names()) {
        const std::string key = fw::String::Lowercase(fw::String::Trim(member));
        const auto type = efforts.TypeOf(member);
        if (type == fw::JSONItem::Type::Object || type == fw::JSONItem::Type::Array) continue;
        const std::string effort = fw::String::Lowercase(fw::String::Trim(AsText(efforts.Value(member))));
        if (!key.empty() && IsEffortWord(effort)) map[key] = effort;
      }
      OpenAIEffort = std::move(map);
    } catch (...) {
      OpenAIEffort.reset();  // a member that cannot be read drops the whole map, nothing else
    }
  }
  Servers = TextList(root, "servers");
}

bool TranslatorConfig::EffortFor(const std::string& model, std::string& effort) const {
  if (!OpenAIEffort) return false;
  const std::string name = fw::String::Lowercase(fw::String::Trim(model));
  const std::string* best = nullptr;
  size_t bestLength = 0;
  for (const auto& [prefix, value] : *OpenAIEffort) {
    if (name.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() > bestLength)) {
      best = &value;
      bestLength = prefix.size();
    }
  }
  if (!best) return false;
  effort = *best;
  return true;
}

bool TranslatorConfig::IsEffortWord(const std::string& text) {
  if (text.size() > 12) return false;
  for (char c : text)
    if (c < 'a' || c > 'z') return false;
  return true;
}

std::string TranslatorConfig::Mask(const std::string& key) {
  const int64_t length = fw::String::Len(key);
  if (length == 0) return "(none)";
  if (length <= 8) return "***";
  return fw::String::Left(key, 4) + "..." + fw::String::Right(key, 4);
}

void ConfigFetchSocket::Fetch(const std::string& url, int64_t seedIndex) {
  SeedURL = url;
  SeedIndex = seedIndex;
  Get(url);
}

void ConfigFetchSocket::Event_Error(int64_t code) { TranslatorModule::OnConfigError(*this, code, {}); }

void ConfigFetchSocket::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                           const std::string& content) {
  if (status >= 200 && status <= 299) TranslatorModule::OnConfigReceived(*this, content);
  else TranslatorModule::OnConfigError(*this, status, content);
}

namespace TranslatorModule {

namespace {
// A socket is let go from inside its own event, which goes on using it after the module's
// handler returns: it is kept until the loop's next turn.
void Release(std::shared_ptr<ConfigFetchSocket>& socket) {
  if (socket) fw::CallLater(0, [held = std::move(socket)] {});
  socket.reset();
}

int64_t NowSeconds() { return int64_t(std::floor(ClockSeconds())); }
}  // namespace

bool ConfigIsFresh(const TranslatorConfig* config, int64_t fetchTime, int64_t now) {
  if (!config || !config->IsValid()) return false;
  const int64_t age = now - fetchTime;
  // Whole hours of age against the hours: the hours come from the service, unbounded, and
  // turned into seconds they could wrap round.
  return age >= 0 && age / 3600 < config->ConfigCacheHours;
}

void Init() {
  if (mInitialized) return;
  mInitialized = true;
  if (!mSweepTimer) {
    mSweepTimer = std::make_unique<fw::Timer>();
    mSweepTimer->Action = [](fw::Timer& timer) { ReapStaleRequests(timer); };
    mSweepTimer->SetPeriod(15000);
    mSweepTimer->SetRunMode(fw::Timer::Mode::Multiple);
  }
  if (!Pref::translateLastConfigJSON.empty()) {
    try {
      Config = std::make_shared<TranslatorConfig>(Pref::translateLastConfigJSON);
      LastFetchTime = Pref::translateLastConfigFetchTime;
    } catch (...) {
      Config.reset();
    }
  }
  if (ConfigIsFresh(Config.get(), LastFetchTime, NowSeconds())) return;
  FetchConfig();
}

void FetchConfig() {
  mPendingSeedIndex = 0;
  TryNextSeed();
}

std::string SeedURLForIndex(int64_t index) {
  switch (index) {
    case 0: return Pref::translateConfigSeedURL1;
    case 1: return Pref::translateConfigSeedURL2;
    case 2: return Pref::translateConfigSeedURL3;
    default: return {};
  }
}

void TryNextSeed() {
  const std::string address = SeedURLForIndex(mPendingSeedIndex);
  if (address.empty()) return;  // the walk is over; whatever is in force stays
  Release(mActiveSocket);
  mActiveSocket = std::make_shared<ConfigFetchSocket>();
  mActiveSocket->Fetch(address, mPendingSeedIndex);
}

void OnConfigReceived(ConfigFetchSocket&, const std::string& body) {
  std::shared_ptr<TranslatorConfig> record;
  if (!body.empty()) {
    try {
      record = std::make_shared<TranslatorConfig>(body);
    } catch (...) {
      record.reset();
    }
  }
  if (!record || !record->IsValid()) {
    AdvanceSeed();
    return;
  }
  Config = std::move(record);
  LastFetchTime = NowSeconds();
  Release(mActiveSocket);
  Pref::translateLastConfigJSON = body;
  Pref::translateLastConfigFetchTime = LastFetchTime;
}

void OnConfigError(ConfigFetchSocket&, int64_t, const std::string&) { AdvanceSeed(); }

void AdvanceSeed() {
  Release(mActiveSocket);
  ++mPendingSeedIndex;
  TryNextSeed();
}

bool IsReady() { return Config && Config->IsValid(); }

}  // namespace TranslatorModule
