#pragma once
// Header tables of the HTTP client: text to text, names compared without regard to ASCII
// letter case (a typed table; the framework's Dictionary holds variants).
#include <map>
#include <string>
#include <strings.h>

struct HeaderNameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

using HTTPHeaders = std::map<std::string, std::string, HeaderNameLess>;
