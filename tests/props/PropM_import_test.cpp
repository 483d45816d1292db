// Importing props from files, with the video bridge, the GIF frames and the import windows
// as fakes (they belong to later parts of the program).
#include "props/PropImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Pref.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/WebP.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropPaste.h"
#include "tests/props/PropTestSupport.h"
#include "tests/support/TestEnv.h"

using namespace proptest;
namespace fs = std::filesystem;

namespace {
// Stands in for the video bridge, the WebP frame reader and the import windows. Public fields set
// what each service answers, and calls logs the requests in order, so a test can tell which path
// an import took, or that it took none.
struct FakeServices : PropImportServices {
  bool video = true;
  // The three values are whether the open call worked, the bridge's duration in milliseconds, and
  // the duration in seconds used when the milliseconds are 0.
  VideoOpen open { true, 0, 0 };
  bool extracts = true;
  int64_t frames = 1;
  bool webp = true;
  std::vector<std::string> calls;
  bool VideoAvailable() override { return video; }
  VideoOpen OpenVideo(const fw::FolderItem&) override { return open; }
  bool ExtractFrames(const fw::FolderItem&, std::vector<std::shared_ptr<MyPicture>>& f, std::vector<int64_t>& d,
                     int64_t budget, int64_t span, double, int64_t, int64_t cap) override {
    // The request is logged before the failure switch is looked at, so a failed extraction still
    // leaves its trace. The three numbers are the budget, the span and the cap, in that order.
    calls.push_back("extract " + std::to_string(budget) + " " + std::to_string(span) + " " + std::to_string(cap));
    if (!extracts) return false;
    f = { Filled44(0xFF0000FFu), Filled44(0xFF00FF00u) };
    d = { 100, 100 };
    return true;
  }
  bool WebPAvailable() override { return webp; }
  int64_t FrameCount(MyPicture&) override { return frames; }
  std::vector<std::shared_ptr<MyPicture>> OpenMultipleFrames(const std::shared_ptr<MyPicture>&) override {
    std::vector<std::shared_ptr<MyPicture>> out;
    // Frame i gets the colour i + 1, so no two frames are alike.
    for (int64_t i = 0; i < frames; ++i) out.push_back(Filled44(0xFF000000u | uint32_t(i + 1)));
    return out;
  }
  void LoadAnimatedFrames(const std::vector<std::shared_ptr<MyPicture>>& f, const std::vector<int64_t>& d,
                          bool) override {
    // at(0) throws on an empty delay list, so a caller that passes frames without delays fails the
    // test.
    calls.push_back("animavatarimport " + std::to_string(f.size()) + " delay0=" + std::to_string(d.at(0)));
  }
  void EditorLoadFrames(const std::vector<std::shared_ptr<MyPicture>>&, const std::vector<int64_t>&, bool,
                        int64_t speed) override {
    calls.push_back("editor " + std::to_string(speed));
  }
  bool EditorLoadVideo(const fw::FolderItem&) override {
    calls.push_back("editor video");
    return true;
  }
  void LoadImage(const std::shared_ptr<MyPicture>&) override { calls.push_back("avatarimport"); }
};

// Installs the fake services and both dialog hooks around every import test. Messages land in
// boxes and chooserMessage, and answer picks the button the import chooser returns.
struct Import : PropFixture {
  std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
  fs::path folder = kc_test::FreshFolder("propimport");
  std::vector<std::string> boxes;
  std::string chooserMessage;
  enum { kAuto, kManual, kCancel } answer = kAuto;
  void SetUp() override {
    PropFixture::SetUp();
    PropM::SetImportServices(services);
    Pref::propformat = 2;
    Pref::importavatarsize = 0;
    Pref::lockpropcreation = false;
    // Both hooks capture this and live in globals, so TearDown must clear them before the fixture
    // is destroyed.
    fw::MessageBoxTestHook = [this](const std::string& t) {
      boxes.push_back(t);
      return true;
    };
    fw::MessageDialog::TestHook = [this](fw::MessageDialog& d) -> fw::MessageDialogButton* {
      chooserMessage = d.Message;
      // The button returned belongs to the dialog passed in, so the code that showed it can
      // compare it with its own buttons by address.
      return answer == kCancel ? &d.CancelButton : answer == kManual ? &d.AlternateActionButton : &d.ActionButton;
    };
  }
  void TearDown() override {
    PropM::SetImportServices(nullptr);
    fw::MessageBoxTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    Pref::propformat = 0;
    PropFixture::TearDown();
  }
  // Writes a file into the test's folder and, when size is 0 or more, stretches or cuts it to that
  // length. The stream is a temporary that closes at the end of its statement, so the bytes are on
  // disk before the resize.
  fw::FolderItem file(const std::string& name, const std::string& bytes, int64_t size = -1) {
    const fs::path p = folder / name;
    std::ofstream(p, std::ios::binary) << bytes;
    if (size >= 0) fs::resize_file(p, uintmax_t(size));
    return fw::FolderItem(p.string());
  }
};
}  // namespace

// CreateAvatarFromFile returns true when it refuses, so its result is compared with refused
// directly. The last two arguments are direct import and silent.
TEST_F(Import, VideosAreBoundedBySizeAndLengthBeforeAnyFrameIsRead) {
  struct Case {
    const char* what;
    // The megabytes in the message are units of 1,048,576 bytes, cut to a whole number:
    // 630,000,000 / 1,048,576 is 600.8 and shows as 600. Minutes keep one decimal, so 900001 ms
    // still reads 15.0.
    int64_t bytes, bridgeMs;
    double seconds;
    bool refused;
    const char* box;
  } cases[] = {
      { "exactly the size limit", PropM::kMaxVideoBytes, 1000, 0, false, "" },
      { "one byte more", PropM::kMaxVideoBytes + 1, 1000, 0, true, "This video is too large (500 MB)" },
      { "630,000,000 bytes", 630000000, 1000, 0, true, "This video is too large (600 MB)" },
      { "exactly 15 minutes", 10, 900000, 0, false, "" },
      { "one ms more", 10, 900001, 0, true, "This video is too long (15.0 min)" },
      { "no bridge duration: the open call's seconds", 10, 0, 900.5, true, "This video is too long (15.0 min)" },
  };
  for (const auto& c : cases) {
    boxes.clear();
    services->calls.clear();
    services->open = { true, c.bridgeMs, c.seconds };
    const auto f = file("clip.mp4", "not a picture", c.bytes);
    EXPECT_EQ(PropM::CreateAvatarFromFile(true, f, false, true), c.refused) << c.what;  // silent: no box
    EXPECT_TRUE(boxes.empty()) << c.what;
    // An accepted video leaves an extract call in the log, while a refused one must leave the log
    // empty.
    EXPECT_EQ(services->calls.empty(), c.refused) << c.what;
    if (c.refused) {
      EXPECT_TRUE(PropM::CreateAvatarFromFile(true, f, false, false));
      ASSERT_EQ(boxes.size(), 1u) << c.what;
      // rfind with position 0 tests for a prefix, so the rest of the message may vary.
      EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << boxes[0];
    }
  }
  // The last case is a refusal, so neither its silent nor its spoken import may have asked for
  // frames.
  EXPECT_EQ(services->calls.size(), 0u);
}

// Auto extracts frames and hands them to the animated import window, Manual passes the video to
// the editor, and Cancel does nothing. For the 12500 ms clip the span asked for is 10000 ms,
// shorter than the clip itself.
TEST_F(Import, TheChooserShowsTheDurationAndEachModeGoesItsWay) {
  const auto f = file("clip.webm", "x");
  struct Case {
    int64_t ms;
    // The enum has no name, so its type is taken from one of its values.
    decltype(kAuto) mode;
    const char* message;
    std::vector<std::string> calls;
  } cases[] = {
      { 12500, kAuto, "Video duration: 12.5s. Choose import mode:", { "extract 150 10000 220", "animavatarimport 2 delay0=100" } },
      { 500, kManual, "Video duration: 0.5s. Choose import mode:", { "editor video" } },
      { 500, kCancel, "Video duration: 0.5s. Choose import mode:", {} },
  };
  for (const auto& c : cases) {
    services->calls.clear();
    services->open = { true, c.ms, 0 };
    answer = c.mode;
    // Cancel returns false as well: a user backing out does not count as a failed import.
    EXPECT_FALSE(PropM::CreateAvatarFromFile(true, f, false, false));
    EXPECT_EQ(chooserMessage, c.message);
    EXPECT_EQ(services->calls, c.calls);
  }
  // A failed Auto extraction is reported; a missing bridge refuses at once.
  services->extracts = false;
  // The loop ended on Cancel, which would stop the import before it reached the failing
  // extraction.
  answer = kAuto;
  EXPECT_TRUE(PropM::CreateAvatarFromFile(true, f, false, false));
  EXPECT_EQ(boxes.back(), "This video could not be turned into an avatar. Try another video, or a smaller one.");
  services->video = false;
  EXPECT_TRUE(PropM::CreateAvatarFromFile(true, f, false, true));
  // Still the one box from the failed extraction: the silent import without a bridge added none.
  EXPECT_EQ(boxes.size(), 1u);
}

// The content decides, not the extension: a WebP named .mp4 skips the video path and its chooser.
TEST_F(Import, AStillWebPIsOneFrameWithDelayZeroEvenUnderAVideoName) {
  const std::string webp = fw::WebP::Encode(*Filled44(0xFF123456u)->mNativePic, 90, true);
  const auto f = file("looks-like.mp4", webp);
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, f, false, false));
  EXPECT_EQ(services->calls, (std::vector<std::string> { "animavatarimport 1 delay0=0" }));
  // Silent: straight into the bag.
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, f, false, true));
  ASSERT_EQ(bag->entries.size(), 1u);
  // The payload follows the 44-byte record header, the 4840-byte fallback picture and a 16-byte
  // inner header, so it starts at 44 + 4856 = 4900.
  EXPECT_EQ(bag->entries[0].record.substr(44 + 4856, 4), "RIFF");
}

TEST_F(Import, AWebPPastTheDecodersCapIsRefusedUnread) {
  // The file begins with a valid WebP, so its size is the reason for the refusal.
  const std::string webp = fw::WebP::Encode(*Filled44(0xFF123456u)->mNativePic, 90, true);
  // Sparse: the file claims 64 MiB and one byte, taking no room on the disk.
  const auto f = file("huge.webp", webp, WebPCodec::kMaxFileBytes + 1);
  EXPECT_TRUE(PropM::CreateAvatarFromFile(true, f, false, true));
  EXPECT_TRUE(services->calls.empty());
  EXPECT_TRUE(bag->entries.empty());
}

// The .gif file really holds a PNG, and the fake supplies the frame count. The animated flag is
// set when each frame fits one prop and left off when a frame is spread over several cells.
TEST_F(Import, StillsAndGifsWithoutWebPAreCutIntoPropsLastFrameFirst) {
  const std::string png = Filled44(0xFF00FF00u)->mNativePic->ToData(fw::Picture::FormatPNG).ToString();
  const auto f = file("anim.gif", png);
  services->frames = 3;
  services->webp = false;
  struct Case {
    uint16_t importSize;
    int64_t format;
    int64_t extra;
  } cases[] = { { 0, 2, PropM::PropFlagAnimated }, { 20, 2, 0 } };
  for (const auto& c : cases) {
    bag->entries.clear();
    Pref::importavatarsize = c.importSize;
    Pref::propformat = c.format;
    EXPECT_FALSE(PropM::CreateAvatarFromFile(true, f, true, false));
    // Three frames, each one cell at size 0 or 2 × 2 cells at S = 64.
    ASSERT_EQ(bag->entries.size(), c.importSize == 0 ? 3u : 12u) << c.importSize;
    for (const auto& e : bag->entries) {
      // The flags are stored high byte first at offsets 42 and 43 of the record.
      const int flags = (uint8_t(e.record[42]) << 8) | uint8_t(e.record[43]);
      EXPECT_EQ(flags & PropM::PropFlagAnimated, c.extra) << c.importSize;
    }
  }
  // Not direct and not locked: the avatar import window; a file that is no picture fails.
  services->frames = 1;
  services->calls.clear();
  EXPECT_FALSE(PropM::CreateAvatarFromFile(true, f, false, false));
  EXPECT_EQ(services->calls, (std::vector<std::string> { "avatarimport" }));
  EXPECT_TRUE(PropM::CreateAvatarFromFile(true, file("notes.txt", "hello"), true, true));
  // While a prop editor is open nothing is imported.
  PropM::propEditorOpen = true;
  EXPECT_TRUE(PropM::CreateAvatarFromFile(true, f, true, true));
  PropM::propEditorOpen = false;
}

// Uses the base class itself, whose default methods read the frames kept in mMacFrames. A picture
// without such frames counts as one frame.
TEST(ImportDefaults, TheFramesThePictureHoldsPlay100MsEach) {
  PropImportServices s;
  auto p = MyPicture::New(4, 4);
  EXPECT_EQ(s.FrameCount(*p), 1);
  for (uint32_t word : { 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u }) {
    auto f = fw::Picture::New(4, 4);
    std::fill(f->PixelsForOverwrite(), f->PixelsForOverwrite() + 16, word);
    p->mMacFrames.push_back(f);
  }
  EXPECT_EQ(s.FrameCount(*p), 3);
  // The lists start with stale entries to show that extraction replaces their content and does not
  // append to it.
  std::vector<std::shared_ptr<MyPicture>> frames { nullptr };
  std::vector<int64_t> delays { 7 };
  s.ExtractGifFrames(p, frames, delays);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(delays, (std::vector<int64_t> { 100, 100, 100 }));
  EXPECT_EQ(At(*frames[2], 1, 1), 0xFFFF0000u);
  EXPECT_NE(frames[0]->mNativePic, p->mMacFrames[0]);  // copies, not the picture's own
}
