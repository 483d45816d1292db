#pragma once
// One remembered answer to an HTTP authentication challenge: the challenge (scheme, realm
// and the Digest parameters after the realm), the request it was met on, and what the user
// typed. Kept in memory for the run only.
#include <cstdint>
#include <map>
#include <string>

class HTTPAuth {
public:
  std::string type;    // "Basic" or "Digest"
  std::string realm;
  std::string digest;  // the challenge text after the realm's closing quote
  std::string uri;
  std::string method;
  std::string username;
  std::string password;
  int64_t requestCount { 0 };  // the Digest nonce count of the last answer

  // The "Authorization" value for the next request; "" for another scheme. A Digest answer
  // advances requestCount and draws a fresh client nonce each time.
  std::string credentials();

  // A Digest parameter of the challenge ("" when absent), the name in any case; quoted
  // values without quotes.
  std::string DigestParam(const std::string& name) const;
  // Every parameter of the challenge, by its lower-case name.
  std::map<std::string, std::string> digestDictionary() const;
};
