// The whole-file animation decoders: a path that is there but cannot be read as a file is
// logged in red with the reader's reason, a missing one stays quiet, and both give no frames.
#include <gtest/gtest.h>

#include <functional>

#include "core/Globals.h"
#include "graphics/APNGCodec.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/files/FolderItem.h"
#include "tests/support/TestEnv.h"

namespace {

using Decoder = std::function<size_t(const fw::FolderItem&, std::vector<int64_t>&, int64_t&)>;

// Both decoders go through the same two calls, first a path that does not exist and then one that
// exists but is no file, so the difference between them is the log line alone.
TEST(AnimationFiles, AFileThatCannotBeReadIsLoggedAndGivesNoFrames) {
  ASSERT_TRUE(libwebp::IsAvailable());
  struct Case {
    const char* name;
    const char* line;
    Decoder decode;
  } cases[] = {
      {"looks.png", "[apng] DecodeAPNGFile threw: ",
       [](const fw::FolderItem& f, std::vector<int64_t>& d, int64_t& l) { return APNGCodec::DecodeAPNGFile(f, d, l).size(); }},
      {"looks.webp", "[webp] DecodeAnimatedFile: exception ",
       [](const fw::FolderItem& f, std::vector<int64_t>& d, int64_t& l) {
         return WebPCodec::DecodeAnimatedFile(f, d, l).size();
       }},
  };
  auto dir = kc_test::FreshFolder("animation-files");
  std::vector<std::string> lines;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t cat, const std::string& text, fw::Color c) {
    // Masking with 0xFFFFFF drops the top byte, so just the red, green and blue parts are
    // compared; messages in other categories or colours are not counted.
    if (cat == Globals::WEB && (c.ToInteger() & 0xFFFFFF) == 0xCC0000) lines.push_back(text);
  };
  for (const Case& c : cases) {
    lines.clear();
    // A directory with the picture's name gives a path that exists and yet cannot be read as a
    // file.
    std::filesystem::create_directories(dir / c.name);
    std::vector<int64_t> delays;
    int64_t loops = 0;
    // This name is never created. The quiet case runs first, so the later count of one line
    // belongs to the directory alone.
    EXPECT_EQ(c.decode(fw::FolderItem((dir / ("gone-" + std::string(c.name))).string()), delays, loops), 0u);
    EXPECT_TRUE(lines.empty()) << c.name;
    EXPECT_EQ(c.decode(fw::FolderItem((dir / c.name).string()), delays, loops), 0u);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    // With a start position of 0, rfind can match nowhere but at the front, so this is a prefix
    // test.
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), std::string(c.line).size()) << "the reader's reason is in the line";
  }
  Globals::DebugConsoleLogCat = nullptr;
  Globals::MainDebugEnabled = nullptr;
}

}  // namespace
