#pragma once
// Live objects per class, for the diagnostics' census. A class counts itself by holding a
// CensusMark member: every constructor (copies too) counts one up, the destructor one down.
// Loop thread only, like everything that makes these objects.
#include <cstdint>
#include <map>
#include <string>

namespace fw {

void CensusCreated(const char* className);
void CensusDestroyed(const char* className);
// Class name to live count; a negative count means a destruction nobody counted in.
const std::map<std::string, int64_t, std::less<>>& CensusCounts();
// Drops a class's count (tests that count names of their own).
void CensusForget(const std::string& className);

class CensusMark {
public:
  explicit CensusMark(const char* className) : name_(className) { CensusCreated(name_); }
  CensusMark(const CensusMark& other) : name_(other.name_) { CensusCreated(name_); }
  CensusMark& operator=(const CensusMark&) { return *this; }  // each object keeps its own count
  ~CensusMark() { CensusDestroyed(name_); }

private:
  const char* name_;
};

}  // namespace fw
