#pragma once
// One result of either search service, and one page of them as the search window keeps it.
// Records are shared: the shown list, the page cache and the downloads working on a record
// hold the same object, so a thumbnail stored late is seen wherever the record is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Picture;
}

struct GiphySearchResult {
  // Written by the search client, then only read.
  std::string id;
  std::string title;
  std::string thumbUrl;
  std::string fullUrl;
  std::string fullUrlWebp;  // Giphy only
  int64_t fullWidth = 0;
  int64_t fullHeight = 0;
  // Written by the thumbnail download: the still (or first frame) and every frame, with
  // one delay of at least 20 ms each.
  std::shared_ptr<fw::Picture> thumbPic;
  std::vector<std::shared_ptr<fw::Picture>> thumbFrames;
  std::vector<int64_t> thumbDelays;
  // Written by the grid's animation only.
  int64_t thumbCurrentIdx = 0;
  int64_t thumbLastTickMicros = 0;
};

using GiphyResults = std::vector<std::shared_ptr<GiphySearchResult>>;

struct GiphyCachedPage {
  GiphyResults results;  // the page's own list, every result of the answer in order
};
