// The bookmarks file's line kinds, and the live user counts on the Bookmarks menu's
// entries, from a held directory and from a loopback directory service.
#include <gtest/gtest.h>

#include <any>

#include "net/TransferHooks.h"
#include "platform/gui/MenuItem.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/bookmarks/BookmarksFile.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

namespace {

using BookmarksFile::Kind;

TEST(BookmarksFileLines, EachLineEndAndKindReadsAsTheMenuShowsIt) {
  const std::string file =
      "Moon\tKELDAR://moon.example:9998\n"  // a capital scheme
      "\n"
      "--- games --\r\n"                    // dashes with words: a separator
      "Just words\n"                        // a caption entry
      "Sun\tkeldar://sun.example/lobby\r"   // appended by Add: a lone CR
      "keldar://bare.example";               // no TAB, no line end
  const auto lines = BookmarksFile::Parse(file);
  ASSERT_EQ(lines.size(), 6u);
  const Kind kinds[] = {Kind::Bookmark, Kind::Empty, Kind::Separator, Kind::Caption, Kind::Bookmark, Kind::Bookmark};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].kind, kinds[i]) << i;
  EXPECT_EQ(lines[0].name, "Moon");
  EXPECT_EQ(lines[0].address, "moon.example:9998");
  EXPECT_EQ(lines[2].text, "--- games --");
  EXPECT_EQ(lines[4].address, "sun.example/lobby") << "no CR left in the address";
  EXPECT_EQ(lines[5].address, "bare.example");
  EXPECT_TRUE(BookmarksFile::Parse("").empty());
  // A TAB or a line end typed into a name or an address must not split the entry.
  EXPECT_EQ(BookmarksFile::BookmarkLine("A\tB\nC", "h:1\r/x"), "A B C\tkeldar://h:1 /x");
}

// The Bookmarks menu: five fixed items, then the entries.
std::shared_ptr<fw::MenuItem> menuWith(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto menu = fw::MenuItem::Create("UntitledMenu9", "Bookmarks");
  for (int i = 0; i < 5; ++i) menu->Append(fw::MenuItem::Create("fixed" + std::to_string(i), "Fixed"));
  for (const auto& [caption, tag] : entries) {
    auto item = fw::MenuItem::Create("MenuBookMark", caption);
    if (!tag.empty()) item->SetTag(tag);
    menu->Append(item);
  }
  return menu;
}

std::vector<std::string> captions(const fw::MenuItem& menu) {
  std::vector<std::string> out;
  for (int64_t i = 5; i < menu.Count(); ++i) out.push_back(menu.ItemAt(i)->Caption());
  return out;
}

class BookmarkStatusTest : public testing::Test {
protected:
  void TearDown() override {
    Bookmarks::liveDirectoryDic.reset();
    Bookmarks::BookmarksMenu = nullptr;
    Bookmarks::AutoUpdateOn = nullptr;
    Bookmarks::bmStatusUpdater.reset();
  }
  void hold(const std::string& json) { Bookmarks::liveDirectoryDic = fw::JSONItem::Parse(json); }
};

TEST_F(BookmarkStatusTest, EachBookmarkMatchesItsServerByAddressThenByHost) {
  hold(R"({"directory":[
      {"address":"keldar://host.example","name":"Main","population":12},
      {"address":"keldar://two.example:9998","name":"TwoA","population":"3"},
      {"address":"keldar://two.example:9999","name":"TwoB","population":4},
      {"address":"keldar://dup.example:9998","name":"DupFirst","population":1},
      {"address":"keldar://dup.example:9998","name":"DupLast","population":2},
      {"address":"KELDAR://caps.example:9998","name":"Caps","population":5},
      {"address":"keldar://quiet.example","name":""},
      null]})");
  struct Case {
    const char* caption;
    const char* tag;
    const char* shown;
  } cases[] = {
      {"Home", "Host.Example/", "Main\t12 Users"},       // case and a room part ignored
      {"Home7000", "host.example:7000", "Main\t12 Users"},  // another port: by host alone
      {"A", "two.example:9998", "TwoA\t3 Users"},
      {"B", "two.example:9999", "TwoB\t4 Users"},
      {"Other", "two.example:1234", "TwoA\t3 Users"},    // the host's first server
      {"Dup", "dup.example", "DupLast\t2 Users"},        // the same address: the later one
      {"DupHost", "dup.example:1", "DupFirst\t1 Users"},  // by host: the earlier one
      {"Caps", "caps.example", "Caps\t\u2014"},          // a capital scheme is not removed
      {"Quiet", "quiet.example", "Quiet\t0 Users"},      // no name: the caption's; no count: 0
      {"Gone", "gone.example", "Gone\t\u2014"},
      {"-", "", "-"},                                     // no address: untouched, uncounted
  };
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& c : cases) entries.emplace_back(c.caption, c.tag);
  auto menu = menuWith(entries);
  const auto summary = Bookmarks::updateStatus(*menu);
  const auto shown = captions(*menu);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(shown[i], cases[i].shown) << cases[i].tag;
  EXPECT_EQ(summary.hits, 8);
  EXPECT_EQ(summary.misses, 2);

  // A later miss leaves the caption, with or without an old count.
  hold(R"({"error":"busy"})");
  Bookmarks::updateStatus(*menu);
  EXPECT_EQ(captions(*menu), shown);
}

TEST_F(BookmarkStatusTest, ABrokenDirectoryKeepsTheServersReadBeforeIt) {
  hold(R"({"directory":[{"address":"keldar://a.example","name":"A","population":1},[1]]})");
  auto menu = menuWith({{"a", "a.example"}, {"b", "b.example"}});
  const auto summary = Bookmarks::updateStatus(*menu);
  EXPECT_EQ(captions(*menu), (std::vector<std::string>{"A\t1 Users", "b\t\u2014"}));
  EXPECT_EQ(summary.entries, 2) << "address and host";
  auto fixedOnly = menuWith({});
  EXPECT_EQ(Bookmarks::updateStatus(*fixedOnly).hits + Bookmarks::updateStatus(*fixedOnly).misses, 0);
}

TEST_F(BookmarkStatusTest, TheFetchAppliesAnObjectAnswerAndIgnoresAnythingElse) {
  std::string body;
  kc_test::HttpTestServer server([&](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, body); });
  const std::string kept = TransferHooks::webServiceBase;
  TransferHooks::webServiceBase = server.BaseURL() + "/";
  auto menu = menuWith({{"Lobby", "lobby.example:9998"}});
  Bookmarks::BookmarksMenu = [&] { return menu; };
  bool on = false;
  Bookmarks::AutoUpdateOn = [&] { return on; };

  body = R"({"directory":[{"address":"keldar://lobby.example:9998","name":"Lobby","population":12}]})";
  Bookmarks::RefreshBookmarkStatus();
  EXPECT_FALSE(Bookmarks::bmStatusUpdater) << "nothing fetched with Auto-update off";
  on = true;
  Bookmarks::RefreshBookmarkStatus();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return captions(*menu)[0] == "Lobby\t12 Users"; }, 20000));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/webservice/directory/get/");
  EXPECT_FALSE(requests[0].Header("User-Agent").empty());

  // A body with a blank before its "{", or a list, changes nothing.
  menu->ItemAt(5)->SetCaption("Lobby");
  for (const char* ignored : {" {\"directory\":[]}", "[]", "{broken"}) {
    body = ignored;
    const size_t before = server.Requests().size();
    Bookmarks::RefreshBookmarkStatus();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return server.Requests().size() > before; }, 20000));
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return HTTP11Socket::HeldCount() == 0; }, 10000));
    EXPECT_EQ(captions(*menu)[0], "Lobby") << ignored;
  }
  EXPECT_TRUE(Bookmarks::liveDirectoryDic->HasName("directory")) << "the last good directory stays";
  TransferHooks::webServiceBase = kept;
}

}  // namespace
