/*
 * Sorts media names into folders, checks fetched files against their extensions, and remembers
 * which rooms wait for which download. A preload enters the table through Track and leaves it
 * once, through Take, or through SettleFailed, which calls Take and then tells the rooms. Both
 * sides find the entry by KeyFor, so a file may be tracked under its final name and settled under
 * its ".tmp" name, or the reverse. The table is shared by all rooms of the program.
 */
#include "room/media/MediaPreload.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/Globals.h"
#include "platform/base/String.h"
#include "platform/files/BinaryStream.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"

namespace MediaPreload {

namespace {
// The rooms stand in the order they asked; quiet is the first asker's choice, and later askers do
// not change it.
struct Entry {
  std::vector<std::shared_ptr<TheRoom>> rooms;
  bool quiet = false;
};
// A function-local static is built at its first use, so no start-up order between source files
// matters.
std::map<std::string, Entry>& Pending() {
  static std::map<std::string, Entry> pending;
  return pending;
}

std::string Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}
// A name without a dot comes back whole ("mp3" gives "mp3"), so a caller that must refuse such
// names tests for the dot itself.
std::string Extension(const std::string& lowerName) {
  const size_t dot = lowerName.rfind('.');
  return dot == std::string::npos ? lowerName : lowerName.substr(dot + 1);
}
// Expects lower-cased input and drops one suffix: "a.png.tmp" gives "a.png".
std::string DropTmp(std::string lower) {
  if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".tmp") == 0) lower.resize(lower.size() - 4);
  return lower;
}
bool OneOf(const std::string& ext, std::initializer_list<const char*> list) {
  return std::any_of(list.begin(), list.end(), [&](const char* e) { return ext == e; });
}
constexpr std::initializer_list<const char*> kVideo = {"mp4", "webm", "m4v", "mov"};
}  // namespace

std::string FolderFor(std::string_view raw) {
  const std::string name = Trim(raw);
  if (name.empty() || fw::String::Len(name) > 120 || name[0] == '.') return {};
  // Separators, the drive colon and ".." could lead out of the media folder; ".." is refused even
  // inside a name, as in "a..b.png".
  if (name.find_first_of("/\\:*?\"<>|") != std::string::npos || name.find("..") != std::string::npos) return {};
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would count as negative and be
  // refused as control characters.
  if (std::any_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 32; })) return {};
  if (name.find('.') == std::string::npos) return {};
  const std::string ext = Extension(fw::String::Lowercase(name));
  if (OneOf(ext, {"mp3", "wav", "ogg", "mid", "midi", "m4a", "aac", "flac"})) return "Sounds";
  if (OneOf(ext, {"png", "jpg", "jpeg", "gif", "webp", "bmp"}) || OneOf(ext, kVideo)) return "Pictures";
  return {};
}

bool IsVideoName(std::string_view name) {
  const std::string lower = DropTmp(fw::String::Lowercase(name));
  if (lower.find('.') == std::string::npos) return false;
  return OneOf(Extension(lower), kVideo);
}

bool Has(std::string_view header, size_t offset, std::string_view bytes) {
  // Compares the index of the last byte needed: in 12 bytes, four at offset 8 end at index 11 and
  // fit, four at offset 9 do not. It also keeps substr from throwing on an offset past the end.
  if (header.empty() || bytes.empty() || offset + bytes.size() - 1 >= header.size()) return false;
  return header.substr(offset, bytes.size()) == bytes;
}

bool ContentMatches(const fw::FolderItem& file) {
  if (!file || !file.Exists() || file.IsFolder() || file.Length() < 4) return false;
  std::string h = MediaFolders::FileBytes(file, 12);
  if (h.size() < 4) return false;
  // Files of 4 to 11 bytes are padded so that the fixed offsets exist; no signature below contains
  // a zero byte, so padding cannot complete a match.
  h.resize(12, '\0');
  const std::string ext = Extension(DropTmp(fw::String::Lowercase(file.Name())));
  const auto b0 = uint8_t(h[0]), b1 = uint8_t(h[1]);
  if (ext == "png") return Has(h, 0, "\x89PNG");
  if (ext == "jpg" || ext == "jpeg") return Has(h, 0, "\xFF\xD8\xFF");
  if (ext == "gif") return Has(h, 0, "GIF8");
  if (ext == "webp") return Has(h, 0, "RIFF") && Has(h, 8, "WEBP");
  if (ext == "bmp") return Has(h, 0, "BM");
  if (ext == "wav") return Has(h, 0, "RIFF") && Has(h, 8, "WAVE");
  if (ext == "ogg") return Has(h, 0, "OggS");
  if (ext == "mid" || ext == "midi") return Has(h, 0, "MThd");
  if (ext == "flac") return Has(h, 0, "fLaC");
  // Without an ID3 tag, an MPEG frame starts with eleven set bits: 0xFF 0xFB passes, since 0xFB &
  // 0xE0 is 0xE0.
  if (ext == "mp3") return Has(h, 0, "ID3") || (b0 == 0xFF && (b1 & 0xE0) == 0xE0);
  // ADTS has twelve sync bits and two zero layer bits: 0xF1 & 0xF6 is 0xF0 and passes, while MP3's
  // 0xFB gives 0xF2 and fails.
  if (ext == "aac") return (b0 == 0xFF && (b1 & 0xF6) == 0xF0) || Has(h, 0, "ADIF");
  // The box type follows a four-byte box size, hence offset 4.
  if (ext == "mp4" || ext == "m4a" || ext == "m4v") return Has(h, 4, "ftyp");
  if (ext == "mov") {
    static constexpr std::array<const char*, 7> kBoxes = {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"};
    return std::any_of(kBoxes.begin(), kBoxes.end(), [&](const char* box) { return Has(h, 4, box); });
  }
  if (ext == "webm") return Has(h, 0, "\x1A\x45\xDF\xA3");
  return false;
}

std::string KeyFor(const fw::FolderItem& file) { return DropTmp(fw::String::Lowercase(file.NativePath())); }

bool Track(const fw::FolderItem& file, const std::shared_ptr<TheRoom>& room, bool quiet) {
  if (!file || !room) return false;
  auto& pending = Pending();
  const std::string key = KeyFor(file);
  if (auto it = pending.find(key); it != pending.end()) {
    // Another tab of the server asking for the same file waits on the same download; the
    // quiet mark stays.
    auto& rooms = it->second.rooms;
    if (std::find(rooms.begin(), rooms.end(), room) != rooms.end()) return false;
    rooms.push_back(room);
    return true;
  }
  pending[key] = {{room}, quiet};
  return true;
}

std::vector<std::shared_ptr<TheRoom>> Take(const fw::FolderItem& file, bool& quiet) {
  // Set before the early returns, so the caller's flag is defined even when no room waited.
  quiet = false;
  if (!file) return {};
  auto& pending = Pending();
  auto it = pending.find(KeyFor(file));
  if (it == pending.end()) return {};
  Entry e = std::move(it->second);
  pending.erase(it);
  quiet = e.quiet;
  return std::move(e.rooms);
}

bool IsTracked(const fw::FolderItem& file) { return file && Pending().count(KeyFor(file)) > 0; }

bool SettleFailed(const fw::FolderItem& file, const std::string& what, bool& quiet) {
  // The entry is gone before any room is told, so a room that tracks the file again from
  // PreloadFinished starts a fresh entry, and the local list keeps the rooms alive through the
  // loop.
  const auto waiting = Take(file, quiet);
  if (waiting.empty()) return false;
  Globals::DebugLogCat(Globals::GFX, "[PRELOAD] failed: " + what, fw::Color::RGB(0xCC, 0, 0));
  for (const auto& room : waiting) room->PreloadFinished(false);
  return true;
}

// The waiting rooms get no PreloadFinished call.
void Reset() { Pending().clear(); }

}  // namespace MediaPreload
