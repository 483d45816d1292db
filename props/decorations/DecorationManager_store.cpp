// The store: the module's state, the folder scan, lookups and order, the rectangle around a
// name tag, the sidecar, and the save, delete and memory cache that change the store.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "platform/files/AtomicSave.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/files/WholeFile.h"
#include "props/decorations/DecorationFetcher.h"
#include "props/decorations/DecorationManager.h"
#include "props/decorations/DecorationUploader.h"

namespace DecorationManager {

// Keeps the decorations in a registry by id and mirrors them in a folder, where each has a picture
// named by its id and perhaps a .dat sidecar with its details. Init fills the registry from that
// folder; SaveLocal and DeleteLocal change both sides, while CacheInMemory changes memory only.
// The variables here are shared with the module's import, paint and web code. The function
// variables are hooks set from outside; they may be empty, so they are tested before each call
// here.
std::function<std::shared_ptr<DecorationLink>()> ShownRoom;
std::function<bool()> PickerVisible;
std::function<void()> PickerRefreshList;
std::function<void()> RefreshOpenPickers;
std::function<int64_t()> Ticks;
std::function<double()> Micros;
std::function<double()> Now;
std::function<void(int64_t, std::function<void()>)> Later;

// Null until something is first stored or Init runs, so readers must test it; writers here go
// through registry().
std::unique_ptr<Registry> mDecos;
std::shared_ptr<DecorationFetcher> mFetcher;
bool mInitialized = false;
std::shared_ptr<DecorationUploader> mUploader;
std::shared_ptr<NametagDecoration> mAsyncDeco;
std::unique_ptr<fw::WebP::AnimDecoder> mAsyncDecoder;
int64_t mAsyncW = 0, mAsyncH = 0, mAsyncStride = 0, mAsyncPrevTs = 0;
int64_t mAsyncFrameLimit = 0;
std::unique_ptr<fw::Timer> mAsyncTimer;
// Ticks of the last upload request for each id. RequestUpload ignores a repeat within 1800 ticks,
// which is 30 seconds at 60 ticks a second.
std::unique_ptr<std::map<int64_t, int64_t>> mLastTouchTime;
std::unique_ptr<fw::Timer> mAnimTimer;
int64_t mLastHoveredUserId = 0;
std::vector<fw::FolderItem> mPendingDecodeFiles;
std::vector<int64_t> mPendingDecodeIDs;
std::unique_ptr<fw::Timer> mDecodeTimer;
std::unique_ptr<std::map<int64_t, bool>> mDecodeAttempted;

namespace {
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0x88, 0x00);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::UI, text, c); }


// The file's bytes; nothing when it cannot be read or is longer than maxBytes (then it is
// not read at all).
std::optional<std::string> readAll(const fw::FolderItem& file, int64_t maxBytes) {
  try {
    return fw::ReadWholeFile(file, maxBytes);
  } catch (const fw::RuntimeException&) {
    return std::nullopt;
  }
}

// Val as the sidecar and the file names are read: the leading number, its fraction dropped.
int64_t leadingInteger(const std::string& text, bool* whole = nullptr) {
  // Reads "12abc" as 12, "3.9" as 3 and "-3.9" as -3; text without a leading number gives 0.
  // Exponents count too, so "1e3" is 1000, and callers that need plain digits must check for
  // themselves, as Init does.
  const char* begin = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  if (whole) *whole = end != begin && *end == '\0';
  // Casting a double outside the int64_t range is undefined, so infinities, NaN and values near
  // the limit of about 9.22e18 become 0.
  if (end == begin || !std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
  return int64_t(std::trunc(v));
}

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks has no first character to cut from, and substr would throw on npos.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A sidecar's line as written: a line feed in a name or uploader would shift the lines, and
// the text from outside is cut, at a character's edge, so that the file stays within what
// the scan reads back.
constexpr size_t kSidecarFieldCap = 1024;
// Checksum, name and uploader take at most 3 x 1024 = 3072 bytes. The 64 cover the format word,
// the seconds and four line feeds, which need 28 at most.
static_assert(3 * kSidecarFieldCap + 64 < size_t(kSidecarCap), "five lines fit the sidecar's cap");
std::string sidecarLine(std::string_view text) {
  std::string s = fw::CutUTF8(text, kSidecarFieldCap);
  // One byte replaces one byte, so the text stays within the cap applied above.
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

// Creates the map on first use. The reference is good only until mDecos is reset.
Registry& registry() {
  if (!mDecos) mDecos = std::make_unique<Registry>();
  return *mDecos;
}
}  // namespace

double NowSeconds() {
  if (Now) return Now();
  // The microseconds stay as a fraction, so two decorations added within one second still sort in
  // the right order.
  return double(std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count()) /
         1e6;
}

// Gives an empty item when there is no data folder, and does not create anything; callers test for
// both cases.
fw::FolderItem Folder() {
  const fw::FolderItem& data = Globals::App.UserSupport;
  if (!data) return {};
  return data.Child("decorations");
}

// Scans the folder once. PNGs are read and decoded at once, while WebPs only get a placeholder, so
// a folder of large animations does not hold up the start.
void Init() {
  registry();
  // Set before the early returns, so EnsureInit does not scan again when the folder is missing or
  // was only just created.
  mInitialized = true;
  fw::FolderItem folder = Folder();
  if (!folder) return;
  if (!folder.Exists()) {
    folder.CreateFolder();
    return;
  }
  for (const fw::FolderItem& entry : folder.Children()) {
    if (!entry || entry.IsFolder()) continue;
    const std::string name = entry.Name();
    const std::string lower = fw::String::Lowercase(name);
    const bool png = lower.size() > 4 && lower.ends_with(".png");
    const bool webp = lower.size() > 5 && lower.ends_with(".webp");
    if (!png && !webp) continue;
    const std::string base = name.substr(0, name.size() - (png ? 4 : 5));
    const int64_t id = leadingInteger(base);
    // Only the plain decimal form of an id is accepted. "007" reads as 7 and "12 (1)" as 12, but
    // neither matches when written back, so both are skipped. This also rejects ids too large for
    // a double to hold exactly.
    if (id < 1 || std::to_string(id) != base) continue;
    // An entry that is already there wins. It may have been imported before the scan, or come from
    // a file of the same id in the other format.
    if (mDecos->count(id)) continue;
    const fw::FolderItem sidecar = folder.Child(base + ".dat");
    std::shared_ptr<NametagDecoration> deco;
    if (webp) {
      // The size 1x1 is a signal: PaintFor's helper sees a side below 2 and requests a preview
      // decode instead of drawing.
      auto placeholder = MyPicture::New(int64_t(1), int64_t(1), GdiPlus::Format32bppPARGB);
      deco = std::make_shared<NametagDecoration>(id, "", base, placeholder, true);
      deco->format = "webp";
      if (sidecar && sidecar.Exists()) {
        // Only the details are copied from the parsed sidecar; the entry built above stays the one
        // that is registered.
        if (auto read = parseSidecar(id, placeholder, sidecar)) {
          deco->CRC = read->CRC;
          deco->Name = read->Name;
          deco->Uploader = read->Uploader;
          deco->Created = read->Created;
          deco->isLocal = false;
        }
      }
    } else {
      auto bytes = readAll(entry, fw::Picture::kMaxFileBytes);
      if (!bytes || bytes->empty()) continue;
      bool animated = false;
      std::vector<std::shared_ptr<MyPicture>> frames;
      std::vector<int64_t> delays;
      std::string format;
      auto picture = decodeImageBytes(*bytes, animated, frames, delays, format, false);
      if (!picture || picture->Width < 1 || picture->Height < 1) continue;
      if (sidecar && sidecar.Exists()) deco = parseSidecar(id, picture, sidecar);
      // Without a readable sidecar the id doubles as the name.
      if (!deco) deco = std::make_shared<NametagDecoration>(id, "", base, picture, true);
      deco->format = "png";
      deco->rawBytes = std::move(*bytes);
    }
    deco->hasDiskFile = true;
    // The file's time stands in for the time of adding, so the order in AvailableIDs survives a
    // restart.
    deco->addedAt = entry.ModificationTimeExact();
    (*mDecos)[id] = deco;
  }
  if (!mPendingDecodeFiles.empty()) StartLazyDecodeIfNeeded();
}

void EnsureInit() {
  if (!mInitialized) Init();
}

// Does not start a scan: before Init it finds only what was stored in memory. It uses find because
// operator[] would add an empty entry for an unknown id.
std::shared_ptr<NametagDecoration> GetByID(int64_t id) {
  if (!mDecos || id == 0) return nullptr;
  auto it = mDecos->find(id);
  return it == mDecos->end() ? nullptr : it->second;
}

// An unknown id gets 0 and so sorts behind the dated ones.
double decoAddedAt(int64_t id) {
  auto d = GetByID(id);
  return d ? d->addedAt : 0;
}

// Lists only decorations with a file of their own; those merely cached in memory are left out.
std::vector<int64_t> AvailableIDs() {
  std::vector<int64_t> ids;
  if (!mDecos) return ids;
  for (const auto& [id, deco] : *mDecos)
    if (deco && deco->hasDiskFile) ids.push_back(id);
  // Newest first; of equal times, the greater id first.
  for (size_t i = 1; i < ids.size(); ++i) {
    const int64_t k = ids[i];
    const double t = decoAddedAt(k);
    size_t j = i;
    // Insertion sort: entries that belong after k move up one place until its slot is found. With
    // ids 3, 5, 9 added at 10, 20, 20 the list becomes 5, 3, 9 and then 9, 5, 3.
    while (j > 0) {
      const double tj = decoAddedAt(ids[j - 1]);
      if (tj > t || (tj == t && ids[j - 1] > k)) break;
      ids[j] = ids[j - 1];
      --j;
    }
    ids[j] = k;
  }
  return ids;
}

// Centres a box on the tag, 1.3 times its height and 26 wider. A tag at 100,50 of 80x20 gives
// height 26, width 106, left 100+40-53 = 87 and top 50+10-13 = 47.
void ComputeTargetRect(const MyPicture*, int64_t x, int64_t y, int64_t w, int64_t h, int64_t& left, int64_t& top,
                       int64_t& width, int64_t& height) {
  height = int64_t(double(h) * 1.3);
  width = w + 26;
  // The box is at least twice as wide as high: a tag of 10x20 would get 36x26 and is widened to
  // 52x26.
  if (width < 2 * height) width = 2 * height;
  left = x + w / 2 - width / 2;
  top = y + int64_t(double(h) * 0.5) - height / 2;
}

// Reads the lines SaveLocal writes: checksum, format, name, seconds, uploader. Two lines are the
// minimum, and missing later ones become empty or 0. The format line is skipped, since Init goes
// by the file's extension.
std::shared_ptr<NametagDecoration> parseSidecar(int64_t id, std::shared_ptr<MyPicture> picture,
                                                const fw::FolderItem& file) {
  if (!file || !file.Exists()) return nullptr;
  auto content = readAll(file, kSidecarCap);
  if (!content || content->empty()) return nullptr;
  const std::vector<std::string> lines = fw::String::Split(*content, "\n");
  if (lines.size() < 2) return nullptr;
  auto deco = std::make_shared<NametagDecoration>(id, trimmed(lines[0]), lines.size() >= 3 ? lines[2] : "",
                                                  std::move(picture), false);
  deco->Created = lines.size() >= 4 ? leadingInteger(lines[3]) : 0;
  deco->Uploader = lines.size() >= 5 ? lines[4] : "";
  return deco;
}

// Writes the picture, then the sidecar, then updates the registry. A failed write ends the call,
// so memory changes only after both files are in place.
void SaveLocal(int64_t id, const std::string& crc, const std::string& name, const std::string& uploader,
               const std::string& bytes, const std::string& format) {
  if (!Globals::App.UserSupport) return;
  if (id < 1 || bytes.empty()) return;
  std::string word = fw::String::Lowercase(format);
  // Any other format is filed as png, because Init looks at no extensions but these two.
  if (word != "png" && word != "webp") word = "png";
  fw::FolderItem folder = Folder();
  if (!folder) return;
  if (!folder.Exists() && !folder.CreateFolder()) return;
  // Written beside the old file and renamed over it: a failed write keeps the old picture.
  try {
    fw::SaveAtomically(folder.Child(std::to_string(id) + "." + word), bytes);
  } catch (const fw::IOException& e) {
    log("[DecorationManager.SaveLocal] IO error " + std::to_string(e.ErrorNumber()) + " writing " + word +
            " id=" + std::to_string(id),
        kOrange);
    return;
  }
  const double micros = Micros ? Micros() : fw::Microseconds();
  // The order of the lines is fixed by parseSidecar. The time is cut to whole seconds: 2500000
  // microseconds are written as 2.
  const std::string text = sidecarLine(crc) + "\n" + word + "\n" + sidecarLine(name) + "\n" +
                           std::to_string(int64_t(micros) / 1000000) + "\n" + sidecarLine(uploader);
  try {
    fw::SaveAtomically(folder.Child(std::to_string(id) + ".dat"), text);
  } catch (const fw::IOException& e) {
    log("[DecorationManager.SaveLocal] IO error " + std::to_string(e.ErrorNumber()) + " writing .dat id=" +
            std::to_string(id),
        kOrange);
    return;
  }
  bool animated = false;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  std::string detected;
  auto picture = decodeImageBytes(bytes, animated, frames, delays, detected, true);
  if (picture && picture->Width >= 1) {
    Registry& all = registry();
    double earlier = 0;
    // Taken before the entry is replaced: saving a known decoration again keeps its place in the
    // list, whereas ImportPNG gives it a new time.
    if (auto old = GetByID(id); old && old->addedAt > 0) earlier = old->addedAt;
    auto deco = std::make_shared<NametagDecoration>(id, crc, name, picture, false);
    deco->Uploader = uploader;
    deco->format = word;
    deco->rawBytes = bytes;
    deco->hasDiskFile = true;
    deco->addedAt = earlier > 0 ? earlier : NowSeconds();
    deco->isAnimated = animated;
    deco->framesDecoded = !animated;
    all[id] = deco;
    if (animated) StartAnimTimerIfNeeded();
  }
  // Without a visible picker there is nothing to refresh.
  if (PickerVisible && PickerVisible() && PickerRefreshList) PickerRefreshList();
}

// Forgets the decoration in memory first, then deletes its files, then takes it off if it is worn.
// A file that cannot be deleted is logged and the rest goes on.
void DeleteLocal(int64_t id) {
  if (id < 1) return;
  if (mDecos) mDecos->erase(id);
  // Import can produce the same id again from the same bytes; without this, its upload could be
  // held back as a repeat.
  if (mLastTouchTime) mLastTouchTime->erase(id);
  fw::FolderItem folder = Folder();
  if (folder && folder.Exists()) {
    // The scan takes a picture whatever the case of its extension (7.PNG), so the delete
    // takes every such file too: one left behind would come back with the next scan.
    const std::vector<fw::FolderItem> entries = folder.Children();
    for (const char* suffix : {".png", ".webp"}) {
      const std::string wanted = std::to_string(id) + suffix;
      // The exact name is tried directly. The loop then adds only names that differ in case, so no
      // file is listed twice.
      std::vector<fw::FolderItem> files {folder.Child(wanted)};
      for (const fw::FolderItem& e : entries)
        if (e && !e.IsFolder() && e.Name() != wanted && fw::String::Equals(e.Name(), wanted)) files.push_back(e);
      for (fw::FolderItem& f : files)
        if (f.Exists() && !f.Delete())
          log("[DecorationManager.DeleteLocal] IO error " + std::to_string(f.LastErrorCode()) + " deleting " +
                  suffix + " id=" + std::to_string(id),
              kOrange);
    }
    fw::FolderItem dat = folder.Child(std::to_string(id) + ".dat");
    if (dat.Exists() && !dat.Delete())
      log("[DecorationManager.DeleteLocal] IO error " + std::to_string(dat.LastErrorCode()) + " deleting dat id=" +
              std::to_string(id),
          kOrange);
  }
  // Otherwise the preference would go on naming an id that is no longer in the store.
  if (id == Pref::currentDecorationID) Wear(0);
  log("[DecorationManager.DeleteLocal] deleted id=" + std::to_string(id), kGreen);
}

// Writes no file and does not set hasDiskFile; AvailableIDs and RequestUpload pass over entries
// without that mark. SaveCurrentlyWornToDisk can later turn such an entry into a stored one using
// rawBytes.
void CacheInMemory(int64_t id, const std::string& crc, const std::string& name, const std::string& uploader,
                   const std::string& bytes) {
  if (id < 1 || bytes.empty()) return;
  Registry& all = registry();
  bool animated = false;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  std::string format;
  auto picture = decodeImageBytes(bytes, animated, frames, delays, format, true);
  if (!picture || picture->Width < 1) {
    log("[DecorationManager.CacheInMemory] image decode failed id=" + std::to_string(id), kOrange);
    return;
  }
  auto deco = std::make_shared<NametagDecoration>(id, crc, name, picture, false);
  deco->Uploader = uploader;
  deco->format = format;
  deco->rawBytes = bytes;
  deco->addedAt = NowSeconds();
  deco->isAnimated = animated;
  deco->framesDecoded = !animated;
  all[id] = deco;
  if (animated) StartAnimTimerIfNeeded();
}

// An id of 0 means nothing is worn, and negative ids are treated the same. A shown room is told of
// the change itself; the preference is set directly only when there is none.
void Wear(int64_t id) {
  if (id < 0) id = 0;
  if (DecorationRoom* room = ShownDecorationRoom()) room->DecoWear(id);
  else Pref::SetCurrentDecoration(id);
}

// The pointer does not keep the room alive, so use it at once and do not store it.
DecorationRoom* ShownDecorationRoom() {
  auto link = ShownRoom ? ShownRoom() : nullptr;
  return link ? link->room : nullptr;
}

void ResetForTests() {
  // Runs first, while the registry and timers that a decode in progress may use still exist.
  CancelAsyncDecode();
  mDecos.reset();
  mFetcher.reset();
  mAskedLookups.clear();
  mInitialized = false;
  mUploader.reset();
  mAsyncW = mAsyncH = mAsyncStride = mAsyncPrevTs = mAsyncFrameLimit = 0;
  mAsyncTimer.reset();
  mLastTouchTime.reset();
  mAnimTimer.reset();
  mLastHoveredUserId = 0;
  mPendingDecodeFiles.clear();
  mPendingDecodeIDs.clear();
  mDecodeTimer.reset();
  mDecodeAttempted.reset();
  // Hooks may hold references into the test that set them, so they must not outlast it. With Now
  // and Micros empty, the real clocks apply again.
  ShownRoom = nullptr;
  PickerVisible = nullptr;
  PickerRefreshList = nullptr;
  RefreshOpenPickers = nullptr;
  Ticks = nullptr;
  Micros = nullptr;
  Now = nullptr;
  Later = nullptr;
}

}  // namespace DecorationManager
