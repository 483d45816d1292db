#pragma once
// The name-tag decoration store: every decoration known in this run under its id, the
// "decorations" folder (a picture file and a five-line ".dat" sidecar per decoration), the
// ids and checksums, the decoding (the still picture of a stored WebP one file per 33 ms
// tick; all frames only for the decoration that animates, three per 16 ms tick), the hover
// animation, the painting around name tags, the import of pictures, and the one metadata
// fetcher and one uploader of the shown room's decoration web service.
//
// Edges:
// - Everything runs on the event loop; nothing is locked.
// - A room is reached only through the link ShownRoom gives; a room torn down clears its
//   link, so fetches, downloads and uploads answered after that are dropped.
// - Decoding refuses a canvas over kMaxSide a side before any pixel memory is taken, and
//   the frame decode keeps no more frames than WebPCodec::FrameLimit allows.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"
#include "props/decorations/DecorationRoom.h"
#include "props/decorations/NametagDecoration.h"

class MyPicture;
class MyGraphics;
class DecorationFetcher;
class DecorationUploader;
namespace fw {
class Graphics;
class Picture;
namespace WebP {
class AnimDecoder;
}
}  // namespace fw

namespace DecorationManager {

using Registry = std::map<int64_t, std::shared_ptr<NametagDecoration>>;

// A decoration picture wider or taller than this is refused before it is decoded.
inline constexpr int64_t kMaxSide = 2048;
// The fetcher queues at most this many ids behind the one in flight.
inline constexpr size_t kMaxQueue = 64;
inline constexpr int64_t kImportCap = 524288;
// A sidecar holds five short lines; a longer file is not read, and counts as none.
inline constexpr int64_t kSidecarCap = 4096;

// ---- what the application installs (empty ones do nothing) ----
// The room of the shown tab; nil when none.
extern std::function<std::shared_ptr<DecorationLink>()> ShownRoom;
// The picker window: shown now; rebuild its list; repaint every open one (not at once).
extern std::function<bool()> PickerVisible;
extern std::function<void()> PickerRefreshList;
extern std::function<void()> RefreshOpenPickers;
// Clocks: sixtieths of a second, microseconds, seconds since 1970 (tests set fake ones).
extern std::function<int64_t()> Ticks;
extern std::function<double()> Micros;
extern std::function<double()> Now;
// A call due after so many milliseconds, as fw::CallLater makes it (tests hold it instead).
extern std::function<void(int64_t, std::function<void()>)> Later;

// The shown tab's room as the store reaches it; nil when none is shown.
DecorationRoom* ShownDecorationRoom();
// Seconds since 1970, with fraction (the Now clock when set).
double NowSeconds();

// ---- module state ----
extern std::unique_ptr<Registry> mDecos;
extern std::shared_ptr<DecorationFetcher> mFetcher;
extern bool mInitialized;
extern std::shared_ptr<DecorationUploader> mUploader;
extern std::shared_ptr<NametagDecoration> mAsyncDeco;
extern std::unique_ptr<fw::WebP::AnimDecoder> mAsyncDecoder;
extern int64_t mAsyncW, mAsyncH, mAsyncStride, mAsyncPrevTs;
extern int64_t mAsyncFrameLimit;
extern std::unique_ptr<fw::Timer> mAsyncTimer;
extern std::unique_ptr<std::map<int64_t, int64_t>> mLastTouchTime;
extern std::unique_ptr<fw::Timer> mAnimTimer;
extern int64_t mLastHoveredUserId;
extern std::vector<fw::FolderItem> mPendingDecodeFiles;
extern std::vector<int64_t> mPendingDecodeIDs;
extern std::unique_ptr<fw::Timer> mDecodeTimer;
extern std::unique_ptr<std::map<int64_t, bool>> mDecodeAttempted;

// ---- the store (DecorationManager_store.cpp) ----
fw::FolderItem Folder();  // "decorations" in the data folder; nil without a data folder
void Init();
void EnsureInit();
std::shared_ptr<NametagDecoration> GetByID(int64_t id);
double decoAddedAt(int64_t id);
std::vector<int64_t> AvailableIDs();
void ComputeTargetRect(const MyPicture* picture, int64_t x, int64_t y, int64_t w, int64_t h, int64_t& left,
                       int64_t& top, int64_t& width, int64_t& height);
std::shared_ptr<NametagDecoration> parseSidecar(int64_t id, std::shared_ptr<MyPicture> picture,
                                                const fw::FolderItem& file);
void SaveLocal(int64_t id, const std::string& crc, const std::string& name, const std::string& uploader,
               const std::string& bytes, const std::string& format);
void DeleteLocal(int64_t id);
void CacheInMemory(int64_t id, const std::string& crc, const std::string& name, const std::string& uploader,
                   const std::string& bytes);
// Puts the decoration on everywhere: the preference, and the shown room's own steps.
void Wear(int64_t id);

// ---- ids (DecorationManager_ids.cpp) ----
int64_t ComputeIDFromPNG(std::string_view bytes);
std::string ComputeCRCFromPNG(std::string_view bytes);

// ---- decoding (DecorationManager_decode.cpp) ----
// Whether the canvas the header gives is within kMaxSide (PNG and WebP); other bytes pass.
bool CanvasAllowed(std::string_view bytes);
std::shared_ptr<MyPicture> decodeImageBytes(std::string_view bytes, bool& isAnimated,
                                            std::vector<std::shared_ptr<MyPicture>>& frames,
                                            std::vector<int64_t>& delays, std::string& format, bool previewOnly);
void RequestPreviewDecode(int64_t id);
void StartLazyDecodeIfNeeded();
void decodeOnePending();

// ---- animation and frames (DecorationManager_anim.cpp) ----
void StartAnimTimerIfNeeded();
void animTick();
void EnsureFullyDecoded(int64_t id);
void StartAsyncDecode(const std::shared_ptr<NametagDecoration>& deco);
bool OpenDecoDecoder(const std::string& bytes);
void DecodeNextDecoFrame();
void CancelAsyncDecode();
void FreeFrames(int64_t id);
void FreeAllFrames();

// ---- painting (DecorationManager_paint.cpp) ----
void PaintFor(fw::Graphics& g, int64_t left, int64_t top, int64_t width, int64_t height, int64_t id, int64_t userId,
              double opacity, int64_t frame);
void PaintFor(MyGraphics* g, int64_t left, int64_t top, int64_t width, int64_t height, int64_t id, int64_t userId,
              double opacity);

// ---- import and local copies (DecorationManager_import.cpp) ----
int64_t ImportFromFile(const fw::FolderItem& file, const std::string& name);
int64_t importFramesAsWebP(const std::string& name, std::vector<std::shared_ptr<MyPicture>>& frames,
                           std::vector<int64_t>& delays, int64_t loopCount);
void ScaleFramesToFit(std::vector<std::shared_ptr<MyPicture>>& frames, int64_t maxWidth, int64_t maxHeight);
int64_t ImportPNG(const std::string& name, const std::string& bytes);
bool SaveCurrentlyWornToDisk();

// ---- the web service (DecorationManager_web.cpp) ----
// Asks the service for an id not stored. An id asked and still not stored is on its way or
// failed: it is asked again only after kLookupMemoryMicros (the fetcher's one retry aside),
// so a room wearing ids the service fails costs one look-up each, not one each use. The
// memory holds the kLookupMemory ids asked last.
void RequestRemoteFetch(int64_t id);
inline constexpr double kLookupMemoryMicros = 5 * 60 * 1e6;
inline constexpr size_t kLookupMemory = 256;
struct AskedLookup {
  int64_t id;
  double at;     // microseconds on the output budgets' clock
  bool retried;  // the fetcher's one retry went out
};
extern std::deque<AskedLookup> mAskedLookups;
void RequestUpload(int64_t id);

// Everything back to the start of a run: store, queues, timers, fetcher, uploader, clocks
// and installed functions (tests).
void ResetForTests();

}  // namespace DecorationManager
