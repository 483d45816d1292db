// The server address map "kdns": the list service's answer, kept as it came.
#include "core/Pref.h"
#include "core/PrefSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/data/JSONItem.h"

namespace Pref {

void LoadKdns(const fw::FolderItem& file) {
  try {
    if (!file || !file.Exists()) return;
    auto stream = fw::BinaryStream::Open(file);
    std::string text = stream->Read(stream->Length());
    stream->Close();
    if (text.empty()) return;
    fw::JSONItem json = fw::JSONItem::Parse(text);
    if (json.IsArray()) return;
    int64_t mtime = json.HasName("mtime") ? json.Value("mtime").IntegerValue() : 0;
    std::optional<Globals::TextMap> map;
    // A null list is no list, as a missing one: the start then puts the built-in entry in place.
    if (json.HasName("entries") && json.TypeOf("entries") != fw::JSONItem::Type::Null) {
      map.emplace();
      if (json.TypeOf("entries") == fw::JSONItem::Type::Object) {
        fw::JSONItem entries = json.Child("entries");
        for (const std::string& name : entries.Names())
          if (entries.TypeOf(name) == fw::JSONItem::Type::String) (*map)[name] = entries.Value(name).StringValue();
      }
    }
    kdnsMtime = mtime;
    kdns = std::move(map);
  } catch (...) {
    // A damaged list leaves the map as it was; the next list from the service replaces it.
  }
}

void SaveKdns(const fw::FolderItem& file, const std::string& text) {
  WritePrefFile(file, false, [&](fw::BinaryStream& s) { s.Write(text); });
}

std::string KdnsLookup(const std::string& hostPort) {
  if (kdns) {
    auto it = kdns->find(hostPort);
    if (it != kdns->end()) return it->second;
  }
  return hostPort;
}

}  // namespace Pref
