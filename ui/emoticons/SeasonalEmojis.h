#pragma once
// The seasonal emoji pack: a JSON manifest and its PNG pictures fetched over HTTPS from
// three mirrors, kept in the "SeasonalEmojis" cache folder of the user's data and added to
// the emoticon table after the built-in emoticons. The cached pack applies at once at
// start-up; the fetched one replaces it when it arrives. Nothing is shown or logged.
//
// The manifest and pictures are outside input: a manifest body over 256 KiB or with more
// than 512 entries is refused, an "image" must be one plain file name, a picture answer
// must be 2xx, at most 512 KiB and a PNG of at most 256 pixels a side, and each file is
// written under its name + ".tmp" and then renamed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/JSONItem.h"
#include "platform/files/FolderItem.h"

namespace fw {
class URLConnection;
}

namespace SeasonalEmojis {

constexpr int64_t kMaxManifestBytes = 256 * 1024;
constexpr int64_t kMaxEntries = 512;
constexpr int64_t kMaxPictureBytes = 512 * 1024;
constexpr int64_t kMaxPictureSide = 256;

struct Entry {
  std::string code, image, unicode;  // unicode already as UTF-8 text
};

// The manifest addresses in the order they are tried (a setting; tests point it at a
// loopback server), and the request time-outs in seconds.
extern std::vector<std::string> mMirrors;
extern int64_t mManifestTimeout, mPictureTimeout;
// The open emoji picker rebuilds its seasonal section (left empty: nothing to refresh;
// a picker is never opened for this).
extern std::function<void()> RefreshPicker;

extern fw::FolderItem mCacheDir;
extern std::optional<fw::JSONItem> mManifest;
extern int64_t mUrlIdx;
extern std::shared_ptr<fw::URLConnection> mManifestConn, mPngConn;
extern std::vector<Entry> mDownloadQueue;
extern std::optional<Entry> mCurrentDownload;
extern std::string mBaseUrl;

// Everything back to the program's start (tests); connections are let go.
void Reset();

void Init();
void CheckUpdate();
void EnsureCacheDir();
void LoadFromCache();
void ApplyManifest(const std::string& text, bool fromNetwork, const std::string& baseAddress);
std::string HexToUTF8(const std::string& text);
std::string SeasonalLabel();
bool IsPlainFileName(const std::string& name);
void SaveManifestToCache(const std::string& text);
void PurgeOldPngs();
void DownloadNextPng();
void NotifyPickerRefresh();

}  // namespace SeasonalEmojis
