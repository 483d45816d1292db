// The running program's media search: the profile points the Giphy service and the maker's
// support site at a loopback TLS stand-in (trusted through SSL_CERT_FILE); start-up fetches
// the key; "~giphy" typed into the chat field opens the window; a query and Return search
// with the fetched key; the page's 16 thumbnails are fetched and drawn in the grid; and
// Use This, with no import window in this build, says so.
#include <cstdlib>
#include <optional>

#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"

namespace kc_app_test {
namespace {

const std::string kKey = "programkey0123456789";
constexpr uint32_t kThumbColour = 0xE600C8;

std::string thumbPng(int side = 40, uint32_t colour = kThumbColour) {
  auto p = fw::Picture::New(side, side, 32);
  auto g = p->Graphics();
  g->SetForeColor(fw::Color::RGB(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)));
  g->FillRect(0, 0, side, side);
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

class ProgramMediaSearch : public LoggedOnProgram {
protected:
  ProgramMediaSearch() : LoggedOnProgram("mediasearch") {}
  void SetUp() override {
    const char* old = std::getenv("SSL_CERT_FILE");
    if (old) oldCerts = old;
    setenv("SSL_CERT_FILE", kc_test::TestCerts().caFile.c_str(), 1);
    WithProfilePrefs(run, [&] {
      Pref::giphyApiBase = service.BaseURL();
      Pref::makerSupportSite = service.BaseURL();
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
  void TearDown() override {
    LoggedOnProgram::TearDown();
    if (oldCerts) setenv("SSL_CERT_FILE", oldCerts->c_str(), 1);
    else unsetenv("SSL_CERT_FILE");
  }
  size_t Asked(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& r : service.Requests()) n += r.path.rfind(prefix, 0) == 0;
    return n;
  }
  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  // "~giphy" in the chat field opens the window; "cat" and Return in its field search.
  void OpenAndSearch(std::optional<kc_test::XObserver::WindowId>& search) {
    WaitForStartUpToSettle();
    ASSERT_TRUE(WaitFor([&] { return Asked("/support/tevorquin.txt") == 1; }, 30000)) << "no key fetch at start-up:\n"
                                                                                      << Ring();
    ASSERT_TRUE(x.FocusSteadily(*window));
    ASSERT_TRUE(x.TypeText("~giphy") && x.PressKey("Return"));
    ASSERT_TRUE(WaitFor([&] { return (search = x.MappedWindowTitled(run.pid, "Giphy Search")).has_value(); }, 30000))
        << "~giphy opened no search window";
    ASSERT_TRUE(WaitFor([&] {
      x.Click(*search, 100, 27);
      return x.FocusSteadily(*search, 3000);
    }, 30000));
    ASSERT_TRUE(x.TypeText("cat") && x.PressKey("Return"));
    ASSERT_TRUE(WaitFor([&] { return Asked("/v1/") == 1; }, 30000)) << ReadText(run.SessionLog());
  }
  // Every cell of the 4 × 4 grid (the canvas at 16, 76; cells 152 × 141) shows its thumbnail.
  bool GridDrawn(kc_test::XObserver::WindowId search, uint32_t colour = kThumbColour) {
    const auto shot = x.Grab(search);
    if (!shot) return false;
    for (int i = 0; i < 16; ++i) {
      const int cx = 16 + (i % 4) * 152 + 76, cy = 76 + (i / 4) * 141 + 70;
      if ((shot->At(cx, cy) & 0xFFFFFF) != colour) return false;
    }
    return true;
  }

  std::optional<std::string> oldCerts;
  // The thumbnails of the first, second and third page of results (ids 0, 24 and 48 on).
  std::string png = thumbPng();
  std::string pagePngs[3] = {png, png, png};
  kc_test::HttpTestServer service{[this](const kc_test::HttpRequest& r) {
                                    if (r.path == "/support/tevorquin.txt") return kc_test::HttpReply::Full(200, kKey + "\n");
                                    if (r.path.rfind("/thumb/", 0) == 0)
                                      return kc_test::HttpReply::Full(200, pagePngs[std::min(2, std::stoi(r.path.substr(7)) / 24)]);
                                    if (r.path.rfind("/full/", 0) == 0) return kc_test::HttpReply::Full(200, png);
                                    if (r.path.rfind("/v1/", 0) != 0) return kc_test::HttpReply::Full(404, "");
                                    std::string data;
                                    const size_t at = r.path.find("&offset=");
                                    const int offset = at == std::string::npos ? 0 : std::stoi(r.path.substr(at + 8));
                                    for (int i = 0; i < 24; ++i) {
                                      const std::string id = std::to_string(offset + i);
                                      data += std::string(i ? "," : "") + "{\"id\":\"" + id +
                                              "\",\"images\":{\"fixed_height_small\":{\"url\":\"" + service.BaseURL() +
                                              "/thumb/" + id + "\"},\"original\":{\"url\":\"" + service.BaseURL() +
                                              "/full/" + id + "\"}}}";
                                    }
                                    return kc_test::HttpReply::Full(200, "{\"data\":[" + data + "]}");
                                  },
                                  true};
};

TEST_F(ProgramMediaSearch, TheTypedWordOpensASearchThatShowsItsThumbnails) {
  std::optional<kc_test::XObserver::WindowId> search;
  OpenAndSearch(search);
  if (HasFatalFailure()) return;
  const auto requests = service.Requests();
  std::string asked;
  for (const auto& r : requests)
    if (r.path.rfind("/v1/", 0) == 0) asked = r.path;
  EXPECT_EQ(asked.find("/v1/stickers/search?api_key=" + kKey + "&q=cat&limit=24&offset=0&"), 0u) << asked;
  ASSERT_TRUE(WaitFor([&] { return Asked("/thumb/") == 16; }, 30000));

  EXPECT_TRUE(WaitFor([&] { return GridDrawn(*search); }, 30000)) << "the grid does not show the 16 thumbnails";
  EXPECT_EQ(Ring().find(kKey), std::string::npos) << "the key reached the log";

  // Use This on the first cell: the asset comes and the still import window takes it.
  ASSERT_TRUE(x.Click(*search, 16 + 76, 76 + 70));
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*search, 16 + 60, 656 + 11);
    return Asked("/full/") >= 1;
  }, 30000));
  std::optional<kc_test::XObserver::WindowId> import;
  EXPECT_TRUE(WaitFor([&] { return (import = x.MappedWindowTitled(run.pid, "Import as Avatar")).has_value(); }, 30000))
      << "the picture reached no import window";
  if (import) {
    x.SendDelete(*import);
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*import); }, 20000));
  }
  x.SendDelete(*search);
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*search); }, 20000));
  CloseAndExpectCleanEnd();
}

// Thumbnails of 1144 × 1144 (5 MB of frames each, 84 MB a page), each page in its own
// colour: two pages stay within the window's budget, a third pushes out the first. Prev
// shows the second again from the cache and asks the service again only for the first.
TEST_F(ProgramMediaSearch, PagesPastTheThumbnailBudgetAreAskedAgainAndRecentOnesComeFromTheCache) {
  const uint32_t colours[3] = {kThumbColour, 0x00A0E6, 0x30C030};
  for (int i = 0; i < 3; ++i) pagePngs[i] = thumbPng(1144, colours[i]);  // before the first is asked for
  std::optional<kc_test::XObserver::WindowId> search;
  OpenAndSearch(search);
  if (HasFatalFailure()) return;
  const int nextX = 544 + 40, prevX = 440 + 40, buttonY = 656 + 11;
  for (size_t page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(WaitFor([&] { return GridDrawn(*search, colours[page]); }, 60000)) << "the page's thumbnails are not all in";
    EXPECT_EQ(Asked("/thumb/"), 16 * (page + 1));
    if (page == 2) break;
    ASSERT_TRUE(x.Click(*search, nextX, buttonY));
    ASSERT_TRUE(WaitFor([&] { return Asked("/v1/") == page + 2; }, 30000)) << "Next asked nothing";
  }
  ASSERT_TRUE(x.Click(*search, prevX, buttonY));
  ASSERT_TRUE(WaitFor([&] { return GridDrawn(*search, colours[1]); }, 30000));
  EXPECT_EQ(Asked("/v1/"), 3u) << "the second page, within the budget, was asked again";
  ASSERT_TRUE(x.Click(*search, prevX, buttonY));
  EXPECT_TRUE(WaitFor([&] { return Asked("/v1/") == 4; }, 30000)) << "the first page was kept past the budget";
  EXPECT_TRUE(WaitFor([&] { return GridDrawn(*search, colours[0]); }, 60000));
  x.SendDelete(*search);
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*search); }, 20000));
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
