/*
 * Turns the stored text of chosen servers into rows for a list, and back again. Read parses the
 * text into key and name pairs, Rows merges these with the servers on offer and marks the stored
 * ones chosen, and Write puts the chosen rows back into text. Nothing is kept between calls, so
 * the caller holds the rows.
 */
#include "windows/prefs/SignOnKeldars.h"

#include <algorithm>
#include <set>

#include "core/SignOnKey.h"
#include "platform/base/String.h"

namespace SignOnKeldars {

std::vector<std::pair<std::string, std::string>> Read(const std::string& stored) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start <= stored.size() && !stored.empty()) {
    size_t end = stored.find('\n', start);
    if (end == std::string::npos) end = stored.size();
    const std::string line = stored.substr(start, end - start);
    // On the last line end is stored.size(), so start lands one past the size and the loop ends.
    start = end + 1;
    const size_t tab = line.find('\t');
    // Without a tab the whole line is the key and the name stays empty.
    const std::string key = SignOnKey::Lowered(fw::String::Trim(line.substr(0, tab)));
    if (key.empty()) continue;
    std::string name;
    if (tab != std::string::npos) {
      const size_t second = line.find('\t', tab + 1);
      name = line.substr(tab + 1, second == std::string::npos ? std::string::npos : second - tab - 1);
    }
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == key; });
    if (it != out.end()) it->second = name;
    else out.emplace_back(key, name);
  }
  return out;
}

std::vector<Entry> Rows(const std::string& stored, const std::vector<std::pair<std::string, std::string>>& offered) {
  const auto saved = Read(stored);
  auto savedName = [&](const std::string& key) -> const std::string* {
    for (const auto& [k, n] : saved)
      if (k == key) return &n;
    return nullptr;
  };
  std::vector<Entry> rows;
  std::set<std::string> taken;
  for (const auto& [key, serverName] : offered) {
    // The first offer of a key wins; the same set keeps stored entries from repeating offered ones
    // below.
    if (!taken.insert(key).second) continue;
    std::string name = fw::String::Trim(serverName);
    const std::string* s = savedName(key);
    if (name.empty() && s) name = *s;
    rows.push_back({key, name, s != nullptr});
  }
  for (const auto& [key, name] : saved)
    if (taken.insert(key).second) rows.push_back({key, name, true});
  // '\x01' sorts before a space, so label "ab" comes before "ab c" whatever their keys are.
  auto sortKey = [](const Entry& e) { return fw::String::Lowercase(e.Label()) + '\x01' + e.key; };
  std::stable_sort(rows.begin(), rows.end(), [&](const Entry& a, const Entry& b) { return sortKey(a) < sortKey(b); });
  return rows;
}

std::string Write(const std::vector<Entry>& rows) {
  std::string out;
  for (const auto& r : rows) {
    if (!r.chosen) continue;
    std::string label = r.Label();
    std::replace_if(label.begin(), label.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    if (!out.empty()) out += '\n';
    out += r.key + '\t' + label;
  }
  return out;
}

}  // namespace SignOnKeldars
