// The running program's server directory: Bookmarks > Live Directory opens it, it lists
// the servers of the maker's directory (a loopback fake, by the profile's kdns file), and
// a double click on a server's card of the page, or on its row of the classic list, dials it,
// as does the classic row's own menu; a server's logo is fetched from no address of this
// machine but the portal's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "services/directory/LiveDirectory.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;

// The parameter: true for the classic list, false for the page (the default).
class ProgramDirectory : public LoggedOnProgram, public ::testing::WithParamInterface<bool> {
protected:
  ProgramDirectory() : LoggedOnProgram("directory") {
    kdnsExtra = ",\"www.keldarchat.example:80\":\"127.0.0.1:" + std::to_string(services.Port()) +
                "\",\"garden.invalid:" + std::to_string(garden.Port()) + "\":\"127.0.0.1:" +
                std::to_string(garden.Port()) + "\"";
  }

  // The server's row of the classic list: where its name is drawn, in dark bold letters
  // right of the icon's square (x 55 on), where the heading has no text; a click there
  // selects it (its background takes the accent colour).
  std::optional<std::pair<int, int>> classicRow(kc_test::XObserver::WindowId directory) {
    std::optional<kc_test::XObserver::Image> image;
    std::optional<std::pair<int, int>> name;
    const bool drawn = WaitFor([&] {
      image = x.Grab(directory);
      if (!image || image->height < 200) return false;
      // Not before the list is painted: a window not yet drawn is dark all over.
      const uint32_t empty = image->At(image->width / 2, image->height - 80);
      if (((empty >> 16) & 0xFF) + ((empty >> 8) & 0xFF) + (empty & 0xFF) < 3 * 150) return false;
      // From below: the lowest dark pixel is the name's, never the heading's line or text.
      for (int y = image->height / 2; y >= 60 && !name; --y)
        for (int xx = 56; xx < 190 && !name; ++xx) {
          const uint32_t p = image->At(xx, y);
          if (((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) name = std::make_pair(xx, y);
        }
      return name.has_value();
    }, 20000);
    if (!drawn) return std::nullopt;
    return std::make_pair(name->first + 10, name->second - 3);
  }

  // The server's card of the page: the first card, under the search bar and the category
  // buttons, once the page has drawn it where the empty list was.
  std::optional<std::pair<int, int>> pageCard(kc_test::XObserver::WindowId directory) {
    const int cx = 250, cy = 118, emptyY = 400;
    const bool drawn = WaitFor([&] {
      const auto image = x.Grab(directory);
      return image && image->height > emptyY && image->At(cx, cy) != image->At(cx, emptyY);
    }, 20000);
    if (!drawn) return std::nullopt;
    return std::make_pair(cx, cy);
  }

  // View > Classic Windows > Live Directory, by the keys: View is the third menu, Classic
  // Windows its eighth item, the directory the second of that submenu.
  void chooseClassicStyle() {
    ASSERT_TRUE(FocusMainWindow());
    ASSERT_TRUE(x.PressKey("F10"));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(x.PressKey("Right"));
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Right"));
    ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Return"));
  }

  // The directory, its classic list or its page, opened from the menu bar's keys: the page
  // from Bookmarks > Live Directory; the classic list by choosing its style while the page
  // is open, which brings the directory up again in it.
  void openDirectory(bool classic, std::optional<kc_test::XObserver::WindowId>& directory) {
    // Bookmarks is the menu bar's fifth menu; Live Directory its third item.
    ASSERT_TRUE(FocusMainWindow());
    ASSERT_TRUE(x.PressKey("F10"));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(x.PressKey("Right"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Return"));
    waitForDirectory(directory);
    if (HasFatalFailure() || !classic) return;
    // Once the page has enlarged the window, the size the list then opens at.
    const auto page = *directory;
    ASSERT_TRUE(WaitFor([&] {
      const auto now = x.Grab(page);
      return now && now->width == 780;
    }, 20000)) << "the page did not enlarge its window";
    chooseClassicStyle();
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(page); }, 20000)) << "the page stayed open";
    waitForDirectory(directory);
  }
  void waitForDirectory(std::optional<kc_test::XObserver::WindowId>& directory) {
    ASSERT_TRUE(WaitFor([&] {
      return (directory = x.MappedWindowTitled(run.pid, "Live Directory   -   2 Keldars. 3 Users Online.")).has_value();
    }, 30000)) << "no directory window; requests " << services.RequestCount() << " connections " << services.Connections() << [&] {
      std::string titles;
      for (auto w : x.WindowsOf(run.pid)) titles += " [" + x.Title(w) + (x.IsMapped(w) ? ", mapped]" : "]");
      return titles + "\n" + ReadText(run.SessionLog().parent_path() / "crashring.log");
    }();
  }

  kc_test::ScriptedServer garden;
  // The maker's directory list; a test may set another before the program starts.
  std::string listing = R"({"directory":[{"name":"Garden Server","address":"garden.invalid:)" +
                        std::to_string(garden.Port()) +
                        R"(","category":"All Ages","population":3,"language":"English"},)"
                        // hidden by default, and counted as no one
                        R"({"name":"Far","address":"far.invalid","category":"Adults","population":"nan"}]})";
  kc_test::HttpTestServer services {[this](const kc_test::HttpRequest& r) {
    if (r.path == "/webservice/directory/get/") return kc_test::HttpReply::Full(200, listing);
    return kc_test::HttpReply::Full(404, "");
  }};
};

TEST_P(ProgramDirectory, LiveDirectoryListsTheServersAndADoubleClickDialsOne) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(GetParam(), directory);
  if (HasFatalFailure()) return;
  std::optional<kc_test::XObserver::Image> image;
  ASSERT_TRUE(WaitFor([&] { return (image = x.Grab(*directory)) && image->width > 0; }, 10000));
  // The page enlarges the window on its first opening.
  if (!GetParam()) {
    EXPECT_EQ(image->width, 780);
  }
  const auto spot = GetParam() ? classicRow(*directory) : pageCard(*directory);
  ASSERT_TRUE(spot) << (GetParam() ? "no row drawn" : "no card drawn");
  ASSERT_TRUE(x.FocusSteadily(*directory, 15000, 200));
  const auto [cx, cy] = *spot;
  if (GetParam()) {
    // A click selects the row first, in the category column, away from the name's tip.
    image = x.Grab(*directory);
    ASSERT_TRUE(image) << "the directory could not be grabbed";
    const uint32_t before = image->At(cx - 40 > 0 ? cx - 40 : 2, cy);
    ASSERT_TRUE(x.Click(*directory, cx, cy));
    ASSERT_TRUE(WaitFor([&] {
      const auto now = x.Grab(*directory);
      return now && now->At(cx - 40 > 0 ? cx - 40 : 2, cy) != before;
    }, 10000)) << "the click selected no row";
  }
  ASSERT_TRUE(x.Click(*directory, cx, cy));
  ASSERT_TRUE(x.Click(*directory, cx, cy));
  garden.Send(kc_test::Opening(false));
  ASSERT_TRUE(garden.WaitForBytes(140, 30000)) << "the listed server was not dialled";
  EXPECT_EQ(garden.Received().substr(0, 4), "regi");
  garden.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
              Message(T("sinf"), Big32(0) + static_cast<char>(6) + "Garden", 0, false) + LobbyMessage() +
              Message(T("endr"), "", 0, false));
  EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Garden - Lobby").has_value(); }, 30000))
      << "the tab did not take the server's name";
}

// The classic list's row menu, raised by a right-click: its first item, "Go to Keldar",
// chosen by the keys, dials the row's server.
using ProgramClassicDirectory = ProgramDirectory;
TEST_F(ProgramClassicDirectory, TheRowMenuDialsTheServer) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(true, directory);
  if (HasFatalFailure()) return;
  const auto spot = classicRow(*directory);
  ASSERT_TRUE(spot) << "no row drawn";
  ASSERT_TRUE(x.FocusSteadily(*directory, 15000, 200));
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  ASSERT_TRUE(RightClickMenu(x, pointer, *directory, spot->first, spot->second)) << "a right-click on the row opened no menu";
  pointer.TypeKey(0xff54);  // Down: Go to Keldar
  pointer.TypeKey(0xff0d);  // Return
  garden.Send(kc_test::Opening(false));
  EXPECT_TRUE(garden.WaitForBytes(140, 30000)) << "Go to Keldar from the row's menu did not dial the server";
}

// The style chosen again, with the classic list up: the list goes and the directory comes
// up again as the page, with its server cards.
TEST_F(ProgramClassicDirectory, TheStyleChosenAgainBringsTheDirectoryUpInTheOther) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(true, directory);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(classicRow(*directory)) << "not the classic list";
  const auto list = *directory;
  chooseClassicStyle();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(list); }, 20000)) << "the list stayed";
  waitForDirectory(directory);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(pageCard(*directory)) << "the page did not come up in the list's place";
}

// The pointer rested on a server's name until its description tip shows, then the style
// chosen again by the keys: the list goes, and its tip with it, before the page comes up in
// its place; still none once the page has drawn its cards.
TEST_F(ProgramClassicDirectory, TheListsTipGoesWithTheList) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(true, directory);
  if (HasFatalFailure()) return;
  const auto row = classicRow(*directory);
  ASSERT_TRUE(row) << "no row drawn";
  const auto list = *directory;
  ASSERT_TRUE(WaitFor([&] {
    x.MoveTo(list, row->first, row->second + 1);
    x.MoveTo(list, row->first, row->second);
    return WaitFor([&] { return !x.MappedTips().empty(); }, 3000);
  }, 30000)) << "no description tip came up over the row";
  chooseClassicStyle();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(list); }, 20000)) << "the list stayed";
  waitForDirectory(directory);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(x.MappedTips().empty()) << "the list's tip stayed up as the page came";
  EXPECT_TRUE(pageCard(*directory)) << "the page did not come up in the list's place";
  EXPECT_TRUE(x.MappedTips().empty()) << "the list's tip stayed up over the page";
}

// The style chosen with the directory closed opens no window; the directory opened later
// comes up in the style chosen. Ctrl+F's list, opened after the choice, shows the choice
// has been handled.
TEST_F(ProgramClassicDirectory, TheStyleChosenWithTheDirectoryClosedOpensNothing) {
  chooseClassicStyle();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(x.PressKey("f", true)) << "Ctrl+F";
  std::optional<kc_test::XObserver::WindowId> users;
  ASSERT_TRUE(WaitFor([&] { return (users = x.MappedWindowTitled(run.pid, "Users & Rooms")).has_value(); }, 20000))
      << "Ctrl+F brought no user list up";
  EXPECT_FALSE(x.MappedWindowTitleStarting(run.pid, "Live Directory")) << "the choice opened the directory";
  ASSERT_TRUE(x.SendDelete(*users));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*users); }, 10000));
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(false, directory);
  if (HasFatalFailure()) return;
  std::optional<kc_test::XObserver::Image> image;
  ASSERT_TRUE(WaitFor([&] { return (image = x.Grab(*directory)) && image->width > 0; }, 10000));
  EXPECT_EQ(image->width, 414) << "not the classic list";
}

// The Options button's menu, by the keys: View Size > Small makes the list's rows 25 high,
// so the list shows anew.
TEST_F(ProgramClassicDirectory, TheOptionsMenuSetsTheRowSize) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(true, directory);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(classicRow(*directory)) << "no row drawn";
  ASSERT_TRUE(x.FocusSteadily(*directory, 15000, 200));
  const auto before = x.Grab(*directory);
  ASSERT_TRUE(before);
  // The button keeps 13 pixels below it, 146 to 238 across.
  ASSERT_TRUE(x.Click(*directory, 146 + 46, before->height - 13 - 11));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 15000)) << "the Options button opened no menu";
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  for (unsigned long key : {0xff54ul, 0xff54ul, 0xff53ul, 0xff0dul}) {  // Down, Down: View Size; Right: Small; Return
    ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 15000));
    pointer.TypeKey(key);
  }
  EXPECT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 15000)) << "the Options menu took no key";
  EXPECT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*directory);
    return now && now->width == before->width && now->height == before->height &&
           now->Differences(*before, 0, 30, now->width, now->height - 80) > 200;
  }, 20000)) << "View Size > Small from the Options menu left the rows as they were";
}

// The Options button's menu as it is seen: the categories, each shown or not by itself,
// carry check marks; the view sizes, of which one is chosen, a radio mark.
TEST_F(ProgramClassicDirectory, TheOptionsMenusViewSizesAreAChoiceOfOne) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(true, directory);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(classicRow(*directory)) << "no row drawn";
  ASSERT_TRUE(x.FocusSteadily(*directory, 15000, 200));
  const auto shown = x.Grab(*directory);
  ASSERT_TRUE(shown);
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  // The menu's submenu that Down (n times) and Right open, and its first mark; the menu
  // closed again.
  auto markOf = [&](int down) -> std::optional<MenuMark> {
    if (!x.Click(*directory, 146 + 46, shown->height - 13 - 11) ||
        !WaitFor([&] { return !x.MappedMenus().empty(); }, 15000))
      return std::nullopt;
    for (int i = 0; i < down; ++i) pointer.TypeKey(0xff54);
    pointer.TypeKey(0xff53);
    std::optional<kc_test::XObserver::Image> sub;
    const bool seen =
        WaitFor([&] { return x.MappedMenus().size() >= 2 && (sub = RightmostMenu(x)) && FirstMark(*sub); }, 15000);
    for (int i = 0; i < 4 && !x.MappedMenus().empty(); ++i) {
      pointer.TypeKey(0xff1b);
      WaitFor([&] { return x.MappedMenus().empty(); }, 2000);
    }
    return seen ? FirstMark(*sub) : std::nullopt;
  };
  const auto check = markOf(1);  // Categories
  ASSERT_TRUE(check) << "no mark in the Categories submenu";
  const auto radio = markOf(2);  // View Size
  ASSERT_TRUE(radio) << "no mark in the View Size submenu";
  EXPECT_FALSE(SameShape(*check, *radio)) << "the view size is marked with a check mark";
}

// The classic window's own menu bar, by the keys: File > Refresh Icons asks the maker's
// directory for its list again.
TEST_F(ProgramClassicDirectory, FileRefreshIconsAsksForTheDirectoryAgain) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(true, directory);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(classicRow(*directory)) << "no row drawn";
  auto asked = [&] {
    size_t n = 0;
    for (const auto& r : services.Requests()) n += r.path == "/webservice/directory/get/";
    return n;
  };
  const size_t before = asked();
  ASSERT_EQ(before, 2u) << "one for the page, one for the list that replaced it";
  ASSERT_TRUE(x.FocusSteadily(*directory, 15000, 200));
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  pointer.TypeKey(0xffc7);  // F10: the window's File menu
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 15000)) << "F10 opened no menu of the directory";
  pointer.TypeKey(0xff54);  // Down: Refresh Icons
  pointer.TypeKey(0xff0d);  // Return
  EXPECT_TRUE(WaitFor([&] { return asked() > before; }, 20000)) << "File > Refresh Icons did not fetch the directory again";
}

// The directory's servers name their own logos: one a loopback port of this machine, the
// other a logo at the portal's own host (reached over TLS at a loopback server by the
// profile's name map). The loopback port is asked nothing, and its server shows the default
// logo, not that port's picture; the portal's logo shows.
class ProgramDirectoryLogos : public ProgramDirectory {
protected:
  static constexpr uint32_t kPortalColour = 0xFF00FF, kTrapColour = 0x00FF00;
  static std::string solidPNG(uint32_t rgb) {
    auto p = fw::Picture::New(64, 64, 32);
    uint32_t* px = p->PixelsForOverwrite();
    for (int i = 0; i < 64 * 64; ++i) px[i] = 0xFF000000u | rgb;
    return p->ToData(fw::Picture::FormatPNG).ToString();
  }
  ProgramDirectoryLogos() {
    kdnsExtra += ",\"" + LiveDirectory::PortalHost() + ":443\":\"127.0.0.1:" + std::to_string(portal.Port()) + "\"";
    listing = R"({"directory":[{"name":"Garden Server","address":"garden.invalid:)" + std::to_string(garden.Port()) +
              R"(","category":"All Ages","population":3,"picture":"http://127.0.0.1:)" + std::to_string(trap.Port()) +
              R"(/admin?x"},{"name":"Portal Server","address":"far.invalid","category":"All Ages","population":0,)"
              R"("picture":"http://)" + LiveDirectory::PortalHost() + R"(/logos/own.png"}]})";
  }
  void SetUp() override {
    const char* old = std::getenv("SSL_CERT_FILE");
    keptCA = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SSL_CERT_FILE", kc_test::TestCerts().caFile.c_str(), 1);  // the program trusts the test CA
    ProgramDirectory::SetUp();
  }
  void TearDown() override {
    if (keptCA) setenv("SSL_CERT_FILE", keptCA->c_str(), 1);
    else unsetenv("SSL_CERT_FILE");
    ProgramDirectory::TearDown();
  }
  // How often the program has logged that it refused a logo at this machine's address.
  int64_t refusals() {
    const std::string ring = ReadText(run.SessionLog().parent_path() / "crashring.log");
    const std::string line = "directory picture blocked private address: 127.0.0.1 -> 127.0.0.1";
    const size_t at = ring.find(line);
    if (at == std::string::npos) return 0;
    const size_t repeat = ring.find(" (x", at);
    return repeat != std::string::npos && repeat < ring.find('\n', at) ? std::atoll(ring.c_str() + repeat + 3) : 1;
  }
  static int64_t pixelsOf(const kc_test::XObserver::Image& image, uint32_t rgb) {
    return std::count(image.pixels.begin(), image.pixels.end(), rgb);
  }

  std::optional<std::string> keptCA;
  kc_test::HttpTestServer trap {[](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, solidPNG(kTrapColour), {"Content-Type: image/png"});
  }};
  kc_test::HttpTestServer portal {[](const kc_test::HttpRequest& r) {
                                    if (r.path == "/logos/own.png")
                                      return kc_test::HttpReply::Full(200, solidPNG(kPortalColour), {"Content-Type: image/png"});
                                    return kc_test::HttpReply::Full(404, "");
                                  },
                                  true, kc_test::TestCerts().makerCert, kc_test::TestCerts().makerKey};
};

TEST_P(ProgramDirectoryLogos, ALogoOnThisMachineIsAskedNothingAndThePortalsShows) {
  std::optional<kc_test::XObserver::WindowId> directory;
  openDirectory(GetParam(), directory);
  if (HasFatalFailure()) return;
  // The page asked for both logos first; the classic list, opened after it, asks again.
  const int64_t roads = GetParam() ? 2 : 1;
  std::optional<kc_test::XObserver::Image> image;
  EXPECT_TRUE(WaitFor([&] {
    image = x.Grab(*directory);
    return image && pixelsOf(*image, kPortalColour) > 200 && refusals() >= roads;
  }, 30000)) << "portal asked " << portal.RequestCount() << ", refusals " << refusals() << ", this machine's port reached "
             << trap.Connections() << " times";
  EXPECT_EQ(trap.Connections(), 0) << "the directory reached a port of this machine";
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelsOf(*image, kTrapColour), 0) << "the logo of this machine's port is shown";
}

INSTANTIATE_TEST_SUITE_P(PageAndClassic, ProgramDirectoryLogos, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Classic" : "Page"; });

INSTANTIATE_TEST_SUITE_P(PageAndClassic, ProgramDirectory, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Classic" : "Page"; });

}  // namespace
