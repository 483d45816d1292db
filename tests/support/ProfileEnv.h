#pragma once
// The environment for a program started with a fresh profile: this process's variables,
// with HOME and the XDG folders pointed at the profile's home, data, config and cache.
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace kc_test {

inline std::vector<std::string> ProfileEnvironment(const std::filesystem::path& profile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + (profile / "home").string());
  env.push_back("XDG_DATA_HOME=" + (profile / "data").string());
  env.push_back("XDG_CONFIG_HOME=" + (profile / "config").string());
  env.push_back("XDG_CACHE_HOME=" + (profile / "cache").string());
  return env;
}

}  // namespace kc_test
