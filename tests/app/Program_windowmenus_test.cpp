// The running program's menu items that act on windows and the shown room, chosen as a
// person does (keys and the keyboard's menu navigation): Ctrl+S files the worn props in the
// bag, Ctrl+W closes the front window (the main window last, which ends the program), View
// > Fullscreen asks the window manager for full screen and back, View > Customize Toolbar
// opens its window, the cache purges empty the web engine's cache and fetch the room's
// pictures again, and the chat field takes the theme's panel colour at opening and on a
// switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"
#include "tests/support/BagFiles.h"
#include "tests/support/XStateRequests.h"
#include "wire/KeldarCrypt.h"

namespace {

using namespace kc_app_test;
namespace bf = kc_test::bagfiles;

class ProgramWindowMenus : public LoggedOnProgram {
protected:
  ProgramWindowMenus() : LoggedOnProgram("windowmenus") { KeldarCrypt::InitializeEncryption(); }

  // Each test prepares the profile first, then starts the program with Start.
  void SetUp() override {}
  bool Start() {
    LoggedOnProgram::SetUp();
    return !IsSkipped() && !HasFatalFailure();
  }

  fs::path Bag() const { return run.profile / "data" / "KeldarChat" / "PropBag.bundle"; }

  // Opens the menu bar with F10, moves right to the menu and down (or up, when the count is
  // negative) to the item, and chooses it.
  void Choose(int menu, int steps, const std::vector<std::string>& then = {}) {
    ASSERT_TRUE(x.FocusSteadily(*window));
    x.PressKey("F10");
    for (int i = 0; i < menu; ++i) x.PressKey("Right");
    for (int i = 0; i < std::abs(steps); ++i) x.PressKey(steps > 0 ? "Down" : "Up");
    for (const auto& key : then) x.PressKey(key);
    x.PressKey("Return");
  }

  // The dark theme's panel colour, not its input colour (0x3c3c3c), which every other text
  // field takes.
  static constexpr uint32_t kDarkPanel = 0x252526;
  // Below the room's picture (the menu bar, toolbar and tabs take about 90 rows above its
  // 400), where the chat bar lies, a field's worth of the colour shows. The tab strip above
  // the room has the panel colour too.
  bool ChatBarShows(uint32_t rgb) {
    auto image = x.Grab(*window);
    if (!image) return false;
    int64_t n = 0;
    for (int yy = 480; yy < image->height; ++yy)
      for (int xx = 0; xx < image->width; ++xx) n += image->At(xx, yy) == rgb;
    return n > 2000;
  }

  // The times the program asked the server for the file over the chat connection.
  size_t FileRequests(const std::string& name) {
    size_t n = 0;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "qFil" && m.body.find(char(name.size()) + name) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(ProgramWindowMenus, CtrlSFilesTheWornPropsInTheBagsCategory) {
  // The bag knows both props; its category lists neither. "Me" wears them.
  bf::Prop red("red", 404, 0x1111, 220, 20, 20), blue("blue", 505, 0x2222, 20, 20, 220);
  bf::WriteBag(Bag(), {red, blue}, {{"Trash.favs", {}}, {"KeldarChat.favs", {}}});
  ownOccupant = Occupant(kOwnId, 650, 420, "Me");
  const std::string worn = Big32(404) + Big32(0x1111) + Big32(505) + Big32(0x2222);
  ownOccupant.replace(8, worn.size(), worn);
  ownOccupant.replace(90, 2, Big16(2));
  if (!Start()) return;
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.PressKey("s", true));
  EXPECT_TRUE(WaitFor([&] {
    auto ids = bf::FavIds(Bag() / "KeldarChat.favs");
    std::sort(ids.begin(), ids.end());
    return ids == std::vector<int32_t> {404, 505};
  }, 20000)) << "the worn props are not in the category";
  // Saved again, nothing is listed twice.
  ASSERT_TRUE(x.PressKey("s", true));
  const size_t before = server.ReceivedSize();
  server.Send(Message(T("ping"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return server.Received().find("pong", before) != std::string::npos; }, 20000));
  EXPECT_EQ(bf::FavIds(Bag() / "KeldarChat.favs").size(), 2u);
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramWindowMenus, CtrlWClosesTheFrontWindowAndLastTheMainWindow) {
  if (!Start()) return;
  WaitForStartUpToSettle();
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  ASSERT_TRUE(x.FocusSteadily(*log));
  ASSERT_TRUE(x.PressKey("w", true));
  EXPECT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Chat Log"); }, 20000)) << "the chat log stayed";
  EXPECT_TRUE(x.IsMapped(*window)) << "the main window went with it";

  // The main window in front: it closes as its close button does, saying goodbye.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("w", true));
  EXPECT_TRUE(WaitFor([&] { return server.Received().find(kBye, 140) != std::string::npos; }, 20000))
      << "no goodbye reached the server";
  ASSERT_TRUE(run.WaitForExit(20000)) << "the program did not end";
  EXPECT_EQ(run.ExitCode(), 0);
}

// With no window manager, the chat log in front with the keyboard: a click on the main
// window's menu bar makes the main window the front one, so that its File menu and its
// shortcuts answer for it (Ctrl+T opens a tab, which shows the program's own title).
TEST_F(ProgramWindowMenus, AClickOnTheMenuBarBringsTheMainWindowsShortcutsBack) {
  if (!Start()) return;
  WaitForStartUpToSettle();
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  ASSERT_TRUE(x.FocusSteadily(*log));
  ASSERT_TRUE(x.Click(*window, 14, 8));  // "File"
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "the click opened no menu";
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 20000)) << "the menu stayed open";
  ASSERT_TRUE(x.PressKey("t", true));
  EXPECT_TRUE(WaitFor([&] { return x.Title(*window).rfind("KeldarChat v5", 0) == 0; }, 20000))
      << "Ctrl+T opened no tab; the title: " << x.Title(*window);
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramWindowMenus, TheViewMenuSwitchesFullScreenAndOpensTheToolbarCustomizer) {
  kc_test::XStateRequests wm;
  ASSERT_TRUE(wm.Ok());
  if (!Start()) return;
  WaitForStartUpToSettle();
  // View (the third menu): Toolbar, Customize Toolbar, Themes, then Fullscreen.
  auto fullScreenAsks = [&](long action) {
    return std::count_if(wm.Received().begin(), wm.Received().end(), [&](const auto& r) {
      return r.window == *window && r.action == action && r.property == "_NET_WM_STATE_FULLSCREEN";
    });
  };
  Choose(2, 4);
  EXPECT_TRUE(WaitFor([&] { return fullScreenAsks(1) == 1; }, 20000)) << "full screen was not asked for";
  Choose(2, 4);
  EXPECT_TRUE(WaitFor([&] { return fullScreenAsks(0) == 1; }, 20000)) << "the window did not ask to leave full screen";
  EXPECT_EQ(fullScreenAsks(1), 1);

  Choose(2, 2);
  EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitled(run.pid, "Customize Toolbar").has_value(); }, 20000))
      << "no customisation window";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramWindowMenus, TheCachePurgesEmptyTheWebCacheAndFetchThePicturesAgain) {
  // The web engine's cache under the profile's cache folder, and the room's background only
  // in the server's own media folder.
  const fs::path web = run.profile / "cache" / "KeldarChat" / "webkitgtk" / "WebKitCache";
  WriteText(web / "Records" / "entry", std::string(4096, 'x'));
  if (!Start()) return;
  WaitForStartUpToSettle();
  const fs::path media = run.profile / "data" / "KeldarChat" / "Media";
  fs::create_directories(media / "Testbed" / "Pictures");
  fs::copy_file(media / "Pictures" / "lobby.png", media / "Testbed" / "Pictures" / "lobby.png",
                fs::copy_options::overwrite_existing);
  fs::remove(media / "Pictures" / "lobby.png");

  // File (from its end: Quit, Reload, Save Avatar, Export, Import, Cache Control), then the
  // submenu's third item, Purge Web Cache.
  Choose(0, -6, {"Right", "Down", "Down"});
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(web / "Records" / "entry"); }, 20000)) << "the web cache was kept";
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "Web cache purged"); }, 20000))
      << "the purge was not reported in the room";

  // Purge Media Cache, the submenu's second item, asks first; Return answers OK.
  const size_t asked = FileRequests("lobby.png");
  Choose(0, -6, {"Right", "Down"});
  // The menu's own popups may still be mapped as the question comes up: the window that
  // takes the focus and keeps it is the question.
  ASSERT_TRUE(WaitFor([&] {
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && w != *window && x.Title(w) != "Chat Log" && x.FocusSteadily(w, 3000)) return true;
    return false;
  }, 30000)) << "no question";
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return FileRequests("lobby.png") > asked; }, 20000))
      << "the room did not ask for its background again";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramWindowMenus, AThemeSwitchGivesTheChatFieldThePanelColour) {
  if (!Start()) return;
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("~theme dark") && x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return ChatBarShows(kDarkPanel); }, 20000)) << "the chat field kept its colour";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramWindowMenus, TheChatFieldOpensInTheChosenThemesPanelColour) {
  WithProfilePrefs(run, [] {
    Pref::themeName = "dark";
    // A first start shows the toolbar and the chat log; a settings file says so.
    Pref::SetMenuChecked("OptionsToolbar", true);
    Pref::SetMenuChecked("OptionsChatLog", true);
    Pref::LoadSavePrefs(false);
  });
  if (!Start()) return;
  WaitForStartUpToSettle();
  EXPECT_TRUE(WaitFor([&] { return ChatBarShows(kDarkPanel); }, 20000)) << "the chat field is not in the theme's colour";
  CloseAndExpectCleanEnd();
}

}  // namespace
