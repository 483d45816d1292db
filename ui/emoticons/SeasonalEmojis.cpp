// The seasonal pack: manifest parsing, the mirror walk, the cache and the picture queue.
#include "ui/emoticons/SeasonalEmojis.h"

#include <cctype>
#include <string_view>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "net/URLConnectionLinger.h"
#include "core/Globals.h"
#include "platform/data/Codec.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/TextInputStream.h"
#include "platform/loop/Loop.h"
#include "platform/net/URLConnection.h"
#include "ui/emoticons/Emoticons.h"

namespace SeasonalEmojis {

// The maker's mirrors under its domain: the main host first, then two numbered ones.
std::vector<std::string> mMirrors = {
  "https://www." + Pref::kMakerDomain + "/emoticons/seasonal.json",
  "https://mirror1." + Pref::kMakerDomain + "/emoticons/seasonal.json",
  "https://mirror2." + Pref::kMakerDomain + "/emoticons/seasonal.json",
};
int64_t mManifestTimeout = 5, mPictureTimeout = 10;
std::function<void()> RefreshPicker;

fw::FolderItem mCacheDir;
std::optional<fw::JSONItem> mManifest;
// Index of the mirror being tried; it reaches 3 once the last one has failed.
int64_t mUrlIdx = 0;
std::shared_ptr<fw::URLConnection> mManifestConn, mPngConn;
std::vector<Entry> mDownloadQueue;
// The entry that mPngConn is fetching. HandlePngBody takes the file name, code and emoji from
// here, as the answer carries none of them.
std::optional<Entry> mCurrentDownload;
// Folder address of the mirror that delivered the manifest, with its trailing slash; picture names
// are appended to it.
std::string mBaseUrl;

namespace {
const char* const kAgent = "KeldarChat";

// The handlers are emptied before Cancel, so cancelling cannot call back and start the next mirror
// or picture. The connection is then handed to LingerURLConnection and the caller's pointer is
// left null.
void release(std::shared_ptr<fw::URLConnection>& conn) {
  if (!conn) return;
  conn->OnContentReceived = nullptr;
  conn->OnError = nullptr;
  conn->OnReceivingProgressed = nullptr;
  conn->Cancel();
  LingerURLConnection(std::move(conn));
  conn.reset();
}
void ReleaseManifestConn() { release(mManifestConn); }
void ReleasePngConn() {
  // Without a connection the current entry is left alone, so DownloadNextPng clears it itself when
  // it gives up before making one.
  if (!mPngConn) return;
  release(mPngConn);
  mCurrentDownload.reset();
}

// A missing name and a value that is not a string both read as empty, which the callers treat as
// absent.
std::string text(const fw::JSONItem& item, std::string_view name) {
  if (!item.HasName(name)) return {};
  if (item.TypeOf(name) != fw::JSONItem::Type::String) return {};
  return item.Value(name).StringValue();
}
int64_t version(const fw::JSONItem& item) {
  if (!item.HasName("version")) return 0;
  const auto t = item.TypeOf("version");
  // Anything but a number reads 0.
  if (t != fw::JSONItem::Type::Integer && t != fw::JSONItem::Type::Double) return 0;
  return item.Value("version").IntegerValue();
}

std::shared_ptr<MyPicture> LoadPicture(const fw::FolderItem& file) {
  try {
    auto pic = std::make_shared<MyPicture>(file, false);
    // A picture without width counts as unreadable, just like one whose loading throws.
    return pic->Width > 0 ? pic : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// A PNG no larger than the pack allows, judged from its header before any decoding.
bool AcceptablePng(const std::string& body) {
  static const std::string_view sig("\x89PNG\r\n\x1a\n", 8);
  // The 24 bytes are the 8-byte signature, the chunk's length and its type, then width and height
  // of 4 bytes each. The read at offset 20 therefore ends on the last byte required.
  if (body.size() < 24 || std::string_view(body).substr(0, 8) != sig || body.compare(12, 4, "IHDR") != 0) return false;
  auto be32 = [&](size_t at) {
    // Each byte passes through uint8_t because a signed char of 0x80 or more would spread its sign
    // over the upper bits. Bytes 00 00 01 00 give 256, which is still accepted; 00 00 01 01 give
    // 257, which is not.
    return uint32_t(uint8_t(body[at])) << 24 | uint32_t(uint8_t(body[at + 1])) << 16 |
           uint32_t(uint8_t(body[at + 2])) << 8 | uint32_t(uint8_t(body[at + 3]));
  };
  const uint32_t w = be32(16), h = be32(20);
  return w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide;
}

void NextServer();
void TryFetchManifest() {
  // The list of mirrors can be replaced, so the index is held against its real size as well as the
  // limit of three.
  if (mUrlIdx < 0 || mUrlIdx > 2 || mUrlIdx >= int64_t(mMirrors.size())) return;
  ReleaseManifestConn();
  mManifestConn = std::make_shared<fw::URLConnection>();
  mManifestConn->SetAllowRedirects(false);  // a redirect answer is not 2xx: the next mirror
  mManifestConn->SetRequestHeader("User-Agent", kAgent);
  mManifestConn->OnReceivingProgressed = [](fw::URLConnection& c, int64_t received, int64_t, const std::string&) {
    // Too long: given up on a later turn, unless the answer has been dealt with by then.
    if (received > kMaxManifestBytes)
      fw::CallLater(0, [conn = &c] {
        if (mManifestConn.get() == conn) NextServer();
      });
  };
  mManifestConn->OnContentReceived = [](fw::URLConnection&, const std::string& url, int64_t status,
                                        const std::string& body) {
    // The size is checked again here because the whole answer can arrive before the deferred check
    // has had its turn.
    if (status < 200 || status >= 300 || int64_t(body.size()) > kMaxManifestBytes) return NextServer();
    const size_t slash = url.rfind('/');
    const std::string base = slash == std::string::npos ? url : url.substr(0, slash + 1);
    ReleaseManifestConn();
    ApplyManifest(body, true, base);
  };
  mManifestConn->OnError = [](fw::URLConnection&, const fw::RuntimeException&) { NextServer(); };
  try {
    const std::string& url = mMirrors[size_t(mUrlIdx)];
    if (url.rfind("https://", 0) != 0) throw fw::InvalidArgumentException("https only");
    mManifestConn->Send("GET", url, mManifestTimeout);
  } catch (const fw::RuntimeException&) {
    // A request that fails to start moves on at once. The nested calls end after the third mirror
    // because the index grows each time.
    NextServer();
  }
}
void NextServer() {
  ReleaseManifestConn();
  ++mUrlIdx;
  // When no mirror is left, the pack already applied stays in use.
  if (mUrlIdx <= 2) TryFetchManifest();
}

// Ends a picture download, good or bad, and starts the next. Callers pass status 0 for a failure,
// which skips the saving. The picture is registered only after it has been written and read back
// from the cache.
void HandlePngBody(int64_t status, const std::string& body) {
  if (status >= 200 && status < 300 && mCurrentDownload && mCacheDir && AcceptablePng(body)) {
    auto target = mCacheDir.Child(mCurrentDownload->image);
    bool saved = false;
    try {
      fw::SaveAtomically(target, body);
      saved = true;
    } catch (const fw::RuntimeException&) {
    }
    if (saved)
      if (auto pic = LoadPicture(target))
        Emoticons::RegisterSeasonal(mCurrentDownload->code, pic, mCurrentDownload->unicode);
  }
  // Comes after the registration, since it clears mCurrentDownload, and before the next download
  // fills it again.
  ReleasePngConn();
  DownloadNextPng();
}
}  // namespace

// The mirrors, the time-outs and RefreshPicker keep their values.
void Reset() {
  ReleaseManifestConn();
  ReleasePngConn();
  mCacheDir = {};
  mManifest.reset();
  mUrlIdx = 0;
  mDownloadQueue.clear();
  mCurrentDownload.reset();
  mBaseUrl.clear();
}

// The folder must be known before the cache is read. The cache comes before the network so that
// its version is there to compare with the fetched one.
void Init() {
  EnsureCacheDir();
  LoadFromCache();
  CheckUpdate();
}

void CheckUpdate() {
  mUrlIdx = 0;
  TryFetchManifest();
}

void EnsureCacheDir() {
  const fw::FolderItem& support = Globals::App.UserSupport;
  if (!support || !support.Exists()) return;
  mCacheDir = support.Child("SeasonalEmojis");
  // An empty mCacheDir is the sign that there is no cache; the code that reads or writes it tests
  // for that.
  if (!mCacheDir.Exists() && !mCacheDir.CreateFolder()) mCacheDir = {};
}

void LoadFromCache() {
  if (!mCacheDir || !mCacheDir.Exists()) return;
  auto file = mCacheDir.Child("manifest.json");
  if (!file.Exists()) return;
  try {
    if (file.Length() > kMaxManifestBytes) return;
    auto in = fw::TextInputStream::Open(file);
    const std::string body = in->ReadAll();
    in->Close();
    // Applied as not from the network: it is not saved again, no old pictures are purged and
    // nothing is downloaded.
    ApplyManifest(body, false, {});
  } catch (const fw::RuntimeException&) {
  }
}

// The name becomes a child of the cache folder and the last part of a picture's address, so path
// separators, the two dot names and control characters are refused.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || uint8_t(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// Turns code points in hex, separated by plus signs or blanks, into UTF-8: "1F44D+1F3FD" gives two
// characters. In "U+1F600" the "U" becomes a word of its own, reads as 0 and is dropped.
std::string HexToUTF8(const std::string& text) {
  std::string out;
  std::string spaced = text;
  for (char& c : spaced)
    if (c == '+') c = ' ';
  size_t at = 0;
  while (at < spaced.size()) {
    while (at < spaced.size() && (spaced[at] == ' ' || spaced[at] == '\t' || spaced[at] == '\r' || spaced[at] == '\n'))
      ++at;
    size_t end = at;
    while (end < spaced.size() && spaced[end] != ' ' && spaced[end] != '\t' && spaced[end] != '\r' && spaced[end] != '\n')
      ++end;
    uint64_t cp = 0;
    // Reading stops at the first character that is not hex. It also stops once the value passes
    // 0x10FFFF, so a long row of digits cannot overflow cp.
    for (size_t i = at; i < end && std::isxdigit(uint8_t(spaced[i])) && cp <= 0x10FFFF; ++i)
      cp = cp * 16 + uint64_t(std::isdigit(uint8_t(spaced[i])) ? spaced[i] - '0' : (spaced[i] | 0x20) - 'a' + 10);
    // Code points that UTF-8 cannot carry are left out.
    if (cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) out += Emoticons::Utf8FromCodePoint(uint32_t(cp));
    at = end;
  }
  return out;
}

std::string SeasonalLabel() {
  if (!mManifest) return {};
  const std::string lang = Pref::languageOverride.empty() ? "en" : Pref::languageOverride;
  std::string label = text(*mManifest, "label_" + lang);
  // A language without a label of its own falls back to the English one, which may be empty too.
  return label.empty() ? text(*mManifest, "label_en") : label;
}

// Replaces the whole seasonal pack. The checks for size, JSON form and entry count come first, so
// a refused manifest leaves the current pack untouched.
void ApplyManifest(const std::string& body, bool fromNetwork, const std::string& baseAddress) {
  if (int64_t(body.size()) > kMaxManifestBytes) return;
  fw::JSONItem manifest;
  try {
    manifest = fw::JSONItem::Parse(body);
  } catch (const fw::RuntimeException&) {
    return;
  }
  if (manifest.IsArray()) return;
  const bool hasList = manifest.HasName("emojis") && manifest.TypeOf("emojis") == fw::JSONItem::Type::Array;
  fw::JSONItem list = hasList ? manifest.Child("emojis") : fw::JSONItem();
  if (hasList && list.Count() > kMaxEntries) return;
  // The old version has to be read before mManifest is overwritten below. With no earlier manifest
  // it is 0, the same as a manifest without a version number.
  const int64_t newVersion = version(manifest), oldVersion = mManifest ? version(*mManifest) : 0;
  Emoticons::ClearSeasonal();
  mManifest = manifest;
  if (fromNetwork) {
    SaveManifestToCache(body);
    // Any difference counts, a lower number too. The purge must come before the loop below, which
    // would otherwise find the old pictures and reuse them; with an equal version, those already
    // cached are kept.
    if (newVersion != oldVersion) PurgeOldPngs();
  }
  if (!hasList) return NotifyPickerRefresh();
  mDownloadQueue.clear();
  for (int64_t i = 0; i < list.Count(); ++i) {
    if (list.TypeAt(i) != fw::JSONItem::Type::Object) continue;
    const fw::JSONItem e = list.ChildAt(i);
    const std::string code = text(e, "code"), image = text(e, "image");
    // One bad entry is passed over and the rest still load.
    if (!Emoticons::IsSeasonalCode(code) || !IsPlainFileName(image)) continue;
    const std::string unicode = HexToUTF8(text(e, "unicode"));
    if (mCacheDir && mCacheDir.Child(image).Exists())
      if (auto pic = LoadPicture(mCacheDir.Child(image))) {
        Emoticons::RegisterSeasonal(code, pic, unicode);
        continue;
      }
    // From the cache, the code is registered even without its picture. From the network, it waits
    // in the queue and is registered once the picture is there.
    if (!fromNetwork) Emoticons::RegisterSeasonal(code, nullptr, unicode);
    else mDownloadQueue.push_back({ code, image, unicode });
  }
  // With pictures to fetch, the picker is refreshed when the queue runs empty; otherwise it is
  // refreshed now.
  if (fromNetwork && !mDownloadQueue.empty()) {
    mBaseUrl = baseAddress;
    DownloadNextPng();
  } else {
    NotifyPickerRefresh();
  }
}

void SaveManifestToCache(const std::string& body) {
  EnsureCacheDir();
  if (!mCacheDir) return;
  try {
    fw::SaveAtomically(mCacheDir.Child("manifest.json"), body);
  } catch (const fw::RuntimeException&) {
  }
}

void PurgeOldPngs() {
  if (!mCacheDir || !mCacheDir.Exists()) return;
  // Items are counted from 1 and walked from the last to the first, so a deletion does not shift
  // those still to be visited.
  for (int64_t i = mCacheDir.Count(); i >= 1; --i) {
    auto item = mCacheDir.Item(i);
    if (!item) continue;
    const std::string name = item.Name();
    // The length test comes before the substr, where a name under four characters would make the
    // start position wrap round.
    if (name == "manifest.json" || name.size() < 4 || Emoticons::FoldKey(name.substr(name.size() - 4)) != ".png")
      continue;
    item.Delete();
  }
}

// Fetches one picture at a time. It returns once a request is under way, and HandlePngBody calls
// it again at the end; the loop only passes over entries that could not be started.
void DownloadNextPng() {
  while (true) {
    if (mDownloadQueue.empty()) return NotifyPickerRefresh();
    ReleasePngConn();
    mCurrentDownload = mDownloadQueue.front();
    // Taken off the queue before the request, so a picture that fails is not tried again in this
    // round.
    mDownloadQueue.erase(mDownloadQueue.begin());
    EnsureCacheDir();
    if (!mCacheDir || mBaseUrl.rfind("https://", 0) != 0) {
      mCurrentDownload.reset();
      continue;
    }
    mPngConn = std::make_shared<fw::URLConnection>();
    mPngConn->SetAllowRedirects(false);
    mPngConn->SetRequestHeader("User-Agent", kAgent);
    mPngConn->OnReceivingProgressed = [](fw::URLConnection& c, int64_t received, int64_t, const std::string&) {
      // Past the limit the answer is given up; the next picture starts on a later turn.
      if (received > kMaxPictureBytes)
        fw::CallLater(0, [conn = &c] {
          // Runs on a later turn, so it first checks that this connection is still the current
          // one; otherwise it would end the download of another picture.
          if (mPngConn.get() == conn) HandlePngBody(0, {});
        });
    };
    mPngConn->OnContentReceived = [](fw::URLConnection&, const std::string&, int64_t status, const std::string& body) {
      // An answer over the limit is passed on as status 0 and so handled as a failure.
      HandlePngBody(int64_t(body.size()) > kMaxPictureBytes ? 0 : status, body);
    };
    mPngConn->OnError = [](fw::URLConnection&, const fw::RuntimeException&) { HandlePngBody(0, {}); };
    try {
      // Encoding keeps a character such as "?" or "#" part of the file name; left as it is, it
      // would end the path there.
      mPngConn->Send("GET", mBaseUrl + fw::Codec::EncodeURLComponent(mCurrentDownload->image), mPictureTimeout);
      return;
    } catch (const fw::RuntimeException&) {
      // Also clears the current entry; the loop then takes the next one.
      ReleasePngConn();
    }
  }
}

void NotifyPickerRefresh() {
  if (RefreshPicker) RefreshPicker();
}

}  // namespace SeasonalEmojis
