#pragma once
// Debug access codes: a master code (a setting, empty here so that none is built in) and
// the codes document fetched from three sources in turn and kept in the preferences for an
// hour. A check answers at once from the copy held now; a refresh it starts serves later
// checks only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class JSONItem;
}
class DebugAuthSocket;

namespace DebugAuth {

// 0 refused, 1 passes for the feature ("cvdb", "beta"), 2 passes as master.
int64_t CheckCode(const std::string& feature, const std::string& code);
bool MatchInArray(const fw::JSONItem* document, const std::string& key, const std::string& code,
                  const std::string& today);
void EnsureFresh();
void FetchFromSource(int64_t index);
void OnFetchSuccess(const std::string& body, int64_t index);
void OnFetchFailed(int64_t index);
void ForgetFetcher(DebugAuthSocket* socket);
int64_t SecondsSinceEpoch();
std::string TodayISO();
// Fills the transfer hooks the fetch sockets call back through.
void Install();

extern std::string masterCode;
extern std::vector<std::shared_ptr<DebugAuthSocket>> mFetchers;
extern bool mFetchInProgress;
// The clock (seconds since 1970, UTC); tests set it.
extern std::function<double()> Now;

}  // namespace DebugAuth
