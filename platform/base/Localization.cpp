#include "platform/base/Localization.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

namespace fw::Localization {
namespace {

// One table per language, keyed by the full name.
using Table = std::unordered_map<std::string, std::string>;

std::map<std::string, Table, std::less<>>& tables() {
  static std::map<std::string, Table, std::less<>> all;
  return all;
}

std::string& chosenLanguage() {
  static std::string chosen;
  return chosen;
}

// "de_DE.UTF-8@euro" and "DE-de" both become "de_de": lower case, '_' between the parts,
// without the character set and the modifier of a locale name.
std::string normalise(std::string_view code) {
  std::string out;
  for (char c : code) {
    if (c == '.' || c == '@') break;
    if (c == '-') c = '_';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  return out;
}

std::string fromEnvironment() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string_view v(value);
    v = v.substr(0, v.find(':'));  // LANGUAGE may list several
    std::string code = normalise(v);
    if (code.empty()) continue;
    if (code == "c" || code == "posix") return "en";
    return code;
  }
  return "en";
}

const Table* tableFor(const std::string& code) {
  auto it = tables().find(code);
  return it == tables().end() ? nullptr : &it->second;
}

std::optional<std::string> find(const std::string& code, std::string_view fullName) {
  const Table* table = tableFor(code);
  if (!table) return std::nullopt;
  auto it = table->find(std::string(fullName));
  if (it == table->end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string Lookup(std::string_view fullName, std::string_view english, std::string_view language) {
  // Most runs hold no translations at all; every text the program shows passes here.
  if (tables().empty()) return std::string(english);
  std::string code = language.empty() ? InterfaceLanguage() : normalise(language);
  if (auto text = find(code, fullName)) return *text;
  if (auto bar = code.find('_'); bar != std::string::npos) {
    if (auto text = find(code.substr(0, bar), fullName)) return *text;
  }
  return std::string(english);
}

std::string InterfaceLanguage() {
  if (!chosenLanguage().empty()) return chosenLanguage();
  return fromEnvironment();
}

void SetInterfaceLanguage(std::string_view language) { chosenLanguage() = normalise(language); }

void AddTranslation(std::string_view language, std::string_view fullName, std::string_view text) {
  tables()[normalise(language)][std::string(fullName)] = std::string(text);
}

void ClearTranslations() { tables().clear(); }

}  // namespace fw::Localization
