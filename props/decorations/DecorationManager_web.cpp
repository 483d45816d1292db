// The store's side of the decoration web service: a look-up for an id it does not hold,
// and the upload of a decoration made here, both through the shown room's service.
#include <algorithm>

#include "core/Globals.h"
#include "core/OutputBudget.h"
#include "core/GlobalsHelpers.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/WholeFile.h"
#include "props/decorations/DecorationFetcher.h"
#include "props/decorations/DecorationManager.h"
#include "props/decorations/DecorationUploader.h"

namespace DecorationManager {

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0x88, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
void log(const std::string& text, fw::Color c) {
  Globals::DebugLogCat(Globals::UI, "[DecorationManager.RequestUpload] " + text, c);
}
int64_t ticks() { return Ticks ? Ticks() : fw::Ticks(); }
}  // namespace

std::deque<AskedLookup> mAskedLookups;

void RequestRemoteFetch(int64_t id) {
  if (id < 1) return;
  if (mDecos && mDecos->count(id)) return;
  auto link = ShownRoom ? ShownRoom() : nullptr;
  if (!link || !link->room) return;
  const double now = OutputBudget::clockMicros();
  std::erase_if(mAskedLookups, [now](const AskedLookup& a) { return now - a.at >= kLookupMemoryMicros || now < a.at; });
  auto asked = std::find_if(mAskedLookups.begin(), mAskedLookups.end(), [id](const AskedLookup& a) { return a.id == id; });
  if (asked != mAskedLookups.end()) {
    // The fetcher marks the id it retries once before it asks again; only that ask goes out.
    const bool retry = !asked->retried && mFetcher && mFetcher->parentroom.lock() == link && mFetcher->mRetriedIDs &&
                       mFetcher->mRetriedIDs->count(id);
    if (!retry) return;
    asked->retried = true;
  }
  if (!mFetcher || mFetcher->parentroom.lock() != link) mFetcher = std::make_shared<DecorationFetcher>(link);
  mFetcher->FetchDecoration(id);
  // Only an id the fetcher took is remembered: one its full queue dropped may be asked again.
  const bool taken = mFetcher->pendingID == id ||
                     std::find(mFetcher->mQueue.begin(), mFetcher->mQueue.end(), id) != mFetcher->mQueue.end();
  if (asked != mAskedLookups.end() || !taken) return;
  if (mAskedLookups.size() >= kLookupMemory) mAskedLookups.pop_front();
  mAskedLookups.push_back({id, now, false});
}

void RequestUpload(int64_t id) {
  if (id < 1) return;
  auto link = ShownRoom ? ShownRoom() : nullptr;
  if (!link || !link->room) return;
  if (!Globals::App.UserSupport) return;
  if (!mLastTouchTime) mLastTouchTime = std::make_unique<std::map<int64_t, int64_t>>();
  const int64_t now = ticks();
  if (auto it = mLastTouchTime->find(id); it != mLastTouchTime->end()) {
    const int64_t elapsed = now - it->second;
    if (elapsed < 1800) {
      log("debounced id=" + std::to_string(id) + " (last touch " + std::to_string(elapsed / 60) + "s ago)", kGreen);
      return;
    }
  }
  (*mLastTouchTime)[id] = now;
  EnsureInit();
  auto deco = GetByID(id);
  if (!deco) return;
  if (!deco->hasDiskFile) {
    log("skip id=" + std::to_string(id) + " (memory-only, not owned by us)", kGreen);
    return;
  }
  fw::FolderItem folder = Folder();
  if (!folder || !folder.Exists()) return;
  std::string ext = fw::String::Lowercase(deco->format) == "webp" ? "webp" : "png";
  fw::FolderItem file = folder.Child(std::to_string(id) + "." + ext);
  if (!file || !file.Exists()) {
    ext = ext == "webp" ? "png" : "webp";
    file = folder.Child(std::to_string(id) + "." + ext);
    if (!file || !file.Exists()) return;
  }
  std::string bytes;
  try {
    // No more than an import may store: a larger file is refused as unreadable, unread.
    bytes = fw::ReadWholeFile(file, kImportCap);
  } catch (const fw::IOException& e) {
    log("IO error " + std::to_string(e.ErrorNumber()) + " reading " + ext + " id=" + std::to_string(id), kOrange);
    return;
  }
  if (bytes.empty()) return;
  const std::string crc = ComputeCRCFromPNG(bytes);
  if (!mUploader || mUploader->parentroom.lock() != link) mUploader = std::make_shared<DecorationUploader>(link);
  mUploader->UploadDecoration(id, crc, deco->Name, ext, link->room->DecoOwnName(), bytes);
}

}  // namespace DecorationManager
