// The WebP bridge as the program loads it: beside the program, once per run; missing or
// broken, WebP is off and nothing crashes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/Globals.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/base/Exceptions.h"
#include "platform/base/SharedLibrary.h"
#include "platform/draw/WebP.h"
#include "platform/files/FolderItem.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/TestEnv.h"

namespace {

// Checks the WebP codec through the bridge library beside the program: what it returns and what it
// logs for good input, bad input and a bad library. Decodes run inside a helper that hooks the
// debug console and collects text and colour, to be compared with an exact list. The loaded bridge
// is remembered, so a change of its folder takes effect only after a reset; the tests do the two
// in that order, and the teardown does so again for the next test.
struct Line {
  std::string text;
  uint32_t colour;
  bool operator==(const Line&) const = default;
};
// Lets a failed comparison print the text and the colour in hex, the way the expected lists are
// written.
std::ostream& operator<<(std::ostream& os, const Line& l) { return os << l.text << " #" << std::hex << l.colour; }

class WebPBridge : public ::testing::Test {
protected:
  // The WEB lines that start with the prefix, as the debug console gets them while run runs.
  static std::vector<Line> LinesOf(const std::string& prefix, const std::function<void()>& run) {
    std::vector<Line> got;
    Globals::MainDebugEnabled = [] { return true; };
    Globals::DebugConsoleLogCat = [&](int64_t cat, const std::string& text, fw::Color c) {
      // A match must be at the very start of the text. The mask keeps the low 24 bits, so a
      // colour's alpha plays no part in the comparison.
      if (cat == Globals::WEB && text.rfind(prefix, 0) == 0) got.push_back({text, uint32_t(c.ToInteger() & 0xFFFFFF)});
    };
    run();
    // The hook refers to the local list, so it must be gone before this function returns.
    Globals::DebugConsoleLogCat = nullptr;
    Globals::MainDebugEnabled = nullptr;
    return got;
  }
  void TearDown() override {
    fw::WebP::SetBridgeFolderForTests("");
    fw::WebP::ResetBridgeForTests();
  }
};

TEST_F(WebPBridge, TheBridgeBesideTheProgramRoundTrips) {
  fw::WebP::ResetBridgeForTests();
  ASSERT_TRUE(libwebp::IsAvailable());
  // Mixes opaque, half-transparent and fully transparent pixels. Pixel 1 is not compared below,
  // since a WebP encoder may change the colour under alpha 0.
  auto p = pictest::Made(3, 2, {0xFF102030u, 0x00ABCDEFu, 0x80FFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0x40404040u});
  std::string bytes = WebPCodec::Encode(*p, 100, true);
  ASSERT_TRUE(fw::WebP::IsWebP(bytes));
  auto back = WebPCodec::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(pictest::Words(*back->mNativePic)[0], 0xFF102030u);
  EXPECT_EQ(pictest::Words(*back->mNativePic)[2], 0x80FFFFFFu);
}

// Each way a still decode ends leaves its line in the log, in its colour.
TEST_F(WebPBridge, EveryStillDecodeSaysHowItEnded) {
  fw::WebP::ResetBridgeForTests();
  ASSERT_TRUE(libwebp::IsAvailable());
  auto p = pictest::Made(3, 2, std::vector<uint32_t>(6, 0xFF00FF00u));
  const std::string good = WebPCodec::Encode(*p, 100, true);
  // The first 20 bytes are the RIFF header of 12 and the first chunk's name and size, 8 more.
  // Keeping them and the total length lets the data pass the magic check, so that the decoder
  // itself has to refuse it.
  std::string damaged = good.substr(0, 20) + std::string(good.size() - 20, '\x55');
  // The cases get further one by one: no data, a RIFF file of another kind, data too short for a
  // magic, a spoilt body, a good picture. GIF89 has 5 bytes, so the head shows its first four and
  // the magic, which starts at byte 8, is empty.
  struct Case {
    std::string bytes;
    bool decoded;
    std::vector<Line> lines;
  } cases[] = {
      {"", false, {{"[webp] Decode(mb): data nil or empty", 0xCC0000}}},
      {std::string("RIFF\1\0\0\0WAVEfmt ", 16), false,
       {{"[webp] Decode(mb): data.Size=16", 0x0066AA},
        {"[webp] Decode(mb): IsWebPData=false head=[RIFF] magic=[WAVE]", 0xCC0000}}},
      {"GIF89", false,
       {{"[webp] Decode(mb): data.Size=5", 0x0066AA}, {"[webp] Decode(mb): IsWebPData=false head=[GIF8] magic=[]", 0xCC0000}}},
      {damaged, false,
       {{"[webp] Decode(mb): data.Size=" + std::to_string(damaged.size()), 0x0066AA},
        {"[webp] Decode(mb): RIFF/WEBP magic OK, calling WebPDecodeRGBA", 0x0066AA},
        {"[webp] Decode(mb): WebPDecodeRGBA returned nil ptr (libwebp rejected buffer)", 0xCC0000}}},
      {good, true,
       {{"[webp] Decode(mb): data.Size=" + std::to_string(good.size()), 0x0066AA},
        {"[webp] Decode(mb): RIFF/WEBP magic OK, calling WebPDecodeRGBA", 0x0066AA},
        {"[webp] Decode(mb): WebPDecodeRGBA OK 3x2", 0x008800}}},
  };
  for (const auto& c : cases) {
    bool decoded = false;
    // The whole list is compared, so an extra line, a missing one or a wrong order fails as well.
    EXPECT_EQ(LinesOf("[webp] Decode", [&] { decoded = WebPCodec::Decode(c.bytes) != nullptr; }), c.lines)
        << c.bytes.size();
    EXPECT_EQ(decoded, c.decoded) << c.bytes.size();
  }
}

// An animated decode logs its summary, the entry into its frame loop and what it kept; bytes
// too short to hold a container are refused quietly, and other bytes that are no WebP say
// the decoder would not open.
TEST_F(WebPBridge, EveryAnimatedDecodeSaysHowItEnded) {
  fw::WebP::ResetBridgeForTests();
  ASSERT_TRUE(libwebp::IsAvailable());
  // Each frame has its own colour because libwebp's animation encoder can fold equal neighbours
  // into one, which would spoil the count of three.
  std::vector<std::shared_ptr<MyPicture>> source;
  for (uint32_t word : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu})
    source.push_back(pictest::Made(4, 3, std::vector<uint32_t>(12, word)));
  const std::string animation = WebPCodec::EncodeAnimated(source, {40, 50, 60}, 100, 0);
  ASSERT_FALSE(animation.empty());
  // The first input is 11 bytes, one short of a RIFF header, and logs nothing. The second has the
  // full 12 but says WAVE, so it gets as far as opening the decoder.
  struct Case {
    std::string bytes;
    size_t frames;
    std::vector<Line> lines;
  } cases[] = {
      {std::string(11, 'R'), 0, {}},
      {std::string("RIFF\0\0\0\0WAVE", 12), 0, {{"[webp] DecodeAnimated: DecoderNew failed", 0xCC0000}}},
      {animation, 3,
       {{"[webp] DecodeAnimated: 4x3 frames=3 loops=0", 0x008800},
        {"[webp] DecodeAnimated: entering frame loop, HasMore=1", 0x008800},
        {"[webp] DecodeAnimated: extracted 3 frames", 0x008800}}},
  };
  for (const auto& c : cases) {
    // Start values that no case produces, 7 here and 9 for the loops, show whether the decode
    // wrote to them. The good animation must turn the 9 into 0.
    std::vector<int64_t> delays {7};
    int64_t loops = 9;
    size_t frames = 0;
    EXPECT_EQ(LinesOf("[webp] DecodeAnimated",
                      [&] { frames = WebPCodec::DecodeAnimated(c.bytes, delays, loops).size(); }),
              c.lines)
        << c.bytes.size();
    EXPECT_EQ(frames, c.frames);
    // Delays and loop count are set only once the animation's header was read.
    EXPECT_EQ(delays, (c.frames ? std::vector<int64_t> {40, 50, 60} : std::vector<int64_t> {7}));
    EXPECT_EQ(loops, c.frames ? 0 : 9);
  }
}

// A bridge whose animation decoder fails to open says which step failed: its options or the
// animation's header; the decode of a real file then gives no frame.
TEST_F(WebPBridge, AnAnimationThatFailsToOpenSaysWhichStepFailed) {
  fw::WebP::ResetBridgeForTests();
  std::vector<std::shared_ptr<MyPicture>> source;
  for (uint32_t word : {0xFFFF0000u, 0xFF00FF00u}) source.push_back(pictest::Made(4, 3, std::vector<uint32_t>(12, word)));
  // Encoded while the working bridge is loaded; the faulty ones come in only afterwards.
  const std::string animation = WebPCodec::EncodeAnimated(source, {40, 50}, 100, 0);
  ASSERT_FALSE(animation.empty());
  const auto file = kc_test::FreshFolder("faulty-bridge") / "two.webp";
  { std::ofstream(file, std::ios::binary) << animation; }
  const std::string bridges = fw::SharedLibrary::ProgramFolder() + "/faulty-bridges/";
  // Each folder holds a bridge that fails at one step. A single line is expected, as the decode
  // gives up there and does not reach its summary.
  struct Case {
    std::string folder;
    std::vector<Line> lines;
  } cases[] = {
      {"options_init", {{"[webp] DecodeAnimated: OptionsInit failed", 0xCC0000}}},
      {"get_info", {{"[webp] DecodeAnimated: GetInfo failed", 0xCC0000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    fw::WebP::SetBridgeFolderForTests(bridges + c.folder);
    fw::WebP::ResetBridgeForTests();
    // The faulty bridge still loads, so the failure below comes from opening the animation and not
    // from WebP being off.
    ASSERT_TRUE(libwebp::IsAvailable());
    std::vector<int64_t> delays {7};
    int64_t loops = 9;
    // Starts at 1 so that the 0 expected below has to come from the decode.
    size_t frames = 1;
    EXPECT_EQ(LinesOf("[webp] DecodeAnimated", [&] {
                frames = WebPCodec::DecodeAnimatedFile(fw::FolderItem(file.string()), delays, loops).size();
              }),
              c.lines);
    EXPECT_EQ(frames, 0u);
    EXPECT_EQ(delays, std::vector<int64_t> {7});
    EXPECT_EQ(loops, 9);
  }
}

TEST_F(WebPBridge, MissingOrBrokenBridgeTurnsWebPOff) {
  auto dir = kc_test::FreshFolder("bridge");
  auto p = pictest::Made(2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
  fw::WebP::ResetBridgeForTests();
  // Made before the bridge is taken away, so the refusals below cannot be blamed on the data.
  std::string good = WebPCodec::Encode(*p, 100, true);
  ASSERT_FALSE(good.empty());
  std::filesystem::create_directories(dir / "broken");
  { std::ofstream(dir / "broken" / "Pictohost.so") << "not a library"; }
  // The folder empty is never created, so there is no library to find. The folder broken holds a
  // text file under the library's name, which is found but refused by dlopen.
  struct Case {
    std::string folder;
    const char* note;
  } cases[] = {{(dir / "empty").string(), "not found at"}, {(dir / "broken").string(), "dlopen .so FAILED"}};
  for (const Case& c : cases) {
    fw::WebP::SetBridgeFolderForTests(c.folder);
    fw::WebP::ResetBridgeForTests();
    EXPECT_FALSE(fw::WebP::Available());
    auto notes = fw::WebP::TakeLoadNotes();
    // Guards the call to back() on the next line, which needs at least one note.
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes.back().find(c.note), std::string::npos) << notes.back();
    // With the bridge off, each codec call gives its empty result, null, no bytes or false, and
    // does not throw.
    EXPECT_FALSE(WebPCodec::Decode(good));
    EXPECT_TRUE(WebPCodec::Encode(*p, 100, true).empty());
    EXPECT_FALSE(WebPCodec::IsAnimated(good));
    std::vector<int64_t> delays;
    int64_t loops = 0;
    EXPECT_TRUE(WebPCodec::DecodeAnimated(good, delays, loops).empty());
  }
}

TEST(SharedLibrary, LooksFunctionsUpByName) {
  // On Linux this link names the running program, so the library is found whatever the current
  // folder is.
  auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  auto lib = fw::SharedLibrary::Open((self / "Pictohost.so").string());
  ASSERT_TRUE(lib);
  EXPECT_TRUE(lib->HasSymbol("Pictohost_AnimEncNew"));
  EXPECT_TRUE(lib->HasSymbol("WebPDecodeBGRA"));  // from the libraries the bridge links
  EXPECT_FALSE(lib->HasSymbol("Pictohost_NoSuchThing"));
  // HasSymbol answers false for a missing name, while Symbol throws; ask first when a function may
  // be absent.
  EXPECT_THROW(lib->Symbol("Pictohost_NoSuchThing"), fw::FunctionNotFoundException);
  // A library that will not open gives null, and the reason is then read from ErrorText.
  EXPECT_FALSE(fw::SharedLibrary::Open((self / "no-such-bridge.so").string()));
  EXPECT_FALSE(fw::SharedLibrary::ErrorText().empty());
}

}  // namespace
