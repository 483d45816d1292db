// Searching, paging 24 results at a time, and the page cache.
#include <algorithm>
#include <set>

#include "core/Globals.h"
#include "platform/gui/Canvas.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "services/mediasearch/GiphyThumbDownloader.h"
#include "services/mediasearch/MediaSearchClient.h"
#include "services/mediasearch/MediaSearchHttp.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "platform/gui/Label.h"
#include "platform/draw/Picture.h"
#include "room/media/PictureProbe.h"

const int64_t GiphySearchDialog::kThumbCacheBytes = PictureProbe::kRoomPixels * 4;

// Source 1 is Pixabay and any other value counts as Giphy, the same split that DoSearch and the
// popup and footer methods make.
std::string GiphySearchDialog::SourceKey(int64_t source) { return source == 1 ? "pixabay" : "giphy"; }

// Pages count from 0, so the first page of Giphy type 1 for cat is giphy|cat|1|0. A bar inside the
// query cannot make two keys alike, because the source comes first and the last two parts are
// plain numbers.
std::string GiphySearchDialog::CacheKey(int64_t source, const std::string& query, int64_t type, int64_t page) {
  return SourceKey(source) + "|" + query + "|" + std::to_string(type) + "|" + std::to_string(page);
}

// The pointer leads into mPageCache, so use it before anything stores or drops a page. Null means
// the key is not cached.
const GiphyCachedPage* GiphySearchDialog::CachedPage(const std::string& key) const {
  for (const auto& [k, page] : mPageCache)
    if (k == key) return &page;
  return nullptr;
}

// A page replaces its older entry and goes last; past the limit the oldest page goes, its
// records (and their pictures) with it unless the shown page still holds them.
void GiphySearchDialog::StorePage(const std::string& key, const GiphyResults& results) {
  std::erase_if(mPageCache, [&](const auto& entry) { return entry.first == key; });
  mPageCache.push_back({key, GiphyCachedPage{results}});
  while (mPageCache.size() > kMaxCachedPages) mPageCache.erase(mPageCache.begin());
  FitPageCache();
}

// Each picture once: a still is both the record's picture and its only frame.
int64_t GiphySearchDialog::CachedThumbBytes() const {
  // Remembers addresses across all pages, so a record shared by two pages is also counted once. A
  // 200 by 100 still adds 80,000 bytes although thumbPic and thumbFrames both hold it.
  std::set<const fw::Picture*> seen;
  int64_t bytes = 0;
  auto held = [&](const std::shared_ptr<fw::Picture>& p) {
    if (p && seen.insert(p.get()).second) bytes += p->Width() * p->Height() * 4;
  };
  for (const auto& [key, page] : mPageCache)
    for (const auto& r : page.results) {
      if (!r) continue;
      held(r->thumbPic);
      for (const auto& f : r->thumbFrames) held(f);
    }
  return bytes;
}

// Thumbnails come in after their page is stored, so this runs on each one as well. A page
// dropped here is asked of the service again when the user goes back to it.
void GiphySearchDialog::FitPageCache() {
  // Built from the fields DoSearch sets, so it names the page on screen or being fetched, which
  // must not be dropped.
  const std::string shown = CacheKey(mLastSource, mLastQuery, mLastType, mCurrentPageIdx);
  // The total is counted anew after each drop, because a page frees nothing for pictures that
  // another cached page still holds.
  while (CachedThumbBytes() > mThumbCacheBudget) {
    auto oldest = std::find_if(mPageCache.begin(), mPageCache.end(), [&](const auto& e) { return e.first != shown; });
    // Only the shown page is left: it may stay over the budget, and returning here is what ends
    // the loop.
    if (oldest == mPageCache.end()) return;
    MediaSearchHttp::Log("[Search] thumbnails past the cache budget, dropped " + oldest->first,
                         MediaSearchHttp::kProgress);
    mPageCache.erase(oldest);
  }
}

void GiphySearchDialog::DoSearch(const std::string& query, int64_t typeIndex, int64_t page) {
  if (page < 0) page = 0;
  mLastQuery = query;
  mLastType = typeIndex;
  mCurrentPageIdx = page;
  // A popup with no row chosen gives a negative index, which is taken as source 0, Giphy.
  mLastSource = std::max<int64_t>(0, sourcePopup()->ListIndex());
  const std::string key = CacheKey(mLastSource, query, typeIndex, page);
  // An empty cached page counts as a miss, so a search that found nothing is sent again.
  if (const GiphyCachedPage* cached = CachedPage(key); cached && !cached->results.empty()) {
    MediaSearchHttp::Log("[Search] cache hit " + key + " (" + std::to_string(cached->results.size()) + " results)",
                         MediaSearchHttp::kProgress);
    // With no awaited key, the answer to a request still under way is dropped and cannot overwrite
    // the cached page.
    mAwaitedKey.clear();
    ShowCachedResults(cached->results, page);
    return;
  }
  SetStatus("Searching " + SourceKey(mLastSource) + "... (page " + std::to_string(page + 1) + ")");
  mResults.clear();
  mThumbJobs.clear();
  mSelectedIdx = -1;
  Enable(btnUseThis(), false);
  Enable(btnPrev(), page > 0);
  Enable(btnNext(), false);
  thumbCanvas()->Invalidate(false);
  // Must be set before Search is called: a missing API key is reported from inside that call, and
  // HandleSearchFailed ignores a key that is not awaited.
  mAwaitedKey = key;
  if (mLastSource == 1) {
    if (!mPixabaySocket) mPixabaySocket = std::make_shared<PixabaySearchSocket>(self());
    // Pixabay counts pages from 1, while Giphy takes the number of results to skip. With 24 to a
    // page, page 2 here becomes page 3 for Pixabay and offset 48 for Giphy.
    mPixabaySocket->Search(query, typeIndex, page + 1, key);
  } else {
    if (!mGiphySocket) mGiphySocket = std::make_shared<GiphySearchSocket>(self());
    mGiphySocket->Search(query, typeIndex, page * kPageSize, key);
  }
}

void GiphySearchDialog::HandleResults(const GiphyResults& results, const std::string& key) {
  // A late answer (of a search since replaced or served from the cache) is dropped.
  if (IsClosed() || key.empty() || key != mAwaitedKey) return;
  mAwaitedKey.clear();
  mResults = results;
  mSelectedIdx = -1;
  Enable(btnUseThis(), false);
  mThumbJobs.clear();
  const size_t shown = std::min<size_t>(mResults.size(), size_t(kShown));
  for (size_t i = 0; i < shown; ++i) {
    const auto& r = mResults[i];
    if (!r || r->thumbUrl.empty()) continue;
    auto job = std::make_shared<GiphyThumbDownloader>(r, self());
    // Listed before it starts, because a failing send ends the job inside Start and
    // NotifyThumbDone must find it here to remove it.
    mThumbJobs.push_back(job);
    job->Start();
  }
  // The range is numbered from 1 and covers the cells drawn, not the whole answer: page 1 with 16
  // shown reads 25-40.
  const int64_t first = mCurrentPageIdx * kPageSize + 1;
  SetStatus("Showing " + std::to_string(first) + "-" + std::to_string(first - 1 + int64_t(shown)) +
            ". Click one then Use This.");
  Enable(btnPrev(), mCurrentPageIdx > 0);
  // A full answer suggests that more follow; a shorter one is the last page. The test uses the
  // whole answer, since the grid shows fewer than a page holds.
  Enable(btnNext(), int64_t(results.size()) >= kPageSize);
  thumbCanvas()->Invalidate(false);
  Enable(btnSearch(), true);
  StorePage(key, results);
}

// Starts no downloads: the shared records already hold their pictures, and a download still
// running fills its record later. The page is not stored again, so it keeps its place in the
// cache, and pages are dropped by age of storage rather than by last use.
void GiphySearchDialog::ShowCachedResults(const GiphyResults& results, int64_t page) {
  mResults = results;
  mSelectedIdx = -1;
  mThumbJobs.clear();
  Enable(btnUseThis(), false);
  const int64_t first = page * kPageSize + 1;
  const int64_t shown = std::min<int64_t>(int64_t(results.size()), kShown);
  SetStatus("Showing " + std::to_string(first) + "-" + std::to_string(first - 1 + shown) +
            " (cached). Click one then Use This.");
  Enable(btnPrev(), page > 0);
  Enable(btnNext(), int64_t(results.size()) >= kPageSize);
  Enable(btnSearch(), true);
  thumbCanvas()->Invalidate(false);
}

// Takes the same key test as HandleResults, so a failure of a replaced search leaves the newer one
// alone. The paging buttons stay as DoSearch set them, so going back remains possible after a
// failed page.
void GiphySearchDialog::HandleSearchFailed(const std::string& message, const std::string& key) {
  if (IsClosed() || key.empty() || key != mAwaitedKey) return;
  mAwaitedKey.clear();
  SetStatus("Search failed: " + message);
  Enable(btnSearch(), true);
  mResults.clear();
  mSelectedIdx = -1;
  Enable(btnUseThis(), false);
  thumbCanvas()->Invalidate(false);
}

void GiphySearchDialog::PopulateTypePopupForSource(int64_t source) {
  auto popup = typePopup();
  popup->DeleteAllRows();
  if (source == 1) {
    // The row order is a contract: the sockets read the index as the type, here 1 for
    // illustrations and 2 for videos.
    for (const char* row : {"Photos", "Illustrations", "Videos"}) popup->AddRow(row);
  } else {
    for (const char* row : {"GIFs", "Stickers"}) popup->AddRow(row);
  }
  popup->SetListIndex(1);
}

void GiphySearchDialog::UpdateFooterForSource(int64_t source) {
  poweredByLabel()->SetText(source == 1 ? "Powered by Pixabay" : "Powered by GIPHY");
}
