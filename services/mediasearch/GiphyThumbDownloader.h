#pragma once
// One result's thumbnail: fetched over https, decoded (a WebP animation into its frames, any
// other picture as one still of 100 ms) and stored in the record, then the owner is told
// to repaint and that the job is over. A thumbnail keeps at most kFrameBudgetBytes of
// frames: as many whole frames as fit, and a single frame larger than that is scaled down.
//
// Edges: a record without a secure thumbnail address starts nothing and tells no one. Once
// sent, a download runs to its end even when the owner has moved on; it still fills its
// own record. NotifyThumbDone comes last, once, after any NotifyThumbReady.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Picture;
class RuntimeException;
class URLConnection;
}  // namespace fw
class MediaSearchOwner;
struct GiphySearchResult;

class GiphyThumbDownloader : public std::enable_shared_from_this<GiphyThumbDownloader> {
public:
  static constexpr int64_t kFrameBudgetBytes = 8LL * 1024 * 1024;

  GiphyThumbDownloader(std::shared_ptr<GiphySearchResult> result, std::weak_ptr<MediaSearchOwner> owner);
  ~GiphyThumbDownloader();
  void Start();

  // Keeps frames within the budget (see above); delays are cut with their frames.
  static void FitFrames(std::vector<std::shared_ptr<fw::Picture>>& frames, std::vector<int64_t>& delays,
                        int64_t budgetBytes = kFrameBudgetBytes);

  std::shared_ptr<GiphySearchResult> mResult;
  std::weak_ptr<MediaSearchOwner> mOwner;

private:
  void HandleContentReceived(int64_t status, const std::string& content);
  void Decode(const std::string& content);
  void Cleanup();
  std::shared_ptr<fw::URLConnection> mConn;
};
