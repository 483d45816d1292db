#include "net/kdnsSocket.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/data/JSONItem.h"
#include "platform/base/String.h"
#include "platform/base/Variant.h"

std::string kdnsSocket::sBaseURL = "http://dns." + Pref::kMakerDomain;

void kdnsSocket::Fetch() { std::make_shared<kdnsSocket>()->Start(); }

void kdnsSocket::Start() { Get(sBaseURL + "/dns/?mtime=" + std::to_string(Pref::kdnsMtime)); }

void kdnsSocket::Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                    const std::string& content) {
  (void)url;
  (void)status;  // any status with a JSON list counts
  auto type = headers.find("Content-Type");
  // The media type alone, in any letter case; a parameter after it does not match.
  if (type == headers.end() || !fw::String::Equals(type->second, "application/json")) return;
  if (content.empty()) return;
  std::optional<Globals::TextMap> entries;
  try {
    fw::JSONItem list = fw::JSONItem::Parse(content);
    if (list.IsArray()) return;
    if (list.HasName("entries") && list.TypeOf("entries") != fw::JSONItem::Type::Null) {
      // A list that is no object is not a list of servers: keep the one in use.
      if (list.TypeOf("entries") != fw::JSONItem::Type::Object) return;
      fw::JSONItem items = list.Child("entries");
      entries.emplace();
      for (const auto& name : items.Names())
        if (items.TypeOf(name) == fw::JSONItem::Type::String) (*entries)[name] = items.Value(name).StringValue();
    }
  } catch (const fw::RuntimeException&) {
    return;  // not JSON: silently ignored
  }
  Pref::kdns = std::move(entries);
  Pref::SaveKdns(Globals::PrefsFolderForApp().Child("kdns.tmp"), content);
}
