#include "platform/base/Census.h"

namespace fw {

namespace {
std::map<std::string, int64_t, std::less<>>& counts() {
  static std::map<std::string, int64_t, std::less<>> table;
  return table;
}
}  // namespace

void CensusCreated(const char* className) { ++counts()[className]; }

void CensusDestroyed(const char* className) {
  auto& table = counts();
  auto found = table.find(std::string_view(className));
  if (found != table.end()) --found->second;
  else table.emplace(className, -1);  // shows up as a broken census
}

const std::map<std::string, int64_t, std::less<>>& CensusCounts() { return counts(); }

void CensusForget(const std::string& className) { counts().erase(className); }

}  // namespace fw
