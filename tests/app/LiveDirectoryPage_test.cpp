// The server directory as a page in the real web view, opened as the program's installs
// open it: what "ready" is answered with, the page's commands through its title, the
// pictures as data addresses, where the page may go, the watch that falls back to the
// classic list, and the first enlargement; with the quoting, mixing and stored-page rules.

#include "platform/base/Localization.h"
#include "app/ForwardingAppMenuServices.h"
#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/data/Codec.h"
#include "platform/data/JSONItem.h"
#include "platform/web/HTMLViewer.h"
#include "services/directory/PageScramble.h"
#include "tests/app/LiveDirectoryFixture.h"
#include "tests/support/CrashRing.h"
#include "tests/support/PageAnswer.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XObserver.h"
#include "ui/Theme.h"
#include "ui/UiClock.h"

namespace {

using namespace kc_directory_test;

TEST(DirectoryPageRules, QuotingMixingAndTheStoredPage) {
  // Each pair is the raw text and the complete script literal, outer quotes included. CR LF and a
  // lone CR both become one \n, a tab becomes a space and other control bytes are dropped, while
  // 0x7F passes. A byte that is not UTF-8 becomes U+FFFD, and the two Unicode line separators are
  // written as escapes. The entry holding a NUL gives its length, 5, because a plain literal would
  // end at that byte.
  struct Quote {
    std::string in, out;
  } quotes[] = {
      {"", "\"\""},
      {"a\r\nb\rc\nd", "\"a\\nb\\nc\\nd\""},
      {"tab\there", "\"tab here\""},
      {std::string("x\0y\x1fz", 5), "\"xyz\""},
      {"line\xE2\x80\xA8para\xE2\x80\xA9", "\"line\\u2028para\\u2029\""},
      {"it's \"so\" \\n", "\"it's \\\"so\\\" \\\\n\""},
      {"caf\xC3\xA9 \x7f/", "\"caf\xC3\xA9 \x7f/\""},
      {"bad\xFFtail", "\"bad\xEF\xBF\xBDtail\""},
  };
  for (const auto& q : quotes) EXPECT_EQ(LiveDirectory::JSQuote(q.in), q.out) << q.in;

  const auto rgb = [](uint32_t v) { return fw::Color::RGB(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)); };
  // Each channel moves from a towards b by t and is rounded to the nearest whole number. In the
  // first case red goes from 32 towards 51: 32 + 19 * 0.22 = 36.18, so 36 or 24 in hex; blue goes
  // from 32 towards 204: 69.84, so 70 or 46 in hex. The last two cases pin the ends, where t of 0
  // gives a and t of 1 gives b unchanged.
  struct Mix {
    uint32_t a, b;
    double t;
    const char* out;
  } mixes[] = {{0x202020, 0x3366cc, 0.22, "#242f46"}, {0xffffff, 0x1a1a1a, 0.07, "#efefef"},
               {0x123456, 0xabcdef, 0, "#123456"},   {0x123456, 0xabcdef, 1, "#abcdef"}};
  for (const auto& m : mixes) EXPECT_EQ(LiveDirectory::MixHex(rgb(m.a), rgb(m.b), m.t), m.out) << m.out;
  // Halfway between 0 and 255 is 127.5, which may round either way, so the test asks just that the
  // three channels agree.
  const std::string grey = LiveDirectory::MixHex(rgb(0), rgb(0xffffff), 0.5);
  EXPECT_TRUE(grey.substr(1, 2) == grey.substr(3, 2) && grey.substr(3, 2) == grey.substr(5, 2)) << grey;
  EXPECT_EQ(LiveDirectory::AccentText(rgb(0xffcc00)), "#111111");
  EXPECT_EQ(LiveDirectory::AccentText(rgb(0x3366cc)), "#ffffff");
  // A grey has its channel's value as luma whatever the weights of red, green and blue, and 0x96
  // is 150, so this sits exactly on the limit.
  EXPECT_EQ(LiveDirectory::AccentText(rgb(0x969696)), "#ffffff") << "luma exactly 150 is not light";

  // The page the program carries; and stored texts that make none.
  const std::string page = LiveDirectory::PageHTML();
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("window.kcDir"), std::string::npos);
  EXPECT_NE(page.find("\"kcdir|\""), std::string::npos);
  // Builds a stored page the way PageHTML expects to undo it: the bytes are scrambled in place,
  // then encoded as Base64, with the key 77 kept beside them. The parameter is taken by value
  // because Scramble changes it.
  const auto stored = [](std::string bytes) {
    DirectoryPage::Scramble(bytes, 77);
    return LiveDirectory::StoredPage {fw::Codec::EncodeBase64(bytes), 77};
  };
  const std::string start = "<!DOCTYPE html>";
  // The opening tag is 15 bytes, so 48 more make 63 and 49 more make 64, the shortest text
  // accepted here. The lower-case doctype below is 75 bytes with its filler, long enough, so it is
  // its spelling that gets it refused.
  EXPECT_EQ(LiveDirectory::PageHTML(stored(start + std::string(48, 'x'))), "") << "63 bytes";
  EXPECT_EQ(LiveDirectory::PageHTML(stored(start + std::string(49, 'x'))), start + std::string(49, 'x'));
  EXPECT_EQ(LiveDirectory::PageHTML(stored("<!doctype html>" + std::string(60, 'x'))), "");
  EXPECT_EQ(LiveDirectory::PageHTML({"not base64 at all", 1}), "");
}

// A PNG, JPEG, GIF and WebP by their first bytes; the page only needs them told apart.
std::string typed(const std::string& head, size_t size = 64) {
  std::string s = head;
  // Pads the head with filler up to the size; a head longer than the size would be cut.
  s.resize(size, 'x');
  return s;
}

class LiveDirectoryPageTest : public LiveDirectoryTest {
protected:
  // Passes calls on to the services it wraps, except OpenURL, which notes the address instead of
  // opening it. The list is held by reference and belongs to the fixture, so tests read what was
  // opened straight from opened_.
  struct Browser : ForwardingAppMenuServices {
    Browser(std::shared_ptr<AppMenuServices> inner, std::vector<std::string>& opened)
        : ForwardingAppMenuServices(std::move(inner)), opened_(opened) {}
    void OpenURL(const std::string& url) override { opened_.push_back(url); }
    std::vector<std::string>& opened_;
  };

  void SetUp() override {
    // The base goes first: it installs the services that Browser wraps below, and it sets
    // classicDirectory to true, which has to be turned back for the window to open as a page.
    LiveDirectoryTest::SetUp();
    Pref::classicDirectory = false;
    Pref::liveDirectoryPageSized = true;
    Pref::livedirectoryXY = Pref::Place(4, 0);
    Pref::liveDirectorySort = "pop";
    Pref::liveDirectoryLanguage = "";
    Pref::liveDirectoryPageSize = 50;
    // The desktop's browser is the edge of the program: what would open there is noted.
    AppMenuServices::Install(std::make_shared<Browser>(AppMenuServices::Slot(), opened_));
  }
  void TearDown() override {
    // A test's CallLaterHook may refer to locals that are gone by now, so the clock is cleared
    // before the base closes the window and runs the loop again.
    UiClock::Clear();
    LiveDirectoryTest::TearDown();
    Pref::classicDirectory = false;
  }

  // A script's value in the page, as JSON text.
  static std::string eval(LiveDirectory& d, const std::string& script) {
    const auto answer = kc_test::EvaluateInPage(*d.dirWeb, script, 10000);
    // Callers get JSON text in each case: an empty object when no answer came within 10 seconds,
    // an object with an "error" name when the script threw, else the value itself. A string value
    // therefore arrives with its quotes, which is why comparisons in the tests carry them too.
    if (!answer) return "{}";
    return answer->error.empty() ? answer->json : "{\"error\":\"" + fw::JSONItem::EscapeString(answer->error) + "\"}";
  }
  static std::string colour(LiveDirectory& d, const char* name) {
    return eval(d, std::string("getComputedStyle(document.documentElement).getPropertyValue('--") + name + "').trim()");
  }
  // The page's own account of what it holds.
  static fw::JSONItem state(LiveDirectory& d) {
    // An answer that does not parse gives an empty item, so a polling condition simply finds its
    // names missing and tries again.
    try {
      return fw::JSONItem::Parse(eval(d, "kcDir.state()"));
    } catch (...) {
      return fw::JSONItem();
    }
  }
  static int64_t calls(LiveDirectory& d, const char* name) {
    // The page counts the calls made to it by name. A name not yet called, or a state that could
    // not be read, counts as 0, so each use costs a round trip to the page and suits a polling
    // condition.
    const fw::JSONItem c = state(d).Child("calls");
    return c.HasName(name) ? c.Value(name).IntegerValue() : 0;
  }
  static void title(LiveDirectory& d, const std::string& text) {
    // The document's title is the page's way of sending commands, as "kcdir", a field of its own,
    // the command and its argument, parted by bars. JSQuote makes the text a script literal, so
    // quotes or line breaks in it cannot end the statement early.
    d.dirWeb->ExecuteJavaScript("document.title = " + LiveDirectory::JSQuote(text) + ";");
  }
  // Opened, ready, and the servers shown.
  std::shared_ptr<LiveDirectory> openReady() {
    auto d = open();
    EXPECT_TRUE(d->mWebMode);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      // The page is not asked for its state before it has said ready. Even then "keldars" may not
      // be a list yet, so its type is checked rather than its presence alone.
      if (!d->mWebReady) return false;
      const fw::JSONItem s = state(*d);
      return s.HasName("keldars") && s.TypeOf("keldars") == fw::JSONItem::Type::Array;
    }, 30000)) << "the page did not get the servers";
    return d;
  }

  std::vector<std::string> opened_;
};

TEST_F(LiveDirectoryPageTest, ReadyIsAnsweredWithEverythingThePageShows) {
  // This is the name after JSON decoding. The raw string below spells the same quotes, backslash
  // and line break as JSON escapes, so the comparison covers the way from the service through the
  // script call into the page.
  const std::string odd = "He said \"hi\" \\ back\nnext line";
  directory_ = R"({"directory":[{"name":"He said \"hi\" \\ back\nnext line","address":"odd.example","category":"All Ages",)"
               R"("population":10,"language":"English"},null,{"name":"Grown","address":"g.example","category":"Adults",)"
               R"("population":"7","description":"A place for grown ups.\nSecond line.","website":"//grown.example"},)"
               R"({"name":"Café Lounge","address":"cafe.example","category":"Teens","population":3,"language":"Français"}]})";
  // SetUp marks the enlargement as done; clearing the mark lets this opening enlarge the window to
  // 780 x 560 and set it again.
  Pref::liveDirectoryPageSized = false;
  auto d = openReady();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    return d->Width() == 780 && d->Height() == 560 && d->dirWeb->Width() == 780 && d->dirWeb->Height() == 560;
  }, 10000)) << d->Width() << " x " << d->Height() << ", the page " << d->dirWeb->Width() << " x " << d->dirWeb->Height();
  EXPECT_TRUE(Pref::liveDirectoryPageSized);
  EXPECT_FALSE(d->Listbox1->Visible());
  EXPECT_FALSE(d->MenuBar()) << "page mode attaches no menu bar";
  // The title counts the 4 entries of the array, the null among them, and adds 10, 7 and 3 users,
  // the 7 having come as a string. The page's own list leaves the null out and so holds 3.
  EXPECT_EQ(d->Title(), "Live Directory   -   4 Keldars. 20 Users Online.");

  fw::JSONItem s = state(*d);
  EXPECT_EQ(s.Child("texts").Value("search").StringValue(), "Search keldars");
  EXPECT_EQ(s.Child("texts").Value("allLanguages").StringValue(), Strings::dirAllLanguages());
  EXPECT_FALSE(s.Child("categories").Value("Adults").BooleanValue());
  EXPECT_TRUE(s.Child("categories").Value("All Ages").BooleanValue());
  const fw::JSONItem servers = s.Child("keldars");
  ASSERT_EQ(servers.Count(), 3);
  EXPECT_EQ(servers.ChildAt(0).Value("name").StringValue(), odd) << "quotes, backslashes and the line break arrive";
  EXPECT_EQ(servers.ChildAt(1).Value("population").IntegerValue(), 7);
  EXPECT_EQ(servers.ChildAt(1).Value("website").StringValue(), "http://grown.example");
  EXPECT_EQ(s.Value("sort").StringValue(), "pop");
  EXPECT_EQ(s.Value("language").StringValue(), "");
  EXPECT_EQ(s.Value("size").StringValue(), "m");
  EXPECT_EQ(s.Value("logo").StringValue().rfind("data:image/png;base64,", 0), 0u);
  // Of the three servers sent, "Grown" is in Adults, a category that is off, which leaves 2 to
  // show.
  EXPECT_EQ(s.Child("shown").Count(), 2) << "the page hides the adults itself";
  for (const char* call : {"setTexts", "setTheme", "setDefaultLogo", "setCategories", "setKeldars", "setSort",
                           "setLanguage", "setSize"})
    EXPECT_EQ(calls(*d, call), 1) << call;
  // The colours, the mixed ones among them, as the page took them.
  EXPECT_EQ(colour(*d, "sel"),
            "\"" + LiveDirectory::MixHex(Theme::GetColor("bg_window"), Theme::GetColor("accent"), 0.22) + "\"");

  // A switch of the theme recolours the ready page at once.
  const std::string theme = Theme::Current(), themeName = Pref::themeName;
  // Switching the theme can change these settings too, so they are kept and put back by hand after
  // the theme itself is restored.
  const bool logDark = Pref::chatLogDark;
  Theme::SetTheme(theme == "dark" ? "light" : "dark");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return calls(*d, "setTheme") == 2; }, 10000)) << calls(*d, "setTheme");
  EXPECT_EQ(colour(*d, "bg"), "\"" + Theme::HexFromColor(Theme::GetColor("bg_window")) + "\"");
  Theme::SetTheme(theme);
  Pref::themeName = themeName;
  Pref::chatLogDark = logDark;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return calls(*d, "setTheme") == 3; }, 10000));

  // A second "ready" (a reload) is answered again in full.
  title(*d, "kcdir|again|ready");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return calls(*d, "setKeldars") == 2; }, 10000));
  for (const char* call : {"setTexts", "setDefaultLogo", "setCategories", "setSort", "setLanguage", "setSize"})
    EXPECT_EQ(calls(*d, call), 2) << call;
  // One call from opening, two from the switch of theme and back, and one from this second
  // "ready". That is why setTheme is left out of the loop above, which expects 2.
  EXPECT_EQ(calls(*d, "setTheme"), 4);
}

TEST_F(LiveDirectoryPageTest, ThePagesTitleCommands) {
  directory_ = R"({"directory":[{"name":"One","address":"one.example","category":"Teens","population":1}]})";
  auto d = openReady();
  // The cases run in this order and lean on each other. "bogus" must leave the "name" set just
  // before it, 61 bytes must leave the 60 kept by the case before, and size "x" has to come after
  // "l" so that falling back to 50 is a change from 100.
  struct Case {
    std::string title;
    std::function<bool()> done;
    std::string why;
  } cases[] = {
      {"kcdir|1|sort|name", [] { return Pref::liveDirectorySort == "name"; }, "sort by name"},
      {"kcdir|2|sort|bogus", [] { return Pref::liveDirectorySort == "name"; }, "an unknown sort is ignored"},
      {"kcdir|3|lang|" + std::string(60, 'x'), [] { return Pref::liveDirectoryLanguage == std::string(60, 'x'); },
       "60 bytes are kept"},
      {"kcdir|4|lang|" + std::string(61, 'y'), [] { return Pref::liveDirectoryLanguage == std::string(60, 'x'); },
       "61 bytes are not"},
      {"kcdir|5|size|l", [&] { return Pref::liveDirectoryPageSize == 100 && state(*d).Value("size").StringValue() == "l"; },
       "size l, answered"},
      {"kcdir|6|size|x", [&] { return Pref::liveDirectoryPageSize == 50 && state(*d).Value("size").StringValue() == "m"; },
       "any other size is 50"},
      {"kcdir|7|web|site.example", [&] { return !opened_.empty() && opened_.back() == "http://site.example"; },
       "a website without a scheme"},
      {"kcdir|8|help", [&] { return !opened_.empty() && opened_.back() == "https://" + LiveDirectory::PortalHost() + "/"; },
       "the portal"},
      {"kcdir|9|cat|Teens",
       [&] { return !d->DirItem("CategoryOptionsTeens")->Checked() && !state(*d).Child("categories").Value("Teens").BooleanValue(); },
       "a category hidden and the page told"},
  };
  for (const auto& c : cases) {
    // The command travels from the page to the window through the loop, so its effect is polled
    // for rather than read at once.
    title(*d, c.title);
    EXPECT_TRUE(kc_test::RunLoopUntil(c.done, 10000)) << c.why;
  }
  // Another scheme is refused, and the log names the link by its first 80 characters.
  std::string accented;
  for (int i = 0; i < 80; ++i) accented += "\xC3\xA9";
  const std::string refused = "[DIR] a website link that is not http or https, not opened: ftp://files.example/" +
                              accented.substr(0, 2 * (80 - 20));
  kc_test::ClearCrashRing();
  const size_t openedBefore = opened_.size();
  title(*d, "kcdir|10|web|ftp://files.example/" + accented);
  const auto loggedLine = [&] {
    for (const std::string& line : Globals::mCrashRing)
      if (line.find("[DIR] a website link") != std::string::npos) return line;
    return std::string();
  };
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !loggedLine().empty(); }, 10000)) << "the refused link is logged";
  EXPECT_NE(loggedLine().find(refused), std::string::npos) << loggedLine();
  // 0xC3 is the first byte of the accented letter, so finding it here would mean that a 61st
  // letter, the 81st character, had been started.
  EXPECT_EQ(loggedLine().find(refused + "\xC3"), std::string::npos) << "no more than 80 characters";
  EXPECT_EQ(opened_.size(), openedBefore) << "an ftp link is not opened";
  title(*d, "kcdir|ready");  // no first field: no command
  // The page's texts are sent as part of the answer to "ready", so their call count tells whether
  // another one was answered.
  const int64_t readies = calls(*d, "setTexts");
  // Adults asked for and refused: unchanged, and the page is told so again.
  LiveDirectory::AskAdultAge = [] { return false; };
  // The replaced AskAdultAge is shared by the whole process; the base's TearDown puts the earlier
  // one back.
  const int64_t sent = calls(*d, "setCategories");
  title(*d, "kcdir|11|cat|Adults");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return calls(*d, "setCategories") >= sent + 2; }, 10000));
  EXPECT_FALSE(d->DirItem("CategoryOptionsAdults")->Checked());
  EXPECT_EQ(opened_.size(), openedBefore);
  EXPECT_EQ(calls(*d, "setTexts"), readies);

  // "go" keeps every bar of its argument; it is run later, from the loop (and dropped
  // there, with the main window taken as closed: the program test dials for real).
  const bool mainClosed = Globals::MainClosed;
  Globals::MainClosed = true;
  // The handler is called directly rather than through the page's title, so that the queue can be
  // looked at before the loop has had a chance to empty it.
  d->HandlePageTitle("kcdir|12|go|127.0.0.1:1|with|bars");
  ASSERT_EQ(d->mPageCmds.size(), 1u);
  // The queued text has lost "kcdir" and the field 12 but is otherwise unsplit, so the bars inside
  // the argument survive.
  EXPECT_EQ(d->mPageCmds.front(), "go|127.0.0.1:1|with|bars");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return d->mPageCmds.empty(); }, 10000));
  Globals::MainClosed = mainClosed;
}

TEST_F(LiveDirectoryPageTest, WhereThePageMayGo) {
  directory_ = R"({"directory":[]})";
  auto d = openReady();
  struct Case {
    std::string address;
    bool cancelled;
    bool browser;
  } cases[] = {
      {"data:text/html,hi", false, false},  {"about:blank", false, false},        {"", false, false},
      {"file:///etc/passwd", true, false},  {"FILE:///home", true, false},        {"HTTPS://site.example/", true, true},
      {"http://site.example", true, true},  {"http://data:text/html,x", true, false}, {"mailto:a@b.example", true, false},
      {"javascript:alert(1)", true, false},
  };
  for (const auto& c : cases) {
    // Cleared for each address, so a count of 1 can come from this address alone.
    opened_.clear();
    EXPECT_EQ(d->dirWeb->Event_CancelLoad(c.address), c.cancelled) << c.address;
    EXPECT_EQ(opened_.size(), c.browser ? 1u : 0u) << c.address;
  }
}

TEST_F(LiveDirectoryPageTest, PicturesGoToThePageAsDataAddresses) {
  const std::string base = pictureBase();
  // The head is a proper PNG signature, so its length, one byte past the limit, is what makes this
  // picture fail.
  const std::string big = typed("\x89PNG\r\n\x1a\n", size_t(LiveDirectory::kMaxPagePicture) + 1);
  {
    std::lock_guard<std::mutex> lock(m_);
    files_["/p.png"] = kc_test::HttpReply::Full(200, typed("\x89PNG\r\n\x1a\n"));
    files_["/j.jpg"] = kc_test::HttpReply::Full(200, typed("\xFF\xD8\xFF"));
    files_["/g.gif"] = kc_test::HttpReply::Full(200, typed("GIF89a"));
    // The RIFF head holds NUL bytes, so its 12 bytes are given by length. WebP and AVI share the
    // first four and differ in the last four, which makes the AVI below a check that "RIFF" alone
    // is not taken for a picture.
    files_["/w.webp"] = kc_test::HttpReply::Full(200, typed(std::string("RIFF\x10\0\0\0WEBP", 12)));
    files_["/avi.png"] = kc_test::HttpReply::Full(200, typed(std::string("RIFF\x10\0\0\0AVI ", 12)));
    files_["/h.png"] = kc_test::HttpReply::Full(200, "<html>no picture</html>");
    files_["/big.png"] = kc_test::HttpReply::Full(200, big);
  }
  std::string list;
  for (const char* p : {"/p.png", "/j.jpg", "/g.gif", "/w.webp", "/avi.png", "/h.png", "/big.png", "/p.png"})
    list += R"({"name":"S","address":"s.example","picture":")" + base + p + R"("},)";
  // Each entry above ends in a comma, so this one, without it, has to come last for the list to be
  // valid JSON.
  list += R"({"name":"Logo","address":"l.example","picture":"http://www.)" + LiveDirectory::PortalHost() +
          R"(/LOGO100x100.png"})";
  directory_ = "{\"directory\":[" + list + "]}";
  auto d = openReady();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    // The list has 9 entries: /p.png twice, three other pictures of known types, three that must
    // fail, and the portal's logo. That makes 4 distinct pictures and 3 failures, with the logo
    // counted in neither.
    return state(*d).Child("pictures").Names().size() == 4 && d->FailedIconUrls.size() == 3;
  }, 30000)) << state(*d).Child("pictures").Names().size() << " pictures, " << d->FailedIconUrls.size() << " failed";
  const fw::JSONItem pics = state(*d).Child("pictures");
  const std::pair<const char*, const char*> types[] = {
      {"/p.png", "data:image/png;base64,"}, {"/j.jpg", "data:image/jpeg;base64,"},
      {"/g.gif", "data:image/gif;base64,"}, {"/w.webp", "data:image/webp;base64,"}};
  for (const auto& [path, prefix] : types) {
    ASSERT_TRUE(pics.HasName(base + path)) << path;
    EXPECT_EQ(pics.Value(base + path).StringValue().rfind(prefix, 0), 0u) << path;
  }
  const fs::path folder = data_ / "Live Directory Pictures";
  for (const char* failed : {"/avi.png", "/h.png", "/big.png"}) {
    EXPECT_TRUE(d->FailedIconUrls.count(base + failed)) << failed;
    EXPECT_FALSE(fs::exists(folder / LiveDirectory::IconFileName(base + failed))) << failed;
  }
  // The lock marks a picture file as complete and kept, as against a download that is still being
  // checked.
  EXPECT_TRUE(fw::FolderItem((folder / LiveDirectory::IconFileName(base + "/p.png")).string()).Locked());
  EXPECT_EQ(requestsFor("/p.png"), 1u) << "listed twice, fetched once";
  EXPECT_EQ(requestsFor("/LOGO100x100.png"), 0u) << "the portal's default logo is never fetched";
  // Pictures are sent once for each address, not for each row, so the repeated /p.png does not
  // make it 5.
  EXPECT_EQ(calls(*d, "setPic"), 4);

  // A new "ready": the stored pictures go again, without a request.
  title(*d, "kcdir|r|ready");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return calls(*d, "setPic") == 8; }, 10000));
  EXPECT_EQ(requestsFor("/p.png"), 1u);

  // The page's refresh: the pictures folder emptied (sub-folders stay), failures forgotten,
  // the directory asked again.
  fs::create_directories(folder / "keep");
  // Counted before the command goes out, since opening the window has already asked for the
  // directory.
  const size_t asked = requestsFor("/webservice/directory/get/");
  title(*d, "kcdir|f|refresh");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return requestsFor("/webservice/directory/get/") == asked + 1; }, 10000));
  EXPECT_TRUE(fs::exists(folder / "keep"));
  // A second request for a picture that was kept and locked shows that the lock does not hold it
  // in the folder when the page refreshes.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return requestsFor("/p.png") == 2; }, 20000)) << "fetched anew";
}

// A list that cannot be read says so on the page in the interface language, with the
// Refresh button's own caption.
TEST_F(LiveDirectoryPageTest, AListThatCannotBeReadSaysSoInTheInterfaceLanguage) {
  // The %1 is filled with the translation of the button's caption, so the expected message joins
  // both of these texts.
  fw::Localization::AddTranslation("xx", "Strings.directoryloadfailed", "Keine Liste. %1 druecken.");
  fw::Localization::AddTranslation("xx", "Strings.refresh", "Neu laden");
  fw::Localization::SetInterfaceLanguage("xx");
  // This parses as JSON but has no "directory", so the failure tested is one of content rather
  // than of syntax or connection.
  directory_ = R"({"other":1})";
  auto d = open();
  std::string said;
  const bool shown = kc_test::RunLoopUntil([&] {
    if (!d->mWebReady) return false;
    said = eval(*d, "document.getElementById('empty').textContent");
    return said == "\"Keine Liste. Neu laden druecken.\"";
  }, 30000);
  // The language and its translations are shared by the whole process, so they are reset before
  // the result is judged, and a failure cannot carry them into later tests.
  fw::Localization::SetInterfaceLanguage("");
  fw::Localization::ClearTranslations();
  EXPECT_TRUE(shown) << said;
}

TEST_F(LiveDirectoryPageTest, APageThatNeverSaysReadyGivesWayToTheClassicList) {
  // The answer already held, as the Bookmarks menu's counts leave it.
  Bookmarks::liveDirectoryDic = fw::JSONItem::Parse(
      R"({"directory":[{"name":"Held One","address":"h1.example","category":"All Ages","population":4},)"
      R"({"name":"Held Two","address":"h2.example","category":"Other","population":5}]})");
  // Collects each delayed call with its delay instead of letting time pass. The hook holds this
  // list by reference, and the test runs the calls by hand.
  std::vector<std::pair<int64_t, std::function<void()>>> due;
  UiClock::CallLaterHook = [&](int64_t ms, std::function<void()> fn) { due.emplace_back(ms, std::move(fn)); };
  auto d = open();
  ASSERT_TRUE(d->mWebMode);
  // The checks run on this fake clock, one after the other, before the loop could hear the
  // page: it never says ready to them.
  for (int check = 1; check <= 14; ++check) {
    // Each check that finds the page silent books the next one, so before check n exactly n calls
    // have been booked. Fourteen checks of 1500 ms come to 21 seconds of waiting on a real clock.
    ASSERT_EQ(due.size(), size_t(check)) << "check " << check;
    EXPECT_EQ(due.back().first, 1500);
    EXPECT_TRUE(d->mWebMode) << "still the page before check " << check;
    // Copied out first, because running it books the next check, and growing the list could move
    // the very function that is being run.
    auto fn = due.back().second;
    fn();
  }
  EXPECT_EQ(due.size(), 14u) << "no check after the 14th";
  EXPECT_FALSE(d->mWebMode);
  EXPECT_FALSE(d->mPageWatching);
  EXPECT_FALSE(d->dirWeb->Visible());
  EXPECT_TRUE(d->Listbox1->Visible());
  EXPECT_TRUE(d->SearchFilter->Visible());
  EXPECT_TRUE(d->MenuBar()) << "the classic menu bar";
  // directory_ is left empty in this test, so these names can come only from the held answer, as
  // do the 4 + 5 = 9 users in the title.
  EXPECT_EQ(names(*d), (std::vector<std::string>{"Held One", "Held Two"}));
  EXPECT_EQ(d->Title(), "Live Directory   -   2 Keldars. 9 Users Online.");
  // The page's late "ready" reaches nothing.
  kc_test::RunLoopUntil([&] { return d->mWebReady; }, 3000);
  // The wait above may end either way, with the page ready or with its 3 seconds over; what
  // matters is that the window stays with the classic list.
  EXPECT_FALSE(d->mWebMode);
}

// With no directory reachable, the page's message and its status line read whole at the
// opening size, at 400 x 300 and at the least width (they do down to about 250 high, where
// the search bar's three rows and the category buttons' two leave the message no more room;
// 270 keeps a margin for other fonts' line heights), the window sized from outside as a
// window manager sizes it: at narrow widths the detail pane gives the list its room, and the
// status line keeps one line, its texts cut with an ellipsis.
TEST_F(LiveDirectoryPageTest, TheMessageAndTheStatusLineReadWholeDownToTheLeastSize) {
  // The window manager has to be running before the window opens, so that it takes charge of the
  // window from the start.
  kc_test::WindowManagerRun wm;
  ASSERT_EQ(wm.Failure(), "");
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  // This replaces the address set by SetUp and must come before the window opens, because opening
  // it asks for the directory. TearDown restores the address.
  TransferHooks::webServiceBase = "http://127.0.0.1:1/";  // where no directory answers
  auto d = open();
  const std::string failed = "\"The directory could not be loaded. Press Refresh to try again.\"";
  std::string said;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    if (!d->mWebReady) return false;
    said = eval(*d, "document.getElementById('empty').textContent");
    return said == failed;
  }, 30000)) << said;
  std::optional<kc_test::XObserver::WindowId> id;
  // The window is looked up by this process and its title, and polled for because it is mapped
  // some time after open() returns.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), d->Title())).has_value(); }, 10000));
  // The page's own layout: the message's lines within the list's visible part; each status
  // text's lines, and whether it is cut.
  const std::string measure = R"((function () {
    const $ = (n) => document.getElementById(n);
    const lines = (el) => { const r = document.createRange(); r.selectNodeContents(el); return Array.from(r.getClientRects()); };
    const list = $('list'), box = list.getBoundingClientRect();
    const inList = (r) => r.left >= box.left && r.right <= box.left + list.clientWidth + 0.5 &&
                          r.top >= box.top && r.bottom <= box.top + list.clientHeight + 0.5;
    const foot = document.querySelector('footer').getBoundingClientRect();
    const parts = ['count', 'hint', 'help'].map((n) => {
      const el = $(n), ls = lines(el), cut = el.scrollWidth > el.clientWidth;
      return { n, rows: ls.length ? new Set(ls.map((r) => Math.round(r.top))).size : 0, cut,
               ellipsis: getComputedStyle(el).textOverflow === 'ellipsis',
               inside: el.getBoundingClientRect().right <= foot.right + 0.5 };
    });
    return { width: innerWidth, height: innerHeight, message: lines($('empty')).every(inList) && list.scrollTop === 0,
             detail: Math.round($('detail').getBoundingClientRect().width), footBottom: foot.bottom, parts };
  })())";
  // "detail" says whether the detail pane is expected to have any width at that size; at the two
  // narrow sizes it gives way to the list.
  struct Case {
    int width, height;
    bool detail;
  } cases[] = {{780, 560, true}, {400, 300, false}, {350, 270, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ASSERT_TRUE(x.Resize(*id, c.width, c.height));
    fw::JSONItem m;
    std::string shown;
    const bool laid = kc_test::RunLoopUntil([&] {
      // The new size reaches the page some time after the window, so measuring is repeated until
      // the page reports the asked width and height. Judging an earlier answer would test the
      // previous layout.
      shown = eval(*d, measure);
      try {
        m = fw::JSONItem::Parse(shown);
      } catch (...) {
        return false;
      }
      return m.HasName("width") && m.Value("width").IntegerValue() == c.width && m.Value("height").IntegerValue() == c.height;
    }, 10000);
    ASSERT_TRUE(laid) << "the page is not at the window's size: " << shown;
    // True when each line of the message lies inside the list's visible box and the list is not
    // scrolled. The earlier wait for the text makes sure that there are lines to measure.
    EXPECT_TRUE(m.Value("message").BooleanValue()) << "the message is cut: " << shown;
    EXPECT_EQ(m.Value("detail").IntegerValue() > 0, c.detail) << shown;
    EXPECT_LE(m.Value("footBottom").DoubleValue(), c.height + 0.5) << shown;
    const fw::JSONItem parts = m.Child("parts");
    for (int64_t i = 0; i < parts.Count(); ++i) {
      const fw::JSONItem p = parts.ChildAt(i);
      const std::string n = p.Value("n").StringValue();
      // Rows are the distinct rounded tops of a text's line boxes, so a text in one line gives 1
      // and an empty one gives 0.
      EXPECT_LE(p.Value("rows").IntegerValue(), 1) << n << " wraps: " << shown;
      EXPECT_TRUE(p.Value("inside").BooleanValue()) << n << " runs past the status line: " << shown;
      if (p.Value("cut").BooleanValue()) {
        EXPECT_TRUE(p.Value("ellipsis").BooleanValue()) << n << " is cut without an ellipsis";
      }
    }
  }
}

TEST_F(LiveDirectoryPageTest, TheFirstPageOpeningEnlargesASmallWindowOnce) {
  // Width and height are judged apart, each on both sides of its limit: 420 wide grows to 780
  // while 421 stays, and 539 high grows to 560 while 540 stays.
  struct Case {
    int64_t width, height, wantWidth, wantHeight;
  } cases[] = {{420, 540, 780, 540}, {421, 539, 421, 560}};
  for (const auto& c : cases) {
    // Opening as a page sets this mark, so it is cleared again for each case.
    Pref::liveDirectoryPageSized = false;
    // The kept place holds the height before the width, the reverse of the order used in the
    // cases.
    Pref::livedirectoryXY = {100, 100, c.height, c.width};
    auto d = open();
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return d->Width() == c.wantWidth && d->Height() == c.wantHeight; }, 10000))
        << c.width << " x " << c.height << " became " << d->Width() << " x " << d->Height();
    d->Close();
  }
  // 400 x 500 lies under both limits and would grow if the last case had not left the mark set; it
  // is not cleared here.
  Pref::livedirectoryXY = {100, 100, 500, 400};
  auto d = open();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return d->Width() == 400 && d->Height() == 500; }, 10000))
      << "only the first page opening enlarges: " << d->Width() << " x " << d->Height();
}

}  // namespace
