// A sound file's kind by its name or its first bytes, and a copy under a fitting name for
// a file whose name hides what it holds.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "host/MCIsound.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/PrivateFiles.h"
#include "platform/files/SpecialFolder.h"

namespace {

struct KindRow {
  const char* kind;
  std::initializer_list<const char*> extensions;
};

// Extensions stand in lower case because ExtensionOf lowers the name's before the exact
// comparison. Several formats share a row: "opus" counts as ogg, "mov" as mp4.
const KindRow kKinds[] = {
  { "wav", { "wav", "wave" } },
  { "mid", { "mid", "midi", "rmi", "kar" } },
  { "aif", { "aif", "aiff", "aifc" } },
  { "mp3", { "mp3", "mp2", "mp1", "mpa", "mpga" } },
  { "mp4", { "m4a", "mp4", "m4v", "m4b", "mov" } },
  { "aac", { "aac" } },
  { "wma", { "wma", "asf" } },
  { "ogg", { "ogg", "oga", "opus" } },
};

// The kind whose row holds the extension; null for none.
const KindRow* RowOf(const std::string& extension) {
  for (const KindRow& row : kKinds)
    for (const char* e : row.extensions)
      if (extension == e) return &row;
  return nullptr;
}

// Expects the 12 bytes AudioKind reads: the compare at offset 4 throws on a string shorter than
// that.
std::string KindOfHeader(const std::string& h) {
  if (h.compare(0, 4, "RIFF") == 0) return "wav";
  if (h.compare(0, 4, "MThd") == 0) return "mid";
  if (h.compare(0, 4, "FORM") == 0) return "aif";
  if (h.compare(0, 4, "OggS") == 0) return "ogg";
  if (h.compare(0, 3, "ID3") == 0) return "mp3";
  // An MPEG frame without a tag starts with eleven set bits: 0xFF, then the top three of the next
  // byte. 0xFB passes, as 0xFB & 0xE0 is 0xE0.
  if (static_cast<unsigned char>(h[0]) == 0xFF && (static_cast<unsigned char>(h[1]) & 0xE0) == 0xE0) return "mp3";
  // The box's four-byte size comes first, so the tag is looked for at offset 4.
  if (h.compare(4, 4, "ftyp") == 0) return "mp4";
  return "";
}

// The folder for the copies: ours alone (0700, no link), in the user's cache folder.
std::string CopyFolder() {
  const fw::FolderItem cache = fw::SpecialFolder::CacheHome();
  if (cache.IsNil()) return "";
  ::mkdir(cache.NativePath().c_str(), 0700);
  const std::string folder = cache.NativePath() + "/kchat-audio";
  std::string error;
  // An empty result makes MFPathFor fall back to the file's own path.
  return fw::MakePrivateFolder(folder, error) ? folder : "";
}

}  // namespace

// "Song.MP3" gives "mp3"; a name without a dot, or ending in one, gives "".
std::string MCIsound::ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A known extension decides alone, without touching the file; the first bytes are read only when
// the name says nothing.
std::string MCIsound::AudioKind(const fw::FolderItem& file) {
  if (file.IsNil()) return "";
  if (const KindRow* row = RowOf(ExtensionOf(file.Name()))) return row->kind;
  struct stat st {};
  // Opening a pipe could block, so only a regular file, or a link to one, is opened.
  if (::stat(file.NativePath().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  try {
    auto stream = fw::BinaryStream::Open(file);
    const std::string head = stream->Read(12);
    stream->Close();
    return head.size() < 12 ? "" : KindOfHeader(head);
  } catch (const fw::RuntimeException&) {
    return "";
  }
}

// Every failure on the way returns the file's own path, so the caller gets a copy's path only when
// a copy stands there.
std::string MCIsound::MFPathFor(const fw::FolderItem& file) {
  if (file.IsNil()) return "";
  const std::string own = file.NativePath();
  const std::string kind = AudioKind(file);
  const std::string target = kind == "mp3" ? "mp3" : kind == "mp4" ? "m4a" : kind == "aac" ? "aac" : kind == "wma" ? "wma" : "";
  if (target.empty()) return own;
  const std::string ext = ExtensionOf(file.Name());
  // What goes on from here has an unknown extension: "track.dat" starting with "ID3" is kind mp3
  // with no row for "dat", and gets a copy ending in ".mp3".
  if (const KindRow* row = RowOf(ext); row && row->kind == kind) return own;

  const std::string folder = CopyFolder();
  if (folder.empty()) return own;
  // Hashing the path, not the contents, gives each source one steady name, so later calls find the
  // earlier copy.
  const std::string copy =
      folder + "/" + fw::Codec::EncodeHex(fw::Digest::MD5(own)) + "." + target;
  // lstat: whatever stands under that name is looked at itself, a link is never followed.
  struct stat st {};
  // A copy is kept only as a regular file of the source's present length; anything else is removed
  // first.
  if (::lstat(copy.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || int64_t(st.st_size) != file.Length()) &&
      ::unlink(copy.c_str()) != 0)
    return own;
  // Fails when no copy was there or the step above removed it, and only then is the file copied.
  if (::lstat(copy.c_str(), &st) != 0) {
    std::string error;
    if (!fw::CopyPrivateFile(own, copy, error)) return own;
  }
  return copy;
}
