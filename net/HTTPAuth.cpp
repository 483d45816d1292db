#include "net/HTTPAuth.h"

#include <cstdio>
#include <cstdint>
#include <strings.h>

#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"

namespace {
std::string MD5Hex(const std::string& s) { return fw::Codec::EncodeHex(fw::Digest::MD5(s), true); }

// A value inside double quotes: no quote, backslash or line break can end it early.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r' || c == '\n') continue;
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
}  // namespace

// The challenge's parameters, read one at a time from the start: a name up to "=", then a
// quoted value (commas allowed inside) or a bare one up to the next comma or quote. A name
// that comes again replaces the earlier value.
std::map<std::string, std::string> HTTPAuth::digestDictionary() const {
  std::map<std::string, std::string> out;
  const std::string& d = digest;
  const auto blank = [&](size_t i) { return i < d.size() && (d[i] == ' ' || d[i] == '\t' || d[i] == '\r' || d[i] == '\n'); };
  size_t i = 0;
  while (i < d.size()) {
    while (blank(i)) ++i;
    if (i < d.size() && d[i] == ',') ++i;
    while (blank(i)) ++i;
    const size_t eq = d.find('=', i);
    if (eq == std::string::npos || eq == i) break;
    std::string key = d.substr(i, eq - i);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    i = eq + 1;
    while (blank(i)) ++i;
    std::string value;
    if (i < d.size() && d[i] == '"') {
      ++i;
      while (blank(i)) ++i;
      size_t close = d.find('"', i);
      if (close == std::string::npos) close = d.size();
      value = d.substr(i, close - i);
      i = close + 1;
    } else {
      size_t end = d.find_first_of(",\"", i);
      if (end == std::string::npos) end = d.size();
      value = d.substr(i, end - i);
      i = end < d.size() && d[end] == '"' ? end + 1 : end;
    }
    out[fw::String::Lowercase(key)] = value;
  }
  return out;
}

std::string HTTPAuth::DigestParam(const std::string& name) const {
  const auto params = digestDictionary();
  const auto found = params.find(fw::String::Lowercase(name));
  return found == params.end() ? std::string() : found->second;
}

std::string HTTPAuth::credentials() {
  // The scheme word is the server's, in whatever case it wrote it.
  if (strcasecmp(type.c_str(), "Basic") == 0) return type + " " + fw::Codec::EncodeBase64(username + ":" + password);
  if (strcasecmp(type.c_str(), "Digest") != 0) return {};
  const auto params = digestDictionary();
  const auto param = [&](const char* name) {
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
  };
  const std::string nonce = param("nonce");
  const std::string opaque = param("opaque");
  const std::string ha1 = MD5Hex(username + ":" + realm + ":" + password);
  const std::string ha2 = MD5Hex(method + ":" + uri);
  bool qopAuth = false;
  const std::string qop = param("qop");
  for (size_t start = 0; start <= qop.size();) {
    size_t comma = qop.find(',', start);
    std::string word = qop.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t a = word.find_first_not_of(" \t"), b = word.find_last_not_of(" \t");
    if (a != std::string::npos && strcasecmp(word.substr(a, b - a + 1).c_str(), "auth") == 0) qopAuth = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string header = type + " username=" + Quoted(username) + ", realm=" + Quoted(realm) +
                       ", nonce=" + Quoted(nonce) + ", uri=" + Quoted(uri);
  if (qopAuth) {
    ++requestCount;
    char nc[16];
    std::snprintf(nc, sizeof nc, "%08x", static_cast<unsigned>(static_cast<uint64_t>(requestCount) & 0xFFFFFFFFu));
    const std::string cnonce = fw::Codec::EncodeHex(fw::Digest::SecureRandomBytes(4), true);
    const std::string response = MD5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2);
    header += ", qop=auth, nc=" + std::string(nc) + ", cnonce=" + Quoted(cnonce) + ", response=" + Quoted(response);
  } else {
    header += ", response=" + Quoted(MD5Hex(ha1 + ":" + nonce + ":" + ha2));
  }
  // The server's opaque value goes back unchanged: a server that checks it refuses an answer
  // without it.
  if (!opaque.empty()) header += ", opaque=" + Quoted(opaque);
  return header;
}
