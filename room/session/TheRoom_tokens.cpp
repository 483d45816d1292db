// The token the server grants for web requests, and the addresses it is given to. The
// token travels only over https: a prefix in the clear is stored but never gets it.
#include <string>
#include <string_view>

#include "room/TheRoom.h"

namespace {

constexpr size_t kPrefixMax = 200;
constexpr size_t kTokenMin = 16;
constexpr size_t kTokenMax = 256;

// substr stops at the end of the text, so a text shorter than the start compares unequal.
bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool tokenCharactersOk(const std::string& token) {
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '.')) return false;
  return true;
}

// The colon admits a port. An @ is refused, so a prefix cannot carry a user name before its host.
bool isHostByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':';
}

}  // namespace

bool TheRoom::IsTokenPrefix(const std::string& prefix) {
  if (prefix.size() > kPrefixMax) return false;
  std::string_view rest;
  if (startsWith(prefix, "http://"))
    rest = std::string_view(prefix).substr(7);
  else if (startsWith(prefix, "https://"))
    rest = std::string_view(prefix).substr(8);
  else
    return false;
  // The closing slash ends the prefix on a whole path segment: one ending in /img/ cannot match
  // /img2/. It also ensures that the search for a slash below finds one.
  if (rest.empty() || rest.back() != '/') return false;
  if (rest.find("..") != std::string_view::npos) return false;
  const size_t slash = rest.find('/');
  for (size_t i = 0; i < slash; ++i)
    if (!isHostByte(static_cast<unsigned char>(rest[i]))) return false;
  for (size_t i = slash + 1; i < rest.size(); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    // Only visible ASCII passes. A space could not occur anyway, since it separates the prefixes
    // in the list.
    if (c < 33 || c > 126 || c == '\\') return false;
  }
  // A slash at 0 means an empty host. For host/img/ it is at 4: bytes 0 to 3 are checked as host,
  // 5 to 8 as path.
  return slash > 0;
}

void TheRoom::SetKeldarToken(const std::string& t, const std::string& u) {
  // The old grant goes before the new one is checked, so a refused token leaves none in force.
  keldarToken.clear();
  keldarTokenPrefixes.clear();
  if (t.size() < kTokenMin || t.size() > kTokenMax || !tokenCharactersOk(t)) return;
  std::string joined;
  size_t start = 0;
  // Splits at single spaces; a doubled space gives an empty piece, which IsTokenPrefix refuses.
  while (true) {
    const size_t space = u.find(' ', start);
    const std::string piece = u.substr(start, space == std::string::npos ? std::string::npos : space - start);
    if (IsTokenPrefix(piece)) {
      keldarTokenPrefixes.push_back(piece);
      joined += (joined.empty() ? "" : " ") + piece;
    }
    if (space == std::string::npos) break;
    start = space + 1;
  }
  if (keldarTokenPrefixes.empty()) {
    debugLog(3, "[PTOKEN] dropped: no usable URL prefix", 0x00FF00);
    return;
  }
  keldarToken = t;
  // The token itself never goes to a log, only its length.
  debugLog(3, "[PTOKEN] stored, " + std::to_string(t.size()) + " bytes, for " + joined, 0x00FF00);
}

std::string TheRoom::KeldarTokenFor(const std::string& url) {
  if (keldarToken.empty()) return {};
  for (const std::string& prefix : keldarTokenPrefixes) {
    // The address must be longer than the prefix; one equal to it gets no token.
    if (prefix.size() >= url.size() || !startsWith(url, prefix)) continue;
    // The first matching prefix decides.
    if (!startsWith(prefix, "https://")) return {};
    std::string rest = url.substr(prefix.size());
    // Only the path is checked, so dots in a query do no harm: a/b?x=.. is cut to a/b.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string lowered = rest;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A dot segment could climb out of the granted path, as /img/../x resolves to /x. The lowered
    // copy catches %2E as well as %2e, and even a single encoded dot is refused.
    if (rest.find("..") != std::string::npos || lowered.find("%2e") != std::string::npos ||
        rest.find('\\') != std::string::npos)
      return {};
    return keldarToken;
  }
  return {};
}
