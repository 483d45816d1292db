/*
 * Fetches a service key over HTTP and writes it into the string its Service record points to.
 * FetchAsync parks a fetcher in Globals and starts it; an answer, a connection error or a failed
 * send each end in Cleanup, which releases the request and empties the Globals slot. The key
 * string is written only when a usable key arrives, so a failed fetch leaves its value as it was.
 */
#include "services/mediasearch/ServiceKeyFetcher.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "platform/net/URLConnection.h"
#include "services/mediasearch/MediaSearchHttp.h"

using namespace MediaSearchHttp;

namespace {
// Only the address of the Globals string is taken here, so it does not matter which of the two is
// initialised first.
const ServiceKeyFetcher::Service kGiphy{"/support/tevorquin.txt", "[GiphyKey] ", " (fallback to hardcoded constant)",
                                        " (fallback to hardcoded constant)", &Globals::giphyApiKeyRuntime};
const ServiceKeyFetcher::Service kPixabay{"/support/mondrulf.txt", "[PixabayKey] ", " (no fallback)",
                                          " (no fallback constant; search will fail until server file exists)",
                                          &Globals::pixabayApiKeyRuntime};

// Lets go of a finished fetcher from the loop, after the event that finished it.
template <class T>
void releaseLater(std::shared_ptr<T>& pending) {
  // The closure takes over the slot's ownership, and the fetcher dies with it on a later loop
  // turn. The request's handlers hold a bare this, and Start may still be running on the object,
  // so it must not be destroyed here. The slot is empty at once, so a new fetch can already begin.
  fw::CallLater(0, [gone = std::move(pending)] {});
  pending.reset();
}
}  // namespace

ServiceKeyFetcher::~ServiceKeyFetcher() { Release(mConn); }

bool ServiceKeyFetcher::LooksLikeKey(const std::string& trimmed) {
  const int64_t n = fw::String::Len(trimmed);
  // The text must be trimmed beforehand: a 64-character key with its newline would count 65 and be
  // refused.
  return n >= 16 && n <= 64 && trimmed.find('<') == std::string::npos;
}

void ServiceKeyFetcher::Start() {
  mConn = NewRequest(
      "text/plain", [this](const std::string&, int64_t status, const std::string& body) {
        HandleContentReceived(status, body);
      },
      [this](const fw::RuntimeException& e) { HandleConnError(e); });
  // Bounded like the searches: a key is a line, and a site that streams without end would
  // otherwise be held whole.
  mConn->SetBodyLimit(kMaxAnswerBytes);
  mConn->SetTotalTimeLimit(kMaxRequestSeconds);
  try {
    mConn->Send("GET", Pref::makerSupportSite + service_.file, 10);
  } catch (const fw::RuntimeException& e) {
    Log(std::string(service_.tag) + "Send threw " + e.Message() + service_.noFallback, kKeyFailed);
    // Without this the slot would stay occupied after a failed send, and FetchAsync would return
    // early for the rest of the run.
    Cleanup();
  }
}

void ServiceKeyFetcher::HandleContentReceived(int64_t status, const std::string& content) {
  if (status == 200) {
    const std::string candidate = fw::String::Trim(content);
    if (LooksLikeKey(candidate)) {
      *service_.key = candidate;
      Log(std::string(service_.tag) + "runtime key loaded (" + std::to_string(fw::String::Len(candidate)) + " chars)",
          kProgress);
    } else {
      // The length logged is that of the untrimmed body, so a refused text of 15 characters and a
      // newline shows as len=16.
      Log(std::string(service_.tag) + "response did not look like a key, ignoring (len=" +
              std::to_string(fw::String::Len(content)) + ")",
          kStatus);
    }
  } else {
    Log(std::string(service_.tag) + "HTTP " + std::to_string(status) + service_.statusEnd, kKeyFailed);
  }
  Cleanup();
}

void ServiceKeyFetcher::HandleConnError(const fw::RuntimeException& error) {
  Log(std::string(service_.tag) + "URLConnection error: " + MessageOf(error) + service_.noFallback, kKeyFailed);
  Cleanup();
}

void ServiceKeyFetcher::Cleanup() {
  Release(mConn);
  ReleasePending();
}

GiphyKeyFetcher::GiphyKeyFetcher() : ServiceKeyFetcher(kGiphy) {}

void GiphyKeyFetcher::FetchAsync() {
  if (Globals::mPendingGiphyKeyFetcher) return;
  // Stored before Start, because a send that fails inside Start empties this slot again.
  Globals::mPendingGiphyKeyFetcher = std::make_shared<GiphyKeyFetcher>();
  Globals::mPendingGiphyKeyFetcher->Start();
}

void GiphyKeyFetcher::ReleasePending() { releaseLater(Globals::mPendingGiphyKeyFetcher); }

PixabayKeyFetcher::PixabayKeyFetcher() : ServiceKeyFetcher(kPixabay) {}

void PixabayKeyFetcher::FetchAsync() {
  // Each service has its own slot, so a pending Giphy fetch does not hold this one back.
  if (Globals::mPendingPixabayKeyFetcher) return;
  Globals::mPendingPixabayKeyFetcher = std::make_shared<PixabayKeyFetcher>();
  Globals::mPendingPixabayKeyFetcher->Start();
}

void PixabayKeyFetcher::ReleasePending() { releaseLater(Globals::mPendingPixabayKeyFetcher); }
