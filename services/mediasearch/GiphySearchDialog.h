#pragma once
// "Giphy Search": searches Giphy (GIFs, stickers) or Pixabay (photos, illustrations,
// videos), shows a page of results as a 4 × 4 grid of animated thumbnails with paging and a
// page cache, and hands the chosen result to the import windows ("Use This").
//
// Edges:
// - Reports of the clients and downloaders come on the loop; once the window has closed
//   they change nothing. An answer counts only while its cache key is the one awaited.
// - The page cache keeps the last kMaxCachedPages pages, the oldest dropped first; past
//   mThumbCacheBudget bytes of thumbnail frames the oldest pages go too (never the shown
//   one), so a hostile service's pages cannot pile up pictures while the window is open.
// - The video question is asked from a call after the download's event, with the window
//   held; when the window has closed by then, or closes while it asks, the staged video is
//   removed and nothing else happens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Window.h"
#include "services/mediasearch/MediaSearchOwner.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
class Picture;
class TextField;
class Timer;
}  // namespace fw
class ThemedButton;
class ThemedPopupMenu;
class GiphySearchSocket;
class PixabaySearchSocket;

struct GiphySearchDialogState {
  std::shared_ptr<GiphySearchSocket> mGiphySocket;
  std::shared_ptr<PixabaySearchSocket> mPixabaySocket;
  GiphyResults mResults;
  std::vector<std::shared_ptr<GiphyThumbDownloader>> mThumbJobs;
  int64_t mSelectedIdx = -1;
  std::shared_ptr<GiphyAssetDownloader> mAssetJob;
  int64_t mCurrentPageIdx = 0;
  int64_t mLastSource = 0;
  std::string mLastQuery;
  int64_t mLastType = 0;
  // Oldest first; each page's own list of records.
  std::vector<std::pair<std::string, GiphyCachedPage>> mPageCache;
  std::string mAwaitedKey;  // the key of the search whose answer is wanted; "" when none
  int64_t mThumbCacheBudget = 0;  // bytes of frames the cached pages may hold (set by the window)
  std::shared_ptr<fw::Timer> mAnimTimer;
  std::shared_ptr<fw::Picture> mCheckerPic;
  int64_t mCheckerSize = 0;
  bool mVideoQuestionPending = false;
};

class GiphySearchDialog : public fw::Window, public MediaSearchOwner, public GiphySearchDialogState {
public:
  static constexpr size_t kMaxCachedPages = 12;
  // As many bytes of frames as the room's pictures may hold: room for the shown page's 16
  // thumbnails at their full 8 MiB each, and a few recent pages beside it.
  static const int64_t kThumbCacheBytes;
  static constexpr int64_t kPageSize = 24;
  static constexpr int64_t kShown = 16;

  // The open window, or a new hidden one; the caller shows it.
  static std::shared_ptr<GiphySearchDialog> Instance();
  static std::shared_ptr<GiphySearchDialog> IfOpen();
  GiphySearchDialog();
  ~GiphySearchDialog() override;

  // ---- controls
  std::shared_ptr<fw::TextField> searchField() const;
  std::shared_ptr<ThemedPopupMenu> sourcePopup() const;
  std::shared_ptr<ThemedPopupMenu> typePopup() const;
  std::shared_ptr<ThemedButton> btnSearch() const;
  std::shared_ptr<fw::Label> statusLabel() const;
  std::shared_ptr<fw::Canvas> thumbCanvas() const;
  std::shared_ptr<ThemedButton> btnUseThis() const;
  std::shared_ptr<ThemedButton> btnPrev() const;
  std::shared_ptr<ThemedButton> btnNext() const;
  std::shared_ptr<fw::Label> poweredByLabel() const;

  // ---- handlers
  void sourcePopup_Change();
  void btnSearch_Action();
  bool thumbCanvas_MouseDown(int64_t x, int64_t y);
  void btnUseThis_Action();
  void btnPrev_Action();
  void btnNext_Action();
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

  // ---- reports of the clients and downloaders
  void HandleResults(const GiphyResults& results, const std::string& key) override;
  void HandleSearchFailed(const std::string& message, const std::string& key) override;
  void NotifyThumbReady() override;
  void NotifyThumbDone(GiphyThumbDownloader* job) override;
  void HandleAssetReady(const std::vector<std::shared_ptr<MyPicture>>& frames,
                        const std::vector<int64_t>& delays) override;
  void HandleAssetFailed(const std::string& message) override;
  void HandleVideoAssetReady(const fw::FolderItem& file) override;
  void NotifyAssetDone(GiphyAssetDownloader* job) override;

  // ---- search, grid (also for tests)
  void DoSearch(const std::string& query, int64_t typeIndex, int64_t page);
  static std::string SourceKey(int64_t source);
  static std::string CacheKey(int64_t source, const std::string& query, int64_t type, int64_t page);
  void DrawGrid(fw::Graphics& g);
  int64_t HitTestCell(int64_t x, int64_t y) const;
  struct Cell {
    int64_t left = 0, top = 0, width = 0, height = 0;
  };
  // Cell i's rectangle on a canvas of that size with n results shown (n at most 16).
  static Cell CellRect(int64_t i, int64_t n, int64_t canvasWidth, int64_t canvasHeight);
  void HandleAnimTick();
  // The clock the animation reads (microseconds); tests set their own.
  std::function<double()> Clock;
  // The video import's frame extraction (the video bridge's by default).
  static std::function<bool(const fw::FolderItem&, std::vector<std::shared_ptr<MyPicture>>&, std::vector<int64_t>&,
                            int64_t maxFrames, int64_t spanMs, double fps, int64_t startMs, int64_t maxSide)>
      ExtractVideoFrames;

private:
  void CreateControls();
  void SetStatus(const std::string& text);
  void Enable(const std::shared_ptr<ThemedButton>& b, bool on);
  void ShowCachedResults(const GiphyResults& results, int64_t page);
  const GiphyCachedPage* CachedPage(const std::string& key) const;
  void StorePage(const std::string& key, const GiphyResults& results);
  void FitPageCache();
  int64_t CachedThumbBytes() const;
  void PopulateTypePopupForSource(int64_t source);
  void UpdateFooterForSource(int64_t source);
  void EnsureCheckerPic(int64_t size);
  void AskVideoQuestion(const fw::FolderItem& file);
  void ImportVideo(const fw::FolderItem& file, bool manual);
  std::shared_ptr<GiphySearchDialog> self();
};
