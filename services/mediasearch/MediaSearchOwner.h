#pragma once
// What the search clients and downloaders report to: the search window, or a test's
// stand-in. Every call comes on the event loop, from a request's event or from the call
// that started it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"
#include "services/mediasearch/GiphySearchResult.h"

class MyPicture;
class GiphyThumbDownloader;
class GiphyAssetDownloader;

class MediaSearchOwner {
public:
  virtual ~MediaSearchOwner() = default;
  // A search's outcome, with the cache key the search was started under.
  virtual void HandleResults(const GiphyResults& results, const std::string& key) { (void)results, (void)key; }
  virtual void HandleSearchFailed(const std::string& message, const std::string& key) { (void)message, (void)key; }
  virtual void NotifyThumbReady() {}
  virtual void NotifyThumbDone(GiphyThumbDownloader* job) { (void)job; }
  virtual void HandleAssetReady(const std::vector<std::shared_ptr<MyPicture>>& frames,
                                const std::vector<int64_t>& delays) { (void)frames, (void)delays; }
  virtual void HandleAssetFailed(const std::string& message) { (void)message; }
  virtual void HandleVideoAssetReady(const fw::FolderItem& file) { (void)file; }
  virtual void NotifyAssetDone(GiphyAssetDownloader* job) { (void)job; }
};
