#pragma once
// The framework's dictionary: Variant keys and values, kept in the order keys were first
// stored. Text keys compare without regard to letter case unless the dictionary is made
// case-sensitive; numeric keys by value, so 2 and 2.0 are one key.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Variant.h"

namespace fw {

class Dictionary {
public:
  explicit Dictionary(bool caseSensitiveKeys = false) : caseSensitive_(caseSensitiveKeys) {}

  int64_t Count() const { return static_cast<int64_t>(entries_.size()); }
  bool HasKey(const Variant& key) const;
  // Raises KeyNotFoundException for a missing key.
  Variant Value(const Variant& key) const;
  Variant Lookup(const Variant& key, const Variant& fallback) const;
  // A new key goes to the end; an existing one keeps its place and its first spelling.
  void SetValue(const Variant& key, Variant value);
  void Remove(const Variant& key);  // raises KeyNotFoundException for a missing key
  void Clear();

  // 0-based, in order; raise OutOfBoundsException outside 0..Count()-1.
  const Variant& Key(int64_t index) const;
  const Variant& ValueAt(int64_t index) const;
  std::vector<Variant> Keys() const;
  std::vector<Variant> Values() const;

  bool CaseSensitiveKeys() const { return caseSensitive_; }

private:
  const std::pair<Variant, Variant>& entry(int64_t index) const;

  bool caseSensitive_ = false;
  std::vector<std::pair<Variant, Variant>> entries_;
  std::unordered_map<std::string, size_t> index_;  // key text -> place in entries_
};

}  // namespace fw
