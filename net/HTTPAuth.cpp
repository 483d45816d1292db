#include "net/HTTPAuth.h"

#include <cstdio>
#include <strings.h>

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

std::string HTTPAuth::DigestParam(const std::string& name) const {
  size_t i = 0;
  const std::string& d = digest;
  while (i < d.size()) {
    while (i < d.size() && (d[i] == ',' || d[i] == ' ' || d[i] == '\t')) ++i;
    size_t eq = d.find('=', i);
    if (eq == std::string::npos) break;
    std::string key = d.substr(i, eq - i);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    i = eq + 1;
    while (i < d.size() && (d[i] == ' ' || d[i] == '\t')) ++i;
    std::string value;
    if (i < d.size() && d[i] == '"') {
      size_t close = d.find('"', i + 1);
      if (close == std::string::npos) close = d.size();
      value = d.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t comma = d.find(',', i);
      if (comma == std::string::npos) comma = d.size();
      value = d.substr(i, comma - i);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
      i = comma;
    }
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

std::string HTTPAuth::credentials() {
  // The scheme word is the server's, in whatever case it wrote it.
  if (strcasecmp(type.c_str(), "Basic") == 0) return type + " " + fw::Codec::EncodeBase64(username + ":" + password);
  if (strcasecmp(type.c_str(), "Digest") != 0) return {};
  std::string nonce = DigestParam("nonce");
  std::string opaque = DigestParam("opaque");
  std::string ha1 = MD5Hex(username + ":" + realm + ":" + password);
  std::string ha2 = MD5Hex(method + ":" + uri);
  bool qopAuth = false;
  std::string qop = DigestParam("qop");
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
    std::snprintf(nc, sizeof nc, "%08llx", static_cast<unsigned long long>(requestCount));
    std::string cnonce = fw::Codec::EncodeHex(fw::Digest::SecureRandomBytes(8), true);
    std::string response = MD5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2);
    header += ", response=" + Quoted(response) + ", qop=auth, nc=" + nc + ", cnonce=" + Quoted(cnonce);
  } else {
    header += ", response=" + Quoted(MD5Hex(ha1 + ":" + nonce + ":" + ha2));
  }
  if (!opaque.empty()) header += ", opaque=" + Quoted(opaque);
  header += ", algorithm=MD5";
  return header;
}
