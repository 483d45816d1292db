// What room scripts reach in the real main window, with the script host and its window
// side installed as the program installs them: the status line, the script errors window,
// the HTML window for a received page and the user key on script downloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/App.h"
#include "app/ScriptHostWindow.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/pen_commands.h"
#include "core/ScriptHosts.h"
#include "host/ScriptHostInstall.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/gui/PromptDialog.h"
#include "ui/tabs/CustomTabPanelTabs.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "host/RoomScriptDownloader.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DragDrop.h"
#include "platform/loop/Loop.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HeldBudgetClock.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/PageAnswer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "tests/app/TestFiles.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/support/ScriptedServer.h"
#include "ui/ThemedCheckBox.h"
#include "ui/chatlog/ChatLog.h"
#include "windows/ScriptErrors.h"
#include "windows/browserwindow.h"
#include "platform/gui/Label.h"
#include "ui/Theme.h"

namespace {

class ScriptHostWindowTest : public testing::Test {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    fw::Application::StartForTests();
    Pref::ResetToInitialValues();
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
    Globals::MainClosed = false;
    data_ = kc_test::FreshFolder("scripthostwindow");
    Globals::App.UserSupport = fw::FolderItem(data_.string());
    Globals::SetDataFolder(Globals::App.UserSupport);
    RoomViewState::Shared() = RoomViewState {};
    MainWindowServices::Current() = MainWindowServices {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallMainWindowHooks();
    InstallScriptHost();
    InstallScriptHostWindow();
    KeldarController::ResetErrorFold();
    KeldarPenCommands::ResetWebsitePace();
    w = Main();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    room = w->currentroom;
    ASSERT_TRUE(room);
  }
  void TearDown() override {
    if (auto e = ScriptErrors::IfOpen()) e->Close();
    if (auto b = browserwindow::IfOpen()) b->Close();
    KeldarController::ResetErrorFold();
    room.reset();
    w.reset();
    ForgetMainWindow();
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    UninstallMainWindowHooks();
    MainWindowServices::Current() = MainWindowServices {};
    Globals::App.UserSupport = fw::FolderItem();
    Globals::SetDataFolder(fw::FolderItem());
    Pref::ResetToInitialValues();
    Pref::Screens = nullptr;
    RoomViewState::Shared() = RoomViewState {};
    fw::DoEvents(0);
    app.reset();
  }
  std::unique_ptr<AppClass> app;
  std::shared_ptr<class Main> w;
  std::shared_ptr<TheRoom> room;
  std::filesystem::path data_;

  static std::string errorLog() {
    auto e = ScriptErrors::IfOpen();
    return e ? e->edtScriptErrorssLog->Text() : std::string("(no window)");
  }
  // The colour of the log's character at the start of the text's first occurrence.
  static uint32_t colourAt(const std::string& text) {
    auto e = ScriptErrors::IfOpen();
    const std::string all = e->edtScriptErrorssLog->Text();
    const size_t byte = all.find(text);
    if (byte == std::string::npos) return 0xFFFFFFFF;
    int64_t chars = 0;
    for (size_t i = 0; i < byte; ++i)
      if ((static_cast<unsigned char>(all[i]) & 0xC0) != 0x80) ++chars;
    const auto style = e->edtScriptErrorssLog->CharStyle(chars);
    return style.color ? uint32_t(style.color->ToInteger() & 0xFFFFFF) : 0xFFFFFFFF;
  }
};

TEST_F(ScriptHostWindowTest, TheShownRoomsScriptWritesTheStatusLine) {
  KeldarController::Of(*room).executeScript("\"Fish & chips\" STATUSMSG", false);
  EXPECT_EQ(w->StatusMsg(), "Fish & chips");
  KeldarController::Of(*room).executeScript("\"Green\" \"#00FF00\" 5 STATUSMSGEX", false);
  EXPECT_EQ(w->StatusMsg(), "Green");
  EXPECT_EQ(w->StaticText2()->TextColor(), fw::Color::RGB(0, 255, 0)) << "the line is not in the script's colour";
  // A plain message after it is in the theme's colour again.
  KeldarController::Of(*room).executeScript("\"Plain\" STATUSMSG", false);
  EXPECT_EQ(w->StatusMsg(), "Plain");
  EXPECT_EQ(w->StaticText2()->TextColor(), Theme::StatusMsgColor(false));
  KeldarController::Of(*room).executeScript("\"Green\" \"#00FF00\" 5 STATUSMSGEX", false);
  EXPECT_TRUE(HostHooks::Get().IsCurrentRoom(*room));

  // A room in another tab shows nothing.
  TheRoom background;
  EXPECT_FALSE(HostHooks::Get().IsCurrentRoom(background));
  KeldarController::Of(background).executeScript("\"Elsewhere\" STATUSMSG \"Elsewhere\" \"red\" 5 STATUSMSGEX", false);
  EXPECT_EQ(w->StatusMsg(), "Green");
  background.Destroy();
}

TEST_F(ScriptHostWindowTest, AFailingScriptIsReportedInTheScriptErrorsWindow) {
  ASSERT_FALSE(ScriptErrors::IfOpen());
  KeldarController::Of(*room).executeScript("POP", false);
  ASSERT_TRUE(ScriptErrors::IfOpen()) << "the first report opens the window";
  EXPECT_TRUE(ScriptErrors::IfOpen()->Visible());
  const std::string first = errorLog();
  EXPECT_NE(first.find(std::string(40, '-')), std::string::npos) << first;
  EXPECT_NE(first.find("Zirnscript error in User-provided Script"), std::string::npos) << first;
  EXPECT_EQ(colourAt("Zirnscript error in"), 0xFF0000u);
  EXPECT_EQ(colourAt(std::string(40, '-')), 0x808080u);

  // The same failure again folds: nothing new is written.
  KeldarController::Of(*room).executeScript("POP", false);
  EXPECT_EQ(errorLog(), first);

  // Suppressing: the stored choice and this run's switch both change, and reports stop.
  auto window = ScriptErrors::IfOpen();
  window->CheckBox1->SetValue(true);
  window->CheckBox1_Action();
  EXPECT_TRUE(Pref::scriptErrorsHidden);
  EXPECT_FALSE(w->ShowScriptErrors);
  KeldarController::Of(*room).executeScript("1 POP POP", false);
  EXPECT_EQ(errorLog(), first);

  // OK closes it; the next report brings it back, empty but for that report.
  window->CheckBox1->SetValue(false);
  window->CheckBox1_Action();
  window->PushButton1_Action();
  EXPECT_FALSE(ScriptErrors::IfOpen());
  window.reset();
  KeldarController::Of(*room).executeScript("1 POP POP", false);
  ASSERT_TRUE(ScriptErrors::IfOpen());
  const std::string again = errorLog();
  const std::string rule(40, '-');
  const size_t count = again.find("  (previous error repeated 1 more time(s))");
  ASSERT_NE(count, std::string::npos) << again;
  EXPECT_LT(count, again.find(rule)) << "the count of the folded repeat comes first";
  EXPECT_EQ(again.find(rule), again.rfind(rule)) << "the earlier report is gone with the window: " << again;
}

// The Error window worked by hand: the suppress box ticked with a click stops the reports
// (and is remembered); Control+Return and Escape leave the window open, Return closes it.
TEST_F(ScriptHostWindowTest, TheErrorWindowsBoxAndKeysByHand) {
  KeldarController::Of(*room).executeScript("POP", false);
  ASSERT_TRUE(ScriptErrors::IfOpen());
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> win;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (win = x.MappedWindowTitled(getpid(), "Error")).has_value(); }, 10000));
  ASSERT_TRUE(x.Raise(*win));
  // Each click on the box lands a little further along it, so that none makes a double click.
  int along = 20;
  ASSERT_TRUE(x.Click(*win, along, 148));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Pref::scriptErrorsHidden; }, 10000)) << "the click ticked nothing";
  EXPECT_FALSE(w->ShowScriptErrors);
  const std::string before = errorLog();
  KeldarController::Of(*room).executeScript("1 POP POP", false);
  EXPECT_EQ(errorLog(), before) << "a suppressed report was written";

  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.FocusSteadily(*win, 200, 100); }, 10000));
  for (auto [key, control] : {std::pair {"Return", true}, {"Escape", false}}) {
    ASSERT_TRUE(x.PressKey(key, control));
    // The key is handled once the loop has run past it: a click on the box after it.
    const bool was = Pref::scriptErrorsHidden;
    along += 40;
    ASSERT_TRUE(x.Click(*win, along, 148));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Pref::scriptErrorsHidden != was; }, 10000));
    EXPECT_TRUE(ScriptErrors::IfOpen()) << key << (control ? " with Control" : "") << " closed the window";
  }
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !ScriptErrors::IfOpen(); }, 10000)) << "Return left the window open";
}

// A script tracing distinct long lines in a loop: the window takes its lines at the
// scripts' pace for the chat log, the rest counted in one line after them, and each long
// line is shown by its head with its whole length said.
TEST_F(ScriptHostWindowTest, ManyLongTracedLinesAreShownAtTheScriptsPaceCutWithTheirLength) {
  kc_test::HeldBudgetClock clock;
  // Lines of 4,102 to 4,104 bytes: "<n> " and 4 KiB of letters.
  KeldarController::Of(*room).executeScript(
      "\"x\" L = 0 J = { L L & L = J ++ } { J 12 < } WHILE "
      "0 I = { I ITOA \" \" & L & _TRACE I ++ } { I 1000 < } WHILE",
      false);
  ASSERT_TRUE(ScriptErrors::IfOpen());
  const std::string fold = " more lines from scripts left out of the log (too many a second)";
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return errorLog().find(fold) != std::string::npos; }, 10000)) << errorLog();
  std::vector<std::string> lines;
  const std::string all = errorLog();
  for (size_t at = 0; at < all.size();) {
    const size_t end = std::min(all.find('\n', at), all.size());
    lines.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());  // the break before the first line
  // A report is three lines (its rule, its heading, the text): 3,000 asked for.
  ASSERT_EQ(lines.size(), size_t(TheRoom::kScriptLinesBurst) + 1) << all.substr(0, 2000);
  EXPECT_EQ(lines.back(), std::to_string(3000 - int64_t(TheRoom::kScriptLinesBurst)) + fold);
  int traced = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 1100u) << i;
    if (i % 3 != 2) continue;
    const std::string n = std::to_string(i / 3);
    EXPECT_EQ(lines[i].substr(0, n.size() + 2), n + " x") << i;
    EXPECT_NE(lines[i].find(" ... (cut: the line has " + std::to_string(n.size() + 1 + 4096) + " bytes)"),
              std::string::npos) << lines[i].substr(lines[i].size() - 60);
    ++traced;
  }
  EXPECT_EQ(traced, int(TheRoom::kScriptLinesBurst) / 3);
}

// A received page shows in the HTML window as a plain web page of the address it came
// from: it cannot load a local file, nor take the viewer to one, but may go on to web pages.
TEST_F(ScriptHostWindowTest, AReceivedPageShowsInTheHTMLWindowWithoutLocalFileAccess) {
  const auto local = data_ / "local.png";
  {
    auto png = fw::Picture::New(4, 4, 32);
    const std::string bytes = png->ToData(fw::Picture::FormatPNG).ToString();
    std::ofstream(local, std::ios::binary) << bytes;
  }
  const std::string page = "<html><head><title>t</title></head><body><p id='p'>hello</p>"
                           "<img src='file://" + local.string() +
                           "' onload=\"document.title='loaded'\" onerror=\"document.title='refused'\"></body></html>";
  kc_test::HttpTestServer server([&](const kc_test::HttpRequest& r) {
    if (r.path == "/next.html") return kc_test::HttpReply::Full(200, "<p>next</p>", {"Content-Type: text/html"});
    return kc_test::HttpReply::Full(200, page, {"Content-Type: text/html; charset=utf-8"});
  });
  Pref::UserKey = "uk-7f3a";
  room->serverhttp = server.BaseURL() + "/media/";
  auto& kc = KeldarController::Of(*room);
  kc.setIsRoomScript(true);
  auto& loader = static_cast<RoomScriptDownloader&>(kc.initScriptLoader());
  kc.setIsRoomScript(false);
  // This room has no chat server, beside which the address rule would admit the loopback
  // server; the rule is tested with a real session.
  loader.ConnectAllowed = nullptr;
  loader.QueueSpot(5, room->roomVisit);
  loader.setGetHeaders();
  loader.DownloadPage(server.BaseURL() + "/media/page.html", true);
  ASSERT_TRUE(server.WaitForRequests(1));
  EXPECT_EQ(server.Requests()[0].Header("Userkey"), "uk-7f3a") << "the stored user key goes to the media host";

  ASSERT_TRUE(kc_test::RunLoopUntil([] { return browserwindow::IfOpen() != nullptr; }, 10000));
  auto b = browserwindow::IfOpen();
  EXPECT_EQ(b->Title(), "page.html");
  auto viewer = b->HTMLViewer1;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return viewer->Title() == "loaded" || viewer->Title() == "refused"; }, 15000))
      << viewer->Title();
  EXPECT_EQ(viewer->Title(), "refused") << "a local file is out of the page's reach";
  const auto answer =
      kc_test::EvaluateInPage(*viewer, "document.getElementById('p').textContent + '|' + location.href", 10000);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error.empty() ? answer->json : "error " + answer->error, "\"hello|" + server.BaseURL() + "/media/page.html\"");

  viewer->ExecuteJavaScript("location.href = 'file://" + local.string() + "';");
  fw::RunLoopUntil([] { return false; }, 400);
  EXPECT_EQ(viewer->URL(), server.BaseURL() + "/media/page.html") << "the viewer never goes to a local file";
  viewer->ExecuteJavaScript("location.href = '/next.html';");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return viewer->URL() == server.BaseURL() + "/next.html"; }, 10000))
      << viewer->URL();
}

// LOADWEBSITE opens the browser window where it last stood and shows the address in it;
// a second one replaces the page in the same window.
TEST_F(ScriptHostWindowTest, LoadWebsiteOpensTheBrowserWindowAtItsPlaceAndReplacesItsPage) {
  ASSERT_FALSE(browserwindow::IfOpen());
  // The page's name resolves to nothing, whatever name service the machine has.
  struct NoNames {
    NoNames() { Globals::ScriptHostResolver = [](const std::string&) { return std::vector<std::string> {}; }; }
    ~NoNames() { Globals::ScriptHostResolver = Globals::ResolveHostAddresses; }
  } names;
  Pref::BrowserWindowXY = {150, 210, 300, 420};
  auto& kc = KeldarController::Of(*room);
  kc.executeScript("\"https://pages.example/one\" LOADWEBSITE", false);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { auto b = browserwindow::IfOpen(); return b && b->Visible(); }, 10000));
  auto b = browserwindow::IfOpen();
  EXPECT_TRUE(kc_test::RunLoopUntil(
      [&] { return b->Top() == 150 && b->Left() == 210 && b->Height() == 300 && b->Width() == 420; }, 10000))
      << b->Top() << "," << b->Left() << " " << b->Height() << "x" << b->Width();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return b->HTMLViewer1->URL() == "https://pages.example/one"; }, 10000))
      << b->HTMLViewer1->URL();

  kc.executeScript("\"https://pages.example/two\" LOADWEBSITE", false);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return b->HTMLViewer1->URL() == "https://pages.example/two"; }, 10000))
      << b->HTMLViewer1->URL();
  EXPECT_EQ(browserwindow::IfOpen(), b) << "the same window";
}

// A room loading fifty pages in one run: the browser window shows the first, and the last
// once two seconds have passed, the ones between dropped with one line. The user closing the
// window by its close box in between does not bring it back before then.
TEST_F(ScriptHostWindowTest, LoadWebsiteInALoopShowsTheFirstPageThenTheLastOneAGapLater) {
  kc_test::ClearCrashRing();
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  auto& kc = KeldarController::Of(*room);
  std::vector<std::string> seen;
  int windows = 0;
  std::shared_ptr<browserwindow> last;
  const auto watch = [&] {
    auto b = browserwindow::IfOpen();
    if (b && b != last) ++windows;
    last = b;
    if (b && (seen.empty() || seen.back() != b->HTMLViewer1->URL()) && !b->HTMLViewer1->URL().empty())
      seen.push_back(b->HTMLViewer1->URL());
  };
  kc.executeScript("0 I = { \"http://203.0.113.\" I ITOA & \"/\" & LOADWEBSITE I ++ } { I 50 < } WHILE", false);
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { watch(); return !seen.empty(); }, 10000));
  EXPECT_EQ(seen.front(), "http://203.0.113.0/");
  auto b = browserwindow::IfOpen();
  b->SetTitle("Pages");
  std::optional<kc_test::XObserver::WindowId> shown;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { watch(); return (shown = x.MappedWindowTitled(getpid(), "Pages")).has_value(); }, 10000));
  ASSERT_TRUE(x.SendDelete(*shown));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { watch(); return !browserwindow::IfOpen(); }, 10000));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { watch(); return seen.back() == "http://203.0.113.49/"; }, 10000))
      << testing::PrintToString(seen);
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1500)) << "a gap after the first";
  EXPECT_EQ(seen, (std::vector<std::string> {"http://203.0.113.0/", "http://203.0.113.49/"}));
  EXPECT_EQ(windows, 2) << "shown once for each page";
  int drops = 0;
  for (const auto& line : Globals::mCrashRing) drops += line.find("LOADWEBSITE dropped address: ") != std::string::npos;
  EXPECT_EQ(drops, 1) << "one line for the burst";
}

// Pages a room's downloads receive keep LOADWEBSITE's pace, as they show in the same
// window: after a LOADWEBSITE, four pages received at once show only the last, a gap later,
// the ones between dropped with one line.
TEST_F(ScriptHostWindowTest, ReceivedPagesKeepLoadWebsitesPaceTheLastShownAGapLater) {
  kc_test::ClearCrashRing();
  struct NoNames {
    NoNames() { Globals::ScriptHostResolver = [](const std::string&) { return std::vector<std::string> {}; }; }
    ~NoNames() { Globals::ScriptHostResolver = Globals::ResolveHostAddresses; }
  } names;
  kc_test::HttpTestServer server([&](const kc_test::HttpRequest& r) {
    return kc_test::HttpReply::Full(200, "<p>" + r.path + "</p>", {"Content-Type: text/html"});
  });
  room->serverhttp = server.BaseURL() + "/media/";
  auto& kc = KeldarController::Of(*room);
  kc.executeScript("\"https://pages.example/one\" LOADWEBSITE", false);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { auto b = browserwindow::IfOpen(); return b && b->Visible(); }, 10000));
  auto b = browserwindow::IfOpen();
  std::vector<std::string> titles;
  const auto watch = [&] {
    if (!b->Title().empty() && (titles.empty() || titles.back() != b->Title())) titles.push_back(b->Title());
  };
  b->SetTitle("");
  kc.setIsRoomScript(true);
  auto& loader = static_cast<RoomScriptDownloader&>(kc.initScriptLoader());
  kc.setIsRoomScript(false);
  loader.ConnectAllowed = nullptr;
  const auto asked = std::chrono::steady_clock::now();
  for (int i = 1; i <= 4; ++i) {
    loader.QueueSpot(5, room->roomVisit);
    loader.setGetHeaders();
    loader.DownloadPage(server.BaseURL() + "/media/p" + std::to_string(i) + ".html", true);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { watch(); return server.Requests().size() >= size_t(i); }, 10000));
  }
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { watch(); return !titles.empty(); }, 10000));
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000)) << "a gap after the address";
  fw::DoEvents(300);  // room for another page, which must not come
  watch();
  EXPECT_EQ(titles, (std::vector<std::string> {"p4.html"}));
  EXPECT_EQ(browserwindow::IfOpen(), b) << "the same window";
  int drops = 0;
  for (const auto& line : Globals::mCrashRing) drops += line.find("received page dropped: ") != std::string::npos;
  EXPECT_EQ(drops, 1) << "one line for the burst";
}

// Names that resolve only when let go, one for each name let go, all once the test ends;
// "quick.test" resolves at once. Each resolves to an address out on the network.
class HeldNames {
public:
  HeldNames() : state(std::make_shared<State>()) {
    Globals::ScriptHostResolver = [s = state](const std::string& host) {
      std::unique_lock<std::mutex> held(s->lock);
      if (host != "quick.test") {
        s->moved.wait(held, [&] { return s->all || s->tokens > 0; });
        if (!s->all) --s->tokens;
      }
      return std::vector<std::string> {"203.0.113.5"};
    };
  }
  ~HeldNames() {
    LetGo(0, true);
    Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
  }
  void LetGo(int names, bool all = false) {
    {
      std::lock_guard<std::mutex> held(state->lock);
      state->tokens += names;
      state->all = state->all || all;
    }
    state->moved.notify_all();
  }

private:
  struct State {
    std::mutex lock;
    std::condition_variable moved;
    int tokens { 0 };
    bool all { false };
  };
  std::shared_ptr<State> state;
};

// The addresses the browser window has shown, in order, as the loop runs.
struct ShownPages {
  std::vector<std::string> seen;
  void operator()() {
    auto b = browserwindow::IfOpen();
    if (!b) return;
    const std::string url = b->HTMLViewer1->URL();
    if (!url.empty() && (seen.empty() || seen.back() != url)) seen.push_back(url);
  }
};

bool RingHolds(const std::string& text) {
  for (const auto& line : Globals::mCrashRing)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// A room whose entry asks for sixteen pages of slow names, then for one of a name that
// answers at once: that page is not refused but waits for a look-up to end, and is shown once
// its own check answers; the slow names answered after it never take its place.
TEST_F(ScriptHostWindowTest, APageAskedBehindTheRoomsSlowNamesIsLoadedOnceALookupEnds) {
  kc_test::ClearCrashRing();
  HeldNames names;
  auto& kc = KeldarController::Of(*room);
  kc.CachedZirnEvents = kc.scriptManager->parseEventHandlers(
      "ON ENTER { 0 I = { \"http://slow\" I ITOA & \".test/\" & LOADWEBSITE I ++ } { I 16 < } WHILE }"
      " ON ALARM { \"http://quick.test/page\" LOADWEBSITE }");
  kc.triggerCachedScript("ENTER");
  kc.triggerCachedScript("ALARM");
  ASSERT_EQ(kc.hostLookups->underWay, Globals::kMaxScriptHostLookups);
  EXPECT_FALSE(RingHolds("LOADWEBSITE refused address: http://quick.test/page")) << Globals::DumpCrashLog();
  ShownPages pages;
  names.LetGo(1);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { pages(); return !pages.seen.empty() && pages.seen.back() == "http://quick.test/page"; }, 15000))
      << testing::PrintToString(pages.seen);
  names.LetGo(0, true);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { pages(); return kc.hostLookups->underWay == 0; }, 15000));
  fw::DoEvents(0);
  pages();
  ASSERT_EQ(pages.seen.size(), 2u) << testing::PrintToString(pages.seen);
  EXPECT_EQ(pages.seen[0].rfind("http://slow", 0), 0u) << "the name let go shows first";
  EXPECT_EQ(pages.seen[1], "http://quick.test/page");
  EXPECT_FALSE(RingHolds("LOADWEBSITE refused address: http://quick.test/page")) << Globals::DumpCrashLog();
}

// One tab's scripts hold sixteen slow names; the user clicks the other tab on the strip, whose
// room's page and desktop page reach the browser window and the desktop's browser.
TEST_F(ScriptHostWindowTest, AnotherTabsPagesPassWhileOneTabWaitsForSlowNames) {
  kc_test::ClearCrashRing();
  const auto handed = kc_test::FreshFolder("handed-pages") / "handed.txt";
  kc_app_test::InstallDesktopHandler(kc_test::TestRoot(), handed, {"x-scheme-handler/http", "x-scheme-handler/https"});
  struct Unhandled {
    ~Unhandled() {
      std::error_code ec;
      std::filesystem::remove(kc_test::TestRoot() / "config" / "mimeapps.list", ec);
      std::filesystem::remove(kc_test::TestRoot() / "data" / "applications" / "kc-handed.desktop", ec);
    }
  } unhandled;
  HeldNames names;
  w->ROOMappend(false);
  auto strip = w->CustomTabPanelTabs1();
  ASSERT_EQ(strip->tabCount(), 2);
  strip->setValue(0);
  ASSERT_EQ(w->currentroom, room);
  auto second = w->roomarray.at(1);
  auto& first = KeldarController::Of(*room);
  first.CachedZirnEvents = first.scriptManager->parseEventHandlers(
      "ON ENTER { 0 I = { \"http://slow\" I ITOA & \".test/\" & GOTOURL I ++ } { I 16 < } WHILE }");
  first.triggerCachedScript("ENTER");
  ASSERT_EQ(first.hostLookups->underWay, Globals::kMaxScriptHostLookups);

  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  w->SetTitle("Two Tabs");
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Two Tabs")).has_value(); }, 10000));
  ASSERT_TRUE(x.Raise(*id));
  const auto& tab = strip->tabs[1];
  // The window's menu bar lies above its controls.
  int sx = 0, sy = 0, width = 0, height = 0;
  ASSERT_TRUE(x.ScreenRect(*id, sx, sy, width, height));
  const int bar = height - int(w->Height());
  ASSERT_TRUE(x.Click(*id, int(strip->Left() + tab.x() + tab.width() / 2), bar + int(strip->Top() + tab.y() + tab.height() / 2)));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->currentroom == second; }, 10000)) << "the click switched no tab";

  auto& shown = KeldarController::Of(*second);
  shown.CachedZirnEvents = shown.scriptManager->parseEventHandlers(
      "ON ENTER { \"http://quick.test/two\" LOADWEBSITE \"http://quick.test/desk\" GOTOURL }");
  shown.triggerCachedScript("ENTER");
  EXPECT_TRUE(kc_test::RunLoopUntil([] {
    auto b = browserwindow::IfOpen();
    return b && b->HTMLViewer1->URL() == "http://quick.test/two";
  }, 15000)) << Globals::DumpCrashLog();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_app_test::ReadText(handed) == "http://quick.test/desk\n"; }, 15000))
      << kc_app_test::ReadText(handed) << Globals::DumpCrashLog();
  names.LetGo(0, true);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return first.hostLookups->underWay == 0; }, 15000));
  EXPECT_EQ(kc_app_test::ReadText(handed), "http://quick.test/desk\n") << "the hidden tab's pages stay unopened";
}

// The shown tab logged on to a scripted server, which takes it from room to room: each room's
// spot 2 carries the script given.
class ScriptHostWindowVisitTest : public ScriptHostWindowTest {
protected:
  void SetUp() override {
    ScriptHostWindowTest::SetUp();
    if (HasFatalFailure()) return;
    KeldarCrypt::InitializeEncryption();
    const std::string address = "scripted.invalid:" + std::to_string(server.Port());
    if (!Pref::kdns) Pref::kdns.emplace();
    (*Pref::kdns)[address] = "127.0.0.1:" + std::to_string(server.Port());
    server.Send(kc_test::Opening(false));
    room->StartConnection(address, "Me", false);
    ASSERT_TRUE(server.WaitForBytes(140)) << "no log-on";
    server.Send(kc_app_test::Welcome(kOwnId, kc_app_test::RoomWithSpots(1, "Lobby", {}) + Own()));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room->fullyloggedin && room->ROOMINFOid == 1; }, 20000));
  }
  void TearDown() override {
    room->Disconnect();
    ScriptHostWindowTest::TearDown();
  }
  static std::string Own() {
    return kc_test::Message(kc_test::T("nprs"), kc_app_test::Occupant(kOwnId, 200, 200, "Me"), kOwnId, false);
  }
  void Enter(int16_t id, const std::string& script) {
    server.Send(kc_app_test::RoomWithSpots(id, "Room" + std::to_string(id), {script}) + Own() +
                kc_test::Message(kc_test::T("endr"), "", 0, false));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room->ROOMINFOid == id && room->door.size() == 1; }, 20000));
  }
  bool Said(const std::string& text, int ms = 20000) {
    const std::string talk = kc_test::Message(kc_test::T("talk"), text + '\0', kOwnId, false);
    return kc_test::RunLoopUntil([&] { return server.Received().find(talk) != std::string::npos; }, ms);
  }
  static constexpr int32_t kOwnId = 12;
  kc_test::ScriptedServer server;
};

// A page waiting out the two seconds between pages when its room is left belongs to that
// room: it is dropped with the line of a page whose host was found too late. A page a room's
// request received waits the same, and is shown in the room the tab has gone on to.
TEST_F(ScriptHostWindowVisitTest, AnAddressWaitingOutThePagesGapIsDroppedWithItsRoomAReceivedPageShown) {
  kc_test::ClearCrashRing();
  kc_test::HeldBudgetClock clock;
  // The page is answered once the test lets it go.
  std::mutex mutex;
  std::condition_variable moved;
  bool answer = false;
  kc_test::HttpTestServer web([&](const kc_test::HttpRequest& r) {
    std::unique_lock<std::mutex> lock(mutex);
    moved.wait(lock, [&] { return answer; });
    return kc_test::HttpReply::Full(200, "<p>" + r.path + "</p>", {"Content-Type: text/html"});
  });
  const auto letGo = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      answer = true;
    }
    moved.notify_all();
  };
  struct Release {
    std::function<void()> go;
    ~Release() { go(); }
  } release {letGo};  // before the server's threads are waited for
  auto url = [] {
    auto b = browserwindow::IfOpen();
    return b ? b->HTMLViewer1->URL() : std::string();
  };
  // Addresses by number: their checks answer in the order asked, with no look-up.
  Enter(5, "ON ENTER { \"http://203.0.113.1/one\" LOADWEBSITE \"http://203.0.113.1/two\" LOADWEBSITE }");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return url() == "http://203.0.113.1/one"; }, 10000)) << url();
  Enter(7, "ON ENTER { \"in 7\" SAY }");
  ASSERT_TRUE(Said("in 7"));
  kc_test::HeldBudgetClock::now += 3e6;
  const std::string dropped = "Dropped as its room was left: http://203.0.113.1/two";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return RingHolds(dropped); }, 10000)) << Globals::DumpCrashLog();
  EXPECT_EQ(url(), "http://203.0.113.1/one") << "the left room's page opened";

  kc_test::HeldBudgetClock::now += 3e6;
  room->serverhttp = web.BaseURL() + "/media/";
  Enter(8, "ON ENTER { \"http://203.0.113.1/three\" LOADWEBSITE \"" + web.BaseURL() + "/media/got.html\" HTTPGET }");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return url() == "http://203.0.113.1/three"; }, 10000)) << url();
  auto b = browserwindow::IfOpen();
  b->SetTitle("");
  ASSERT_TRUE(web.WaitForRequests(1));
  letGo();
  fw::DoEvents(100);
  EXPECT_EQ(b->Title(), "") << "shown within the gap";
  Enter(9, "ON ENTER { \"in 9\" SAY }");
  ASSERT_TRUE(Said("in 9"));
  kc_test::HeldBudgetClock::now += 3e6;
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return b->Title() == "got.html"; }, 10000)) << b->Title();
}

// A left room's requests get a few seconds more on the deadline's clock, held here: a post
// answered within them is handled as any answer after its room was left (its received script
// runs, the spot hears nothing), and frees its socket; a fetch never answered holds the next
// room's fetch behind it only until the clock passes them, when it is ended with the stale
// line and the next room's fetch is asked and heard.
TEST_F(ScriptHostWindowVisitTest, ALeftRoomsRequestsGetAFewSecondsThenTheNextRoomsTakeTheirSockets) {
  kc_test::ClearCrashRing();
  static double now = 1e12;
  struct HeldClock {
    HeldClock() { RoomScriptDownloader::clockMicros = [] { return now; }; }
    ~HeldClock() { RoomScriptDownloader::clockMicros = &fw::Microseconds; }
  } clock;
  std::mutex mutex;
  std::condition_variable moved;
  bool lateGoes = false, ending = false;
  kc_test::HttpTestServer web([&](const kc_test::HttpRequest& r) {
    std::unique_lock<std::mutex> lock(mutex);
    if (r.path == "/media/late") {
      moved.wait(lock, [&] { return lateGoes; });
      return kc_test::HttpReply::Full(200, "\"posted late\" SAY", {"Content-Type: text/zirnscript"});
    }
    if (r.path == "/media/never") moved.wait(lock, [&] { return ending; });
    return kc_test::HttpReply::Full(200, "answered " + r.path, {"Content-Type: text/plain"});
  });
  // Before the server's threads are waited for.
  struct Release {
    std::function<void()> go;
    ~Release() { go(); }
  } release {[&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      lateGoes = ending = true;
    }
    moved.notify_all();
  }};
  room->serverhttp = web.BaseURL() + "/media/";
  const std::string heard = " ON HTTPRECEIVED { \"heard \" CONTENTS & SAY } ON HTTPERROR { \"failed\" SAY }";
  Enter(5, "ON ENTER { \"x=1\" \"" + web.BaseURL() + "/media/late\" HTTPPOST \"" + web.BaseURL() +
               "/media/never\" HTTPGET }" + heard);
  ASSERT_TRUE(web.WaitForRequests(2));
  Enter(7, "ON ENTER { \"" + web.BaseURL() + "/media/next\" HTTPGET \"y=2\" \"" + web.BaseURL() +
               "/media/nextpost\" HTTPPOST }" + heard);
  {
    std::lock_guard<std::mutex> lock(mutex);
    lateGoes = true;
  }
  moved.notify_all();
  EXPECT_TRUE(Said("posted late")) << "the left room's late answer was not handled";
  EXPECT_TRUE(Said("heard answered /media/nextpost")) << "the next room's post waited behind the left room's";
  EXPECT_TRUE(RingHolds("[STALE] the answer for spot 2 (")) << Globals::DumpCrashLog();
  fw::DoEvents(100);
  for (const auto& r : web.Requests()) EXPECT_NE(r.path, "/media/next") << "asked before the left room's fetch ended";
  now += RoomScriptDownloader::kLeftVisitSeconds * 1e6 + 1;
  EXPECT_TRUE(Said("heard answered /media/next")) << "the next room's fetch stayed behind the left room's";
  EXPECT_TRUE(RingHolds("[STALE] the answer for spot 2 (HTTPERROR) came after its room was left"))
      << Globals::DumpCrashLog();
  EXPECT_EQ(server.Received().find(kc_test::Message(kc_test::T("talk"), std::string("failed") + '\0', kOwnId, false)),
            std::string::npos)
      << "the left room's spot heard of its request";
}

TEST_F(ScriptHostWindowTest, ScriptCursorsShowOnTheRoomCanvas) {
  auto canvas = w->ChatEnvironment1()->bg;
  ASSERT_TRUE(canvas);
  struct Case {
    int64_t shape;
    std::shared_ptr<fw::MouseCursor> shown;
  };
  const Case cases[] = {{7, fw::MouseCursor::FingerPointer()}, {15, fw::MouseCursor::Wait()}, {0, nullptr},
                        {9, fw::MouseCursor::HandOpen()},      {-1, nullptr},                {2, fw::MouseCursor::ArrowEastWest()},
                        {16, nullptr}};
  for (const Case& c : cases) {
    KeldarController::Of(*room).executeScript(std::to_string(c.shape) + " SETCURSOR", false);
    EXPECT_EQ(KeldarController::Of(*room).customCursor, c.shown) << c.shape;
    EXPECT_EQ(fw::MouseCursor::ShownBy(*canvas), c.shown ? c.shown->NativeCursor() : nullptr) << c.shape;
  }
}

TEST_F(ScriptHostWindowTest, CursorPicturesComeFromTheGeneralThenTheServersFolder) {
  namespace fs = std::filesystem;
  room->serverMedia = "Testbed";
  const fs::path general = data_ / "Media" / "Pictures", server = data_ / "Media" / "Testbed" / "Pictures";
  fs::create_directories(general);
  fs::create_directories(server);
  const std::string png = fw::Picture::New(8, 8)->ToData(fw::Picture::FormatPNG).ToString();
  std::ofstream(general / "a.png") << "not a picture";
  std::ofstream(server / "a.png", std::ios::binary) << png;
  std::ofstream(server / "b.png", std::ios::binary) << png;
  KeldarController& kc = KeldarController::Of(*room);
  auto canvas = w->ChatEnvironment1()->bg;

  kc.executeScript("7 SETCURSOR 3 4 \"a.png\" SETCURSORPIC", false);
  EXPECT_EQ(kc.customCursor, nullptr) << "the general folder's file is no picture: the standard pointer";
  kc.executeScript("3 40 \"b.png\" SETCURSORPIC", false);
  ASSERT_TRUE(kc.customCursor) << "found in the server's folder";
  EXPECT_EQ(kc.customCursor->HotX(), 3);
  EXPECT_EQ(kc.customCursor->HotY(), 40) << "a hot spot outside the picture is kept as given";
  EXPECT_EQ(fw::MouseCursor::ShownBy(*canvas), kc.customCursor->NativeCursor());
  const auto before = kc.customCursor;
  kc_test::ClearCrashRing();
  kc.executeScript("1 1 \"c.png\" SETCURSORPIC 1 1 \"../Testbed/Pictures/b.png\" SETCURSORPIC", false);
  EXPECT_EQ(kc.customCursor, before) << "neither found nor allowed: nothing changes";
  bool refused = false;
  for (const auto& line : Globals::mCrashRing)
    refused = refused || line.find("SETCURSORPIC rejected filename: ../Testbed/Pictures/b.png") != std::string::npos;
  EXPECT_TRUE(refused);
}

// A room's picture of 36 megapixels (a small file) set as the cursor again and again: its
// decoding counts against the steps from its header, past what a run may take, so the run
// ends on its first step within a second of this thread's time, and the pointer stays.
TEST_F(ScriptHostWindowTest, AHugeCursorPictureEndsTheRunUndecoded) {
  namespace fs = std::filesystem;
  room->serverMedia = "Testbed";
  const fs::path server = data_ / "Media" / "Testbed" / "Pictures";
  fs::create_directories(server);
  auto huge = fw::Picture::New(6000, 6000, 32);
  std::fill_n(huge->PixelsForOverwrite(), 6000 * 6000, 0xFF336699u);
  std::ofstream(server / "huge.png", std::ios::binary) << huge->ToData(fw::Picture::FormatPNG).ToString();
  huge.reset();
  KeldarController& kc = KeldarController::Of(*room);
  const double t0 = fw::ThreadCpuMicroseconds();
  kc.executeScript("0 I = { 1 1 \"huge.png\" SETCURSORPIC I ++ } { I 3 < } WHILE", false);
  EXPECT_LT((fw::ThreadCpuMicroseconds() - t0) / 1e6, kc_test::ProcessorSecondsBound(1.0));
  EXPECT_EQ(kc.customCursor, nullptr);
}

// A 1 x 1 picture in files padded to megabytes: one past what a cursor may have is refused
// unread, and the standard pointer shows; the reading of one under it counts, so a room
// setting it again and again meets the step limit within a second of this thread's time.
TEST_F(ScriptHostWindowTest, CursorFilesCountTheirBytesAndHugeOnesAreRefused) {
  namespace fs = std::filesystem;
  room->serverMedia = "Testbed";
  const fs::path server = data_ / "Media" / "Testbed" / "Pictures";
  fs::create_directories(server);
  const std::string png = fw::Picture::New(1, 1)->ToData(fw::Picture::FormatPNG).ToString();
  std::ofstream(server / "padded.png", std::ios::binary) << png << std::string((4 << 20) - png.size() - 1, '\0');
  std::ofstream(server / "huge.png", std::ios::binary) << png << std::string(16 << 20, '\0');
  KeldarController& kc = KeldarController::Of(*room);
  kc.executeScript("1 1 \"padded.png\" SETCURSORPIC", false);
  ASSERT_TRUE(kc.customCursor) << "a padded picture under the bound is still a cursor";
  kc.executeScript("1 1 \"huge.png\" SETCURSORPIC", false);
  EXPECT_EQ(kc.customCursor, nullptr);
  EXPECT_EQ(fw::MouseCursor::ShownBy(*w->ChatEnvironment1()->bg), nullptr);
  const double t0 = fw::ThreadCpuMicroseconds();
  kc.executeScript("{ 1 1 \"padded.png\" SETCURSORPIC } { 1 } WHILE", false);
  EXPECT_LT((fw::ThreadCpuMicroseconds() - t0) / 1e6, kc_test::ProcessorSecondsBound(1.0));
}

}  // namespace

namespace {

// PROMPT from a background tab's script: its tab comes forward before the question, which
// the prompt window asks with the server's title; the answer is what the script gets.
TEST_F(ScriptHostWindowTest, APromptFromABackgroundTabBringsItForwardAndAnswers) {
  room->servername = "Testbed";
  w->ROOMappend(false);
  w->ROOMchange(1);
  ASSERT_NE(w->currentroom, room);
  std::shared_ptr<TheRoom> shownWhenAsked;
  std::string asked;
  fw::PromptTestHook = [&](const fw::PromptRequest& r) -> std::optional<std::optional<std::string>> {
    shownWhenAsked = w->currentroom;
    asked = r.Title + "|" + r.Message + "|" + r.DefaultText;
    return std::optional<std::string>("typed");
  };
  auto& kc = KeldarController::Of(*room);
  kc.CachedZirnEvents = kc.scriptManager->parseEventHandlers("ON ASK { \"Name?\" \"Bob\" PROMPT STATUSMSG }");
  kc.triggerCachedScript("ASK");
  fw::PromptTestHook = nullptr;
  EXPECT_EQ(shownWhenAsked, room);
  EXPECT_EQ(w->currentroom, room);
  EXPECT_EQ(asked, "The Testbed server says:|Name?|Bob");
  EXPECT_EQ(w->StatusMsg(), "typed");
}

// ISKEYDOWN's focus test is the main window's room view.
TEST_F(ScriptHostWindowTest, KeysNeedTheRoomViewsFocus) {
  auto view = w->ChatEnvironment1();
  ASSERT_TRUE(view);
  view->bg_GotFocus();
  EXPECT_TRUE(HostHooks::Get().RoomViewFocused());
  view->bg_LostFocus();
  EXPECT_FALSE(HostHooks::Get().RoomViewFocused());
}

}  // namespace

// A web address dropped on the room view goes to HTTPGET as the user's script's value:
// a quote in it ends nothing, and its host is checked as a script's would be.
TEST_F(ScriptHostWindowTest, ADroppedAddressIsFetchedAsTheUsersScriptWould) {
  kc_test::ClearCrashRing();
  fw::DragItem item;
  item.SetText("http://10.0.0.1/a\" SAY \"b");
  room->error = false;  // drops reach a room that is online
  w->ChatEnvironment1()->bg_DropObject(item, 0);
  room->error = true;
  EXPECT_NE(Globals::DumpCrashLog().find("[SEC] HTTPGET blocked private host: http://10.0.0.1/a\" SAY \"b"),
            std::string::npos)
      << Globals::DumpCrashLog();
  EXPECT_TRUE(KeldarController::Of(*room).CyborgScriptLoader) << "the user's downloader asked";
  EXPECT_FALSE(KeldarController::Of(*room).ScriptLoader);
}
