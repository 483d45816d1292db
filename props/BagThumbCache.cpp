/*
 * Decodes bag records into thumbnails, keeps them as PNG files and can fill that store in the
 * background. A start collects category and entry positions in a queue, resets the counts and arms
 * a timer; PreCacheTick then takes one entry at a time through DecodeFromBag and Save, and ends
 * the run when the queue is empty. The state lives in plain namespace variables, and decoding
 * moves the position of the shared PropBagStream, so calls belong on one thread.
 */
#include "props/BagThumbCache.h"

#include <cstdio>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"

namespace BagThumbCache {

std::function<void()> ShowPreCacheDialog;
std::function<void()> ThumbsRebuilt;
std::function<double()> Microseconds;

namespace {
// Stays nil until the folder is known to exist, so a failed lookup is tried again at the next
// call.
fw::FolderItem mFolder;
constexpr int64_t kMaxFile = 4194304;

std::unique_ptr<fw::Timer> mPreCacheTimer;
// Parallel queues: the elements at one position together name one entry, so both are filled,
// erased and cleared in step.
std::vector<int64_t> mWorkCat, mWorkIdx;
int64_t mPreCacheTotal = 0, mPreCacheDone = 0;
bool mPreCacheRunning = false, mPreCacheCancelled = false, mPreCacheRebuild = false;
double mPreCacheStartMicros = 0;

double now() { return Microseconds ? Microseconds() : fw::Microseconds(); }

void startInternal() {
  if (mPreCacheRunning) return;
  mWorkCat.clear();
  mWorkIdx.clear();
  if (mPreCacheRebuild) {
    fw::FolderItem folder = GetFolder();
    if (!folder.IsNil() && folder.IsFolder()) {
      auto items = folder.Children();
      for (size_t i = items.size(); i-- > 0;)
        if (items[i].Exists() && !items[i].IsFolder()) items[i].Delete();
    }
  }
  for (size_t c = 0; c < PropM::PropCatagories.size(); ++c) {
    const auto& cat = PropM::PropCatagories[c];
    if (!cat) continue;
    for (size_t i = 0; i < cat->catID.size(); ++i) {
      // 44 bytes are the name field and header alone, so a picture needs at least 45.
      if (cat->catID[i] == 0 || cat->catLen[i] <= 44) continue;
      // A prop filed in two categories can be queued twice; the check repeated in PreCacheTick
      // then skips the second once the first is saved, unless this is a rebuild.
      if (!mPreCacheRebuild && HasOnDisk(cat->catID[i], int32_t(cat->catCRC[i]))) continue;
      mWorkCat.push_back(int64_t(c));
      mWorkIdx.push_back(int64_t(i));
    }
  }
  mPreCacheTotal = int64_t(mWorkCat.size());
  mPreCacheDone = 0;
  mPreCacheCancelled = false;
  mPreCacheRunning = true;
  mPreCacheStartMicros = now();
  if (!mPreCacheTimer) {
    mPreCacheTimer = std::make_unique<fw::Timer>();
    mPreCacheTimer->Action = [](fw::Timer&) { PreCacheTick(); };
  }
  mPreCacheTimer->SetPeriod(16);
  mPreCacheTimer->SetRunMode(fw::Timer::Mode::Multiple);
  if (ShowPreCacheDialog) ShowPreCacheDialog();
}
}  // namespace

void PreCacheStart() {
  mPreCacheRebuild = false;
  startInternal();
}

void PreCacheStartRebuild() {
  mPreCacheRebuild = true;
  startInternal();
  if (ThumbsRebuilt) ThumbsRebuilt();
}

void PreCacheArmTimer() {
  if (mPreCacheTimer) mPreCacheTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void PreCacheTick() {
  if (!mPreCacheRunning) return;
  // The empty queue is noticed on the tick after the last entry, so 3 entries take 4 ticks.
  if (mPreCacheCancelled || mWorkCat.empty()) {
    PreCacheStop();
    return;
  }
  const int64_t c = mWorkCat.front(), i = mWorkIdx.front();
  // Taken off before decoding, so an entry that throws is not tried again on every tick.
  mWorkCat.erase(mWorkCat.begin());
  mWorkIdx.erase(mWorkIdx.begin());
  try {
    // The queue holds positions, not ids, and the categories can change between ticks, so both
    // positions are checked again.
    if (c >= 0 && c < int64_t(PropM::PropCatagories.size()) && PropM::PropCatagories[size_t(c)]) {
      const auto& cat = *PropM::PropCatagories[size_t(c)];
      if (i >= 0 && i < int64_t(cat.catID.size())) {
        const int32_t id = cat.catID[size_t(i)];
        const auto crc = int32_t(cat.catCRC[size_t(i)]);
        if (id != 0 && (mPreCacheRebuild || !HasOnDisk(id, crc))) {
          const int64_t start = cat.catStart[size_t(i)];
          int64_t flags = 0;
          auto& d = PropM::PropBagStream;
          // The flags are the two bytes at offset 42. Without 44 readable bytes they stay 0, and
          // DecodeFromBag refuses such a record itself.
          if (d && !d->IsClosed() && d->Length() >= start + 44) {
            d->SetPosition(start + 42);
            flags = d->ReadInt16();
          }
          if (auto picture = DecodeFromBag(start, int32_t(cat.catLen[size_t(i)]), flags)) Save(id, crc, picture);
        }
      }
    }
  } catch (const fw::RuntimeException&) {
    // The entry ends here; it still counts.
  }
  // Skipped and failed entries count too, so the progress reaches its end.
  ++mPreCacheDone;
}

void PreCacheCancel() {
  mPreCacheCancelled = true;
  PreCacheStop();
}

// Keeps the timer for the next run and leaves the counts, so the progress figures still show where
// the run ended.
void PreCacheStop() {
  if (mPreCacheTimer) mPreCacheTimer->SetRunMode(fw::Timer::Mode::Off);
  mPreCacheRunning = false;
  mWorkCat.clear();
  mWorkIdx.clear();
}

bool PreCacheIsRunning() { return mPreCacheRunning; }
int64_t PreCacheTotal() { return mPreCacheTotal; }
int64_t PreCacheDone() { return mPreCacheDone; }
double PreCacheProgressFraction() { return mPreCacheTotal > 0 ? double(mPreCacheDone) / double(mPreCacheTotal) : 0; }

std::string PreCacheProgressLabel() {
  if (mPreCacheTotal < 1) return {};
  const double elapsed = (now() - mPreCacheStartMicros) / 1000000.0;
  // No rate in the first half second or before an entry is done. With 1200 of 5000 done in 30 s it
  // is 40 a second, and 3800 / 40 = 95 s is shown as 1m 35s.
  const double rate = elapsed > 0.5 && mPreCacheDone > 0 ? double(mPreCacheDone) / elapsed : 0;
  const int64_t left = rate > 0 ? int64_t(double(mPreCacheTotal - mPreCacheDone) / rate) : -1;
  std::string label = std::to_string(mPreCacheDone) + " / " + std::to_string(mPreCacheTotal);
  if (left < 0) return label;
  if (left > 59) return label + "  (~" + std::to_string(left / 60) + "m " + std::to_string(left % 60) + "s left)";
  return label + "  (~" + std::to_string(left) + "s left)";
}

void Reset() {
  mFolder = fw::FolderItem();
  PreCacheStop();
  mPreCacheTimer.reset();
  mPreCacheTotal = mPreCacheDone = 0;
  mPreCacheCancelled = mPreCacheRebuild = false;
  ShowPreCacheDialog = nullptr;
  ThumbsRebuilt = nullptr;
  Microseconds = nullptr;
}

fw::FolderItem GetFolder() {
  if (!mFolder.IsNil()) return mFolder;
  const fw::FolderItem data = Globals::App.UserSupport;
  fw::FolderItem f = data.IsNil() ? fw::FolderItem() : data.Child("BagThumbCache");
  if (f.IsNil()) return {};
  if (!f.Exists() && !f.CreateFolder()) return {};
  if (f.Exists()) mFolder = f;
  return mFolder;
}

std::string HexPad8(int32_t value) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", uint32_t(value));
  return b;
}

// The checksum is part of the name, so a prop whose checksum changed misses its old thumbnail
// instead of showing it; the old file stays until a rebuild.
fw::FolderItem CacheFile(int32_t id, int32_t crc) {
  fw::FolderItem folder = GetFolder();
  return folder.IsNil() ? fw::FolderItem() : folder.Child(HexPad8(id) + "_" + HexPad8(crc) + ".png");
}

bool HasOnDisk(int32_t id, int32_t crc) {
  fw::FolderItem f = CacheFile(id, crc);
  return !f.IsNil() && f.Exists();
}

std::shared_ptr<MyPicture> Load(int32_t id, int32_t crc) {
  fw::FolderItem f = CacheFile(id, crc);
  if (f.IsNil() || !f.Exists()) return nullptr;
  try {
    auto s = fw::BinaryStream::Open(f, false);
    const int64_t length = s->Length();
    if (length <= 0 || length > kMaxFile) return nullptr;
    const std::string bytes = s->Read(length);
    s->Close();
    auto picture = fw::Picture::FromData(bytes);
    if (!picture || picture->Width() < 1) return nullptr;
    return MyPicture::New(picture, GdiPlus::Format32bppARGB);
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

void Save(int32_t id, int32_t crc, const std::shared_ptr<MyPicture>& picture) {
  if (!picture || picture->Width < 1 || picture->Height < 1) return;
  fw::FolderItem f = CacheFile(id, crc);
  if (f.IsNil()) return;
  std::string png;
  // Encoded before the file is touched: a failure here leaves an earlier thumbnail as it was.
  try {
    png = picture->toPngData();
  } catch (const fw::RuntimeException&) {
    return;
  }
  if (png.empty()) return;
  try {
    // Through a side file renamed over the old, so a reader never meets half a thumbnail.
    fw::SaveAtomically(f, png);
  } catch (const fw::RuntimeException&) {
    // A miss next time; the prop is decoded again.
  }
}

std::shared_ptr<MyPicture> DecodeFromBag(int64_t start, int32_t length, int64_t flags) {
  auto& d = PropM::PropBagStream;
  try {
    if (!d || d->IsClosed() || start < 0 || length < 1 || d->Length() < start + 44) return nullptr;
    const int64_t file = d->Length();
    // Bit 0x4 is removed before the decoder sees the flags. The test is needed because subtracting
    // from a value without the bit would disturb others: 0x200 - 4 is 0x1FC.
    if (flags & 0x4) flags -= 4;
    std::shared_ptr<MyPicture> picture;
    if ((flags & 0x400) || (flags & 0x800)) {
      if (file >= start + 4900) {
        d->SetPosition(start + 4884);
        const int64_t n = d->ReadInt32();
        // The bag's own rule: a payload is at most 3 MiB and lies inside its record.
        if (n > 0 && n <= PropM::kMaxRecordBytes && n + 4900 <= length && start + 4900 + n <= file) {
          d->SetPosition(start + 4900);
          const std::string payload = d->Read(n);
          picture = PropM::DecodePropData(n, flags, payload, true);
        }
      }
      // When the payload is out of bounds or gives no picture, the 4840 bytes from 44 up to 4884
      // serve instead. They are decoded with 0x400 and 0x800 cleared and 0x200 set; flags itself
      // stays unchanged, because 0x800 is tested again below.
      if ((!picture || picture->Width == 0) && file >= start + 4884) {
        d->SetPosition(start + 44);
        const std::string fallback = d->Read(4840);
        picture = PropM::DecodePropData(4840, (flags & ~int64_t(0xC00)) | 0x200, fallback, true);
      }
    } else if (length >= 45 && start + length <= file) {
      d->SetPosition(start + 44);
      const std::string data = d->Read(length - 44);
      picture = PropM::DecodePropData(length - 44, flags, data, true);
    }
    if (!picture || picture->Width < 1) return nullptr;
    if ((flags & 0x800) || picture->Width != picture->Height) {
      try {
        if (auto fitted = picture->ContentFitSquare(176); fitted && fitted->Width >= 1) picture = fitted;
      } catch (const fw::RuntimeException&) {
        // The decoded picture stays.
      }
    }
    return picture;
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

}  // namespace BagThumbCache
