// The desktop's secret store behind the store's secret hooks.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/Exceptions.h"
#include "platform/data/SecretStore.h"

namespace Pref {

namespace {
const std::string kSchema = "org.keldarchat.Preferences";
fw::SecretStore::Attributes attributes(const std::string& key) { return {{"item", key}}; }
// Once the service has failed to answer, the run goes on without it rather than wait again
// at every entry of every save.
bool gUnavailable = false;
// The keys the store has told this run it does not hold (or that it cleared): clearing them
// again at every save would cost a round trip to the service each time, and a service that
// does not answer a clear holds the loop for its whole time-out.
std::set<std::string> gAbsent;
// What the store is known to hold, by key (stored or read this run): every save hands each
// secret over again, and writing an unchanged one would cost the same round trip, at the
// quit too, where a service that does not answer held the close for its whole time-out.
std::map<std::string, std::string> gHeld;
std::vector<std::function<void()>> gDeferredReads;

// The quit answers within a second: a service that stopped answering during the run is
// waited for a short while only, and what it did not take stays in the settings' own file.
constexpr int64_t kQuitTimeoutMs = 300;
struct QuitTimeout {
  int64_t saved = fw::SecretStore::TimeoutMs;
  QuitTimeout() {
    if (Globals::appIsQuitting && saved > kQuitTimeoutMs) fw::SecretStore::TimeoutMs = kQuitTimeoutMs;
  }
  ~QuitTimeout() { fw::SecretStore::TimeoutMs = saved; }
};
}  // namespace

void DeferSecretRead(std::function<void()> read) {
  if (DeferSecretReads) gDeferredReads.push_back(std::move(read));
  else read();
}

void TakeDeferredSecrets() {
  DeferSecretReads = false;
  auto reads = std::move(gDeferredReads);
  gDeferredReads.clear();
  for (auto& read : reads) read();
}

void UseDesktopSecretStore() {
  Secrets.Store = [](const std::string& key, const std::string& secret) {
    if (gUnavailable) return false;
    if (auto held = gHeld.find(key); held != gHeld.end() && held->second == secret) return true;
    try {
      QuitTimeout bound;
      fw::SecretStore::Store(kSchema, attributes(key), "KeldarChat " + key, secret);
      gAbsent.erase(key);
      gHeld[key] = secret;
      return true;
    } catch (const fw::RuntimeException&) {
      gUnavailable = true;
      return false;  // no secret service: the caller keeps the value itself
    }
  };
  Secrets.Lookup = [](const std::string& key) -> std::optional<std::string> {
    if (gUnavailable) return std::nullopt;
    try {
      QuitTimeout bound;
      auto found = fw::SecretStore::Lookup(kSchema, attributes(key));
      if (!found) gAbsent.insert(key);
      else gHeld[key] = *found;
      return found;
    } catch (const fw::RuntimeException&) {
      gUnavailable = true;
      return std::nullopt;
    }
  };
  Secrets.Clear = [](const std::string& key) {
    if (gUnavailable || gAbsent.count(key)) return;
    try {
      gHeld.erase(key);
      QuitTimeout bound;
      fw::SecretStore::Clear(kSchema, attributes(key));
      gAbsent.insert(key);
    } catch (const fw::RuntimeException&) {
      gUnavailable = true;
    }
  };
}

}  // namespace Pref
