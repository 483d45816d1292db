/*
 * Decides whether an entered code opens a debug feature, by the master code and a cached JSON
 * document of codes. CheckCode may start a refresh, then reads the stored copy. A refresh walks
 * the sources by index: a failure moves on to the next, and the first acceptable document replaces
 * the cache and ends the walk. The fetch sockets report back through hooks, so Install has to run
 * before the first fetch.
 */
#include "services/reports/DebugAuth.h"

#include <ctime>

#include "core/Globals.h"
#include "core/InFlight.h"
#include "core/Pref.h"
#include "net/DebugAuthSocket.h"
#include "net/TransferHooks.h"
#include "platform/base/String.h"
#include "platform/data/DateTime.h"
#include "platform/data/JSONItem.h"

namespace DebugAuth {

std::string masterCode;
std::vector<std::shared_ptr<DebugAuthSocket>> mFetchers;
bool mFetchInProgress = false;
std::function<double()> Now = [] { return fw::DateTime::Now().SecondsFrom1970(); };

namespace {

std::string trimmed(const std::string& s) { return fw::String::Trim(s); }
// An empty first code never matches, so an array entry that lacks a code cannot pass.
bool sameCode(const std::string& a, const std::string& b) { return !a.empty() && fw::String::Equals(a, b); }
bool isMaster(const std::string& code) { return !masterCode.empty() && sameCode(code, masterCode); }

bool holdsArray(const fw::JSONItem& doc, const std::string& key) {
  return doc.HasName(key) && doc.TypeOf(key) == fw::JSONItem::Type::Array;
}

std::string textOf(const fw::Variant& v) { return v.IsNil() ? std::string() : v.StringValue(); }

}  // namespace

int64_t CheckCode(const std::string& feature, const std::string& code) {
  if (code.empty()) return 0;
  // The master code is compared before EnsureFresh, first as typed and then trimmed, so it works
  // without any document and starts no fetch.
  if (isMaster(code)) return 2;
  const std::string t = trimmed(code);
  if (t.empty()) return 0;
  if (isMaster(t)) return 2;
  EnsureFresh();
  if (Pref::debugAuthCacheJSON.empty()) return 0;
  const std::string today = TodayISO();
  try {
    const fw::JSONItem doc = fw::JSONItem::Parse(Pref::debugAuthCacheJSON);
    // The master list comes first, so a code found in both lists returns 2, not 1.
    if (MatchInArray(&doc, "master", t, today)) return 2;
    if (MatchInArray(&doc, feature, t, today)) return 1;
  } catch (const std::exception&) {
  }
  return 0;
}

bool MatchInArray(const fw::JSONItem* document, const std::string& key, const std::string& code,
                  const std::string& today) {
  if (!document || document->IsArray() || !holdsArray(*document, key)) return false;
  const fw::JSONItem list = document->Child(key);
  for (int64_t i = 0; i < list.Count(); ++i) {
    std::string entry, until;
    const auto type = list.TypeAt(i);
    if (type == fw::JSONItem::Type::Object) {
      const fw::JSONItem e = list.ChildAt(i);
      if (e.HasName("code")) entry = textOf(e.Value("code"));
      if (e.HasName("until")) until = textOf(e.Value("until"));
    } else if (type == fw::JSONItem::Type::Array) {
      continue;
    } else {
      entry = textOf(list.ValueAt(i));
    }
    // An expired match does not end the search: a later entry with the same code may still be
    // valid.
    if (!sameCode(entry, code)) continue;
    // Compared as text, which follows the calendar as long as both are zero-padded year-month-day:
    // "09" sorts before "10", while "9" would sort after it. The last day itself still passes, and
    // an entry without a date does not expire.
    if (until.empty() || until >= today) return true;
  }
  return false;
}

void EnsureFresh() {
  if (mFetchInProgress) {
    Globals::StallMark("DebugAuth.EnsureFresh skipped, already fetching");
    return;
  }
  const int64_t now = SecondsSinceEpoch();
  const int64_t age = now - Pref::debugAuthCacheTime;
  // An age of 3599 seconds is fresh and 3600 is not. A negative age means the clock was set back,
  // and the copy is fetched anew.
  if (!Pref::debugAuthCacheJSON.empty() && age >= 0 && age < 3600) {
    Globals::StallMark("DebugAuth.EnsureFresh skipped, token still fresh");
    return;
  }
  Globals::StallMark("DebugAuth.EnsureFresh in");
  // Set before the call, because a walk that fails at every source can clear the flag before
  // FetchFromSource returns; setting it afterwards would block later refreshes.
  mFetchInProgress = true;
  FetchFromSource(0);
  Globals::StallMark("DebugAuth.EnsureFresh out");
}

void FetchFromSource(int64_t index) {
  // Past the last source the walk gives up. The cached document and its time stay as they were, so
  // the next check that finds them too old tries again.
  if (index < 0 || index >= DebugAuthSocket::kSources) {
    mFetchInProgress = false;
    return;
  }
  try {
    auto socket = std::make_shared<DebugAuthSocket>();
    socket->SourceIndex = index;
    mFetchers.push_back(socket);
    socket->Fetch();
  } catch (const std::exception&) {
    OnFetchFailed(index);
  }
}

void OnFetchSuccess(const std::string& body, int64_t index) {
  bool accepted = false;
  try {
    const fw::JSONItem doc = fw::JSONItem::Parse(body);
    // One of the three arrays is enough. Any other reply counts as a failure of this source, so it
    // cannot overwrite a usable cached copy.
    accepted = !doc.IsArray() && (holdsArray(doc, "master") || holdsArray(doc, "cvdb") || holdsArray(doc, "beta"));
  } catch (const std::exception&) {
  }
  if (!accepted) {
    OnFetchFailed(index);
    return;
  }
  Pref::debugAuthCacheJSON = body;
  Pref::debugAuthCacheTime = SecondsSinceEpoch();
  mFetchInProgress = false;
}

void OnFetchFailed(int64_t index) { FetchFromSource(index + 1); }

void ForgetFetcher(DebugAuthSocket* socket) { Globals::ForgetInFlight(mFetchers, socket); }

int64_t SecondsSinceEpoch() {
  const double now = Now();
  return now > 0 ? int64_t(now) : 0;
}

std::string TodayISO() {
  // Expiry goes by the local calendar day, though the clock counts UTC seconds.
  const std::time_t t = std::time_t(Now());
  std::tm local {};
  if (!localtime_r(&t, &local)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return buf;
}

void Install() {
  TransferHooks::DebugAuthFetchSuccess = [](const std::string& body, int64_t index) { OnFetchSuccess(body, index); };
  TransferHooks::DebugAuthFetchFailed = [](int64_t index) { OnFetchFailed(index); };
  TransferHooks::DebugAuthForgetFetcher = [](DebugAuthSocket* socket) { ForgetFetcher(socket); };
}

}  // namespace DebugAuth
