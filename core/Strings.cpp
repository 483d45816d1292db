/*
 * Expands core/Strings.def twice: once into one accessor function per text, once into a table of
 * keys and English texts. The accessors go straight to the framework's lookup; Lookup and HasKey
 * first search an index over the table, which catches an unknown key built at run time. Fill works
 * on text already fetched.
 */
#include "core/Strings.h"

#include <unordered_map>

#include "platform/base/Exceptions.h"
#include "platform/base/Localization.h"

namespace Strings {

#define KC_STRING(key, text) \
  std::string key(std::string_view language) { return fw::Localization::Lookup("Strings." #key, text, language); }
#define KC_STRING_AS(name, key, text) \
  std::string name(std::string_view language) { return fw::Localization::Lookup("Strings." key, text, language); }
#include "core/Strings.def"
#undef KC_STRING
#undef KC_STRING_AS

namespace {

constexpr Entry kEntries[] = {
#define KC_STRING(key, text) {#key, text},
#define KC_STRING_AS(name, key, text) {key, text},
#include "core/Strings.def"
#undef KC_STRING
#undef KC_STRING_AS
};

const Entry* findEntry(std::string_view key) {
  static const auto index = [] {
    std::unordered_map<std::string_view, const Entry*> byKey;
    // The index views the key literals and points into the constant table, so both outlive it; of
    // two equal keys emplace keeps the first.
    for (const Entry& e : kEntries) byKey.emplace(e.key, &e);
    return byKey;
  }();
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

std::span<const Entry> All() { return kEntries; }

bool HasKey(std::string_view key) { return findEntry(key) != nullptr; }

std::string Lookup(std::string_view key, std::string_view language) {
  const Entry* e = findEntry(key);
  if (!e) throw fw::KeyNotFoundException("No interface text \"" + std::string(key) + "\"");
  return fw::Localization::Lookup("Strings." + std::string(e->key), e->english, language);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      size_t n = static_cast<size_t>(text[i + 1] - '1');
      // Without a value the percent sign is copied as it is. One digit is read: "%12" is the first
      // value followed by "2".
      if (n < values.size()) {
        out += values.begin()[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace Strings
