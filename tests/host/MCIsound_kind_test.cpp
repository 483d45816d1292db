// Sound kinds by name and content, and the copy under a fitting name in the private cache
// folder, with real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/MCIsound.h"
#include "platform/files/SpecialFolder.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;
namespace fs = std::filesystem;

namespace {

// Gives MCIsound files whose names and leading bytes agree, disagree or say nothing, and checks
// its answers. AudioKind names a sound's kind, while MFPathFor returns either the file's own path
// or that of a copy with a suitable extension. The fixture redirects XDG_CACHE_HOME first, so the
// copies land in a folder the tests can inspect. That variable belongs to the whole process, so
// TearDown must put it back for later tests.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SoundFiles : public ::testing::Test {
protected:
  void SetUp() override {
    dir = FreshFolder("soundkind");
    savedCache = fw::EnvironmentVariable("XDG_CACHE_HOME");
    cache = FreshFolder("soundkind-cache");
    fw::SetEnvironmentVariable("XDG_CACHE_HOME", cache.string());
  }
  void TearDown() override { fw::SetEnvironmentVariable("XDG_CACHE_HOME", savedCache); }

  fw::FolderItem Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the item is returned. Truncation lets a second call under one name replace the content.
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    return fw::FolderItem((dir / name).string());
  }

  fs::path dir, cache;
  std::string savedCache;
};

// Lifts even the two-byte signature to 14 bytes, clear of the 11-byte case that is too short to be
// recognised.
const std::string kPad(12, 'x');

// Without a player every command is without effect: a pause leaves it unpaused and silent.
TEST_F(SoundFiles, WithoutAPlayerAPauseChangesNothing) {
  auto sound = MCIsound::ForFile(std::make_shared<fw::FolderItem>(Write("tune.wav", "RIFF" + kPad)));
  sound->Play(-1, true);
  sound->Pause();
  EXPECT_FALSE(sound->isPaused());
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(sound->Position(), 0);
}

TEST_F(SoundFiles, KindByExtensionThenContent) {
  struct Case {
    const char* name;
    // Rows with zero bytes pass an explicit length, since a plain literal would end at the first
    // zero. In "nosync" 0x1B lacks the top three bits that 0xFB has, so 0xFF before it is no frame
    // sync.
    std::string bytes;
    const char* kind;
  } cases[] = {
    { "Tune.MID", "", "mid" },
    { "song.ogg", "RIFF" + kPad, "ogg" },  // the extension wins over the content
    { "a.wave", "", "wav" },
    { "b.kar", "", "mid" },
    { "c.aifc", "", "aif" },
    { "d.mpga", "", "mp3" },
    { "e.m4b", "", "mp4" },
    { "f.aac", "", "aac" },
    { "g.asf", "", "wma" },
    { "h.opus", "", "ogg" },
    { "riff", "RIFF" + kPad, "wav" },
    { "drums", "MThd" + kPad, "mid" },
    { "form.x", "FORM" + kPad, "aif" },
    { "oggs.", "OggS" + kPad, "ogg" },
    { "clip.bin", "ID3" + kPad, "mp3" },
    { "sync", "\xFF\xFB" + kPad, "mp3" },
    { "nosync", std::string("\xFF\x1B\0\0ftyp", 8) + kPad, "mp4" },  // no frame sync: on to "ftyp"
    { "movie.dat", std::string("\0\0\0\x20" "ftypM4A ", 12) + kPad, "mp4" },
    { "short", "RIFF1234567", "" },  // 11 bytes
    { "other.txt", "hello there, world", "" },
  };
  for (const Case& c : cases) EXPECT_EQ(MCIsound::AudioKind(Write(c.name, c.bytes)), c.kind) << c.name;
  // Without an extension the answer hangs on the content, and a file that isn't there has none.
  EXPECT_EQ(MCIsound::AudioKind(fw::FolderItem((dir / "missing").string())), "");
  EXPECT_EQ(MCIsound::AudioKind(fw::FolderItem()), "");

  struct Ext {
    const char* name;
    const char* ext;
  } exts[] = { { "archive.tar.GZ", "gz" }, { "noext", "" }, { "name.", "" }, { ".hidden", "hidden" } };
  // Only the text after the last dot counts, in lower case, and a leading dot counts as well.
  for (const Ext& e : exts) EXPECT_EQ(MCIsound::ExtensionOf(e.name), e.ext) << e.name;

  EXPECT_EQ(MCIsound::ForFile(std::make_shared<fw::FolderItem>(Write("My Song (2).wav", "")))->Name(), "MySong2wav");
}

TEST_F(SoundFiles, CopyUnderFittingName) {
  const fw::FolderItem clip = Write("clip.bin", "ID3" + kPad + "first");
  const std::string copy = MCIsound::MFPathFor(clip);
  const fs::path folder = cache / "kchat-audio";
  ASSERT_EQ(fs::path(copy).parent_path(), folder);
  const std::string name = fs::path(copy).filename().string();
  // 32 hexadecimal digits and the four characters of ".mp3"; nothing of "clip.bin" shows in the
  // name.
  ASSERT_EQ(name.size(), 32u + 4u);
  EXPECT_EQ(name.substr(32), ".mp3");
  EXPECT_EQ(name.substr(0, 32).find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(Slurp(copy), "ID3" + kPad + "first");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Reused while the length matches (even with other bytes), replaced when it changes.
  Write("clip.bin", "ID3" + kPad + "other");
  // "first" and "other" both make 20 bytes, so the stale copy stays. The next write makes 25 and
  // forces a new copy under the same name.
  EXPECT_EQ(MCIsound::MFPathFor(clip), copy);
  EXPECT_EQ(Slurp(copy), "ID3" + kPad + "first");
  Write("clip.bin", "ID3" + kPad + "longer one");
  EXPECT_EQ(MCIsound::MFPathFor(clip), copy);
  EXPECT_EQ(Slurp(copy), "ID3" + kPad + "longer one");

  const fw::FolderItem movie = Write("movie.dat", std::string("\0\0\0\x20" "ftypM4A ", 12) + kPad);
  // The extension is not simply the kind: this content is "mp4" to AudioKind, yet the copy ends in
  // ".m4a".
  EXPECT_EQ(fs::path(MCIsound::MFPathFor(movie)).extension(), ".m4a");
  struct Own {
    const char* name;
    std::string bytes;
  } own[] = {
    { "movie.mov", std::string("\0\0\0\x20" "ftypM4A ", 12) + kPad },
    { "tune.mp2", "ID3" + kPad },
    { "plain.wav", "RIFF" + kPad },
    { "mystery", "nothing known" },
  };
  for (const Own& o : own) {
    const fw::FolderItem f = Write(o.name, o.bytes);
    // No copy is made when the name already serves for the content, or when the content is unknown
    // and offers no better one.
    EXPECT_EQ(MCIsound::MFPathFor(f), f.NativePath()) << o.name;
  }
  EXPECT_EQ(MCIsound::MFPathFor(fw::FolderItem()), "");
}

// Whatever stands in the copy's place is never followed: a link there is replaced by a
// real copy and its target left alone; a folder that is a link is not used at all.
TEST_F(SoundFiles, LinksAreNotFollowed) {
  const fw::FolderItem clip = Write("clip.bin", "ID3" + kPad + "audio");
  const std::string copy = MCIsound::MFPathFor(clip);
  // Guards the removal below, which would otherwise delete the source itself if no copy had been
  // made.
  ASSERT_NE(copy, clip.NativePath());
  fs::remove(copy);
  const fs::path victim = dir / "victim";
  // The victim has the clip's exact length, so a length check that followed the link would take it
  // for a reusable copy.
  std::ofstream(victim, std::ios::binary) << std::string(clip.Length(), 'v');
  fs::create_symlink(victim, copy);
  EXPECT_EQ(MCIsound::MFPathFor(clip), copy);
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(Slurp(copy), "ID3" + kPad + "audio");
  EXPECT_EQ(Slurp(victim), std::string(clip.Length(), 'v'));

  const fs::path elsewhere = FreshFolder("soundkind-elsewhere");
  const fs::path linkedCache = FreshFolder("soundkind-linked");
  fs::create_directory_symlink(elsewhere, linkedCache / "kchat-audio");
  fw::SetEnvironmentVariable("XDG_CACHE_HOME", linkedCache.string());
  // Refusing the folder is no failure for the caller, who gets the original path back.
  EXPECT_EQ(MCIsound::MFPathFor(clip), clip.NativePath());
  EXPECT_TRUE(fs::is_empty(elsewhere));

  // A folder others may enter is refused the same way.
  const fs::path openCache = FreshFolder("soundkind-open");
  fs::create_directory(openCache / "kchat-audio");
  // Set explicitly because the process's umask may have narrowed the new folder's permissions.
  fs::permissions(openCache / "kchat-audio", fs::perms::all);
  fw::SetEnvironmentVariable("XDG_CACHE_HOME", openCache.string());
  EXPECT_EQ(MCIsound::MFPathFor(clip), clip.NativePath());
  EXPECT_TRUE(fs::is_empty(openCache / "kchat-audio"));
}

}  // namespace
