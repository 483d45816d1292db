/*
 * Keeps decoded animation frames on disk beside their source pictures, and an index of how many
 * bytes and files each server's cache takes. A cache file is a header carrying the source's length
 * and time, followed by one record per frame; LoadFrame0Only checks the header against the present
 * source, decodes the first record and hands the open stream on for the others. Save writes a
 * whole file at once, while stepwise writers share its header and record functions and its claim
 * on the file. The index is loaded once into a shared in-memory copy, and the functions that
 * change it save it again.
 */
#include "graphics/WebPCache.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"

namespace WebPCache {

namespace {
constexpr fw::Color kOrange = fw::Color::RGB(0xCC, 0x88, 0);
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
constexpr fw::Color kGreen = fw::Color::RGB(0, 0xCC, 0);
constexpr fw::Color kTeal = fw::Color::RGB(0, 0x88, 0x88);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
std::string num(int64_t v) { return std::to_string(v); }

// Matches in any letter case. A temporary file such as cat.kcc.tmp does not match, so half-written
// caches are neither counted nor deleted here.
bool EndsWithKcc(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // tolower is undefined for negative values, which a plain char above 127 can be; hence the cast,
  // here and in the comparisons below.
  for (char& ch : tail) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return tail == ".kcc";
}

bool SameCaseBlind(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A text read as a number the way the index reads its fields: leading digits (and a
// sign), anything else 0.
int64_t Val(const std::string& text) {
  try {
    size_t used = 0;
    double v = std::stod(text, &used);
    // stod accepts texts such as "inf" and "nan", which have no integer value. Text without a
    // leading number makes it throw, and so ends as 0 below.
    if (!std::isfinite(v)) return 0;
    return int64_t(std::trunc(v));
  } catch (...) {
    return 0;
  }
}

std::vector<std::string> Split(const std::string& text, char sep) {
  // Starting with one empty part means the result is never empty: "" gives one empty part and "5,"
  // gives "5" and "". Callers may therefore read part 0 unchecked.
  std::vector<std::string> out(1);
  for (char ch : text)
    if (ch == sep)
      out.emplace_back();
    else
      out.back() += ch;
  return out;
}

// Keys the index file cannot hold are not indexed.
bool Indexable(const std::string& key) {
  // The index file separates fields with a bar and entries with line breaks, so a key containing
  // one of these would be read back as something else.
  return !key.empty() && key.find_first_of("|\r\n") == std::string::npos;
}

std::unique_ptr<Index>& Cached() {
  static std::unique_ptr<Index> index;
  return index;
}

// Loads the index on first use and falls back to an empty one, so callers always get a reference.
// It refers to the shared copy: changes made through it are seen by the other index functions but
// reach the disk only through SaveIndexToDisk.
Index& EnsureLoaded() {
  auto& index = Cached();
  if (!index) {
    index = LoadIndexFromDisk();
    if (!index) index = std::make_unique<Index>();
  }
  return *index;
}

// Native paths of the cache files being written at present; ClaimWriter adds to it and
// ReleaseWriter removes.
std::set<std::string>& Writers() {
  static std::set<std::string> paths;
  return paths;
}

// For log lines: bytes outside printable ASCII become a question mark, and the text is shorter
// than four when the data ends early.
std::string Text4(const std::string& bytes, size_t at) {
  std::string out;
  for (size_t i = at; i < at + 4 && i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    out += (c >= 32 && c < 127) ? char(c) : '?';
  }
  return out;
}
}  // namespace

// Names that differ only in case compare as equal, since neither is less than the other. When one
// name is the start of the other, the shorter comes first: "abc" before "ABCD".
bool CaseBlindLess::operator()(const std::string& a, const std::string& b) const {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

fw::FolderItem CacheFileForSource(const fw::FolderItem& source) {
  if (!source) return {};
  fw::FolderItem parent = source.Parent();
  if (!parent) return {};
  std::string name = source.Name();
  size_t dot = name.rfind('.');
  // Only the last extension is replaced: a.b.webp gives a.b.kcc, and a name without a dot simply
  // gains .kcc.
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  return parent.Child(base + ".kcc");
}

fw::FolderItem TempFileFor(const fw::FolderItem& cacheFile) {
  if (!cacheFile) return {};
  fw::FolderItem parent = cacheFile.Parent();
  // The temporary file lies in the cache file's own folder, so a rename does not have to cross
  // volumes.
  return parent ? parent.Child(cacheFile.Name() + ".tmp") : fw::FolderItem();
}

int64_t SourceTime(const fw::FolderItem& source) { return source && source.Exists() ? source.ModificationTime() : 0; }

SourceStamp StampOf(const fw::FolderItem& source) {
  if (!source || !source.Exists()) return {};
  return {source.Length(), SourceTime(source)};
}

std::string ServerKeyFor(const fw::FolderItem& source) {
  if (!source) return {};
  fw::FolderItem parent = source.Parent();
  if (!parent) return {};
  fw::FolderItem grand = parent.Parent();
  return grand ? grand.Name() : std::string();
}

// On success the stream stands right after frame 0 and belongs to the caller, with remaining
// records still to read. On failure frame0 and stream stay empty, but width, height and loopCount
// may already hold values from the header, so only the return value tells whether they count.
bool LoadFrame0Only(const fw::FolderItem& source, std::shared_ptr<MyPicture>& frame0, int64_t& delay,
                    int64_t& width, int64_t& height, int64_t& loopCount, int64_t& remaining,
                    std::shared_ptr<fw::BinaryStream>& stream) {
  frame0.reset();
  stream.reset();
  delay = 100;
  width = height = loopCount = remaining = 0;
  if (!source || !source.Exists()) {
    log("[webp-cache] LoadFrame0Only: source nil/missing", kOrange);
    return false;
  }
  if (!Pref::cacheAnimFramesToDisk) {
    log("[webp-cache] LoadFrame0Only: toggle off", kOrange);
    return false;
  }
  fw::FolderItem cache = CacheFileForSource(source);
  if (!cache) {
    log("[webp-cache] LoadFrame0Only: CacheFileForSource returned nil for " + source.Name(), kOrange);
    return false;
  }
  if (!cache.Exists()) return false;
  std::shared_ptr<fw::BinaryStream> in;
  // Captures the stream by reference, since it is opened only later. It returns false so that each
  // check can log, close and leave in one statement; the cache file itself stays.
  auto refuse = [&](const std::string& text, fw::Color c) {
    log(text, c);
    if (in) {
      try {
        in->Close();
      } catch (...) {
      }
    }
    return false;
  };
  // For a file that can never match again, in format or in source. The stream is closed by refuse
  // before the file is deleted.
  auto drop = [&](const std::string& text) {
    refuse(text, kOrange);
    cache.Delete();
    return false;
  };
  std::shared_ptr<MyPicture> picture;
  uint32_t storedDelay = 0;
  int64_t frames = 0;
  try {
    in = fw::BinaryStream::Open(cache);
    if (!in) return refuse("[webp-cache] LoadFrame0Only: BinaryStream.Open returned nil for " + cache.Name(), kOrange);
    // Must agree with the byte order set in WriteHeader, or every number after the four-letter
    // mark would be misread.
    in->SetLittleEndian(true);
    const int64_t length = in->Length();
    if (length < kHeaderBytes)
      return refuse("[webp-cache] LoadFrame0Only: file too short " + num(length) + " bytes", kOrange);
    if (!SameCaseBlind(in->Read(4), "KCC2")) return drop("[webp-cache] wrong magic (legacy?) -> dropped: " + cache.Name());
    int64_t storedLength = in->ReadInt64(), storedTime = in->ReadInt64();
    int64_t nowLength = source.Length(), nowTime = SourceTime(source);
    // A difference in either value is enough, even when the source's time has moved backwards,
    // because the test is for equality and not for newer or older.
    if (storedLength != nowLength || storedTime != nowTime)
      return drop("[webp-cache] LoadFrame0Only stale: cached size=" + num(storedLength) + " mtime=" + num(storedTime) +
                  " VS current size=" + num(nowLength) + " mtime=" + num(nowTime) + " -> dropped " + cache.Name());
    width = in->ReadUInt16();
    height = in->ReadUInt16();
    frames = in->ReadUInt32();
    loopCount = in->ReadUInt32();
    // Steps over the last header field, which WriteHeader fills with 0, so that the position is at
    // the first frame record.
    in->ReadUInt32();
    // Beyond the count, a canvas the decoders would refuse, or more frames than a decode of
    // that canvas would keep, cannot be a file this program wrote.
    if (!LinuxGdkPixbuf::SizeAllowed(width, height) || frames < 1 || frames > kMaxFrames || frames > WebPCodec::FrameLimit(width, height))
      return refuse("[webp-cache] LoadFrame0Only: bad header w=" + num(width) + " h=" + num(height) +
                        " count=" + num(frames),
                    kOrange);
    if (length - in->Position() < 8)
      return refuse("[webp-cache] LoadFrame0Only: truncated at frame 0 metadata pos=" + num(in->Position()) +
                        " len=" + num(length),
                    kRed);
    storedDelay = in->ReadUInt32();
    int64_t dataLength = in->ReadUInt32();
    // Checked after both fields are read, so the position already stands at the picture data and
    // the rest of the file is exactly what it may use.
    if (dataLength == 0 || dataLength > kMaxFrameBytes || dataLength > length - in->Position())
      return refuse("[webp-cache] LoadFrame0Only: bad frame 0 length webpLen=" + num(dataLength) +
                        " pos=" + num(in->Position()) + " len=" + num(length),
                    kRed);
    std::string data = in->Read(dataLength);
    std::string err;
    // A decoder exception is caught here and not by the outer handler, so that the log line below
    // can give its text together with the lengths and leading bytes.
    try {
      picture = WebPCodec::DecodeAsMyPicture(data);
    } catch (const std::exception& e) {
      err = e.what();
      picture.reset();
    }
    if (!picture || picture->Width <= 0) {
      std::string mp = picture ? "w=" + num(picture->Width) + " h=" + num(picture->Height) : "nil";
      std::string bytes;
      // The log line looks at bytes 0 to 11, so shorter data is left out.
      if (dataLength >= 16)
        bytes = " bytes[0..3]=" + num(uint8_t(data[0])) + "," + num(uint8_t(data[1])) + "," + num(uint8_t(data[2])) +
                "," + num(uint8_t(data[3])) + " riff='" + Text4(data, 0) + "' webp='" + Text4(data, 8) + "'";
      return refuse("[webp-cache] LoadFrame0Only: DecodeAsMyPicture FAILED webpLen=" + num(dataLength) + " mp=" + mp +
                        " err='" + err + "'" + bytes,
                    kRed);
    }
  } catch (const std::exception& e) {
    return refuse(std::string("[webp-cache] LoadFrame0Only exception: ") + e.what(), kRed);
  }
  frame0 = picture;
  // Delays below 10 play as 100, the same rule the background decoder applies to a fresh file.
  delay = storedDelay < 10 ? 100 : int64_t(storedDelay);
  remaining = frames - 1;
  stream = in;
  // The staleness test uses the source's time stored in the header, so a new time on the cache
  // file does not make it stale.
  cache.SetModificationTime(int64_t(std::time(nullptr)));
  // The source is passed and not the cache file: both lie in the same folder, so the key and the
  // folder to count are the same.
  OnCacheFileEnsured(source);
  log("[webp-cache] HIT (frame 0 sync, " + num(remaining) + " more async): " + cache.Name(), kGreen);
  return true;
}

// Writes 36 bytes in the order LoadFrame0Only reads them; a change here needs the same change
// there. Width and height are stored in 16 bits and must fit. frameCount is a promise: that many
// records have to follow.
void WriteHeader(fw::BinaryStream& out, const SourceStamp& source, int64_t frameCount, int64_t width,
                 int64_t height, int64_t loopCount) {
  out.SetLittleEndian(true);
  out.Write(std::string_view("KCC2"));
  out.WriteInt64(source.length);
  out.WriteInt64(source.time);
  out.WriteUInt16(uint16_t(width));
  out.WriteUInt16(uint16_t(height));
  out.WriteUInt32(uint32_t(frameCount));
  out.WriteUInt32(uint32_t(loopCount));
  out.WriteUInt32(0);
}

// With delays of 40 and 0, index 0 gives 40, index 1 gives 10 and index 2, which has no entry,
// gives 100.
int64_t StoredDelay(const std::vector<int64_t>& delays, size_t i) {
  int64_t d = i < delays.size() ? delays[i] : 100;
  return d < 10 ? 10 : d;
}

// A record is written whatever happens to the picture: a null frame or a failed encode gives
// length 0 and no data. That keeps the number of records equal to the count in the header. Errors
// of the stream itself do reach the caller.
void WriteFrameRecord(fw::BinaryStream& out, MyPicture* frame, int64_t delay) {
  std::string data;
  if (frame) {
    try {
      data = WebPCodec::Encode(*frame, 100, true);
    } catch (...) {
      data.clear();
    }
  }
  // A frame too large for a reader to take is stored as missing.
  if (int64_t(data.size()) > kMaxFrameBytes) data.clear();
  out.WriteUInt32(uint32_t(delay));
  out.WriteUInt32(uint32_t(data.size()));
  if (!data.empty()) out.Write(std::string_view(data));
}

std::string KBText(int64_t bytes) {
  double kb = double(bytes) / 1024.0;
  double rounded = std::round(kb * 10.0) / 10.0;
  char buf[64];
  // Whole values lose their decimal: 2048 bytes give "2" and 1536 give "1.5". Rounding comes
  // first, so 1000 bytes, about 0.98 KB, give "1".
  if (rounded == std::trunc(rounded))
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
  else
    std::snprintf(buf, sizeof buf, "%.1f", rounded);
  return buf;
}

// True only for the first claim on a path; insert reports false while another writer holds it. A
// successful claim must be paired with ReleaseWriter, or that file could not be written again
// while the program runs.
bool ClaimWriter(const fw::FolderItem& cacheFile) {
  return cacheFile && Writers().insert(cacheFile.NativePath()).second;
}
void ReleaseWriter(const fw::FolderItem& cacheFile) {
  if (cacheFile) Writers().erase(cacheFile.NativePath());
}

void Save(const fw::FolderItem& source, const std::vector<std::shared_ptr<MyPicture>>& frames,
          const std::vector<int64_t>& delays, int64_t width, int64_t height, int64_t loopCount) {
  if (!source || !source.Exists() || !Pref::cacheAnimFramesToDisk || frames.empty() || width < 1 || height < 1) return;
  fw::FolderItem cache = CacheFileForSource(source);
  if (!cache) return;
  // A stepwise writer already fills this file.
  if (!ClaimWriter(cache)) return;
  try {
    // Written under a temporary name and renamed over the old file only when whole, since a
    // reader may be streaming the old one and a crash must not leave a torn file.
    fw::SaveAtomically(cache, [&](fw::BinaryStream& out) {
      WriteHeader(out, StampOf(source), int64_t(frames.size()), width, height, loopCount);
      for (size_t i = 0; i < frames.size(); ++i) WriteFrameRecord(out, frames[i].get(), StoredDelay(delays, i));
    });
    ReleaseWriter(cache);
    OnCacheFileWritten(ServerKeyFor(source), cache.Length());
    log("[webp-cache] saved " + num(int64_t(frames.size())) + " WebP frames -> " + cache.Name() + " (" +
            KBText(cache.Length()) + " KB)",
        kGreen);
  } catch (const std::exception& e) {
    // The claim is given back on failure too, so that a later attempt can write the file.
    ReleaseWriter(cache);
    log(std::string("[webp-cache] save failed: ") + e.what(), kRed);
  }
}

// ---- index

fw::FolderItem IndexFilePath() {
  const fw::FolderItem& support = Globals::App.UserSupport;
  return support ? support.Child("anim_cache_index.dat") : fw::FolderItem();
}

std::unique_ptr<Index> LoadIndexFromDisk() {
  fw::FolderItem file = IndexFilePath();
  if (!file || !file.Exists()) return nullptr;
  try {
    // One line per server: anything far larger is no index of ours.
    if (file.Length() > 16LL * 1024 * 1024) throw fw::IOException("index file too large");
    auto in = fw::BinaryStream::Open(file);
    std::string text = in->Read(in->Length());
    in->Close();
    std::vector<std::string> lines = Split(text, '\n');
    for (auto& line : lines)
      if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first line is the format mark and the second a number that is not used, so entries start
    // at index 2.
    if (lines.empty() || !SameCaseBlind(lines[0], "KCIDX1")) return nullptr;
    auto index = std::make_unique<Index>();
    for (size_t i = 2; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      auto fields = Split(lines[i], '|');
      // Incomplete entries are skipped and the others kept. The bar form on disk becomes the comma
      // form in memory: alpha|1500|3 is held under alpha as "1500,3".
      if (fields.size() < 3) continue;
      (*index)[fields[0]] = fields[1] + "," + fields[2];
    }
    return index;
  } catch (const std::exception& e) {
    log(std::string("[webp-cache] LoadIndexFromDisk error: ") + e.what(), kOrange);
    return nullptr;
  }
}

void SaveIndexToDisk(const Index* index) {
  fw::FolderItem file = IndexFilePath();
  if (!file || !index) return;
  // Writes the whole index anew on each call. The second line holds the microsecond clock in
  // seconds, which LoadIndexFromDisk passes over.
  std::string text = "KCIDX1\n" + num(int64_t(fw::Microseconds()) / 1000000) + "\n";
  for (const auto& [key, value] : *index) {
    auto parts = Split(value, ',');
    if (parts.size() >= 2) text += key + "|" + parts[0] + "|" + parts[1] + "\n";
  }
  try {
    fw::SaveAtomically(file, text);
  } catch (const std::exception& e) {
    // A failed save is only logged; the copy in memory stays in use and goes out with the next
    // save.
    log(std::string("[webp-cache] SaveIndexToDisk error: ") + e.what(), kOrange);
  }
}

// Fills and returns the same shared copy as EnsureLoaded, but logs the size when the index came
// from disk.
Index& EnumByKeldar() {
  auto& index = Cached();
  if (!index) {
    index = LoadIndexFromDisk();
    if (index)
      log("[webp-cache] loaded index from disk: " + num(int64_t(index->size())) + " keldars", kTeal);
    else
      index = std::make_unique<Index>();
  }
  return *index;
}

void OnCacheFileEnsured(const fw::FolderItem& file) {
  std::string key = ServerKeyFor(file);
  if (!Indexable(key)) return;
  Index& index = EnsureLoaded();
  // A server that is already indexed ends the call here, so the folder is listed only for a key
  // the index does not have.
  if (index.count(key)) return;
  fw::FolderItem parent = file.Parent();
  if (!parent.Exists() || !parent.IsFolder()) return;
  int64_t bytes = 0, files = 0;
  try {
    // Folder items are numbered from 1. If listing throws partway, what was counted up to then is
    // still used.
    for (int64_t i = 1; i <= parent.Count(); ++i) {
      fw::FolderItem item = parent.Item(i);
      if (!item || !item.Exists() || item.IsFolder()) continue;
      if (!EndsWithKcc(item.Name())) continue;
      bytes += item.Length();
      ++files;
    }
  } catch (...) {
  }
  if (files == 0) return;
  index[key] = num(bytes) + "," + num(files);
  SaveIndexToDisk(&index);
  log("[webp-cache] OnCacheFileEnsured: discovered " + key + " (" + num(files) + " files, " + num(bytes) + " bytes)",
      kTeal);
}

void OnCacheFileWritten(const std::string& serverKey, int64_t length) {
  // An empty or missing file has no length to add, so it leaves the index as it is.
  if (!Indexable(serverKey) || length <= 0) return;
  Index& index = EnsureLoaded();
  int64_t oldBytes = 0, oldFiles = 0;
  auto it = index.find(serverKey);
  if (it != index.end()) {
    auto parts = Split(it->second, ',');
    if (parts.size() >= 2) {
      oldBytes = Val(parts[0]);
      oldFiles = Val(parts[1]);
    }
  }
  if (it != index.end())
    it->second = num(length + oldBytes) + "," + num(oldFiles + 1);
  else
    index[serverKey] = num(length) + ",1";
  SaveIndexToDisk(&index);
}

// Deletes the cache files in one server's Pictures folder and returns how many went; 0 also stands
// for a folder that is not there. Sources and other files are left alone.
int64_t DeleteByServer(const std::string& serverKey) {
  if (serverKey.empty()) return 0;
  const fw::FolderItem& support = Globals::App.UserSupport;
  if (!support) return 0;
  fw::FolderItem media = support.Child("Media");
  if (!media || !media.Exists()) return 0;
  fw::FolderItem server = media.Child(serverKey);
  if (!server || !server.Exists() || !server.IsFolder()) return 0;
  fw::FolderItem pictures = server.Child("Pictures");
  if (!pictures || !pictures.Exists() || !pictures.IsFolder()) return 0;
  int64_t deleted = 0;
  // Counts down because deleting an item moves the later ones forward; counting up would pass over
  // the file after each deleted one.
  for (int64_t i = pictures.Count(); i >= 1; --i) {
    fw::FolderItem item = pictures.Item(i);
    if (!item || !item.Exists() || item.IsFolder() || !EndsWithKcc(item.Name())) continue;
    if (item.Delete()) ++deleted;
  }
  if (deleted > 0) {
    Index& index = EnsureLoaded();
    // The entry goes once at least one file was deleted. With no deletion the index is neither
    // changed nor saved.
    index.erase(serverKey);
    SaveIndexToDisk(&index);
  }
  return deleted;
}

int64_t DeleteAll() {
  std::vector<std::string> keys;
  // The keys are copied first because DeleteByServer erases entries from the index this loop
  // walks, which would invalidate the iteration.
  for (const auto& entry : EnumByKeldar()) keys.push_back(entry.first);
  int64_t total = 0;
  for (const auto& key : keys) total += DeleteByServer(key);
  return total;
}

// Adds up the byte counts recorded in the index and does not look at the files themselves.
int64_t TotalSize() {
  int64_t total = 0;
  for (const auto& [key, value] : EnumByKeldar()) {
    if (value.empty()) continue;
    total += Val(Split(value, ',')[0]);
  }
  return total;
}

// The number of servers in the index, not of cache files.
int64_t PaletteCount() { return int64_t(EnumByKeldar().size()); }

// Drops the copy in memory, so references obtained from it earlier are no longer valid; the next
// use loads the index from disk again.
void ResetIndexForTests() { Cached().reset(); }

}  // namespace WebPCache
