// The search window, shown under Xvfb and searching a loopback TLS stand-in: paging and the
// page cache, late answers, the grid's geometry, drawing and animation, and the hand-off of
// a chosen asset to the import windows.
#include "services/mediasearch/GiphySearchDialog.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/draw/RGBSurface.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "props/PropImport.h"
#include "tests/services/mediasearch/MediaSearchFixture.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/CustomControlsInstall.h"

namespace mediasearch_test {
namespace {

namespace fs = std::filesystem;
using kc_test::HttpReply;

// The import windows as a hand-off sees them.
struct FakeImport : PropImportServices {
  // The answers a test flips before a hand-off. installed covers every import window alike, since
  // the kind asked about is ignored.
  bool installed = true, editorInUse = false;
  // One entry per load, so the length of the list also tells how often the editor was handed
  // frames. The delays are not kept.
  std::vector<std::pair<size_t, int64_t>> editorLoads;  // frames, speed
  std::vector<size_t> animatedLoads;
  int images = 0;
  bool ImportWindowInstalled(ImportWindow) override { return installed; }
  bool PropEditorInUse() override { return editorInUse; }
  void LoadImage(const std::shared_ptr<MyPicture>&) override { ++images; }
  void EditorLoadFrames(const std::vector<std::shared_ptr<MyPicture>>& f, const std::vector<int64_t>&, bool,
                        int64_t speed) override {
    editorLoads.push_back({f.size(), speed});
  }
  void LoadAnimatedFrames(const std::vector<std::shared_ptr<MyPicture>>& f, const std::vector<int64_t>&, bool) override {
    animatedLoads.push_back(f.size());
  }
};

// A Giphy answer of n results whose thumbnails are 40 × 40 PNGs on the stand-in.
std::string giphyAnswer(const std::string& base, int n, int from = 0) {
  // Ids run from r{from} to r{from + n - 1} and each title is "T" plus the id, so from = 24 starts
  // at r24 with title Tr24. Pages therefore never share an id.
  std::string data;
  for (int i = from; i < from + n; ++i) {
    const std::string id = "r" + std::to_string(i);
    data += std::string(data.empty() ? "" : ",") + "{\"id\":\"" + id + "\",\"title\":\"T" + id +
            "\",\"images\":{\"fixed_height_small\":{\"url\":\"" + base + "/thumb/" + id +
            "\"},\"original\":{\"url\":\"" + base + "/full/" + id + "\",\"width\":\"480\",\"height\":\"270\"}}}";
  }
  return "{\"data\":[" + data + "]}";
}

// A fixture that opens the real window against a local server and takes it down again after each
// test. Tests drive it by pushing its buttons or calling its methods, then run the loop until a
// visible sign of completion appears, because answers arrive through the loop.
class SearchWindow : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    // The service address, the key and the data folder are set before Instance() makes the window,
    // so the window does not meet the settings of the real user.
    Pref::giphyApiBase = fake.Base();
    Globals::giphyApiKeyRuntime = "windowkey0123456789";
    data = kc_test::FreshFolder("mediasearch-window");
    Globals::App.UserSupport = fw::FolderItem(data.string());
    // Routes are tried in order: thumbnails, full assets, the failing query, then a search page.
    // asset is read at the time of the request, so a test may set it after SetUp and change it
    // between downloads.
    fake.Set([this](const kc_test::HttpRequest& r) {
      if (r.path.rfind("/thumb/", 0) == 0) return HttpReply::Full(200, Png(40, 40, fw::Color::RGB(0, 160, 0)));
      if (r.path.rfind("/full/", 0) == 0) return HttpReply::Full(200, asset);
      if (r.path.find("q=broken") != std::string::npos) return HttpReply::Full(500, "down");
      // The 8 is the length of "&offset=", and stoi stops at the next "&". Offsets 0 and 24 get a
      // full page of 24; from 48 on a page has 10, which is how the listing comes to an end.
      const size_t at = r.path.find("&offset=");
      const int offset = at == std::string::npos ? 0 : std::stoi(r.path.substr(at + 8));
      return HttpReply::Full(200, giphyAnswer(fake.Base(), offset >= 48 ? 10 : 24, offset));
    });
    w = GiphySearchDialog::Instance();
    w->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->sourcePopup()->ListIndex() == 0; }));
  }
  // Hooks and services that may refer to a test's locals or fixture go first. The window is closed
  // next, and the pending calls are run last so that nothing it deferred is left for the following
  // test.
  void TearDown() override {
    fw::MessageDialog::TestHook = nullptr;
    PropM::SetImportServices(nullptr);
    GiphySearchDialog::ExtractVideoFrames = saveExtract;
    if (auto open = GiphySearchDialog::IfOpen()) open->Close();
    kc_test::RunPendingCalls();
  }
  // Counts requests for search pages only: thumbnails and assets live under /thumb/ and /full/, so
  // their background traffic does not disturb a before-and-after comparison. Each comparison adds
  // 1 or 0.
  size_t SearchRequests() const {
    size_t n = 0;
    for (const auto& r : fake.server.Requests()) n += r.path.rfind("/v1/", 0) == 0;
    return n;
  }
  // Presses Search for the query and waits for the page.
  void Search(const std::string& query) {
    // The wait is meaningful because a started search holds the button disabled until its answer
    // is handled. A fatal failure here returns from this helper only, not from the calling test.
    w->searchField()->SetText(query);
    w->btnSearch()->Push();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->btnSearch()->Enabled(); }, 30000));
  }
  void WaitForStatus(const std::string& text) {
    // On a timeout the text really shown is printed and the test carries on, as this is an EXPECT.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->statusLabel()->Text() == text; }, 30000))
        << w->statusLabel()->Text();
  }
  // Members are destroyed in reverse order, so the test's hold on the window is released before
  // the server and the kept settings go.
  KeptSettings kept;
  FakeServices fake;
  fs::path data;
  // The body served for every /full/ address; it is empty until a test fills it.
  std::string asset;
  std::shared_ptr<GiphySearchDialog> w;
  // Taken when the fixture is constructed, before a test can put in its own extractor, and put
  // back in TearDown.
  decltype(GiphySearchDialog::ExtractVideoFrames) saveExtract = GiphySearchDialog::ExtractVideoFrames;
};

TEST_F(SearchWindow, PagesComeFromTheServiceThenFromTheCache) {
  Search("cat");
  EXPECT_EQ(w->statusLabel()->Text(), "Showing 1-16. Click one then Use This.");
  EXPECT_FALSE(w->btnPrev()->Enabled());
  EXPECT_TRUE(w->btnNext()->Enabled());
  EXPECT_FALSE(w->btnUseThis()->Enabled());
  // 17 is one search plus 16 thumbnails. The empty job list is needed too, since a request can be
  // counted before its picture has been handled.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fake.server.RequestCount() >= 17 && w->mThumbJobs.empty(); }, 30000));
  size_t thumbs = 0;
  for (const auto& r : fake.server.Requests()) thumbs += r.path.rfind("/thumb/", 0) == 0;
  // The service sent 24 results but the grid shows 16, and thumbnails are fetched for those shown
  // only.
  EXPECT_EQ(thumbs, 16u);
  EXPECT_EQ(fake.server.Requests()[0].path.find("/v1/stickers/search"), 0u) << "Stickers is the type preselected";

  w->btnNext()->Push();
  // Paging moves by the 24 results fetched, not by the 16 shown, so the second page starts at 24 +
  // 1 = 25.
  WaitForStatus("Showing 25-40. Click one then Use This.");
  EXPECT_TRUE(w->btnPrev()->Enabled());
  EXPECT_NE(fake.server.Requests().back().path.find("&offset=24&"), std::string::npos);
  const size_t asked = SearchRequests();
  w->btnPrev()->Push();
  // No loop is run between the push and this check: a cached page has to be shown before Push
  // returns.
  EXPECT_EQ(w->statusLabel()->Text(), "Showing 1-16 (cached). Click one then Use This.");
  EXPECT_EQ(SearchRequests(), asked);
  ASSERT_EQ(w->mResults.size(), 24u);
  EXPECT_TRUE(w->mResults[0]->thumbPic) << "the cached records keep their thumbnails";
  // The key reads source, query, type and zero-based page, so the first page of stickers for "cat"
  // ends in 1|0.
  EXPECT_NE(Globals::DumpCrashLog().find("[Search] cache hit giphy|cat|1|0 (24 results)"), std::string::npos);

  // A third page of 10 ends the paging.
  w->btnNext()->Push();
  // The push before this one shows the cached second page again; this one asks for offset 48. Its
  // 10 results are fewer than a full 24, and that turns Next off.
  w->btnNext()->Push();
  WaitForStatus("Showing 49-58. Click one then Use This.");
  EXPECT_FALSE(w->btnNext()->Enabled());
}

TEST_F(SearchWindow, AFailureOnALaterPageKeepsPrevAndALateAnswerIsDropped) {
  Search("cat");
  // Page numbers count from 0, so this is a second page, and Prev has a page to return to even
  // though the search failed.
  w->DoSearch("broken", 1, 1);
  WaitForStatus("Search failed: Giphy returned HTTP 500");
  EXPECT_TRUE(w->btnPrev()->Enabled());
  EXPECT_FALSE(w->btnNext()->Enabled());
  EXPECT_TRUE(w->mResults.empty());
  // An answer of a search no longer awaited changes nothing and is not cached.
  GiphyResults stray{std::make_shared<GiphySearchResult>()};
  // Page 5 was never asked for, so the key does not match an awaited search. The call is made
  // directly because a truly late answer would be hard to time.
  w->HandleResults(stray, GiphySearchDialog::CacheKey(0, "cat", 1, 5));
  EXPECT_TRUE(w->mResults.empty());
  for (const auto& [key, page] : w->mPageCache) EXPECT_NE(key, "giphy|cat|1|5");
  EXPECT_EQ(w->statusLabel()->Text(), "Search failed: Giphy returned HTTP 500");
  // Blank queries start nothing.
  w->searchField()->SetText("   ");
  w->btnSearch()->Push();
  // The query is nothing but spaces, so the message appears at once and the button is not left
  // disabled as it would be during a search.
  EXPECT_EQ(w->statusLabel()->Text(), "Type something to search.");
  EXPECT_TRUE(w->btnSearch()->Enabled());
}

TEST_F(SearchWindow, TheThirteenthPageDropsTheOldestFromTheCache) {
  // DoSearch is called directly because Next is disabled after the third page, the first with only
  // 10 results.
  for (int page = 0; page < 13; ++page) {
    w->DoSearch("many", 0, page);
    // The awaited key is cleared once the answer is handled. Waiting for it each time keeps a new
    // search from replacing one still under way, which would leave that page out of the cache.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->mAwaitedKey.empty(); }, 30000)) << page;
  }
  ASSERT_EQ(w->mPageCache.size(), GiphySearchDialog::kMaxCachedPages);
  // Thirteen pages, 0 to 12, were stored and page 0 was dropped, so page 1 is now the oldest and
  // stands at the front.
  EXPECT_EQ(w->mPageCache.front().first, "giphy|many|0|1");
  const size_t asked = SearchRequests();
  w->DoSearch("many", 0, 1);
  EXPECT_EQ(SearchRequests(), asked) << "page 2 is still kept";
  w->DoSearch("many", 0, 0);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->mAwaitedKey.empty(); }, 30000));
  EXPECT_EQ(SearchRequests(), asked + 1) << "page 1 was dropped and is asked again";
}

// Three pages of 16 thumbnails of 40 × 40 (6400 bytes each) under a budget of two and a
// half: the third page's thumbnails push out the first, the second stays for Prev.
TEST_F(SearchWindow, ThumbnailsPastTheBudgetDropTheOldestPageButNotTheShownOne) {
  // This is 256000 bytes. Two full pages take 2 × 16 × 6400 = 204800 and fit; the 10 thumbnails of
  // the last page add 64000, making 268800, and the oldest page has to go.
  w->mThumbCacheBudget = 16 * 6400 * 5 / 2;
  auto pageThumbsIn = [&] {
    return kc_test::RunLoopUntil([&] {
      // The size is checked before indexing, as the list may be empty or short while a page is
      // being replaced.
      if (!w->mThumbJobs.empty() || w->mResults.size() < 16) return false;
      for (size_t i = 0; i < 16; ++i)
        if (!w->mResults[i]->thumbPic) return false;
      return true;
    }, 30000);
  };
  // Lists the keys in cache order, oldest first, so comparisons check the order as well as the
  // contents.
  auto cachedKeys = [&] {
    std::vector<std::string> keys;
    for (const auto& [key, page] : w->mPageCache) keys.push_back(key);
    return keys;
  };
  Search("cat");
  ASSERT_TRUE(pageThumbsIn());
  w->btnNext()->Push();
  WaitForStatus("Showing 25-40. Click one then Use This.");
  ASSERT_TRUE(pageThumbsIn());
  EXPECT_EQ(cachedKeys(), (std::vector<std::string>{"giphy|cat|1|0", "giphy|cat|1|1"}));
  w->btnNext()->Push();
  WaitForStatus("Showing 49-58. Click one then Use This.");
  // pageThumbsIn needs 16 pictures and would never be satisfied by this page of 10, so its last
  // thumbnail is awaited here instead.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->mThumbJobs.empty() && w->mResults.size() == 10 && w->mResults[9]->thumbPic; }, 30000));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return cachedKeys().size() == 2; }, 30000));
  EXPECT_EQ(cachedKeys(), (std::vector<std::string>{"giphy|cat|1|1", "giphy|cat|1|2"}));

  const size_t asked = SearchRequests();
  w->btnPrev()->Push();
  EXPECT_EQ(w->statusLabel()->Text(), "Showing 25-40 (cached). Click one then Use This.");
  EXPECT_EQ(SearchRequests(), asked);
  // Index 15 is the last of the 16 cells shown.
  EXPECT_TRUE(w->mResults[15]->thumbPic) << "the recent page keeps its thumbnails";
  // Under a budget below one page the shown page alone stays, whole.
  w->mThumbCacheBudget = 1;
  // Going back to the first page misses the cache, since that page was pushed out above.
  w->btnPrev()->Push();
  WaitForStatus("Showing 1-16. Click one then Use This.");
  EXPECT_EQ(SearchRequests(), asked + 1) << "the dropped page is asked again";
  ASSERT_TRUE(pageThumbsIn());
  // A budget of 1 byte drops both other pages, yet the page on screen is kept although it alone is
  // far over the limit.
  EXPECT_EQ(cachedKeys(), (std::vector<std::string>{"giphy|cat|1|0"}));
}

// Tab on the shown window walks the search field, the two popups and the grid, in that
// order; the buttons and labels are passed by, and the window's keys act from a popup.
TEST_F(SearchWindow, TabWalksTheFieldThePopupsAndTheGrid) {
  kc_test::XObserver x;
  kc_test::XPointer keys;
  ASSERT_TRUE(x.Ok() && keys.Ok()) << "no X display with XTest";
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Giphy Search")).has_value(); }, 20000));
  // The keys below are real X events and go to whichever window has the focus, so the window must
  // hold it before the first one is sent.
  ASSERT_TRUE(x.FocusSteadily(*id));
  w->searchField()->SetFocus();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->searchField()->HasFocus(); }, 5000));
  const std::pair<const char*, fw::Control*> order[] = {{"sourcePopup", w->sourcePopup().get()},
                                                        {"typePopup", w->typePopup().get()},
                                                        {"thumbCanvas", w->thumbCanvas().get()}};
  for (const auto& [name, control] : order) {
    keys.TypeKey(XK_Tab);
    // Each step waits for the focus to arrive before the next Tab is sent, so a failure names the
    // control that was missed.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return control->HasFocus(); }, 5000)) << "Tab does not reach " << name;
  }
  // Return still presses Search while a popup holds the focus.
  w->searchField()->SetText("cat");
  w->typePopup()->SetFocus();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->typePopup()->HasFocus(); }, 5000));
  keys.TypeKey(XK_Return);
  WaitForStatus("Showing 1-16. Click one then Use This.");
  // No search ran earlier in this test, so a count of 1 shows that Return started exactly one.
  EXPECT_EQ(SearchRequests(), 1u);
}

// A result's title shows in the status line as the service wrote it, "&" and all, as the
// toolkit's label holds it, when a click on the shown grid picks the result.
TEST_F(SearchWindow, APickedResultsTitleShowsAsWritten) {
  // A doubled, a mixed and a lone ampersand: a label that took "&" as a mnemonic mark would lose
  // or merge them.
  const char* titles[] = {"Tom && Jerry", "R&D & co", "&"};
  fake.Set([&](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/thumb/", 0) == 0) return HttpReply::Full(200, Png(40, 40, fw::Color::RGB(0, 160, 0)));
    std::string data;
    for (size_t i = 0; i < std::size(titles); ++i)
      data += std::string(i ? "," : "") + "{\"id\":\"a" + std::to_string(i) + "\",\"title\":\"" + titles[i] +
              "\",\"images\":{\"fixed_height_small\":{\"url\":\"" + fake.Base() + "/thumb/a" + std::to_string(i) +
              "\"},\"original\":{\"url\":\"" + fake.Base() + "/full/a\",\"width\":\"480\",\"height\":\"270\"}}}";
    return HttpReply::Full(200, "{\"data\":[" + data + "]}");
  });
  Search("amp");
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Giphy Search")).has_value(); }, 20000));
  const auto canvas = w->thumbCanvas();
  for (size_t i = 0; i < std::size(titles); ++i) {
    // The cell is laid out for the same number of results as the grid holds, because the row
    // height depends on it. Its rectangle is relative to the canvas, so the canvas position is
    // added to get a window coordinate.
    const auto cell = GiphySearchDialog::CellRect(int64_t(i), int64_t(std::size(titles)), canvas->Width(), canvas->Height());
    pointer.Click(*id, int(canvas->Left() + cell.left + cell.width / 2), int(canvas->Top() + cell.top + cell.height / 2));
    const std::string want = std::string("Selected: ") + titles[i] + " (480x270). Click Use This to import.";
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::ShownText(*w->statusLabel()) == want; }, 10000))
        << kc_test::ShownText(*w->statusLabel());
  }
}

// Picking Pixabay from the shown source popup refills the type popup and the footer and
// nothing else; Next then goes back to the source of the last search.
TEST_F(SearchWindow, ThePickedSourceRefillsTypesAndFooterAndNextKeepsTheLastSource) {
  InstallCustomControls();
  kc_test::XObserver x;
  kc_test::XPointer mouse;
  ASSERT_TRUE(x.Ok() && mouse.Ok()) << "no X display with XTest";
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Giphy Search")).has_value(); }, 20000));
  Search("cat");
  const size_t asked = SearchRequests();
  // The popup at 312, 16 (92 × 22) opens its list below it; "Pixabay" is its second row.
  ASSERT_TRUE(mouse.Click(*id, 312 + 40, 16 + 11));
  // Its first row, highlighted, is on the screen before a press on the second counts.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    // The window is grabbed only once a list is open. The list starts at 16 + 22 = 38, and the
    // point 12 below that is in the first row; strong blue with little red is its highlight.
    const auto shot = Globals::gActiveDropdown ? x.Grab(*id) : std::nullopt;
    const uint32_t p = shot ? shot->At(312 + 10, 38 + 12) : 0;
    return shot && (p & 0xFF) > 150 && (p >> 16 & 0xFF) < 100;
  }, 10000)) << "no list shown";
  ASSERT_TRUE(mouse.Click(*id, 312 + 20, 38 + 30));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->sourcePopup()->ListIndex() == 1; }, 10000));
  EXPECT_EQ(w->typePopup()->ItemsSnapshot(), (std::vector<std::string>{"Photos", "Illustrations", "Videos"}));
  // The refilled popup preselects its second entry, Illustrations.
  EXPECT_EQ(w->typePopup()->ListIndex(), 1);
  EXPECT_EQ(w->poweredByLabel()->Text(), "Powered by Pixabay");
  EXPECT_EQ(w->statusLabel()->Text(), "Showing 1-16. Click one then Use This.") << "the page shown stays";
  EXPECT_EQ(SearchRequests(), asked) << "a source change searches nothing";

  w->btnNext()->Push();
  // Checked straight after the push, so the popup is set back before the answer comes. Paging
  // follows the last search, not what the popups were changed to since.
  EXPECT_EQ(w->sourcePopup()->ListIndex(), 0) << "Next goes back to Giphy";
  EXPECT_EQ(w->poweredByLabel()->Text(), "Powered by Pixabay") << "setting the source back raises no change";
  WaitForStatus("Showing 25-40. Click one then Use This.");
  // The type of the last search is kept as well: stickers, though the type popup now lists
  // Pixabay's kinds.
  EXPECT_NE(fake.server.Requests().back().path.find("/v1/stickers/search?"), std::string::npos);
  EXPECT_NE(fake.server.Requests().back().path.find("&offset=24&"), std::string::npos);
}

TEST_F(SearchWindow, GridCellsAndHitsFollowTheCanvas) {
  // The canvas has 4 columns of 608 / 4 = 152. With 16 results a row is 564 / 4 = 141 high, and a
  // 4 pixel inset on each side leaves 144 × 133. Cell 5 is column 1, row 1: 152 + 4 = 156, 141 + 4
  // = 145. With 8 results a row could be 282 high but is held to the column width, giving 144 ×
  // 144.
  struct Case {
    int64_t i, n, left, top, width, height;
  } cells[] = {{0, 16, 4, 4, 144, 133}, {5, 16, 156, 145, 144, 133}, {0, 8, 4, 4, 144, 144}};
  for (const auto& c : cells) {
    const auto r = GiphySearchDialog::CellRect(c.i, c.n, 608, 564);
    EXPECT_EQ(std::vector<int64_t>({r.left, r.top, r.width, r.height}),
              std::vector<int64_t>({c.left, c.top, c.width, c.height}))
        << c.i << " of " << c.n;
  }
  ASSERT_EQ(w->thumbCanvas()->Width(), 608);
  ASSERT_EQ(w->thumbCanvas()->Height(), 564);
  // With 6 results a row is 152 high, so 200, 200 is column 1, row 1, index 1 × 4 + 1 = 5. At 400,
  // 200 the index is 6, one past the last result, and gives -1 like an empty grid.
  struct Hit {
    size_t n;
    int64_t x, y, cell;
  } hits[] = {{16, 600, 10, 3}, {5, 10, 560, -1}, {6, 400, 200, -1}, {6, 200, 200, 5}, {0, 10, 10, -1}};
  for (const auto& h : hits) {
    // Every entry points to one shared result, which is enough because a hit test depends on the
    // count and the point.
    w->mResults.assign(h.n, std::make_shared<GiphySearchResult>());
    EXPECT_EQ(w->HitTestCell(h.x, h.y), h.cell) << h.n << " results at " << h.x << "," << h.y;
  }
}

TEST_F(SearchWindow, TheGridDrawsCheckerboardSelectionAndCentredThumbnails) {
  auto canvas = fw::Picture::New(608, 564, 32);
  w->DrawGrid(*canvas->Graphics());
  EXPECT_EQ(canvas->RGBSurface()->PixelARGB(300, 10), 0u) << "an empty grid shows only its text";

  for (int i = 0; i < 2; ++i) {
    auto r = std::make_shared<GiphySearchResult>();
    // Scaled by 136 / 200 = 0.68, the picture is 68 high and centred in the 144 high rectangle: 4
    // + (144 - 68) / 2 = 42.
    r->thumbPic = Solid(200, 100, fw::Color::RGB(200, 0, 0));
    w->mResults.push_back(r);
  }
  w->mSelectedIdx = 1;
  // A fresh picture, so the text drawn for the empty grid cannot show up in the pixels read below.
  canvas = fw::Picture::New(608, 564, 32);
  w->DrawGrid(*canvas->Graphics());
  auto px = [&](int x, int y) { return canvas->RGBSurface()->Pixel(x, y); };
  // Cell 0 (2 results: 152 × 152 cells, rectangles 144 × 144): checkerboard, grey frame,
  // the 200 × 100 thumbnail scaled to 136 × 68 at 8, 42.
  EXPECT_EQ(px(4, 4), fw::Color::RGB(0xB0, 0xB0, 0xB0));
  EXPECT_EQ(px(6, 6), fw::Color::RGB(0xF5, 0xF5, 0xF5));
  EXPECT_EQ(px(10, 44), fw::Color::RGB(200, 0, 0));
  // This row and the one at 38 lie above the thumbnail's top at 42, so the checkerboard must show
  // there in both its shades.
  EXPECT_EQ(px(10, 20), fw::Color::RGB(0xF5, 0xF5, 0xF5));
  EXPECT_EQ(px(10, 38), fw::Color::RGB(0xE8, 0xE8, 0xE8));
  // Cell 1 is selected: light blue under a blue frame.
  EXPECT_EQ(px(152 + 4 + 3, 10), fw::Color::RGB(0xCC, 0xE0, 0xFF));
  // The rectangle of cell 1 starts at 152 + 4 = 156. Its second column is still frame, while the
  // fourth, read just above, is already fill.
  EXPECT_EQ(px(152 + 5, 40), fw::Color::RGB(0x33, 0x66, 0xCC));
}

TEST_F(SearchWindow, AFortyMillisecondFrameMovesOnTheSecondTick) {
  double now = 5e6;
  // Time comes from the test and the ticks are called by hand without running the loop, so the
  // frame changes do not depend on how fast the machine is.
  w->Clock = [&now] { return now; };
  auto r = std::make_shared<GiphySearchResult>();
  r->thumbFrames = {Solid(4, 4, fw::Color::RGB(255, 0, 0)), Solid(4, 4, fw::Color::RGB(0, 0, 255))};
  r->thumbDelays = {40, 130};
  r->thumbPic = r->thumbFrames[0];
  w->mResults = {r};
  w->HandleAnimTick();
  // The first tick only records the starting time; the picture does not move until a delay has
  // passed since then.
  EXPECT_EQ(r->thumbCurrentIdx, 0);
  EXPECT_EQ(r->thumbLastTickMicros, 5000000);
  now += 50000;
  w->HandleAnimTick();
  // 50 ms have passed, more than the 40 ms of frame 0.
  EXPECT_EQ(r->thumbCurrentIdx, 1);
  // 130 ms stays for three ticks.
  for (int tick = 1; tick <= 3; ++tick) {
    now += 50000;
    w->HandleAnimTick();
    // The count starts anew at each frame change: 50 and 100 ms are short of 130, and 150 passes
    // it, wrapping from the last frame to frame 0.
    EXPECT_EQ(r->thumbCurrentIdx, tick < 3 ? 1 : 0) << tick;
  }
}

// On the shown window the 50 ms timer plays a fetched two-frame WebP thumbnail: the first
// cell turns from red to blue and back without anything but the loop running.
TEST_F(SearchWindow, TheShownGridPlaysAnAnimatedThumbnailOnItsTimer) {
  const std::string webp = AnimatedWebP(40, 40, 2, 60);
  fake.Set([&](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/thumb/", 0) == 0) return HttpReply::Full(200, webp);
    return HttpReply::Full(200, giphyAnswer(fake.Base(), 24));
  });
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Giphy Search")).has_value(); }, 20000));
  Search("cat");
  // The middle of cell 0: the canvas at 16, 76, its first cell 152 × 141.
  auto shows = [&](bool blue) {
    const auto shot = x.Grab(*id);
    if (!shot) return false;
    const uint32_t p = shot->At(16 + 76, 76 + 70);
    // Loose limits are used in place of exact colours, leaving room for small shifts from decoding
    // and scaling.
    const int red = int(p >> 16 & 0xFF), b = int(p & 0xFF);
    return blue ? b > 200 && red < 60 : red > 200 && b < 60;
  };
  // Blue is awaited first because red may already be on screen. Red after blue shows that the
  // animation wraps, and the second blue that it keeps running.
  for (bool blue : {true, false, true})
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return shows(blue); }, 20000)) << (blue ? "blue" : "red") << " never shown";
}

// Adds recording import windows and a finished search to the open window, so each test has only to
// set asset and use the first result.
class HandOff : public SearchWindow {
protected:
  void SetUp() override {
    SearchWindow::SetUp();
    PropM::SetImportServices(import);
    Search("cat");
  }
  // Clicks the first cell, presses Use This and waits for the download to end.
  void UseFirst() {
    ASSERT_TRUE(w->thumbCanvas_MouseDown(10, 10));
    EXPECT_EQ(w->statusLabel()->Text(), "Selected: Tr0 (480x270). Click Use This to import.");
    w->btnUseThis()->Push();
    // Both conditions are needed: the job is gone before a video's question is put, and the button
    // comes back when the whole hand-off is over.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w->mAssetJob && w->btnUseThis()->Enabled(); }, 30000))
        << w->statusLabel()->Text();
  }
  // Lists the downloads still lying in the staging folder. A folder that was never made counts as
  // empty.
  std::vector<fs::path> Staged() const {
    std::vector<fs::path> out;
    if (fs::exists(data / ".giphy-import"))
      for (const auto& e : fs::directory_iterator(data / ".giphy-import")) out.push_back(e.path());
    return out;
  }
  std::shared_ptr<FakeImport> import = std::make_shared<FakeImport>();
};

TEST_F(HandOff, PicturesGoToTheirImportWindowOnceOneIsThere) {
  asset = Png(30, 30, fw::Color::RGB(1, 2, 3));
  import->installed = false;
  UseFirst();
  // The missing window is reported through the status line, and the same result can be used again
  // without a new search.
  EXPECT_EQ(w->statusLabel()->Text(), "import window not available");
  import->installed = true;
  UseFirst();
  EXPECT_EQ(w->statusLabel()->Text(), "Imported 1 frame. Pick size in the import dialog, or pick another sticker here.");
  // One load after two attempts: the refused one handed nothing over.
  EXPECT_EQ(import->images, 1);
  asset = AnimatedWebP(10, 10, 2, 50);
  UseFirst();
  EXPECT_EQ(w->statusLabel()->Text(), "Imported 2 frame(s) to PropEditor. Pick another or close this window.");
  ASSERT_EQ(import->editorLoads.size(), 1u);
  // The pair is the number of frames and the speed passed along with them.
  EXPECT_EQ(import->editorLoads[0], std::make_pair(size_t(2), int64_t(100)));
  import->editorInUse = true;
  UseFirst();
  // An editor in use does not send the two-frame picture down the path for still images; the one
  // load is from the PNG.
  EXPECT_EQ(import->images, 1);
  EXPECT_EQ(w->mResults.size(), 24u) << "the page stays";
}

TEST_F(HandOff, AVideoIsAskedAboutAfterItsDownload) {
  // The shape of an MP4 file's first box. The length 12 is given because the text begins with zero
  // bytes, and the literal is split because "f" is a hex digit and would be read as part of \x18.
  asset = std::string("\0\0\0\x18" "ftypmp42", 12) + std::string(64, '\0');
  struct Extract {
    int64_t maxFrames = 0, spanMs = 0, maxSide = 0;
  } asked;
  // Stands in for the video decoder, so the 64 zero bytes need not be a playable video. It notes
  // the limits it is given and fills the frame count right up to the maximum.
  GiphySearchDialog::ExtractVideoFrames = [&](const fw::FolderItem& file, std::vector<std::shared_ptr<MyPicture>>& f,
                                             std::vector<int64_t>& d, int64_t maxFrames, int64_t spanMs, double,
                                             int64_t, int64_t maxSide) {
    // The downloaded file has to be on disk for as long as the extractor reads it.
    EXPECT_TRUE(file.Exists());
    asked = {maxFrames, spanMs, maxSide};
    for (int64_t i = 0; i < maxFrames; ++i) {
      f.push_back(MyPicture::New(Solid(4, 4, fw::Color::RGB(0, 0, 0)), GdiPlus::Format32bppARGB));
      d.push_back(66);
    }
    return true;
  };
  std::string caption;
  bool insideTheDownload = false;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    caption = d.Message;
    // The download job must already be cleared when the question appears, or the dialog would be
    // running inside that job's own event.
    insideTheDownload = w->mAssetJob != nullptr;
    return &d.CancelButton;
  };
  UseFirst();
  EXPECT_EQ(caption, "Import this video as an animated prop?");
  EXPECT_FALSE(insideTheDownload) << "asked after the download's event";
  EXPECT_EQ(w->statusLabel()->Text(), "Cancelled.");
  // Cancelling removes the staged file too, not only the frames that would have come from it.
  EXPECT_TRUE(Staged().empty());

  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };
  UseFirst();
  EXPECT_EQ(w->statusLabel()->Text(), "Imported 150 video frames to PropEditor.");
  EXPECT_EQ(asked.maxFrames, 150);
  EXPECT_EQ(asked.spanMs, 15000);
  EXPECT_EQ(asked.maxSide, 220);
  // A single load shows that the cancelled round above handed nothing to the editor.
  ASSERT_EQ(import->editorLoads.size(), 1u);
  EXPECT_EQ(import->editorLoads[0].first, 150u);
  EXPECT_TRUE(Staged().empty());

  // The window closes while the question is up: nothing more happens to it.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    w->Close();
    return &d.AlternateActionButton;
  };
  ASSERT_TRUE(w->thumbCanvas_MouseDown(10, 10));
  w->btnUseThis()->Push();
  // UseFirst cannot serve here, since it waits for the button of a window that is now closed. The
  // fixture's pointer keeps the object alive, so its members can still be read.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed() && !w->mVideoQuestionPending; }, 30000));
  // Runs whatever was still queued, so that a late load would show up in the checks that follow.
  kc_test::RunPendingCalls();
  EXPECT_EQ(import->editorLoads.size(), 1u);
  EXPECT_TRUE(Staged().empty());
}

// A server that trickles the asset without end holds Use This no longer than the asset's time
// limit, which follows the size limit (4 KiB: 11 s), and the window says why the import failed.
TEST_F(HandOff, AnAssetThatNeverEndsIsStoppedByItsTimeLimit) {
  Pref::mediaAssetMaxBytes = 4096;
  fake.Set([](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/full/", 0) != 0) return HttpReply::Full(200, Png(40, 40, fw::Color::RGB(0, 160, 0)));
    HttpReply reply;
    reply.chunks = {kc_test::HttpTestServer::StatusLine(200) + "Transfer-Encoding: chunked\r\n\r\n"};
    // 600 chunks of one byte at 50 ms last 30 s, well past the 11 s limit, while their 600 bytes
    // stay under the 4096 allowed. So it is time, not size, that ends the download, and it does so
    // within the 30 s UseFirst waits.
    for (int i = 0; i < 600; ++i) reply.chunks.push_back("1\r\nt\r\n");  // and never the last chunk
    reply.delayMs = 50;
    return reply;
  });
  UseFirst();
  EXPECT_EQ(w->statusLabel()->Text(), "Import failed: The request timed out");
  EXPECT_EQ(import->images, 0);
}

}  // namespace
}  // namespace mediasearch_test
