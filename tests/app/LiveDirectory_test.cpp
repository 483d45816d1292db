// The server directory window in classic mode against a loopback directory service, as
// the program's installs open it: the rows, filters and title, the address rules, the
// category bits and the age question, and the server icons' downloads, store and failures.
#include <unistd.h>

#include "platform/draw/Graphics.h"
#include "services/directory/DirectoryEntry.h"
#include "tests/app/LiveDirectoryFixture.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/controls/MacTooltipWin.h"

namespace {

using namespace kc_directory_test;

TEST(DirectoryAddresses, PictureAndWebsiteRules) {
  const std::string portal = LiveDirectory::PortalHost();
  struct Case {
    std::string in, picture, website;
  } cases[] = {
      {"http://" + portal + "/a.png", "https://" + portal + "/a.png", "http://" + portal + "/a.png"},
      {"HTTP://" + portal + "/a.png", "HTTP://" + portal + "/a.png", "HTTP://" + portal + "/a.png"},
      {"  //cdn.example/x.png ", "https://cdn.example/x.png", "  //cdn.example/x.png "},
      {"//site.example", "https://site.example", "http://site.example"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LiveDirectory::PictureAddress(c.in), c.picture) << c.in;
    EXPECT_EQ(LiveDirectory::WebsiteAddress(c.in), c.website) << c.in;
  }
  EXPECT_EQ(LiveDirectory::IconFileName("https://cdn.example/logos/a.jpg"), "cdn.examplelogosa.jpg");
  EXPECT_EQ(LiveDirectory::IconFileName("HTTPS://cdn.example/a.jpg"), "HTTPS:cdn.examplea.jpg");
  EXPECT_EQ(LiveDirectory::WebLink("a.co"), "");
  EXPECT_EQ(LiveDirectory::WebLink(" site.example "), "http://site.example");
  EXPECT_EQ(LiveDirectory::WebLink("FTP://files.example"), "");
  EXPECT_EQ(LiveDirectory::WebLink("HTTPS://site.example"), "HTTPS://site.example");
}

// A listed picture's connection: the portal's own host goes wherever it is reached; any
// other host only out on the network.
TEST(DirectoryAddresses, WhereAListedPictureMayConnect) {
  const std::string portal = LiveDirectory::PortalHost();
  struct Case {
    std::string host, address;
    bool allowed;
  } cases[] = {
      {portal, "127.0.0.1", true},
      {fw::String::Uppercase(portal) + ".", "10.1.2.3", true},
      {"www." + portal, "127.0.0.1", false},
      {portal + ".elsewhere.example", "192.168.1.4", false},
      {"cdn.example", "172.16.0.9", false},
      {"cdn.example", "169.254.10.1", false},
      {"cdn.example", "0.0.0.0", false},
      {"cdn.example", "::1", false},
      {"cdn.example", "fe80::1", false},
      {"cdn.example", "fd00::5", false},
      {"cdn.example", "::ffff:127.0.0.1", false},
      {"127.0.0.1", "127.0.0.1", false},
      {"cdn.example", "93.184.216.34", true},
      {"cdn.example", "2606:2800:220:1::248", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LiveDirectory::PictureConnectAllowed(c.host, c.address), c.allowed) << c.host << " -> " << c.address;
}

TEST_F(LiveDirectoryTest, RowsTitleAndSearchFollowTheHeldDirectory) {
  // The entries differ on purpose: a population as a number, as a string and absent, a null
  // element, an accented name, and a server whose address rather than its name contains "cafe".
  directory_ = R"({"directory":[
      {"name":"Café Lounge","address":"lounge.example:9998","category":"All Ages","population":10},
      {"name":"Grown Ups","address":"adults.example","category":"Adults","population":"7"},
      null,
      {"name":"Quiet","address":"cafe.example:9999","category":"Other"},
      {"name":"Space Base","address":"space.example","category":"Teens","population":2}]})";
  // Taken before the window opens, because the null element beeps while the directory is being
  // read.
  const int64_t beeps = fw::BeepCount();
  auto d = openAndWait(3);
  EXPECT_EQ(names(*d), (std::vector<std::string>{"Café Lounge", "Quiet", "Space Base"})) << "adults hidden at 0";
  // The title counts the whole directory, not the visible rows: the five elements include the null
  // one and the hidden adult server, and 10 + 7 + 2 gives 19 users.
  EXPECT_EQ(d->Title(), "Live Directory   -   5 Keldars. 19 Users Online.");
  EXPECT_EQ(d->Listbox1->CellValueAt(1, 3), "") << "no population: an empty cell";
  EXPECT_GE(fw::BeepCount(), beeps + 1) << "the empty element beeps";
  // Matching ignores case and accents and looks at addresses as well as names: "cafe" finds "Café
  // Lounge" by name and "Quiet" through cafe.example.
  for (const char* search : {"cafe", "CAFE"}) {
    d->SearchFilter->SetText(search);
    EXPECT_EQ(names(*d), (std::vector<std::string>{"Café Lounge", "Quiet"})) << search;
  }
  d->SearchFilter->SetText("");
  EXPECT_EQ(requestsFor("/webservice/directory/get/"), 1u) << "searching fetches nothing";

  // Adults asked for, and refused: nothing changes; accepted: the row comes.
  LiveDirectory::AskAdultAge = [] { return false; };
  // The same action is sent twice with a different answer each time, so only the answer can
  // account for the row count staying at 3 and then reaching 4.
  d->CategoryAction("CategoryOptionsAdults");
  EXPECT_EQ(d->Listbox1->RowCount(), 3);
  LiveDirectory::AskAdultAge = [] { return true; };
  d->CategoryAction("CategoryOptionsAdults");
  EXPECT_EQ(d->Listbox1->RowCount(), 4);
  // Teens were showing, so this action switches them off and "Space Base" leaves the list, without
  // the age question being needed.
  d->CategoryAction("CategoryOptionsTeens");
  EXPECT_EQ(d->Listbox1->RowCount(), 3);
  d->Close();
  EXPECT_EQ(Pref::LiveDirectortCats, 1 | 32) << "adults shown, teens hidden";
}

// Populations no 64-bit count holds read as the nearest that does, "nan" as none; the
// total holds at the top rather than wrapping below zero.
TEST_F(LiveDirectoryTest, PopulationsPastWhatACountHoldsStayInRange) {
  // Fractions are cut toward zero, so "-3.5" reads as -3 and not -4. "inf" reads as 0 like other
  // text that is no number, whereas the finite "1e30" is held at the top of the range.
  const struct {
    const char* population;
    int64_t read;
  } cases[] = {{"1e30", INT64_MAX}, {"-1e30", INT64_MIN}, {"nan", 0}, {"inf", 0},
               {"9223372036854775807", INT64_MAX}, {"12.9", 12}, {"-3.5", -3}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(DirectoryEntry::WholeNumber(c.population), c.read) << c.population;
  // The total is 0 plus the largest 64-bit value twice. Plain wrapping addition would give -2, so
  // the title shows whether the sum is held at the top.
  directory_ = R"({"directory":[
      {"name":"A","address":"a.example","category":"All Ages","population":"nan"},
      {"name":"B","address":"b.example","category":"All Ages","population":"1e30"},
      {"name":"C","address":"c.example","category":"All Ages","population":"9223372036854775807"}]})";
  auto d = openAndWait(3);
  EXPECT_EQ(d->Title(), "Live Directory   -   3 Keldars. 9223372036854775807 Users Online.");
  d->Close();
}

TEST_F(LiveDirectoryTest, ASearchKeepsTheListsScrollPosition) {
  directory_ = R"({"directory":[)";
  // The comma goes before every entry but the first, which keeps the joined text valid JSON.
  for (int i = 0; i < 60; ++i)
    directory_ += std::string(i ? "," : "") + R"({"name":"Server )" + std::to_string(i) + R"(","address":"s)" +
                  std::to_string(i) + R"(.example","category":"All Ages","population":1})";
  directory_ += "]}";
  auto d = openAndWait(60);
  d->Listbox1->SetScrollPosition(12);
  // The search must not start until the new position has taken effect, or the later check could
  // pass or fail on the scroll rather than on the search.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return d->Listbox1->ScrollPosition() == 12; }, 10000));
  // Every name begins with "Server", so the filter runs but keeps all 60 rows. Row 12 therefore
  // stays a valid position, and any change in it comes from refilling the list.
  d->SearchFilter->SetText("server");
  EXPECT_EQ(d->Listbox1->RowCount(), 60);
  EXPECT_EQ(d->Listbox1->ScrollPosition(), 12);
}

// Each heading of the classic list shows whole: the narrow population column takes what
// "Users" needs from the others' shares.
TEST_F(LiveDirectoryTest, TheListsHeadingsShowWhole) {
  directory_ = R"({"directory":[{"name":"Quiet","address":"cafe.example:9999","category":"Other","population":3}]})";
  auto d = openAndWait(1);
  auto& list = *d->Listbox1;
  // Column widths mean nothing until the list has been laid out on screen, so the measurements
  // wait for a first column wider than zero.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return list.OnScreen() && list.ColumnWidth(0) > 0; }, 10000));
  const char* headings[] = {"Name", "Category", "Language", "Users"};
  for (int64_t c = 0; c < 4; ++c) {
    EXPECT_EQ(list.Heading(c), headings[c]);
    EXPECT_LE(list.HeadingNeededWidth(list.Heading(c)), list.ColumnWidth(c)) << headings[c];
  }
  EXPECT_GT(list.ColumnWidth(0), list.ColumnWidth(1)) << "the name column keeps the largest share";
}

// The strip under the list as drawn: the three buttons' captions in 11-point letters, no
// wider than the caption's own width at that size, and the search field without a border.
TEST_F(LiveDirectoryTest, TheButtonCaptionsAre11PointAndTheSearchFieldHasNoBorder) {
  directory_ = R"({"directory":[{"name":"Quiet","address":"cafe.example:9999","category":"Other","population":3}]})";
  auto d = openAndWait(1);
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  // The window is looked up by this process and the start of its title, since the rest of the
  // title carries the counts.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "Live Directory")).has_value(); }, 10000));
  // Dark means the three colour channels add up to less than 384, an average below 128. Mid grey
  // 0x808080 adds up to exactly 384 and is not dark.
  auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128; };
  // The window's picture holds its menu bar above the controls' area.
  auto below = [&](const kc_test::XObserver::Image& image) { return image.height - int(d->Height()); };
  for (const auto& b : {d->gotoButton, d->refreshButton, d->OptionsButton}) {
    SCOPED_TRACE(b->Caption());
    std::optional<kc_test::XObserver::Image> image;
    int inkLeft = 0, inkRight = -1;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      // A grab can fail or come too early, so each failed attempt returns false and the loop tries
      // again with a fresh picture.
      image = x.Grab(*id);
      if (!image) return false;
      const int left = int(b->Left()), top = int(b->Top()) + below(*image), w = int(b->Width()), h = int(b->Height());
      // Not before the strip is painted: a window not yet drawn is dark all over.
      if (image->width < left + w || image->height < top + h || dark(image->At(left + 3, top + h / 2))) return false;
      // Reset on every attempt, so ink measured in an earlier picture can't widen this one. The
      // right end at -1 stands for no ink found yet.
      inkLeft = 1 << 30, inkRight = -1;
      // The scan stays 4 pixels inside the button's top and bottom and 3 inside its sides, so that
      // its edges aren't counted as part of the caption.
      for (int yy = top + 4; yy < top + h - 4; ++yy)
        for (int xx = left + 3; xx < left + w - 3; ++xx)
          if (dark(image->At(xx, yy))) inkLeft = std::min(inkLeft, xx), inkRight = std::max(inkRight, xx);
      return inkRight >= 0;
    }, 10000)) << "no caption drawn";
    // The caption's own ink at 11 and at 12 points, drawn dark on white in the same font.
    auto inkAt = [&](double points) {
      auto p = fw::Picture::New(200, 40, 32);
      auto g = p->Graphics();
      g->SetForeColor(fw::Color::RGB(255, 255, 255));
      g->FillRect(0, 0, 200, 40);
      g->SetForeColor(fw::Color::RGB(0, 0, 0));
      g->SetTextSize(points);
      g->DrawString(b->Caption(), 10, 28);
      const uint32_t* px = p->Pixels();
      int l = 1 << 30, r = -1;
      // Pixels are stored row after row, 200 to a row, so i % 200 is the column: pixel 410 lies in
      // column 10. The mask drops the byte above the colour channels before the darkness test.
      for (int i = 0; i < 200 * 40; ++i)
        if (dark(px[i] & 0xFFFFFF)) l = std::min(l, i % 200), r = std::max(r, i % 200);
      return r - l + 1;
    };
    const int ink = inkRight - inkLeft + 1, at11 = inkAt(11), at12 = inkAt(12);
    // The comparison below allows one pixel either way. If the two sizes differed by only one
    // pixel, a caption drawn at 12 points would pass as 11, so a gap of at least 2 is required
    // first.
    ASSERT_GE(at12 - at11, 2);
    EXPECT_NEAR(ink, at11, 1) << "the caption's width at 11 points is " << at11 << ", at 12 points " << at12;
  }
  const auto image = x.Grab(*id);
  ASSERT_TRUE(image);
  const auto& f = *d->SearchFilter;
  // The sample column lies 6 pixels inside the field's right edge, clear of the left end where
  // text begins. The field's top pixel line is compared with one 3 pixels lower, which would
  // differ if a border were drawn.
  const int fx = int(f.Left() + f.Width()) - 6, fy = int(f.Top()) + below(*image);
  EXPECT_EQ(image->At(fx, fy), image->At(fx, fy + 3)) << "the field's top edge is drawn apart from its inside";
}

// The list as drawn: a thin dotted line, one pixel on and one off, under each server's row,
// and none below the last.
// A server's description shows in the tip over its name as the directory wrote it, "&" and
// all, as the tip window's label holds it, while the pointer rests on the row.
TEST_F(LiveDirectoryTest, AServersDescriptionShowsInItsTipAsWritten) {
  // The description has both a doubled and a single ampersand, so a label that takes "&" as a
  // shortcut mark would visibly lose one of them.
  directory_ = R"({"directory":[{"name":"Q&&A","address":"qa.example","category":"Other","population":3,
      "description":"Tom && Jerry & friends"}]})";
  auto d = openAndWait(1);
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "Live Directory")).has_value(); }, 10000));
  std::optional<kc_test::XObserver::Image> image;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (image = x.Grab(*id)).has_value(); }, 10000));
  const int below = image->height - int(d->Height());  // the menu bar above the controls
  int rowY = 0;
  while (rowY < d->Listbox1->Height() && d->Listbox1->RowFromXY(10, rowY) != 0) ++rowY;
  // The search for the first row stops at the list's height when it finds none, and this check
  // then fails instead of letting the pointer rest on the wrong place.
  ASSERT_EQ(d->Listbox1->RowFromXY(10, rowY + 2), 0) << "no first row in the list";
  auto& tip = MacTooltipWin::Instance();
  // The pointer's x cycles through four neighbouring pixels, so every attempt is a real movement
  // over the same row and not a repeat of the same position.
  int step = 0;
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    pointer.MoveTo(*id, int(d->Listbox1->Left()) + 10 + step++ % 4, below + int(d->Listbox1->Top()) + rowY + 2);
    fw::DoEvents(20);
    return tip.Visible() && kc_test::ShownText(tip.lbl()) == "Tom && Jerry & friends";
  }, 10000)) << kc_test::ShownText(tip.lbl());
  // The tip is one shared instance, so it is put away here instead of staying up for whatever runs
  // next.
  tip.HideNow();
}

// The lines are looked for in the window's own pixels. Two servers must give exactly two dotted
// lines one row height apart, which rules out both a missing line and an extra one.
TEST_F(LiveDirectoryTest, EachRowHasADottedLineUnderIt) {
  directory_ = R"({"directory":[{"name":"Quiet","address":"cafe.example:9999","category":"Other","population":3},
      {"name":"Space Base","address":"space.example","category":"Teens","population":2}]})";
  auto d = openAndWait(2);
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "Live Directory")).has_value(); }, 10000));
  // Pixel lines of the list, between its name column and its right edge, that alternate
  // along their length.
  std::vector<int> dotted;
  const int listBottom = int(d->Listbox1->Top() + d->Listbox1->Height());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    const auto image = x.Grab(*id);
    if (!image) return false;
    const int below = image->height - int(d->Height());
    dotted.clear();
    // The span starts past the name column, where names would break the pattern, and stops short
    // of the list's right edge.
    const int from = int(d->Listbox1->ColumnWidth(0)) + 4, to = std::min(image->width, int(d->Listbox1->Width()) - 24);
    for (int y = below; y < below + listBottom - 2 && y < image->height; ++y) {
      int alternating = 0;
      // A pixel counts when it differs from its right neighbour but equals the one after that, the
      // one-on, one-off pattern. Nine tenths of the span must count, so a span of 200 needs 180
      // and ordinary text or a solid line falls short.
      for (int xx = from; xx + 2 < to; ++xx)
        alternating += image->At(xx, y) != image->At(xx + 1, y) && image->At(xx, y) == image->At(xx + 2, y);
      if (alternating >= (to - from) * 9 / 10) dotted.push_back(y - below);
    }
    return dotted.size() >= 2;
  }, 10000)) << "dotted lines at " << dotted.size() << " pixel lines";
  ASSERT_EQ(dotted.size(), 2u);
  EXPECT_EQ(dotted[1] - dotted[0], d->Listbox1->RowHeight()) << "one under each row";
}

TEST_F(LiveDirectoryTest, AFailedRequestLetsTheUserRefreshAgain) {
  directory_ = "";
  {
    std::lock_guard<std::mutex> lock(m_);
    files_["/webservice/directory/get/"] = kc_test::HttpReply::Full(500, "down");
  }
  // Plain open() is used because no rows will arrive to wait for. The sign that the failure has
  // been handled is the refresh button becoming enabled again.
  auto d = open();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return d->refreshButton->Enabled(); }, 20000));
  EXPECT_EQ(d->Listbox1->RowCount(), 0);
}

// One picture is good and four fail in different ways: a page of HTML sent with status 200, an
// address given no reply here, and two raw replies that close the connection. All four must end
// with the default icon.
TEST_F(LiveDirectoryTest, IconsAreFetchedOnceStoredSmallAndReadOnlyAndFailuresShowTheDefault) {
  const std::string base = pictureBase();
  directory_ = R"({"directory":[)"
               R"({"name":"Wide","address":"a.example","picture":")" + base + R"(/wide.png"},)"
               R"({"name":"Page","address":"b.example","picture":")" + base + R"(/page.png"},)"
               R"({"name":"Missing","address":"c.example","picture":")" + base + R"(/missing.png"},)"
               R"({"name":"Chat","address":"d.example","picture":")" + base + R"(/chat.png"},)"
               R"({"name":"Chat2","address":"e.example","picture":")" + base + R"(/chat2.png"}]})";
  {
    std::lock_guard<std::mutex> lock(m_);
    files_["/wide.png"] = kc_test::HttpReply::Full(200, picturePNG(300, 150), {"Content-Type: image/png"});
    files_["/page.png"] = kc_test::HttpReply::Full(200, "<html>no picture</html>", {"Content-Type: text/html"});
    kc_test::HttpReply greeting;
    greeting.chunks = {"ryit\0\0\0\0"};
    greeting.close = true;
    files_["/chat.png"] = greeting;
    greeting.chunks = {"tiyr\0\0\0\0"};
    files_["/chat2.png"] = greeting;
  }
  Pref::LiveDirectorySize = 25;  // every row in sight, so every row is painted
  auto d = openAndWait(5);
  d->Listbox1->Refresh();
  const fs::path icons = data_ / "Live Directory Icons";
  const std::string wide = LiveDirectory::IconFileName(base + "/wide.png");
  // The stored file has to be locked as well as present, since it exists before it is made
  // read-only. The four failures are waited for too, so the checks below see every download
  // finished.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    return d->FailedIconUrls.size() == 4 && fs::exists(icons / wide) && fw::FolderItem((icons / wide).string()).Locked();
  }, 30000)) << d->FailedIconUrls.size() << " failed; stored: " << fs::exists(icons / wide) << "; requests: "
              << server_.RequestCount() << [&] {
                   std::string o;
                   for (const auto& u : d->FailedIconUrls) o += " F:" + u;
                   for (const auto& r : server_.Requests()) o += " R:" + r.path;
                   return o;
                 }();
  auto stored = fw::Picture::Open((icons / wide).string());
  ASSERT_TRUE(stored);
  // The 300 by 150 source becomes a 100 by 100 file, so the stored icon is square whatever the
  // shape of the original.
  EXPECT_EQ(stored->Width(), 100);
  EXPECT_EQ(stored->Height(), 100);
  EXPECT_FALSE(fs::exists(icons / LiveDirectory::IconFileName(base + "/page.png"))) << "no picture: deleted";
  for (int64_t r = 1; r < 5; ++r) {
    const std::any tag = d->Listbox1->CellTagAt(r, 0);
    // Given a pointer, any_cast returns null when the tag holds another type instead of throwing.
    // The result points into the local copy of the tag, which therefore has to outlive it.
    const auto* file = std::any_cast<fw::FolderItem>(&tag);
    ASSERT_TRUE(file) << r;
    EXPECT_EQ(file->Name(), "defaultKeldarLogo.png") << r;
  }
  // Painting again asks nothing more; a second window uses the stored icon.
  d->Listbox1->Refresh();
  // Requests are counted only once no sockets are held, so one started by the repaint isn't
  // missed.
  kc_test::RunLoopUntil([] { return HTTP11Socket::HeldCount() == 0; }, 10000);
  const size_t wideAsked = requestsFor("/wide.png");
  EXPECT_EQ(wideAsked, 1u);
  for (const char* p : {"/page.png", "/missing.png", "/chat.png", "/chat2.png"}) EXPECT_EQ(requestsFor(p), 1u) << p;
  d->Close();
  d = openAndWait(5);
  d->Listbox1->Refresh();
  // A file in the first row's tag shows that the new window has settled that icon, so the request
  // count below is read after the choice between the store and the network.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    const std::any tag = d->Listbox1->CellTagAt(0, 0);
    return std::any_cast<fw::FolderItem>(&tag) != nullptr;
  }, 20000));
  EXPECT_EQ(requestsFor("/wide.png"), 1u) << "a stored icon is not fetched again";

  // Refresh Icons empties the folder, locked files included.
  std::ofstream(icons / "stray.png") << "x";
  ASSERT_TRUE(d->refreshButton->Enabled());
  // At this point the folder holds the locked wide icon and an ordinary stray file, so the
  // emptying is tried on both. The event loop isn't run by the test before the checks, which look
  // at the state the action itself leaves.
  d->_FileRefreshIcons_Action();
  EXPECT_TRUE(fs::is_empty(icons));
  EXPECT_TRUE(d->FailedIconUrls.empty());
  EXPECT_FALSE(d->refreshButton->Enabled());
}

}  // namespace
