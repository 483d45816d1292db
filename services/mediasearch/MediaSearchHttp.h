#pragma once
// What every request of the media search shares: its debug lines (category WEB), its
// User-Agent, the percent-encoding of query values, a fresh request with both handlers
// attached, and the release that detaches them and lets the request linger, so that no
// request is freed inside its own event.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Color.h"
#include "platform/data/JSONItem.h"

namespace fw {
class RuntimeException;
class URLConnection;
}  // namespace fw

namespace MediaSearchHttp {

inline constexpr fw::Color kProgress = fw::Color::RGB(0, 0x88, 0);
inline constexpr fw::Color kStatus = fw::Color::RGB(0xFF, 0x80, 0);
inline constexpr fw::Color kFailure = fw::Color::RGB(0xCC, 0, 0);
inline constexpr fw::Color kNoKey = fw::Color::RGB(0xFF, 0, 0);
inline constexpr fw::Color kKeyFailed = fw::Color::RGB(0xAA, 0xAA, 0xAA);

// A search's answer and a thumbnail are small; past these a service's answer is refused,
// however slowly it comes (the time-outs count only silence).
inline constexpr int64_t kMaxAnswerBytes = int64_t(4) << 20;
inline constexpr int64_t kMaxRequestSeconds = 60;
// An asset may be as large as the size limit: its request ends once it has taken as long as
// that many bytes take at 128 KiB a second (512 s for 64 MiB), with 10 s to connect, so a
// server that trickles can keep Use This busy no longer than a slow line would.
inline int64_t AssetTimeLimitSeconds(int64_t maxBytes) {
  constexpr int64_t kSlowLineBytesPerSecond = 128 * 1024;
  return 10 + (std::max<int64_t>(maxBytes, 0) + kSlowLineBytesPerSecond - 1) / kSlowLineBytesPerSecond;
}

void Log(const std::string& text, fw::Color colour);
// "KeldarChat/5 (+" and the maker's web address, ")".
std::string UserAgent();
// Letters, digits and "-_.~" stand; every other byte of the UTF-8 text is %XX.
std::string EncodeURLComponent(const std::string& text);
// Only secure addresses are fetched, also those a service's answer names.
bool IsSecureAddress(const std::string& url);
// The exception's message, or "(no message)".
std::string MessageOf(const fw::RuntimeException& error);

using ContentHandler = std::function<void(const std::string& url, int64_t status, const std::string& body)>;
using ErrorHandler = std::function<void(const fw::RuntimeException& error)>;
// A new request with "Accept" and our User-Agent set and the two handlers attached.
std::shared_ptr<fw::URLConnection> NewRequest(const std::string& accept, ContentHandler content, ErrorHandler error);
// Detaches every handler, hands the request to the linger list and clears the pointer.
void Release(std::shared_ptr<fw::URLConnection>& conn);

// A service's JSON answer: nothing for an empty text; an empty object for a text that
// does not open an object (an array, a page of HTML); raises JSONException for an
// object that is malformed.
std::optional<fw::JSONItem> ParseObject(const std::string& text);
// A member as text ("" when absent or null; a number gives its digits), as a whole size
// (0 when absent or not a number; a fraction cut off), and as an object (none unless it
// is one).
std::string TextOf(const fw::JSONItem& item, const char* name);
int64_t SizeOf(const fw::JSONItem& item, const char* name);
std::optional<fw::JSONItem> ObjectOf(const fw::JSONItem& item, const char* name);

}  // namespace MediaSearchHttp
