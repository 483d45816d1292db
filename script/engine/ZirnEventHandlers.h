#pragma once
// The handlers of a spot script or of the user's script: event name (as written) to the
// body's token list. Lookups ignore letter case; names keep the order they came in.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/engine/ZirnTokenList.h"

class ZirnEventHandlers {
public:
  int64_t Count() const { return int64_t(entries_.size()); }
  bool HasKey(std::string_view name) const { return index_.count(fold(name)) != 0; }
  // Empty when there is no handler of the name.
  ZirnRef<ZirnTokenList> Lookup(std::string_view name) const {
    auto it = index_.find(fold(name));
    return it == index_.end() ? ZirnRef<ZirnTokenList>() : entries_[it->second].second;
  }
  // A name already present keeps its first handler.
  void Add(std::string name, ZirnRef<ZirnTokenList> list) {
    if (index_.emplace(fold(name), entries_.size()).second) entries_.emplace_back(std::move(name), std::move(list));
  }
  // The handler of the name replaced (or added at the end).
  void Set(std::string name, ZirnRef<ZirnTokenList> list) {
    auto it = index_.find(fold(name));
    if (it == index_.end()) return Add(std::move(name), std::move(list));
    entries_[it->second].second = std::move(list);
  }
  // The handler of the name gone; the others keep their order.
  void Remove(std::string_view name) {
    auto it = index_.find(fold(name));
    if (it == index_.end()) return;
    const size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + std::ptrdiff_t(at));
    for (auto& [key, slot] : index_)
      if (slot > at) --slot;
  }
  const std::string& Key(int64_t index) const { return entries_.at(size_t(index)).first; }
  const ZirnRef<ZirnTokenList>& ValueAt(int64_t index) const { return entries_.at(size_t(index)).second; }

private:
  // Names are runs of ASCII word characters, so folding ASCII letters is enough.
  static std::string fold(std::string_view s) {
    std::string k(s);
    for (char& c : k)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    return k;
  }
  std::vector<std::pair<std::string, ZirnRef<ZirnTokenList>>> entries_;
  std::unordered_map<std::string, size_t> index_;
};
