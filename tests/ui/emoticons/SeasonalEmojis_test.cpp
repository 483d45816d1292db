// The seasonal pack against loopback TLS mirrors, with its cache in a temporary folder.
#include "ui/emoticons/SeasonalEmojis.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/net/URLConnection.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/ui/emoticons/EmoticonsTestSupport.h"

using namespace emotest;
using kc_test::HttpReply;
using kc_test::HttpRequest;

namespace {
// Runs the seasonal pack from download to emoticon table against local TLS servers and a temporary
// cache. Init tries the mirrors in turn, the manifest found names codes and pictures, and accepted
// pictures are cached and registered as slots behind the regular ones. RefreshPicker is then
// called, which the fixture counts. Other tests call the cache, manifest and registration steps
// directly, without a server. Mirrors, timeouts and callback are static, so the fixture sets them
// up before each test and puts them back afterwards.
std::string ReadFile(const fs::path& p) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The bytes of a plain green picture, ready to be sent as the body of a reply.
std::string Png(int w, int h) {
  auto p = fw::Picture::New(w, h);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = 0xFF00FF00u;
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

struct SeasonalTest : EmoticonsTest {
  fs::path cache;
  int refreshes = 0;
  void SetUp() override {
    EmoticonsTest::SetUp();
    fs::create_directories(root / "support");
    cache = root / "support" / "SeasonalEmojis";
    // The local servers use certificates from the test's own authority, so without this the TLS
    // connections would be refused.
    fw::URLConnection::TrustExtraCAFile(kc_test::TestCerts().caFile);
    SeasonalEmojis::Reset();
    // Kept before a test replaces the list, both for TearDown and for the test that looks at the
    // mirrors themselves.
    saved = SeasonalEmojis::mMirrors;
    // Short enough for a quick run past a silent mirror, long enough for a sanitized one's
    // answers on a loaded machine.
    SeasonalEmojis::mManifestTimeout = 3;
    SeasonalEmojis::mPictureTimeout = 10;
    // Holds a pointer to this fixture, so TearDown must clear it before the fixture is gone.
    SeasonalEmojis::RefreshPicker = [this] { ++refreshes; };
    // Seasonal slots are added behind the regular ones, so the regular table has to be complete
    // first.
    BuildAll();
  }
  void TearDown() override {
    // Comes first, while the table and folders are still in place; the base class clears those
    // last.
    SeasonalEmojis::Reset();
    SeasonalEmojis::mMirrors = saved;
    SeasonalEmojis::mManifestTimeout = 5;
    SeasonalEmojis::mPictureTimeout = 10;
    SeasonalEmojis::RefreshPicker = nullptr;
    EmoticonsTest::TearDown();
  }
  std::vector<std::string> saved;
  std::vector<std::string> SeasonalCodes() {
    std::vector<std::string> codes;
    // Walks the offered positions, not the slots, so an entry without a picture does not appear. A
    // start of -1 means that no pack is loaded and gives an empty list.
    for (int64_t p = Emoticons::SeasonalStartIndex(); p >= 0 && p < Emoticons::EmoticonCount(); ++p)
      codes.push_back(Emoticons::EmoticonShortcode(p));
    return codes;
  }
};

// One entry for each outcome: a good picture, an answer of 404, one that is too many bytes, one
// that is too wide, a path leading out of the folder, a code without colons, and a file name with
// a space whose emoji has two code points. Just ":tree:" and ":snow:" should remain.
const std::string kManifest = R"({"version": 2, "label_en": "Winter", "label_de": "Winter DE", "emojis": [
  {"code": ":tree:", "image": "tree.png", "unicode": "1F384"},
  {"code": ":gone:", "image": "gone.png"},
  {"code": ":huge:", "image": "huge.png"},
  {"code": ":wide:", "image": "wide.png"},
  {"code": ":evil:", "image": "../x.png"},
  {"code": "flag", "image": "flag.png"},
  {"code": ":snow:", "image": "snow man.png", "unicode": "2603+FE0F"}]})";
}  // namespace

// The program's own mirrors are the maker's hosts: a build that names the maker's domain
// reaches them, as every other maker service.
TEST_F(SeasonalTest, TheMirrorsAreTheMakersHosts) {
  ASSERT_EQ(saved.size(), 3u);
  for (const auto& url : saved) {
    // The scheme with its slashes is 8 characters long, so the host starts at 8 and ends before
    // the next slash.
    const std::string host = url.substr(8, url.find('/', 8) - 8);
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    // The host must be longer than the domain, so it has something in front of it. This is tested
    // first because the subtraction in the comparison would wrap around for a shorter host.
    EXPECT_TRUE(host.size() > Pref::kMakerDomain.size() &&
                host.compare(host.size() - Pref::kMakerDomain.size(), std::string::npos, Pref::kMakerDomain) == 0)
        << url;
  }
}

TEST_F(SeasonalTest, ThirdMirrorServesTheManifestAndItsPictures) {
  // Atomic because the server's handler reads it while the test sets it.
  std::atomic<bool> stop { false };
  kc_test::HttpTestServer silent([&](const HttpRequest&) {
    // Stays silent for up to 150 x 100 ms = 15 seconds, well past the 3 second manifest timeout,
    // so the first mirror fails by timeout and not by its answer. The flag ends the wait early.
    for (int i = 0; i < 150 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return HttpReply::Full(200, "{}");
  }, true);
  kc_test::HttpTestServer missing([](const HttpRequest&) { return HttpReply::Full(404, "no"); }, true);
  const std::string tree = Png(16, 16), big(2 * 1024 * 1024, 'x'), snow = Png(20, 20), wide = Png(300, 10);
  kc_test::HttpTestServer good([&](const HttpRequest& r) {
    if (r.path == "/emoticons/seasonal.json") return HttpReply::Full(200, kManifest);
    if (r.path == "/emoticons/tree.png") return HttpReply::Full(200, tree);
    if (r.path == "/emoticons/huge.png") return HttpReply::Full(200, big);
    if (r.path == "/emoticons/wide.png") return HttpReply::Full(200, wide);
    // The space in the manifest's file name must arrive encoded.
    if (r.path == "/emoticons/snow%20man.png") return HttpReply::Full(200, snow);
    return HttpReply::Full(404, "not here");
  }, true);
  // The order is the test: a timeout, then an error, then the mirror that works, which gives index
  // 2 below.
  SeasonalEmojis::mMirrors = { silent.BaseURL() + "/emoticons/seasonal.json", missing.BaseURL() + "/emoticons/seasonal.json",
                               good.BaseURL() + "/emoticons/seasonal.json" };
  SeasonalEmojis::Init();
  // The downloads need the event loop to run, so the wait keeps it turning, for 30 seconds at
  // most.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return refreshes > 0; }, 30000));
  stop = true;
  EXPECT_EQ(SeasonalEmojis::mUrlIdx, 2);
  EXPECT_EQ(SeasonalCodes(), (std::vector<std::string> { ":tree:", ":snow:" }));
  EXPECT_EQ(refreshes, 1) << "once, after the last picture";
  EXPECT_EQ(SeasonalEmojis::SeasonalLabel(), "Winter");
  Pref::languageOverride = "de";
  EXPECT_EQ(SeasonalEmojis::SeasonalLabel(), "Winter DE");
  // The override is static and would otherwise change the language for later tests.
  Pref::languageOverride.clear();
  EXPECT_TRUE(fs::exists(cache / "manifest.json"));
  EXPECT_TRUE(fs::exists(cache / "tree.png"));
  EXPECT_FALSE(fs::exists(cache / "huge.png")) << "a 2 MB answer is not cached";
  EXPECT_FALSE(fs::exists(cache / "gone.png")) << "an error page is not cached";
  EXPECT_FALSE(fs::exists(cache / "wide.png")) << "a picture over 256 pixels a side is refused";
  for (const auto& r : good.Requests()) {
    EXPECT_EQ(r.Header("User-Agent"), "KeldarChat");
    // The entry with "../" must be dropped before a request is made, not just refused by the
    // server.
    EXPECT_EQ(r.path.find(".."), std::string::npos);
  }
  // The tokenizer finds the pack's code and its emoji.
  auto tokens = Emoticons::TokenizeChat("a :tree: " + U(0x1F384));
  // The four are "a", the code, the space between, and the emoji.
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_TRUE(tokens[1].isEmoticon && tokens[3].isEmoticon);
}

TEST_F(SeasonalTest, VersionsDecideWhatTheCacheKeeps) {
  fs::create_directories(cache);
  PutPictures(cache, { "tree", "OLD" });
  std::ofstream(cache / "UPPER.PNG") << "x";
  std::ofstream(cache / "notes.txt") << "x";
  // The cached version is 2, the value the manifests below are compared with.
  std::ofstream(cache / "manifest.json") << R"({"version": 2, "emojis": [{"code": ":tree:", "image": "tree.png"}]})";
  SeasonalEmojis::EnsureCacheDir();
  SeasonalEmojis::LoadFromCache();
  EXPECT_EQ(SeasonalCodes(), std::vector<std::string> { ":tree:" }) << "the cached pack at once";

  // The picture is already in the cache, so the pack comes back although the address given leads
  // to no server of this test.
  SeasonalEmojis::ApplyManifest(R"({"version": 2, "emojis": [{"code": ":tree:", "image": "tree.png"}]})", true,
                                "https://127.0.0.1:1/");
  EXPECT_TRUE(fs::exists(cache / "OLD.png")) << "same version: pictures kept";
  EXPECT_EQ(SeasonalCodes(), std::vector<std::string> { ":tree:" });

  SeasonalEmojis::ApplyManifest("not json", true, "https://127.0.0.1:1/");
  EXPECT_EQ(SeasonalCodes(), std::vector<std::string> { ":tree:" }) << "bad JSON keeps the pack";
  EXPECT_NE(ReadFile(cache / "manifest.json").find("version"), std::string::npos) << "and the cache";

  // The version is text here and merely has to differ from the cached one. The new pack is empty,
  // so no seasonal code remains afterwards.
  SeasonalEmojis::ApplyManifest(R"({"version": "three", "emojis": []})", true, "https://127.0.0.1:1/");
  EXPECT_FALSE(fs::exists(cache / "OLD.png")) << "a new version purges .png";
  EXPECT_FALSE(fs::exists(cache / "UPPER.PNG")) << "and .PNG";
  EXPECT_TRUE(fs::exists(cache / "notes.txt"));
  EXPECT_TRUE(fs::exists(cache / "manifest.json"));
  EXPECT_TRUE(SeasonalCodes().empty());
  EXPECT_EQ(Emoticons::SeasonalStartIndex(), -1);

  // 600 entries are refused as a whole.
  std::string many = R"({"version": 9, "emojis": [)";
  // Builds ":a0:" to ":a599:", with a comma before each entry but the first.
  for (int i = 0; i < 600; ++i) many += std::string(i ? "," : "") + R"({"code": ":a)" + std::to_string(i) + R"(:", "image": "a.png"})";
  SeasonalEmojis::ApplyManifest(many + "]}", false, {});
  // Not even the first entries may be taken: the table stays at its 59 regular slots.
  EXPECT_EQ(Emoticons::emoticonImages.size(), 59u);
}

TEST_F(SeasonalTest, HexToUtf8Readings) {
  // Code points may be joined by a plus sign or a space and may carry "U+". Zero, other letters, a
  // "0x" prefix, values past 10FFFF and surrogates such as D800 give an empty string.
  struct Row {
    const char* in;
    std::string out;
  } rows[] = { { "1F384", U(0x1F384) }, { "1f384", U(0x1F384) },          { "U+1F384", U(0x1F384) },
               { "1F1E9+1F1EA", U(0x1F1E9) + U(0x1F1EA) }, { "1F1E9 1F1EA", U(0x1F1E9) + U(0x1F1EA) },
               { "", "" }, { "0", "" }, { "zz", "" }, { "0x41", "" }, { "110000", "" }, { "D800", "" } };
  for (const auto& r : rows) EXPECT_EQ(SeasonalEmojis::HexToUTF8(r.in), r.out) << r.in;
}

TEST_F(SeasonalTest, RegisterAndClearCases) {
  // Slots and offered positions are counted apart: n is 59 and m is 50, since the extras have
  // slots but are not offered.
  const auto n = Emoticons::emoticonImages.size();
  const auto visible = Emoticons::mVisible;
  const int64_t m = Emoticons::EmoticonCount();
  EXPECT_EQ(Emoticons::SeasonalStartIndex(), -1);
  EXPECT_EQ(Emoticons::SeasonalCount(), 0);
  Emoticons::RegisterSeasonal("", MyPicture::New(4, 4), "");
  EXPECT_EQ(Emoticons::mSeasonalStart, -1) << "an empty code changes nothing";
  // Without a picture the code still takes slot n and starts the season, but adds no offered
  // position, and its emoji is not matched.
  Emoticons::RegisterSeasonal(":nopic:", nullptr, U(0x1F600));
  EXPECT_EQ(Emoticons::mSeasonalStart, int64_t(n));
  EXPECT_EQ(Emoticons::EmoticonCount(), m);
  EXPECT_EQ(Emoticons::SeasonalStartIndex(), m);
  EXPECT_EQ(Emoticons::SeasonalCount(), 0);
  EXPECT_TRUE(Emoticons::emoticonMap->Has(":nopic:"));
  int64_t len = 0;
  EXPECT_EQ(Emoticons::MatchUnicodeEmojiAt(U(0x1F600), 1, 4, len), -1);
  // These four take slots n + 1 to n + 4. The later registration of a code wins, so ":smile:"
  // leads to n + 2 = 61, and the count offered grows from 50 to 54.
  Emoticons::RegisterSeasonal(":smile:", MyPicture::New(4, 4), U(0x1F384));
  Emoticons::RegisterSeasonal(":smile:", MyPicture::New(4, 4), U(0x1F385));
  Emoticons::RegisterSeasonal(":new:", MyPicture::New(4, 4), "A");
  Emoticons::RegisterSeasonal(":new:", MyPicture::New(4, 4), "B");
  EXPECT_EQ(*Emoticons::emoticonMap->Find(":smile:"), int64_t(n) + 2) << "the newest slot";
  EXPECT_EQ(Emoticons::EmoticonCount(), m + 4);
  // The first seasonal position skips ":nopic:", which has no picture to offer.
  EXPECT_EQ(Emoticons::EmoticonShortcode(m), ":smile:");
  EXPECT_EQ(*Emoticons::unicodeMap->Find(":smile:"), U(0x1F385));
  EXPECT_EQ(*Emoticons::unicodeMap->Find(":new:"), "B");
  // Must cut the table back to n slots and give overridden codes their former meaning, so
  // ":smile:" is slot 0 with its own emoji again.
  Emoticons::ClearSeasonal();
  EXPECT_EQ(Emoticons::emoticonImages.size(), n);
  EXPECT_EQ(Emoticons::emoticonNames.size(), n);
  EXPECT_EQ(Emoticons::mSeasonalStart, -1);
  EXPECT_FALSE(Emoticons::mOverriddenMap);
  EXPECT_FALSE(Emoticons::mOverriddenUni);
  EXPECT_EQ(Emoticons::mVisible, visible);
  EXPECT_EQ(*Emoticons::emoticonMap->Find(":smile:"), 0);
  EXPECT_EQ(*Emoticons::unicodeMap->Find(":smile:"), U(0x1F60A));
  // ":new:" had no emoji before the season. Its second registration found "A" in place and saved
  // it, and clearing puts that back.
  EXPECT_EQ(*Emoticons::unicodeMap->Find(":new:"), "A") << "the first save stands for the season";
  EXPECT_FALSE(Emoticons::emoticonMap->Has(":nopic:"));
  // An emoji key left pointing at a removed slot would read past the end of the picture list.
  for (const auto& [key, slot] : *Emoticons::unicodeToIndex) EXPECT_LT(slot, int64_t(n)) << key;
  Emoticons::ClearSeasonal();
  EXPECT_EQ(Emoticons::emoticonImages.size(), n) << "a second clear changes nothing";
  Emoticons::RegisterSeasonal(":again:", MyPicture::New(4, 4), "");
  EXPECT_EQ(*Emoticons::emoticonMap->Find(":again:"), int64_t(n)) << "the next registration makes slot n again";
  // Codes not in shortcode form are refused.
  for (const char* bad : { "x", ":x", "x:", ": x:", "::" }) {
    Emoticons::RegisterSeasonal(bad, MyPicture::New(4, 4), "");
    EXPECT_FALSE(Emoticons::emoticonMap->Has(bad)) << bad;
  }
}
