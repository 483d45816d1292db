/*
 * Keeps the pairs in insertion order in entries_, and finds them through index_, which maps a
 * key's text to its place. Each lookup by key makes that text with the same case setting. The two
 * containers must change together, or a place would point at the wrong pair.
 */
#include "platform/base/Dictionary.h"

#include "platform/base/Exceptions.h"

namespace fw {

bool Dictionary::HasKey(const Variant& key) const { return index_.count(key.KeyText(caseSensitive_)) != 0; }

Variant Dictionary::Value(const Variant& key) const {
  auto it = index_.find(key.KeyText(caseSensitive_));
  if (it == index_.end()) throw KeyNotFoundException("key not found: " + key.StringValue());
  return entries_[it->second].second;
}

Variant Dictionary::Lookup(const Variant& key, const Variant& fallback) const {
  auto it = index_.find(key.KeyText(caseSensitive_));
  return it == index_.end() ? fallback : entries_[it->second].second;
}

void Dictionary::SetValue(const Variant& key, Variant value) {
  // The current size is the place a new pair will take. For a known key emplace changes nothing,
  // and only the value is replaced.
  auto [it, added] = index_.emplace(key.KeyText(caseSensitive_), entries_.size());
  if (added) entries_.emplace_back(key, std::move(value));
  else entries_[it->second].second = std::move(value);
}

void Dictionary::Remove(const Variant& key) {
  auto it = index_.find(key.KeyText(caseSensitive_));
  if (it == index_.end()) throw KeyNotFoundException("key not found: " + key.StringValue());
  size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  // Closes the gap: with place 1 of 0 to 2 removed, the pair at 2 moves to 1. This visits the
  // whole index, so removal slows as the dictionary grows.
  for (auto& [text, place] : index_)
    if (place > at) --place;
}

void Dictionary::Clear() {
  entries_.clear();
  index_.clear();
}

// The reference points into entries_, so adding or removing keys may invalidate it.
const std::pair<Variant, Variant>& Dictionary::entry(int64_t index) const {
  if (index < 0 || index >= Count()) throw OutOfBoundsException("dictionary index " + std::to_string(index));
  return entries_[static_cast<size_t>(index)];
}

const Variant& Dictionary::Key(int64_t index) const { return entry(index).first; }
const Variant& Dictionary::ValueAt(int64_t index) const { return entry(index).second; }

std::vector<Variant> Dictionary::Keys() const {
  std::vector<Variant> keys;
  keys.reserve(entries_.size());
  for (const auto& e : entries_) keys.push_back(e.first);
  return keys;
}

std::vector<Variant> Dictionary::Values() const {
  std::vector<Variant> values;
  values.reserve(entries_.size());
  for (const auto& e : entries_) values.push_back(e.second);
  return values;
}

}  // namespace fw
