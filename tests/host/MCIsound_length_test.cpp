// Play lengths read from sound files written into a temporary folder: hand-made headers for
// the exact sums, files made by GStreamer for the real thing, and damaged files that must
// give 0 without reading far or wrapping a number.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "host/MCIsound.h"
#include "platform/files/BinaryStream.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"

using namespace kc_test;

namespace {

std::string U32(uint32_t v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }
std::string U64(uint64_t v) { return U32(uint32_t(v >> 32)) + U32(uint32_t(v)); }
std::string Box(const std::string& type, const std::string& body) { return U32(uint32_t(8 + body.size())) + type + body; }
std::string Zeros(size_t n) { return std::string(n, '\0'); }

// A movie header box: version 0 with 32-bit fields, version 1 with 64-bit times.
std::string Mvhd(int version, uint32_t timescale, uint64_t duration) {
  std::string body = std::string(1, char(version)) + Zeros(3);
  if (version == 1)
    body += Zeros(16) + U32(timescale) + U64(duration);
  else
    body += Zeros(8) + U32(timescale) + U32(uint32_t(duration));
  return Box("mvhd", body + Zeros(80));
}

std::string Ftyp() { return Box("ftyp", "M4A " + U32(0) + "isomM4A "); }

// An ID3v2 header whose synchsafe size bytes are given, then its (zero) body.
std::string Id3(uint8_t s6, uint8_t s7, uint8_t s8, uint8_t s9, bool footer = false) {
  std::string h = "ID3" + std::string { 4, 0, char(footer ? 16 : 0) } + std::string { char(s6), char(s7), char(s8), char(s9) };
  const size_t body = size_t(s9 & 127) + size_t(s8 & 127) * 128 + size_t(s7 & 127) * 16384 + size_t(s6 & 127) * 2097152;
  return h + Zeros(body + (footer ? 10 : 0));
}

const std::string kMpeg1L3 = "\xFF\xFB\x90\x64";  // MPEG-1 Layer III, 128 kbit/s, 44,100 Hz, joint stereo

// The frame with a VBR tag at the given offset from the frame's start.
std::string FrameWithTag(const std::string& header, size_t offset, const std::string& tag, uint32_t flags, uint32_t frames) {
  std::string f = header + Zeros(offset - 4) + tag + U32(flags) + U32(frames);
  return f + Zeros(400);
}

// Pads to total bytes, the last 128 an ID3v1 tag when asked.
std::string PadTo(std::string bytes, size_t total, bool id3v1) {
  bytes.resize(total, '\0');
  if (id3v1) bytes.replace(total - 128, 3, "TAG");
  return bytes;
}

class SoundLength : public ::testing::Test {
protected:
  void SetUp() override {
    MCIsound::ClearLengthCache();
    dir = FreshFolder("soundlength");
  }
  void TearDown() override { MCIsound::ClearLengthCache(); }

  fw::FolderItem Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return fw::FolderItem((dir / name).string());
  }
  int64_t Mpeg(const std::string& bytes) {
    auto s = fw::BinaryStream::Open(Write("probe.mp3", bytes));
    return MCIsound::MpegLengthMs(*s);
  }
  int64_t Mp4(const std::string& bytes) {
    auto s = fw::BinaryStream::Open(Write("probe.mp4", bytes));
    return MCIsound::Mp4LengthMs(*s);
  }

  std::filesystem::path dir;
};

TEST_F(SoundLength, MpegFramesVbrHeadersAndSizeEstimate) {
  const std::string tag267 = Id3(0, 0, 2, 1);  // 2 x 128 + 1 + 10 = 267 bytes
  ASSERT_EQ(tag267.size(), 267u);
  const std::string mono22 = "\xFF\xF3\x80\xC0";  // MPEG-2 Layer III, 64 kbit/s, 22,050 Hz, mono
  struct Case {
    const char* what;
    std::string bytes;
    int64_t ms;
  } cases[] = {
    { "constant bit rate from the size, less both tags", PadTo(tag267 + kMpeg1L3, 4'800'395, true), 300'000 },
    { "no ID3v1 tag: the last 128 bytes count as audio", PadTo(tag267 + kMpeg1L3, 4'800'395, false), 300'008 },
    { "Xing frame count", PadTo(tag267 + FrameWithTag(kMpeg1L3, 36, "Xing", 1, 11'484), 4'800'395, true), 299'990 },
    { "Info in an MPEG-2 mono frame", PadTo(FrameWithTag(mono22, 13, "Info", 15, 5'000), 100'000, false), 130'612 },
    { "Xing without its frame flag falls back to the size",
      PadTo(tag267 + FrameWithTag(kMpeg1L3, 36, "Xing", 6, 11'484), 4'800'395, true), 300'000 },
    // In a mono MPEG-1 frame "Xing" sits at 21, so a "VBRI" at 36 is looked at after it.
    { "VBRI after a Xing without frames",
      PadTo(std::string("\xFF\xFB\x90\xC4") + Zeros(17) + "Xing" + U32(0) + U32(0) + Zeros(3) + "VBRI" + Zeros(10) +
                U32(11'484) + Zeros(64),
            5'000, false),
      299'990 },
    { "VBRI at frame offset 36", PadTo(kMpeg1L3 + Zeros(32) + "VBRI" + Zeros(10) + U32(11'484) + Zeros(64), 5'000, false),
      299'990 },
    { "footer flag skips 10 more bytes", PadTo(Id3(0, 0, 2, 1, true) + kMpeg1L3, 4'800'405, true), 300'000 },
    { "tag as long as the file", Id3(0, 0, 2, 1).substr(0, 267), 0 },
    { "tag past the file's end", PadTo(Id3(0, 0, 2, 1).substr(0, 10), 200, false), 0 },
    // Reserved version, reserved layer, free format, bit-rate 15 and sample-rate 3 are
    // skipped; the frame after them, 20 bytes in, counts its audio from there.
    { "skipped candidates", PadTo(std::string("\xFF\xEB\x90\x64\xFF\xF9\x90\x64\xFF\xFB\x00\x64\xFF\xFB\xF0\x64\xFF\xFB\x9C\x64", 20) + kMpeg1L3, 16'020, false), 1'000 },
    { "no frame in the first 64 KiB after the tag", PadTo(Zeros(65'536) + kMpeg1L3, 200'000, false), 0 },
    { "a header cut short", "\xFF\xFB\x90", 0 },
    { "empty file", "", 0 },
  };
  for (const Case& c : cases) EXPECT_EQ(Mpeg(c.bytes), c.ms) << c.what;
}

TEST_F(SoundLength, Mp4MovieHeader) {
  const std::string moov0 = Box("moov", Mvhd(0, 44'100, 13'230'000) + Box("trak", Zeros(40)));
  std::string thousandFree;
  for (int i = 0; i < 1000; ++i) thousandFree += Box("free", "");
  struct Case {
    const char* what;
    std::string bytes;
    int64_t ms;
  } cases[] = {
    { "version 0 after ftyp and free", Ftyp() + Box("free", Zeros(100)) + moov0, 300'000 },
    { "version 1 reads 64-bit times", Ftyp() + Box("moov", Mvhd(1, 1'000, 5'000'000'000ull)), 5'000'000'000 },
    { "mvhd after another child", Box("moov", Box("udta", Zeros(20)) + Mvhd(0, 600, 1'800)), 3'000 },
    { "timescale 0", Box("moov", Mvhd(0, 0, 1'000)), 0 },
    { "moov without mvhd", Ftyp() + Box("moov", Box("trak", Zeros(40))), 0 },
    { "top-level box smaller than its header", U32(4) + "free" + moov0, 0 },
    { "moov after 1,000 boxes", thousandFree + moov0, 0 },
    { "moov as box 1,000", thousandFree.substr(8) + moov0, 300'000 },
    { "size 0 runs to the end", U32(0) + "moov" + Mvhd(0, 44'100, 13'230'000), 300'000 },
    { "size 0 before moov swallows it", U32(0) + "free" + moov0, 0 },
    { "size 1 takes the 64-bit size", U32(1) + "mdat" + U64(16 + 100) + Zeros(100) + moov0, 300'000 },
    { "child of size 0 in moov", Box("moov", U32(0) + "trak" + Mvhd(0, 600, 1'800)), 0 },
    { "mvhd body cut short", Box("moov", U32(28) + "mvhd" + Zeros(10)), 0 },
    { "version 1 body cut short", U32(8 + 8 + 24) + "moov" + U32(8 + 24) + "mvhd" + "\x01" + Zeros(23), 0 },
    // Damaged files from outside: sizes that would wrap the position, a negative 64-bit size,
    // a duration whose milliseconds do not fit, and more tiny children than any real movie.
    { "64-bit size near the limit", U32(1) + "mdat" + U64(0x7FFFFFFFFFFFFFF0ull) + moov0, 0 },
    { "negative 64-bit size", U32(1) + "mdat" + U64(0xFFFFFFFFFFFFFFF0ull) + moov0, 0 },
    { "32-bit size past the end", U32(0xFFFFFFF0u) + "mdat" + moov0, 0 },
    { "duration too long for milliseconds", Box("moov", Mvhd(1, 1, 0x7FFFFFFFFFFFFFFFull)), 0 },
    { "negative duration", Box("moov", Mvhd(1, 1'000, 0xFFFFFFFFFFFFF000ull)), 0 },
    { "thousands of empty children", Box("moov", thousandFree + thousandFree + Mvhd(0, 600, 1'800)), 0 },
    { "short file", "moov", 0 },
  };
  for (const Case& c : cases) EXPECT_EQ(Mp4(c.bytes), c.ms) << c.what;
}

// Files made by GStreamer's encoder and muxer: the MP3 estimate and the MP4 movie header
// agree with the tone's length.
TEST_F(SoundLength, FilesMadeByGStreamer) {
  const int buffers = 431;  // 431 x 1024 samples at 44,100 Hz: 10,008 ms
  const std::string tone = "audiotestsrc num-buffers=" + std::to_string(buffers) + " ! audio/x-raw,rate=44100 ! audioconvert ! ";
  const std::string mp3 = (dir / "tone.mp3").string();
  const std::string mov = (dir / "tone.bin").string();
  ASSERT_TRUE(RunGstPipeline(tone + "lamemp3enc target=bitrate bitrate=128 cbr=true ! filesink location=\"" + mp3 + "\""));
  ASSERT_TRUE(RunGstPipeline(tone + "lamemp3enc ! mpegaudioparse ! qtmux ! filesink location=\"" + mov + "\""));
  const fw::FolderItem mp3File(mp3), movFile(mov);
  EXPECT_EQ(MCIsound::AudioKind(movFile), "mp4");
  EXPECT_NEAR(double(MCIsound::CompressedLengthMs(mp3File, MCIsound::AudioKind(mp3File))), 10'008, 120);
  EXPECT_NEAR(double(MCIsound::CompressedLengthMs(movFile, "mp4")), 10'008, 120);
}

TEST_F(SoundLength, CacheByPathAndSize) {
  const std::string cbr = PadTo(kMpeg1L3, 16'000, false);  // 1,000 ms
  fw::FolderItem f = Write("a.mp3", cbr);
  EXPECT_EQ(MCIsound::CompressedLengthMs(f, "mp3"), 1'000);
  // Same path and size: the answer comes from the cache, not from the (now silent) bytes.
  Write("a.mp3", Zeros(16'000));
  EXPECT_EQ(MCIsound::CompressedLengthMs(f, "mp3"), 1'000);
  // Another size is another entry.
  Write("a.mp3", PadTo(kMpeg1L3, 32'000, false));
  EXPECT_EQ(MCIsound::CompressedLengthMs(f, "mp3"), 2'000);

  // A kind that is not parsed caches its 0 under the same key the mp3 request then finds.
  fw::FolderItem g = Write("b.mp3", cbr);
  EXPECT_EQ(MCIsound::CompressedLengthMs(g, "wav"), 0);
  EXPECT_EQ(MCIsound::CompressedLengthMs(g, "mp3"), 0);

  // A missing file answers 0 and leaves nothing behind for when it appears.
  const fw::FolderItem later((dir / "later.mp3").string());
  EXPECT_EQ(MCIsound::CompressedLengthMs(later, "mp3"), 0);
  Write("later.mp3", cbr);
  EXPECT_EQ(MCIsound::CompressedLengthMs(later, "mp3"), 1'000);
  EXPECT_EQ(MCIsound::CompressedLengthMs(fw::FolderItem(), "mp3"), 0);
}

// A pipe under a sound's name must not hold the loop in open() or read().
TEST_F(SoundLength, PipeIsNotOpened) {
  const std::string fifo = (dir / "pipe.mp3").string();
  const std::string bare = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(bare.c_str(), 0600), 0);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(MCIsound::CompressedLengthMs(fw::FolderItem(fifo), "mp3"), 0);
  EXPECT_EQ(MCIsound::AudioKind(fw::FolderItem(bare)), "");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
}

}  // namespace
