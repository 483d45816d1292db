#pragma once
// Header tables of the HTTP client: names compare without regard to ASCII letter case.
#include <map>
#include <string>
#include <strings.h>

struct HeaderNameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

using HTTPHeaders = std::map<std::string, std::string, HeaderNameLess>;
