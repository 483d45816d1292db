#include "platform/base/Census.h"

namespace fw {

namespace {
// Never destroyed: objects held in other statics count themselves out at exit, after a
// table of ours would be gone.
std::map<std::string, int64_t, std::less<>>& counts() {
  static auto* table = new std::map<std::string, int64_t, std::less<>>();
  return *table;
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
