#pragma once
// The chosen result's full asset: fetched over https and handed to the owner as decoded
// frames (a WebP, a GIF split through a staged file, or any still picture), or as a video
// staged in ".giphy-import" in the data folder, or as a failure text. A body announced or
// received above Pref::mediaAssetMaxBytes is refused as "Asset too large".
//
// Edges: Start reports and ends at once when there is nothing to fetch. Exactly one
// report, then NotifyAssetDone, once, after the report has returned. A staged video
// belongs to the owner from HandleVideoAssetReady on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/FolderItem.h"

namespace fw {
class RuntimeException;
class URLConnection;
}  // namespace fw
class MediaSearchOwner;
struct GiphySearchResult;

class GiphyAssetDownloader : public std::enable_shared_from_this<GiphyAssetDownloader> {
public:
  GiphyAssetDownloader(std::shared_ptr<GiphySearchResult> result, std::weak_ptr<MediaSearchOwner> owner);
  ~GiphyAssetDownloader();
  void Start();

  static bool LooksLikeMp4(std::string_view body);
  static bool LooksLikeGif(std::string_view body);
  // The staging folder, made when missing; nil when it cannot be.
  static fw::FolderItem StagingFolder();
  // A staged file's name: the prefix, the id with every character but letters, digits,
  // "-" and "_" made "_", the tick count and the extension.
  static std::string StagedName(const std::string& prefix, const std::string& id, const std::string& extension);

  std::shared_ptr<GiphySearchResult> mResult;
  std::weak_ptr<MediaSearchOwner> mOwner;

private:
  void HandleContentReceived(int64_t status, const std::string& content);
  void HandleConnError(const fw::RuntimeException& error);
  void WatchSize(int64_t received, int64_t announced);
  void Fail(const std::string& message);
  fw::FolderItem Stage(const std::string& prefix, const std::string& extension, const std::string& content);
  void Cleanup();
  std::shared_ptr<fw::URLConnection> mConn;
  bool mEnded = false;
};
