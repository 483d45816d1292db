// The post socket's job cycle, request body and answers to the HTTP client's events.
#include "net/HTTPpostSoc.h"

#include <cmath>
#include <utility>

#include "net/TransferPool.h"
#include "net/TransferText.h"
#include "platform/base/Dictionary.h"

namespace {

std::shared_ptr<fw::FolderItem> fileOf(const fw::Variant& v) { return v.ObjectValue<fw::FolderItem>(); }
std::shared_ptr<fw::Dictionary> fieldsOf(const fw::Variant& v) { return v.ObjectValue<fw::Dictionary>(); }

// The outcome being handed on now; a nested one puts the outer back when it returns.
struct Reported {
  const HTTPFileManager* to { nullptr };
  std::string asked;
};
Reported sReported;

struct ReportingScope {
  ReportingScope(const HTTPFileManager* to, const std::string& asked) : outer(std::exchange(sReported, {to, asked})) {}
  ~ReportingScope() { sReported = std::move(outer); }
  ReportingScope(const ReportingScope&) = delete;
  ReportingScope& operator=(const ReportingScope&) = delete;
  Reported outer;
};

}  // namespace

bool HTTPpostSoc::Reporting(const HTTPFileManager& to, const std::string& asked) {
  return sReported.to == &to && sReported.asked == asked;
}

bool HTTPpostSoc::HoldsFile(const fw::Variant& content) {
  if (fileOf(content)) return true;
  if (auto fields = fieldsOf(content))
    for (const auto& value : fields->Values())
      if (fileOf(value)) return true;
  return false;
}

void HTTPpostSoc::NextFile() {
  if (!currentUrl.empty()) return;
  if (!urlQue.empty()) {
    popNext(*this);
    NextMine();
  } else if (!NextOther()) {
    RemoveSelf();
  }
}

void HTTPpostSoc::InternalError() {
  Reset();
  NextFile();
}

void HTTPpostSoc::EraseQueued(size_t at) {
  urlQue.erase(urlQue.begin() + long(at));
  rHeaders.erase(rHeaders.begin() + long(at));
  partsQue.erase(partsQue.begin() + long(at));
  originQue.erase(originQue.begin() + long(at));
}

void HTTPpostSoc::popNext(HTTPpostSoc& source) {
  currentParts = source.partsQue.back();
  currentUrl = source.urlQue.back();
  requestHeaders = source.rHeaders.back();
  currentOrigin = source.originQue.back();
  source.partsQue.pop_back();
  source.urlQue.pop_back();
  source.rHeaders.pop_back();
  source.originQue.pop_back();
}

void HTTPpostSoc::NextMine() {
  if (!HTTPem) return;
  mPageLimit = HTTPem->pageSizeLimit;
  if (currentOrigin != PostOrigin::Program && HoldsFile(currentParts)) {
    DoError(currentUrl, 0, kLocalFileRefused, std::nullopt);
    return;
  }
  if (auto fields = fieldsOf(currentParts)) {
    for (int64_t i = 0; i < fields->Count(); ++i) {
      const fw::Variant& value = fields->ValueAt(i);
      std::string name = fields->Key(i).StringValue();
      if (auto file = fileOf(value)) AddPostPart(name, *file);
      else AddPostPart(name, value.StringValue());
    }
  } else if (auto file = fileOf(currentParts)) {
    AddPostPart("file", *file);
  } else {
    SetPostContent(currentParts.StringValue(), "application/x-www-form-urlencoded", false);
  }
  Post(currentUrl);
}

bool HTTPpostSoc::NextOther() {
  if (!HTTPem) return false;
  auto other = TransferPool::WithWaitingJob(HTTPem->postSoc, this);
  if (!other) return false;
  popNext(*other);
  NextMine();
  return true;
}

void HTTPpostSoc::RemoveSelf() {
  if (HTTPem) TransferPool::Remove(HTTPem->postSoc, this);
}

void HTTPpostSoc::Reset() {
  percentComplete = 0;
  currentParts = {};
  currentUrl.clear();
  mAuthCancelled = false;
  ShutDown(false);
}

void HTTPpostSoc::DoError(std::string url, int64_t status, int64_t code, std::optional<HTTPHeaders> headers) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  HTTPFileManager* em = HTTPem;
  std::string message = TransferText::ErrorMessage(url, status, code, em->pageSizeLimit, false);
  const std::string asked = currentUrl;
  Reset();
  const ReportingScope reporting(em, asked);
  em->HandleError({}, url, message, status, code, headers ? &*headers : nullptr, asked);
  NextFile();
}

void HTTPpostSoc::Event_HTTPConnected() {
  if (HTTPem) HTTPem->HandleConnected({}, currentUrl);
}

void HTTPpostSoc::Event_DataReceived(std::string_view data) {
  if (HTTPem) HTTPem->HandleDataReceived(data, *this);
}

void HTTPpostSoc::Event_PostProgress(int64_t sent, uint64_t left) {
  if (!HTTPem) return;
  const ReportingScope reporting(HTTPem, currentUrl);
  HTTPem->HandlePostProgress(currentUrl, sent, left);
}

void HTTPpostSoc::Event_ReceiveProgress(uint64_t received, uint64_t total, std::string_view) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  // The limit holds for what arrives, also when no length or a smaller one was announced.
  if (int64_t(received) > HTTPem->pageSizeLimit) {
    DoError(currentUrl, httpStatusCode, HTTPem->pageSizeLimit, pageHeaders);
    return;
  }
  percentComplete = total == 0 ? 0 : std::llround(double(int64_t(received) * 100) / double(total));
  const ReportingScope reporting(HTTPem, currentUrl);
  HTTPem->HandleProgress({}, currentUrl, uint8_t(percentComplete & 0xFF), received, total);
}

void HTTPpostSoc::Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  if (!TransferText::StatusAccepted(status)) {
    DoError(currentUrl, status, LastErrorCode(), headers);
  } else if (HTTPem->pageSizeLimit < int64_t(totalLength)) {
    DoError(currentUrl, status, HTTPem->pageSizeLimit, headers);
  } else {
    HTTPem->HandleReceivedHeaders(headers, filetype, filemime, filename, currentUrl);
  }
}

bool HTTPpostSoc::takeCancelledAnswer() {
  if (!mAuthCancelled) return false;
  Reset();
  NextFile();
  return true;
}

void HTTPpostSoc::Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                     const std::string& content) {
  if (!HTTPem || currentUrl.empty()) return;
  auto keep = shared_from_this();
  if (takeCancelledAnswer()) return;
  if (currentLength < totalLength) {
    DoError(url, status, kShortBody, headers);
    return;
  }
  std::string type = filetype, mime = filemime, name = filename, asked = currentUrl;
  HTTPFileManager* em = HTTPem;
  Reset();
  NextFile();
  const ReportingScope reporting(em, asked);
  em->HandleReceivedPage(content, url, type, mime, name, headers, asked);
}

void HTTPpostSoc::Event_HTTPError(int64_t code) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  DoError(currentUrl, 0, code, pageHeaders);
}

void HTTPpostSoc::Event_Authorization(const std::string&, const fw::FolderItem&, bool cancelled) {
  if (!cancelled || !HTTPem) return;
  TransferPool::DropAfterCancelledPrompt(*this, mAuthCancelled);
}
