// The search clients against a loopback TLS stand-in for both services: the addresses they
// ask, what the log shows of them, the keys, and how answers become records or failures.
#include "services/mediasearch/MediaSearchClient.h"

#include <unistd.h>

#include "services/mediasearch/MediaSearchHttp.h"
#include "services/mediasearch/MediaSearchParse.h"
#include "tests/services/mediasearch/MediaSearchFixture.h"

namespace mediasearch_test {
namespace {

using kc_test::HttpReply;

class SearchClients : public ::testing::Test {
protected:
  void SetUp() override {
    Pref::giphyApiBase = fake.Base();
    Pref::pixabayApiBase = fake.Base();
    Globals::giphyApiKeyRuntime = "runtimekey0123456789";
    Globals::pixabayApiKeyRuntime = "pixakey0123456789";
    // The handler reads status and body when a request arrives, not when it is installed, so a
    // test changes the next answer by assigning those members.
    fake.Set([this](const kc_test::HttpRequest&) { return HttpReply::Full(status, body); });
  }
  // The request target the service saw for one search, after its report.
  template <class Client, class... A>
  std::string Asked(Client& client, A... args) {
    // Both counts are taken before the search because a test calls this several times. Comparing
    // against totals of zero would let an earlier report end the wait at once.
    const size_t before = fake.server.RequestCount(), reports = owner->Reports();
    client.Search(args...);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return owner->Reports() > reports; }));
    // Without this check a search that sent nothing would return the path of the previous search,
    // or read the back of an empty list.
    if (fake.server.RequestCount() == before) return "(none)";
    return fake.server.Requests().back().path;
  }
  // Declared first, so it copies the settings before SetUp changes them and puts them back last,
  // after the clients and the server are gone.
  KeptSettings kept;
  FakeServices fake;
  int status = 200;
  std::string body = "{\"data\":[]}";
  std::shared_ptr<Recorder> owner = std::make_shared<Recorder>();
  GiphySearchSocket giphy{owner};
  PixabaySearchSocket pixabay{owner};
};

TEST_F(SearchClients, GiphyAndPixabayAskTheAddressesOfEachTypeAndPage) {
  // The offset goes into the address unchanged, and type picks only the path: 1 is stickers, 2 is
  // clips, and 0 or an unknown type such as 7 is gifs.
  const std::string g = "?api_key=runtimekey0123456789&q=cat&limit=24&offset=";
  const std::string end = "&rating=g&bundle=messaging_non_clips";
  struct Case {
    int64_t type, offset;
    std::string path;
  } giphyCases[] = {
      {0, 0, "/v1/gifs/search" + g + "0" + end},
      {1, 48, "/v1/stickers/search" + g + "48" + end},
      {2, 24, "/v1/clips/search" + g + "24" + end},
      {7, 0, "/v1/gifs/search" + g + "0" + end},
  };
  for (const auto& c : giphyCases) EXPECT_EQ(Asked(giphy, std::string("cat"), c.type, c.offset, std::string("k")), c.path);

  body = "{\"hits\":[]}";
  const std::string k = "key=pixakey0123456789&q=cat";
  // Pixabay is asked by page number, counted from 1, so 0 and -3 both become page=1. Type 2 uses
  // the videos path and carries no image_type; type 1 asks for illustrations, and the unknown 7
  // falls back to photo.
  struct PCase {
    int64_t type, page;
    std::string path;
  } pixabayCases[] = {
      {2, 3, "/api/videos/?" + k + "&per_page=24&page=3&safesearch=true"},
      {1, 0, "/api/?" + k + "&image_type=illustration&per_page=24&page=1&safesearch=true"},
      {7, -3, "/api/?" + k + "&image_type=photo&per_page=24&page=1&safesearch=true"},
  };
  for (const auto& c : pixabayCases) EXPECT_EQ(Asked(pixabay, std::string("cat"), c.type, c.page, std::string("k")), c.path);
  const auto req = fake.server.Requests().back();
  EXPECT_EQ(req.Header("Accept"), "application/json");
  EXPECT_EQ(req.Header("User-Agent"), "KeldarChat/5 (+" + Pref::makerWebAddress + ")");
}

TEST_F(SearchClients, QueriesArePercentEncodedAndTheKeyStaysOutOfTheLog) {
  // Encoding works on bytes, so the two UTF-8 bytes of é give two escapes. A space becomes %20
  // rather than a plus sign, and the marks - _ . ~ pass through.
  struct Case {
    std::string text, encoded;
  } cases[] = {{"a&b", "a%26b"}, {"a=b", "a%3Db"}, {"a+b", "a%2Bb"}, {"a/b", "a%2Fb"},    {"a#b", "a%23b"},
               {" a b ", "%20a%20b%20"}, {"caf\xC3\xA9", "caf%C3%A9"}, {"-_.~", "-_.~"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(MediaSearchHttp::EncodeURLComponent(c.text), c.encoded) << c.text;

  // The key holds a plus and a slash to show that it is encoded like the query. The spaces around
  // the query text are sent too, not trimmed.
  Globals::giphyApiKeyRuntime = "secret+key/0123456789";
  EXPECT_NE(Asked(giphy, std::string(" dancing cat "), int64_t(0), int64_t(0), std::string("k"))
                .find("api_key=secret%2Bkey%2F0123456789&q=%20dancing%20cat%20&"),
            std::string::npos);
  const std::string log = Globals::DumpCrashLog();
  EXPECT_NE(log.find("[GiphySearch] GET " + fake.Base() + "/v1/gifs/search?api_key=&q=%20dancing%20cat%20"),
            std::string::npos);
  // Looking for the first word alone catches the key in both its raw and its encoded form, since
  // encoding changes only the plus and the slash.
  EXPECT_EQ(log.find("secret"), std::string::npos);
  EXPECT_EQ(log.find("pixakey0123456789"), std::string::npos);
}

TEST_F(SearchClients, KeysComeFromTheFetchedKeyThenTheFallbackAndNeitherSendsNothing) {
  Globals::giphyApiKeyRuntime.clear();
  Pref::giphyFallbackApiKey = "fallbackABCDEFabcdef0123456789ab";
  EXPECT_NE(Asked(giphy, std::string("x"), int64_t(0), int64_t(0), std::string("k")).find("api_key=fallbackABC"),
            std::string::npos);
  // The fallback is still set here, so this shows that the fetched key wins whenever it is not
  // empty.
  Globals::giphyApiKeyRuntime = "fetchedkey0123456789";
  EXPECT_NE(Asked(giphy, std::string("x"), int64_t(0), int64_t(0), std::string("k")).find("api_key=fetchedkey"),
            std::string::npos);

  Globals::giphyApiKeyRuntime.clear();
  Pref::giphyFallbackApiKey.clear();
  Globals::pixabayApiKeyRuntime.clear();
  // Each search gets its own last argument, gk or pk, so the failures below can be matched to the
  // search that caused them.
  EXPECT_EQ(Asked(giphy, std::string("x"), int64_t(0), int64_t(0), std::string("gk")), "(none)");
  EXPECT_EQ(Asked(pixabay, std::string("x"), int64_t(0), int64_t(1), std::string("pk")), "(none)");
  ASSERT_EQ(owner->failures.size(), 2u);
  EXPECT_EQ(owner->failures[0],
            std::make_pair(std::string("Giphy API key not set. Edit GiphySearchSocket.ApiKey or update server key file."),
                           std::string("gk")));
  EXPECT_EQ(owner->failures[1].first, "Pixabay API key not loaded. Try again in a moment.");
  // A blank query asks and reports nothing.
  giphy.Search("   ", 0, 0, "k");
  // Two results from the searches with a key and two missing-key failures make 4. The blank search
  // adds none, even though the Giphy key is still cleared.
  EXPECT_EQ(owner->Reports(), 4u);
  EXPECT_FALSE(giphy.Busy());
}

TEST_F(SearchClients, StatusesAndBodiesThatAreNoAnswerEndInOneReport) {
  // The log keeps the first 200 bytes of a refused body. The marker starts right after them, so
  // finding it would mean the cut had moved.
  const std::string longBody = std::string(200, 'b') + "TAILNOTLOGGED";
  // An empty body and a broken JSON object are parse failures. An array, an HTML page and an
  // object without data count as answers with no records, and end in an empty result list.
  struct Case {
    int status;
    std::string body, failure;  // "" : an empty list
  } cases[] = {
      {403, longBody, "Giphy returned HTTP 403"},
      {200, "", "Could not parse response from Giphy"},
      {200, "{\"data\" []}", "Could not parse response from Giphy"},
      {200, "[1,2]", ""},
      {200, "<html><body>hi</body></html>", ""},
      {200, "{\"meta\":1}", ""},
  };
  for (const auto& c : cases) {
    status = c.status;
    body = c.body;
    // The lists are emptied before Asked, which takes its starting count from them; the check for
    // exactly one report then covers this case alone.
    owner->results.clear();
    owner->failures.clear();
    Asked(giphy, std::string("q"), int64_t(0), int64_t(0), std::string("k"));
    ASSERT_EQ(owner->Reports(), 1u) << c.body;
    if (c.failure.empty()) {
      ASSERT_EQ(owner->results.size(), 1u) << c.body;
      EXPECT_TRUE(owner->results[0].first.empty());
    } else {
      ASSERT_EQ(owner->failures.size(), 1u) << c.body;
      EXPECT_EQ(owner->failures[0].first, c.failure);
    }
    EXPECT_FALSE(giphy.Busy());
  }
  const std::string log = Globals::DumpCrashLog();
  EXPECT_NE(log.find("[GiphySearch] HTTP 403 body=" + std::string(200, 'b')), std::string::npos);
  EXPECT_EQ(log.find("TAILNOTLOGGED"), std::string::npos);
  status = 429;
  body = "slow down";
  Asked(pixabay, std::string("q"), int64_t(0), int64_t(1), std::string("k"));
  EXPECT_EQ(owner->failures.back().first, "Pixabay returned HTTP 429");
  EXPECT_NE(Globals::DumpCrashLog().find("[PixabaySearch] HTTP 429 body=slow down"), std::string::npos);
}

// An answer past 4 MiB is refused as it arrives, as a failure of the search.
TEST_F(SearchClients, AnAnswerPastFourMegabytesFailsTheSearch) {
  // The padding alone is the limit, 4194304 bytes, and the 11 bytes around it push the body past.
  // Spaces keep the JSON valid, so only the size can make this search fail.
  body = "{\"data\":[" + std::string(size_t(MediaSearchHttp::kMaxAnswerBytes), ' ') + "]}";
  Asked(giphy, std::string("q"), int64_t(0), int64_t(0), std::string("k"));
  ASSERT_EQ(owner->failures.size(), 1u);
  EXPECT_EQ(owner->failures[0].first, "The answer passed 4194304 bytes");
  EXPECT_TRUE(owner->results.empty());
  EXPECT_FALSE(giphy.Busy());
}

TEST_F(SearchClients, ASecondSearchDropsTheFirstsAnswer) {
  // The answers are told apart by the query in the path, and each carries its own id, so the final
  // check can tell whose content was delivered.
  fake.Set([this](const kc_test::HttpRequest& r) {
    const bool first = r.path.find("q=first") != std::string::npos;
    HttpReply reply = HttpReply::Full(200, "{\"data\":[{\"id\":\"" + std::string(first ? "first" : "second") +
                                               "\",\"images\":{\"original\":{\"url\":\"https://x/y.gif\"}}}]}");
    if (first) {
      // The first answer is held until the second search has been asked.
      std::string all;
      for (const auto& c : reply.chunks) all += c;
      reply.chunks = {all.substr(0, 10), all.substr(10)};
      reply.beforeChunk = [this](size_t) {
        // The request count includes the first request, so 2 means the second has arrived. The
        // wait gives up after 3000 steps of 10 ms, about 30 seconds, so a missing second request
        // fails the test instead of hanging it.
        for (int i = 0; i < 3000 && fake.server.RequestCount() < 2; ++i) usleep(10000);
      };
    }
    return reply;
  });
  giphy.Search("first", 0, 0, "k1");
  // The first request must have reached the server before the second search starts; otherwise it
  // might be dropped unsent and there would be no late answer to ignore.
  ASSERT_TRUE(fake.server.WaitForRequests(1));
  giphy.Search("second", 0, 0, "k2");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return owner->Reports() >= 1; }));
  // The first request still ends, unread.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fake.server.Connections() >= 2 && !giphy.Busy(); }));
  // Runs calls still queued, so a late report of the first search would be counted by the size
  // check below.
  kc_test::RunPendingCalls();
  ASSERT_EQ(owner->results.size(), 1u);
  EXPECT_EQ(owner->results[0].second, "k2");
  EXPECT_EQ(owner->results[0].first.at(0)->id, "second");
}

// How each service's answer becomes records.
TEST(SearchAnswers, RenditionsAndSizesAreReadAsTheServicesGiveThem) {
  const auto giphy = MediaSearchParse::Giphy(
      R"({"data":[null,
        {"id":"a","title":"A","images":{"fixed_height_small":{"webp":"https://t/a.webp","url":"https://t/a.gif"},
          "original":{"url":"https://f/a.gif","webp":"https://f/a.webp","width":"480","height":"270"}}},
        {"id":"b","images":{"fixed_height_small":{"webp":"","url":"https://t/b.gif"}}},
        {"id":"c","images":{"original":{"url":"https://f/c.gif","width":"12.9"}}},
        {"id":"d"},
        {"id":"e","images":{"downsized":{"url":"https://f/e.gif"}}},
        {"id":7,"images":{"fixed_height_small":{"url":"https://t/7.gif"}}}]})");
  ASSERT_TRUE(giphy);
  // Of seven entries four remain: a, b, c and 7. The null, d without images and e with only a
  // downsized rendition are dropped.
  ASSERT_EQ(giphy->size(), 4u);
  const auto& a = *(*giphy)[0];
  EXPECT_EQ(a.id, "a");
  // The thumbnail prefers the webp address and falls back to url when webp is empty, as for b. The
  // full picture keeps both forms in separate fields.
  EXPECT_EQ(a.thumbUrl, "https://t/a.webp");
  EXPECT_EQ(a.fullUrl, "https://f/a.gif");
  EXPECT_EQ(a.fullUrlWebp, "https://f/a.webp");
  EXPECT_EQ(a.fullWidth, 480);
  EXPECT_EQ(a.fullHeight, 270);
  EXPECT_EQ((*giphy)[1]->thumbUrl, "https://t/b.gif");
  // An entry with only a full address is kept, with an empty thumbnail address.
  EXPECT_EQ((*giphy)[2]->thumbUrl, "");
  // Sizes arrive as strings and lose their fraction, so "12.9" gives 12; a missing size gives 0.
  EXPECT_EQ((*giphy)[2]->fullWidth, 12);
  EXPECT_EQ((*giphy)[2]->fullHeight, 0);
  EXPECT_EQ((*giphy)[3]->id, "7");

  const auto videos = MediaSearchParse::Pixabay(
      R"({"hits":[{"id":1,"tags":"sea","videos":{"small":{"url":"https://v/s.mp4","thumbnail":"https://v/s.jpg","width":640,"height":360}}},
        {"id":2,"videos":{"medium":{"url":"https://v/m.mp4"},"tiny":{"thumbnail":"https://v/t.jpg"}}},
        {"id":3},null]})",
      true);
  ASSERT_TRUE(videos);
  // The entry without videos and the null are dropped.
  ASSERT_EQ(videos->size(), 2u);
  EXPECT_EQ((*videos)[0]->title, "sea");
  EXPECT_EQ((*videos)[0]->fullWidth, 640);
  // The address and the thumbnail are looked up separately: here the first comes from medium and
  // the second from tiny, as neither rendition has both.
  EXPECT_EQ((*videos)[1]->fullUrl, "https://v/m.mp4");
  EXPECT_EQ((*videos)[1]->thumbUrl, "https://v/t.jpg");
  EXPECT_EQ((*videos)[1]->fullWidth, 0);

  const auto photos = MediaSearchParse::Pixabay(
      R"({"hits":[{"id":5,"previewURL":"","webformatURL":"https://p/w.jpg","webformatWidth":640},{"id":6,"previewURL":"https://p/p.jpg"}]})",
      false);
  ASSERT_TRUE(photos);
  // One usable address is enough: the first photo has an empty preview, the second has nothing but
  // a preview.
  ASSERT_EQ(photos->size(), 2u);
  EXPECT_EQ((*photos)[0]->fullWidth, 640);
  EXPECT_EQ((*photos)[1]->thumbUrl, "https://p/p.jpg");
  EXPECT_TRUE((*photos)[0]->fullUrlWebp.empty());
}

}  // namespace
}  // namespace mediasearch_test
