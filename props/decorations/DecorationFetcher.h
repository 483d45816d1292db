#pragma once
// The one metadata fetcher of the decoration web service, bound to the room it was made
// for: one look-up in flight, further ids queued (at most kMaxQueue), one retry per id
// after 3 s, failures to the room's chat log at most once in 300,000 ticks (none before
// the counter has passed 300,000).
//
// Edges:
// - It holds its room through the room's link: an answer that comes after the room has
//   gone is dropped, and so is everything queued behind it.
// - Held in a shared_ptr it keeps itself alive while a request is in flight, and a retry
//   that is due holds it, so a replaced fetcher finishes what it started.
// - Only http and https picture addresses are handed to the room's getter.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/HTTP11Socket.h"
#include "props/decorations/DecorationRoom.h"

class DecorationFetcher : public HTTP11Socket {
public:
  explicit DecorationFetcher(std::weak_ptr<DecorationLink> room);

  std::weak_ptr<DecorationLink> parentroom;
  std::string mode { "idle" };
  int64_t pendingID { 0 };
  std::string pendingCRC, pendingFormat, pendingName, pendingUploader, imgURLBase;
  int64_t mLastErrorTicks { 0 };  // a notice shows only 300,000 ticks past this
  std::vector<int64_t> mQueue;
  std::vector<int64_t> mPendingRetries;
  std::unique_ptr<std::map<int64_t, bool>> mRetriedIDs;

  void FetchDecoration(int64_t id);
  DecorationRoom* Room() const;
  // The delay of the one retry (tests shorten nothing: it is the service's rule).
  static constexpr int64_t kRetryMs = 3000;

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;

private:
  void handleMetaResponse(const std::string& content);
  void finishCurrent();
  void retryFetch();
  void setDecoHeaders();
  void retryOnce(int64_t id, bool record, int64_t code);
  bool noticeAllowed();
};
