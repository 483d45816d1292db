#pragma once
// Host names compare without regard to ASCII letter case, as the name system treats them.
#include <string>
#include <strings.h>

struct HostLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};
