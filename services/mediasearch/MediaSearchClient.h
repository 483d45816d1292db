#pragma once
// The search clients of the two services. Each holds at most one request: a new search
// releases the one in flight, whose answer is then never read, so only the latest search
// of a client reports. A search reports once, results or a failure text, with the cache
// key it was started under; a blank query reports nothing. The key never reaches a log
// line.
//
// Edges: a missing key and a request that cannot start are reported from inside Search.
// The report comes after the request has been released, so the owner may search again
// from inside it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/mediasearch/GiphySearchResult.h"

namespace fw {
class RuntimeException;
class URLConnection;
}  // namespace fw
class MediaSearchOwner;

class MediaSearchClient {
public:
  MediaSearchClient(std::weak_ptr<MediaSearchOwner> owner, std::string tag, std::string service);
  virtual ~MediaSearchClient();
  MediaSearchClient(const MediaSearchClient&) = delete;
  MediaSearchClient& operator=(const MediaSearchClient&) = delete;

  std::weak_ptr<MediaSearchOwner> parentDialog;
  bool Busy() const { return mConn != nullptr; }

protected:
  static bool Blank(const std::string& query);
  // Sends the request; shown is the address as the log shows it (without the key).
  void Send(const std::string& url, const std::string& shown, const std::string& key);
  void Fail(const std::string& message, const std::string& key);
  virtual std::optional<GiphyResults> Parse(const std::string& body) = 0;
  const std::string tag_;      // "[GiphySearch] "
  const std::string service_;  // "Giphy"

private:
  void HandleContentReceived(int64_t status, const std::string& content);
  void HandleConnError(const fw::RuntimeException& error);
  void ReleaseConn();
  std::shared_ptr<fw::URLConnection> mConn;
  std::string mKey;  // the cache key of the request in flight
};

class GiphySearchSocket : public MediaSearchClient {
public:
  explicit GiphySearchSocket(std::weak_ptr<MediaSearchOwner> owner);
  // type 1 stickers, 2 clips, else GIFs; offset: results skipped.
  void Search(const std::string& query, int64_t type, int64_t offset, const std::string& key = {});

protected:
  std::optional<GiphyResults> Parse(const std::string& body) override;
};

class PixabaySearchSocket : public MediaSearchClient {
public:
  explicit PixabaySearchSocket(std::weak_ptr<MediaSearchOwner> owner);
  // type 2 videos, 1 illustrations, else photos; page counts from 1 (below 1 is 1).
  void Search(const std::string& query, int64_t type, int64_t page, const std::string& key = {});
  bool mLastWasVideo = false;

protected:
  std::optional<GiphyResults> Parse(const std::string& body) override;
};
