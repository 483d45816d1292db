// Thumbnail and asset downloads against a loopback TLS host: how each kind of body is
// decoded, staged or refused, and what the owner hears.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "services/mediasearch/GiphyAssetDownloader.h"
#include "services/mediasearch/GiphyThumbDownloader.h"
#include "tests/services/mediasearch/MediaSearchFixture.h"

namespace mediasearch_test {
namespace {

namespace fs = std::filesystem;
using kc_test::HttpReply;

class Downloads : public ::testing::Test {
protected:
  void SetUp() override {
    data = kc_test::FreshFolder("mediasearch-data");
    Globals::App.UserSupport = fw::FolderItem(data.string());
    fake.Set([this](const kc_test::HttpRequest&) {
      HttpReply r = HttpReply::Full(status, body);
      return r;
    });
  }
  std::shared_ptr<GiphySearchResult> Result(const std::string& path, const std::string& id = "abc") {
    auto r = std::make_shared<GiphySearchResult>();
    r->id = id;
    r->thumbUrl = r->fullUrl = fake.Base() + path;
    return r;
  }
  // One thumbnail download of the body to its end.
  std::shared_ptr<GiphySearchResult> Thumb() {
    auto r = Result("/thumb");
    auto job = std::make_shared<GiphyThumbDownloader>(r, owner);
    const int done = owner->thumbDone;
    job->Start();
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return owner->thumbDone > done; }, 30000));
    return r;
  }
  void Asset(std::shared_ptr<GiphySearchResult> r = nullptr) {
    if (!r) r = Result("/asset");
    auto job = std::make_shared<GiphyAssetDownloader>(r, owner);
    const int done = owner->assetDone;
    job->Start();
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return owner->assetDone > done; }, 60000));
    EXPECT_EQ(owner->assetDone, done + 1);
  }
  std::vector<fs::path> Staged() const {
    std::vector<fs::path> out;
    if (fs::exists(data / ".giphy-import"))
      for (const auto& e : fs::directory_iterator(data / ".giphy-import")) out.push_back(e.path());
    return out;
  }
  KeptSettings kept;
  FakeServices fake;
  fs::path data;
  int status = 200;
  std::string body;
  std::shared_ptr<Recorder> owner = std::make_shared<Recorder>();
};

TEST_F(Downloads, ThumbnailsBecomeFramesWithDelaysOfAtLeast20) {
  body = Png(40, 30, fw::Color::RGB(0, 200, 0));
  auto still = Thumb();
  ASSERT_EQ(still->thumbFrames.size(), 1u);
  EXPECT_EQ(still->thumbDelays, std::vector<int64_t>{100});
  EXPECT_EQ(still->thumbPic, still->thumbFrames[0]);
  EXPECT_EQ(still->thumbPic->Width(), 40);
  EXPECT_EQ(owner->thumbReady, 1);

  body = AnimatedWebP(20, 20, 3, 15);
  auto animated = Thumb();
  ASSERT_EQ(animated->thumbFrames.size(), 3u);
  EXPECT_EQ(animated->thumbDelays, (std::vector<int64_t>{20, 20, 20}));
  EXPECT_EQ(fake.server.Requests().back().Header("Accept"), "image/*");

  // Nothing to show: the result stays as it was and the owner hears only that it is over.
  const int ready = owner->thumbReady;
  for (auto [s, b] : {std::pair<int, std::string>{404, Png(4, 4, fw::Color::RGB(1, 2, 3))}, {200, ""}, {200, "junk"}}) {
    status = s;
    body = b;
    EXPECT_TRUE(Thumb()->thumbFrames.empty());
  }
  EXPECT_EQ(owner->thumbReady, ready);
}

TEST_F(Downloads, AThumbnailWithoutASecureAddressStartsNothing) {
  const size_t asked = fake.server.RequestCount();
  for (const std::string& url : {std::string(), "http://127.0.0.1:" + std::to_string(fake.server.Port()) + "/t"}) {
    auto r = std::make_shared<GiphySearchResult>();
    r->thumbUrl = url;
    std::make_shared<GiphyThumbDownloader>(r, owner)->Start();
  }
  kc_test::RunPendingCalls();
  EXPECT_EQ(owner->thumbDone, 0);
  EXPECT_EQ(fake.server.RequestCount(), asked);
}

TEST_F(Downloads, AThumbnailKeepsAtMost8MiBOfFrames) {
  // 256 × 256 frames are 256 KiB each: 100 of them would be 25 MiB.
  body = AnimatedWebP(256, 256, 100, 40);
  auto r = Thumb();
  EXPECT_EQ(r->thumbFrames.size(), 32u);
  EXPECT_EQ(r->thumbDelays.size(), 32u);
  // One frame alone above the budget is scaled down to fit it.
  std::vector<std::shared_ptr<fw::Picture>> frames{Solid(2048, 2048, fw::Color::RGB(9, 9, 9))};
  std::vector<int64_t> delays{100};
  GiphyThumbDownloader::FitFrames(frames, delays);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_LE(frames[0]->Width() * frames[0]->Height() * 4, GiphyThumbDownloader::kFrameBudgetBytes);
  EXPECT_EQ(frames[0]->Width(), frames[0]->Height());
}

// A whole page's thumbnails, each an animation far above the budget, stay under 150 MB.
TEST_F(Downloads, APageOfSixteenThumbnailsStaysUnder150MB) {
  if (!kc_test::kResidentSizeMeaningful) GTEST_SKIP() << "the resident size means nothing under the sanitizer";
  body = AnimatedWebP(256, 256, 100, 40);
  const auto peakMiB = [] {
    std::ifstream status("/proc/self/status");
    double kiB = 0;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) kiB = std::stod(line.substr(6));
    return kiB / 1024;
  };
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const double before = kc_test::ResidentMiB();
  // Where the kernel keeps the peak of an earlier test (the reset is not taken), the peak is
  // the highest resident size seen while the page loads.
  const bool peakReset = peakMiB() <= before + 1;
  double sampled = before;
  std::vector<std::shared_ptr<GiphySearchResult>> page;
  for (int i = 0; i < 16; ++i) {
    page.push_back(Result("/thumb/" + std::to_string(i), "t" + std::to_string(i)));
    std::make_shared<GiphyThumbDownloader>(page.back(), owner)->Start();
  }
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    sampled = std::max(sampled, kc_test::ResidentMiB());
    return owner->thumbDone == 16;
  }, 60000));
  int64_t held = 0;
  for (const auto& r : page) {
    int64_t bytes = 0;
    for (const auto& f : r->thumbFrames) bytes += f->Width() * f->Height() * 4;
    EXPECT_LE(bytes, GiphyThumbDownloader::kFrameBudgetBytes);
    held += bytes;
  }
  EXPECT_GT(held, 0);
  const double peak = peakReset ? peakMiB() : sampled;
  EXPECT_LT((peak - before) * 1048576, 150e6) << "peak " << peak << " MiB from " << before;
}

TEST_F(Downloads, AssetsAreDecodedIntoFramesOrStagedAsVideo) {
  body = Png(30, 20, fw::Color::RGB(200, 0, 0));
  Asset();
  ASSERT_EQ(owner->assetFrames.size(), 1u);
  ASSERT_EQ(owner->assetFrames[0].size(), 1u);
  EXPECT_EQ(owner->assetDelays[0], std::vector<int64_t>{100});

  body = AnimatedWebP(20, 20, 2, 15);
  Asset();
  ASSERT_EQ(owner->assetFrames.size(), 2u);
  EXPECT_EQ(owner->assetDelays[1], (std::vector<int64_t>{20, 20}));

  body = TwoFrameGif();
  Asset();
  ASSERT_EQ(owner->assetFrames.size(), 3u);
  EXPECT_GE(owner->assetFrames[2].size(), 1u);
  EXPECT_TRUE(Staged().empty()) << "the staged GIF is gone after its split";

  // "ftyp" at offset 4 makes a video, even of a body that also reads as WebP.
  body = std::string("RIFFftypWEBP") + std::string(20, '\0');
  Asset(Result("/asset", "a/../b"));
  ASSERT_EQ(owner->videos.size(), 1u);
  const auto staged = Staged();
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(staged[0].parent_path(), data / ".giphy-import");
  EXPECT_EQ(staged[0].filename().string().rfind("v_a____b_", 0), 0u) << staged[0];
  EXPECT_EQ(staged[0].extension(), ".mp4");
  EXPECT_EQ(owner->videos[0].NativePath(), staged[0].string());
  EXPECT_TRUE(owner->assetFailures.empty());
}

TEST_F(Downloads, AssetFailuresAreReportedOnceAndEndTheJob) {
  struct Case {
    int status;
    std::string body, failure;
  } cases[] = {
      {206, "partial body", "Server returned HTTP 206"},
      {304, "", "Server returned HTTP 304"},
      {200, "", "Asset body too small (0 bytes)"},
      {200, "1234567", "Asset body too small (7 bytes)"},
      {200, "12345678", "Decoded 0 frames from asset"},
  };
  for (const auto& c : cases) {
    status = c.status;
    body = c.body;
    owner->assetFailures.clear();
    Asset();
    ASSERT_EQ(owner->assetFailures.size(), 1u) << c.body;
    EXPECT_EQ(owner->assetFailures[0], c.failure);
  }
  // Nothing to fetch, or only a plain address: nothing is asked.
  const size_t asked = fake.server.RequestCount();
  auto none = std::make_shared<GiphySearchResult>();
  Asset(none);
  EXPECT_EQ(owner->assetFailures.back(), "Result has no asset URL");
  auto plain = std::make_shared<GiphySearchResult>();
  plain->fullUrl = "http://127.0.0.1:" + std::to_string(fake.server.Port()) + "/asset";
  Asset(plain);
  EXPECT_EQ(owner->assetFailures.back(), "Asset address is not secure (https)");
  EXPECT_EQ(fake.server.RequestCount(), asked);
  // The WebP form is asked before the main one.
  auto both = Result("/main");
  both->fullUrlWebp = fake.Base() + "/webp";
  Asset(both);
  EXPECT_EQ(fake.server.Requests().back().path, "/webp");
}

TEST_F(Downloads, AnAssetAboveTheLimitIsRefused) {
  // Announced: 64 MiB and one byte.
  body = std::string(64 * 1024 * 1024 + 1, 'x');
  owner->assetFailures.clear();
  Asset();
  ASSERT_EQ(owner->assetFailures.size(), 1u);
  EXPECT_EQ(owner->assetFailures[0], "Asset too large");
  body.clear();
  // Sent without a length, it is stopped once it passes the limit.
  Pref::mediaAssetMaxBytes = 4096;
  fake.Set([](const kc_test::HttpRequest&) {
    HttpReply r;
    r.chunks = {kc_test::HttpTestServer::StatusLine(200) + "Transfer-Encoding: chunked\r\n\r\n" +
                kc_test::HttpTestServer::Chunked(std::string(10000, 'y'), 1000)};
    return r;
  });
  Asset();
  ASSERT_EQ(owner->assetFailures.size(), 2u);
  EXPECT_EQ(owner->assetFailures[1], "Asset too large");
  EXPECT_TRUE(owner->assetFrames.empty());
}

}  // namespace
}  // namespace mediasearch_test
