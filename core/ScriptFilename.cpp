/*
 * Judges a relative path by its text alone: first a scan of the whole name, then a walk over its
 * parts, with both kinds of slash as separators.
 */
#include "core/ScriptFilename.h"

#include <cctype>

namespace {

bool DeviceStem(std::string stem) {
  for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
         stem[3] <= '9';
}

}  // namespace

bool Globals::ValidateScriptFilename(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (unsigned char c : name)
    if (c < 32 || c == ':') return false;
  if (name[0] == '/' || name[0] == '\\' || name[0] == '.') return false;
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  size_t at = 0;
  while (true) {
    const size_t end = path.find('/', at);
    const std::string part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // An empty part comes from a doubled or trailing slash, so "a//b" and "a/" are refused.
    if (part.empty() || part == ".." || part[0] == '.') return false;
    // The stem ends at the first dot: "con.tar.gz" is refused as "con", while "console.txt"
    // passes.
    if (DeviceStem(part.substr(0, part.find('.')))) return false;
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}
