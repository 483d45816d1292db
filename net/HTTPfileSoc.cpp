// The download socket's job cycle and its answers to the HTTP client's events.
#include "net/HTTPfileSoc.h"

#include <algorithm>
#include <cmath>

#include "net/HTTPFileManager.h"
#include "net/TransferPool.h"
#include "net/TransferText.h"
#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"

fw::FolderItem HTTPfileSoc::PartFile(const fw::FolderItem& file) {
  return fw::FolderItem(file.NativePath() + ".part");
}

void HTTPfileSoc::DropPartFile() {
  if (currentFile.IsNil()) return;
  fw::FolderItem part = PartFile(currentFile);
  if (part.Exists()) part.Delete();
}

void HTTPfileSoc::NextFile() {
  if (Busy()) return;
  // An extra place becomes an ordinary one once the pool has room for it again.
  if (extraPlace && HTTPem &&
      std::count_if(HTTPem->soc.begin(), HTTPem->soc.end(), [](const auto& s) { return !s->extraPlace; }) <=
          HTTPem->maxSockets)
    extraPlace = false;
  if (extraPlace) {
    if (!NextOther(true)) RemoveSelf();
    return;
  }
  if (popNext(*this)) NextMine();
  // Jobs that may not start yet keep the socket in the pool until they may.
  else if (!NextOther() && urlQue.empty()) RemoveSelf();
}

void HTTPfileSoc::InternalError() {
  DropPartFile();
  Reset();
  NextFile();
}

bool HTTPfileSoc::popNext(HTTPfileSoc& source, bool inNeedOnly) {
  // The oldest job that may start now: one held back for another tab's place is passed, and
  // so is one into a file that a running download writes.
  const size_t n = source.urlQue.size();
  size_t at = n;
  uint64_t asked = 0;  // the owner last asked about (jobs of one owner stand together)
  const auto mayStart = [&](uint64_t owner) {
    if (!HTTPem) return !inNeedOnly;
    return inNeedOnly ? HTTPem->InNeed(owner) : HTTPem->MayStart(owner);
  };
  bool may = mayStart(0);
  for (size_t k = 0; k < n && at == n; ++k) {
    const size_t i = (HTTPem && HTTPem->Reverse) ? k : n - 1 - k;
    const uint64_t owner = i < source.ownerQue.size() ? source.ownerQue[i] : 0;
    if (owner != asked) may = mayStart(asked = owner);
    if (may && !(HTTPem && HTTPem->Writing(source.fileQue[i]))) at = i;
  }
  if (at == n) return false;
  currentFile = source.fileQue[at];
  currentUrl = source.urlQue[at];
  requestHeaders = source.rHeaders[at];
  currentOwner = at < source.ownerQue.size() ? source.ownerQue[at] : 0;
  source.EraseQueued(at);
  if (HTTPem) HTTPem->Dequeued(currentFile, currentOwner, source);
  return true;
}

void HTTPfileSoc::EraseQueued(size_t at) {
  fileQue.erase(fileQue.begin() + long(at));
  urlQue.erase(urlQue.begin() + long(at));
  rHeaders.erase(rHeaders.begin() + long(at));
  if (at < ownerQue.size()) ownerQue.erase(ownerQue.begin() + long(at));
}

void HTTPfileSoc::NextMine() {
  if (!HTTPem) return;
  mPageLimit = HTTPem->pageSizeLimit;
  if (currentFile.IsNil()) {
    Get(currentUrl);
    return;
  }
  // A failed delete leaves the old file for the rename to replace.
  for (fw::FolderItem item : { currentFile, PartFile(currentFile) })
    if (item.Exists()) item.Delete();
  Get(currentUrl, PartFile(currentFile));
}

bool HTTPfileSoc::NextOther(bool inNeedOnly) {
  if (!HTTPem) return false;
  const auto pool = HTTPem->soc;
  for (const auto& other : pool)
    if (other.get() != this && popNext(*other, inNeedOnly)) {
      NextMine();
      return true;
    }
  return false;
}

void HTTPfileSoc::RemoveSelf() {
  if (HTTPem) TransferPool::Remove(HTTPem->soc, this);
}

void HTTPfileSoc::Reset() {
  percentComplete = 0;
  mLastReportedPct = 255;
  currentFile = {};
  currentUrl.clear();
  currentOwner = 0;
  mAuthCancelled = false;
  ShutDown(false);
}

void HTTPfileSoc::DoError(fw::FolderItem file, std::string url, int64_t status, int64_t code,
                          std::optional<HTTPHeaders> headers) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  HTTPFileManager* em = HTTPem;
  std::string message = TransferText::ErrorMessage(url, status, code, em->pageSizeLimit, true);
  const std::string asked = currentUrl;
  Reset();  // closes the body stream before its file goes
  if (!file.IsNil()) {
    fw::FolderItem part = PartFile(file);
    if (part.Exists()) part.Delete();
  }
  em->HandleError(file, url, message, status, code, headers ? &*headers : nullptr, asked);
  NextFile();
}

// A cap is passed by a length above it; exactly the cap is accepted.
bool HTTPfileSoc::overCap(int64_t length, int64_t status) {
  if (currentFile.IsNil()) {
    if (length > HTTPem->pageSizeLimit) {
      DoError({}, currentUrl, status, HTTPem->pageSizeLimit, pageHeaders);
      return true;
    }
  } else if (length > kVideoCap && HTTPFileManager::IsVideoFilename(currentFile.Name())) {
    DoError(currentFile, currentUrl, status, kVideoTooLarge, pageHeaders);
    return true;
  } else if (HTTPem->fileSizeLimit > 0 && length > HTTPem->fileSizeLimit) {
    DoError(currentFile, currentUrl, status, kFileTooLarge, pageHeaders);
    return true;
  }
  return false;
}

void HTTPfileSoc::Event_HTTPConnected() {
  if (HTTPem) HTTPem->HandleConnected(currentFile, currentUrl);
}

void HTTPfileSoc::Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  if (!TransferText::StatusAccepted(status)) {
    DoError(currentFile, currentUrl, status, LastErrorCode(), headers);
    return;
  }
  if (overCap(int64_t(totalLength), status)) return;
  HTTPem->HandleReceivedHeaders(headers, filetype, filemime, filename, currentUrl);
}

void HTTPfileSoc::Event_DataReceived(std::string_view data) {
  if (HTTPem) HTTPem->HandleDataReceived(data, *this);
}

void HTTPfileSoc::Event_ReceiveProgress(uint64_t received, uint64_t total, std::string_view) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  if (overCap(int64_t(received), httpStatusCode)) return;
  uint8_t pct = total == 0 ? 0 : uint8_t(std::llround(double(received) * 100.0 / double(total)));
  if (pct == mLastReportedPct) return;
  mLastReportedPct = pct;
  percentComplete = pct;
  HTTPem->HandleProgress(currentFile, currentUrl, percentComplete, received, total);
}

// The base goes on to report an answer whose credentials prompt was cancelled; that report
// belongs to the dropped job, not to whatever this socket runs next.
bool HTTPfileSoc::takeCancelledAnswer() {
  if (!mAuthCancelled) return false;
  DropPartFile();
  Reset();
  NextFile();
  return true;
}

void HTTPfileSoc::Event_DownloadComplete(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                         const fw::FolderItem& file) {
  if (!HTTPem || currentFile.IsNil()) return;
  auto keep = shared_from_this();
  if (takeCancelledAnswer()) return;
  if (uint64_t(file.Length()) < totalLength) {
    DoError(currentFile, currentUrl, status, kShortBody, headers);
    return;
  }
  fw::FolderItem target = currentFile, part = file;
  if (!part.Exists()) fw::BinaryStream::Create(part, true)->Close();  // an empty body
  if (!part.MoveTo(target)) {
    DoError(target, currentUrl, status, 1, headers);
    return;
  }
  std::string type = filetype, mime = filemime;
  HTTPFileManager* em = HTTPem;
  Reset();
  handingOver = target.NativePath();
  NextFile();
  em->HandleReceivedFile(target, url, type, mime);
  handingOver.clear();
}

void HTTPfileSoc::Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                     const std::string& content) {
  if (!HTTPem || !currentFile.IsNil() || currentUrl.empty()) return;
  auto keep = shared_from_this();
  if (takeCancelledAnswer()) return;
  if (currentLength < totalLength) {
    DoError({}, url, status, kShortBody, headers);
    return;
  }
  std::string mime = filemime, type = filetype, name = filename, asked = currentUrl;
  HTTPFileManager* em = HTTPem;
  Reset();
  NextFile();
  em->HandleReceivedPage(content, url, type, mime, name, headers, asked);
}

void HTTPfileSoc::Event_HTTPError(int64_t code) {
  if (!HTTPem) return;
  auto keep = shared_from_this();
  DoError(currentFile, currentUrl, 0, code, pageHeaders);
}

void HTTPfileSoc::Event_Authorization(const std::string&, const fw::FolderItem&, bool cancelled) {
  if (!cancelled || !HTTPem) return;
  TransferPool::DropAfterCancelledPrompt(*this, mAuthCancelled);
}
