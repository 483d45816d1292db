// The desktop's secret store behind the store's secret hooks.
#include "core/Pref.h"
#include "platform/Exceptions.h"
#include "platform/SecretStore.h"

namespace Pref {

namespace {
const std::string kSchema = "org.keldarchat.Preferences";
fw::SecretStore::Attributes attributes(const std::string& key) { return {{"item", key}}; }
}  // namespace

void UseDesktopSecretStore() {
  Secrets.Store = [](const std::string& key, const std::string& secret) {
    try {
      fw::SecretStore::Store(kSchema, attributes(key), "KeldarChat " + key, secret);
      return true;
    } catch (const fw::RuntimeException&) {
      return false;  // no secret service: the caller keeps the value itself
    }
  };
  Secrets.Lookup = [](const std::string& key) -> std::optional<std::string> {
    try {
      return fw::SecretStore::Lookup(kSchema, attributes(key));
    } catch (const fw::RuntimeException&) {
      return std::nullopt;
    }
  };
  Secrets.Clear = [](const std::string& key) {
    try {
      fw::SecretStore::Clear(kSchema, attributes(key));
    } catch (const fw::RuntimeException&) {
    }
  };
}

}  // namespace Pref
