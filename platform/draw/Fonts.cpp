#include "platform/draw/Fonts.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace fw::Fonts {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Faces of other desktops that the program names, and what stands in for them when they
// are not installed. The generic names are resolved by fontconfig to installed fonts.
const std::map<std::string, std::string>& substitutes() {
  static const std::map<std::string, std::string> table = {
      {"system", "Sans"},          {"smallsystem", "Sans"},     {"segoe ui", "Sans"},
      {"arial", "Sans"},           {"helvetica", "Sans"},       {"tahoma", "Sans"},
      {"verdana", "Sans"},         {"ms sans serif", "Sans"},   {"microsoft sans serif", "Sans"},
      {"lucida grande", "Sans"},   {"trebuchet ms", "Sans"},    {"calibri", "Sans"},
      {"comic sans ms", "Sans"},   {"times new roman", "Serif"}, {"times", "Serif"},
      {"georgia", "Serif"},        {"courier new", "Monospace"}, {"courier", "Monospace"},
      {"consolas", "Monospace"},   {"lucida console", "Monospace"}, {"monaco", "Monospace"},
      {"sans", "Sans"},            {"sans-serif", "Sans"},      {"serif", "Serif"},
      {"monospace", "Monospace"},
  };
  return table;
}

const std::set<std::string>& installedLower() {
  static const std::set<std::string> names = [] {
    std::set<std::string> s;
    for (const std::string& f : FontFamilies()) s.insert(lower(f));
    return s;
  }();
  return names;
}

}  // namespace

void StartFontSetup() { pango_cairo_font_map_get_default(); }

std::vector<std::string> FontFamilies() {
  PangoFontFamily** families = nullptr;
  int n = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &n);
  std::vector<std::string> names;
  names.reserve(size_t(n));
  for (int i = 0; i < n; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
  g_free(families);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string Resolve(std::string_view name) {
  std::string key = lower(name);
  // "System" is never a real face, even where a font of that name happens to exist.
  if (key != "system" && key != "smallsystem" && !key.empty() && installedLower().count(key)) return std::string(name);
  auto it = substitutes().find(key);
  return it != substitutes().end() ? it->second : "Sans";
}

double DefaultTextSize(std::string_view name) { return lower(name) == "smallsystem" ? 10.0 : 12.0; }

}  // namespace fw::Fonts
