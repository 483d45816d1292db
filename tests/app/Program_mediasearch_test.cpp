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

std::string thumbPng() {
  auto p = fw::Picture::New(40, 40, 32);
  auto g = p->Graphics();
  g->SetForeColor(fw::Color::RGB(0xE6, 0x00, 0xC8));
  g->FillRect(0, 0, 40, 40);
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

  std::optional<std::string> oldCerts;
  const std::string png = thumbPng();
  kc_test::HttpTestServer service{[this](const kc_test::HttpRequest& r) {
                                    if (r.path == "/support/tevorquin.txt") return kc_test::HttpReply::Full(200, kKey + "\n");
                                    if (r.path.rfind("/thumb/", 0) == 0) return kc_test::HttpReply::Full(200, png);
                                    if (r.path.rfind("/full/", 0) == 0) return kc_test::HttpReply::Full(200, png);
                                    if (r.path.rfind("/v1/", 0) != 0) return kc_test::HttpReply::Full(404, "");
                                    std::string data;
                                    for (int i = 0; i < 24; ++i) {
                                      const std::string id = std::to_string(i);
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
  WaitForStartUpToSettle();
  ASSERT_TRUE(WaitFor([&] { return Asked("/support/tevorquin.txt") == 1; }, 30000)) << "no key fetch at start-up:\n" << Ring();
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("~giphy") && x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> search;
  ASSERT_TRUE(WaitFor([&] { return (search = x.MappedWindowTitled(run.pid, "Giphy Search")).has_value(); }, 30000))
      << "~giphy opened no search window";

  // The query in the search field; Return presses Search.
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*search, 100, 27);
    return x.FocusSteadily(*search, 3000);
  }, 30000));
  ASSERT_TRUE(x.TypeText("cat") && x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return Asked("/v1/") == 1; }, 30000)) << ReadText(run.SessionLog());
  const auto requests = service.Requests();
  std::string asked;
  for (const auto& r : requests)
    if (r.path.rfind("/v1/", 0) == 0) asked = r.path;
  EXPECT_EQ(asked.find("/v1/stickers/search?api_key=" + kKey + "&q=cat&limit=24&offset=0&"), 0u) << asked;
  ASSERT_TRUE(WaitFor([&] { return Asked("/thumb/") == 16; }, 30000));

  // Every cell of the 4 × 4 grid (the canvas at 16, 76; cells 152 × 141) shows its thumbnail.
  auto drawn = [&] {
    const auto shot = x.Grab(*search);
    if (!shot) return false;
    for (int i = 0; i < 16; ++i) {
      const int cx = 16 + (i % 4) * 152 + 76, cy = 76 + (i / 4) * 141 + 70;
      if ((shot->At(cx, cy) & 0xFFFFFF) != kThumbColour) return false;
    }
    return true;
  };
  EXPECT_TRUE(WaitFor(drawn, 30000)) << "the grid does not show the 16 thumbnails";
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

}  // namespace
}  // namespace kc_app_test
