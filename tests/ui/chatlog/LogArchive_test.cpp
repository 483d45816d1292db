// The chat log archive: file names read as servers and dates, the newest-first order, the
// export through a temporary file, and the archive window over a real "Chat Logs" folder.
#include "ui/chatlog/LogArchive.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>

#include <unistd.h>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/gui/FileDialogs.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/web/HTMLViewer.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/ListBarShown.h"
#include "tests/support/ListHeadingDrag.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/chatlog/LogArchiveViewer.h"
#include "ui/controls/SuperListBox.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogArchiveTest, FileNamesGiveServerShortAndLongDate) {
  struct Case {
    const char* name;
    const char* server;
    const char* date;
    const char* longDate;
  } cases[] = {
      {"Lobby - 3-7-2024.html", "Lobby", "3-7-2024", "March 7, 2024"},
      {"My - Place - 12-31-2023.html", "My - Place", "12-31-2023", "December 31, 2023"},
      {"Lobby 2tab - 3-7-2024.html", "Lobby 2tab", "3-7-2024", "March 7, 2024"},
      {"Lobby - 3-7-2024.HTML", "Lobby", "3-7-2024", "March 7, 2024"},
      {"Lobby - 13-1-2024.html", "Lobby", "13-1-2024", "13-1-2024"},
      {"Lobby - 3-7.html", "Lobby", "3-7", "3-7"},
      {"Lobby - 3-07-2024.html", "Lobby", "3-07-2024", "March 07, 2024"},
      {"Lobby - 3-7-2024-b.html", "Lobby", "3-7-2024-b", "March 7, 2024"},
      {"Lobby - x-7-2024.html", "Lobby", "x-7-2024", "x-7-2024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogArchive::getservername(c.name), c.server);
    EXPECT_EQ(LogArchive::getdate(c.name), c.date);
    EXPECT_EQ(LogArchive::getlongdate(c.date), c.longDate);
  }
  EXPECT_EQ(LogArchive::SortKey("10-2-2024"), 20241002);
  EXPECT_GT(LogArchive::SortKey("10-2-2024"), LogArchive::SortKey("9-30-2024")) << "numbers, not text";
  EXPECT_EQ(LogArchive::SortKey("3-7"), 0);
  // A thirty-digit part is read as a bounded number, not converted past its range.
  EXPECT_EQ(LogArchive::SortKey("1-1-999999999999999999999999999999"), 999999999LL * 10000 + 101);
}

class LogArchiveFolderTest : public kc_test::GuiTest {
protected:
  fs::path folder;
  void SetUp() override {
    GuiTest::SetUp();
    folder = Globals::ChatLogsFolder().NativePath();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    if (auto w = LogArchiveViewer::IfOpen()) w->Close();
    fw::FileDialog::TestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    fw::MenuItem::PopUpTestHook = nullptr;
    if (Theme::IsDark) Theme::SetTheme("classic");
    fs::remove_all(folder);
  }
  // The archive window made anew over the folder and shown on the display under a title of
  // its own; its X window, once mapped.
  std::shared_ptr<LogArchiveViewer> ShowArchive(const std::string& title, kc_test::XObserver& x,
                                                std::optional<kc_test::XObserver::WindowId>& id) {
    auto w = LogArchiveViewer::Instance();
    w->SetTitle(title);
    w->Move(40, 40);
    kc_test::ShowAndSettle(*w);
    EXPECT_TRUE(x.Ok());
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return bool(id = x.MappedWindowTitled(getpid(), title)); }, 10000));
    return w;
  }
};

TEST_F(LogArchiveFolderTest, TheScanGroupsServersAndTheDateListIsNewestFirst) {
  for (const char* n : {"Lobby - 9-30-2024.html", "lobby - 10-2-2024.html", "Lobby 2tab - 10-1-2024.html",
                        "notes.txt", "Lobby - 3-7-2024.htm", "Cafe - 10-2-2024.html"})
    write(folder / n, "<html><body>x</body></html>");
  const auto servers = LogArchive::Scan(fw::FolderItem(folder.string()));
  std::map<std::string, size_t> counts;
  for (const auto& s : servers) counts[s.name] = s.files.size();
  // The listing is by name: "Cafe", "Lobby - 9-30", "Lobby 2tab", "lobby - 10-2".
  EXPECT_EQ(counts, (std::map<std::string, size_t>{{"Cafe", 1}, {"Lobby 2tab", 1}, {"Lobby", 2}}));
  std::vector<std::string> order;
  for (const auto& r : LogArchive::DateRows(servers, 0)) order.push_back(r.server + " " + r.tag);
  EXPECT_EQ(order, (std::vector<std::string>{"Cafe 10-2-2024", "Lobby 10-2-2024", "Lobby 2tab 10-1-2024",
                                             "Lobby 9-30-2024"}));
  // The window over the same folder: every server, the newest log selected and previewed.
  auto w = LogArchiveViewer::Instance();
  EXPECT_EQ(w->Listbox2->RowCount(), 4);
  EXPECT_EQ(w->Listbox1->RowCount(), 4);
  EXPECT_EQ(w->Listbox1->SelectedRowIndex(), 0);
  EXPECT_NE(w->shownURL.find("Cafe"), std::string::npos);
  // A later row kept when the shorter list of one server comes: its last row.
  w->Listbox1->SetSelectedRowIndex(3);
  w->Listbox1_Change();
  w->Listbox2->SetSelectedRowIndex(2);
  w->Listbox2_Change();
  EXPECT_EQ(w->Listbox1->RowCount(), 2);
  EXPECT_EQ(w->lastselection1, 1);
}

TEST_F(LogArchiveFolderTest, ExportReplacesAnExistingFileAndDeleteRescansOrSaysTheFileIsInUse) {
  write(folder / "Lobby - 3-7-2024.html", "the log");
  write(folder / "Lobby - 3-8-2024.html", "the newer log");
  const fs::path out = kc_test::FreshFolder("archive-export") / "out.html";
  write(out, "old");
  fs::create_directories(out.parent_path());
  EXPECT_EQ(LogArchive::Export(fw::FolderItem((folder / "Lobby - 3-7-2024.html").string()),
                               fw::FolderItem(out.string())),
            0);
  EXPECT_EQ(read(out), "the log");
  EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
  // A copy that cannot be made leaves the old file as it was.
  EXPECT_NE(LogArchive::Export(fw::FolderItem((folder / "gone.html").string()), fw::FolderItem(out.string())), 0);
  EXPECT_EQ(read(out), "the log");
  // Through the window: the dialog answers the path.
  auto w = LogArchiveViewer::Instance();
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    EXPECT_EQ(d.SuggestedFileName, "Lobby- March 8, 2024.html");
    return out.string();
  };
  w->btnExport_Action();
  EXPECT_EQ(read(out), "the newer log");
  // A log that cannot go (here a folder with something in it, which the scan takes as it
  // takes any entry): a message, nothing rescanned.
  fs::create_directories(folder / "Lobby - 3-9-2024.html" / "inside");
  w->LoadFiles();
  ASSERT_EQ(w->Listbox1->RowCount(), 3);
  w->Listbox1->SetSelectedRowIndex(0);
  w->Listbox1_Change();
  std::vector<std::string> alerts;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    alerts.push_back(d.Message);
    return &d.ActionButton;
  };
  w->btnDelete_Action();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_NE(alerts[1].find("cannot be deleted"), std::string::npos);
  EXPECT_EQ(w->Listbox1->RowCount(), 3);
  fs::remove_all(folder / "Lobby - 3-9-2024.html");
  w->LoadFiles();
  w->btnDelete_Action();
  EXPECT_FALSE(fs::exists(folder / "Lobby - 3-8-2024.html"));
  EXPECT_EQ(w->Listbox1->RowCount(), 1);
  fw::MessageDialog::TestHook = nullptr;
}

TEST_F(LogArchiveFolderTest, APlantedScriptDoesNotRunInThePreview) {
  write(folder / "Lobby - 3-7-2024.html",
        "<html><head><title>log</title></head><body>hi<script>document.title='ran';</script></body></html>");
  auto w = LogArchiveViewer::Instance();
  kc_test::ShowAndSettle(*w);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w->HTMLViewer1->IsLoading() && w->HTMLViewer1->Title() == "log"; },
                                    10000));
  fw::DoEvents(300);
  EXPECT_EQ(w->HTMLViewer1->Title(), "log");
  // Our own script still runs.
  w->HTMLViewer1->ExecuteJavaScript("document.title='themed';");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->HTMLViewer1->Title() == "themed"; }, 20000));
}

// The dark theme reaches the preview and goes again with the light one, without a reload;
// the lists paint in the theme's colours; a right click on the date list offers its three
// actions, and Delete from there deletes the selected log.
TEST_F(LogArchiveFolderTest, ThePreviewFollowsTheDarkThemeAndTheDateListHasItsMenu) {
  kc_test::DisplayPointerLock pointerLock;
  write(folder / "Lobby - 3-7-2024.html", "<html><head><title>log</title></head><body><span class='t1'>hi</span></body></html>");
  write(folder / "Lobby - 3-8-2024.html", "<html><head><title>log</title></head><body>newer</body></html>");
  Theme::SetTheme("dark");
  auto w = LogArchiveViewer::Instance();
  w->SetTitle("Archive menu test");
  w->Move(40, 40);  // wholly on the screen, wherever an earlier test left windows
  kc_test::ShowAndSettle(*w);
  auto eval = [&](const std::string& script) {
    std::string out;
    bool done = false;
    w->HTMLViewer1->EvaluateJavaScript(script, [&](const std::string& json, const std::string&) {
      out = json;
      done = true;
    });
    kc_test::RunLoopUntil([&] { return done; }, 20000);
    return out;
  };
  const std::string look = "document.documentElement.getAttribute('data-theme') + ' ' + "
                           "getComputedStyle(document.body).backgroundColor";
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return eval(look) == "\"dark rgb(30, 30, 30)\""; }, 20000)) << eval(look);
  // The selected date row in the accent colour, the server list's other rows in the panel's.
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return bool(id = x.MappedWindowTitled(getpid(), "Archive menu test")); },
                                    10000));
  ASSERT_TRUE(x.Raise(*id));  // above any window an earlier test left on the display
  // The lists paint in the theme's colours: the selected date row in the accent colour, the
  // server list's rows below its last in the panel's (the lists' own paint handlers, on a picture).
  auto cell = [&](fw::ListBox& list, int64_t row) {
    auto pic = fw::Picture::New(40, 20, 32);
    auto g = pic->Graphics();
    EXPECT_TRUE(list.Event_CellBackgroundPaint(*g, row, 0));
    const fw::Color c = pic->RGBSurface()->Pixel(20, 10);
    list.Event_CellTextPaint(*g, row, 0, 4, 15);
    return std::make_pair(c.ToInteger() & 0xFFFFFF, g->ForeColor().ToInteger() & 0xFFFFFF);
  };
  const uint32_t accent = Theme::GetColor("accent").ToInteger() & 0xFFFFFF;
  const uint32_t panel = Theme::GetColor("bg_panel").ToInteger() & 0xFFFFFF;
  ASSERT_TRUE(w->Listbox1->Selected(0));
  EXPECT_EQ(cell(*w->Listbox1, 0), std::make_pair(accent, Theme::GetColor("bg_window").ToInteger() & 0xFFFFFF));
  EXPECT_EQ(cell(*w->Listbox1, 1), std::make_pair(panel, Theme::GetColor("text_primary").ToInteger() & 0xFFFFFF));
  EXPECT_EQ(cell(*w->Listbox2, 5).first, panel) << "below the last row";
  const int rowY = int(w->Listbox1->Top()) + int(w->Listbox1->RowHeight()) + int(w->Listbox1->RowHeight()) / 2;
  const int rowX = int(w->Listbox1->Left()) + 470;
  Theme::SetTheme("light");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return eval(look).rfind("\"light ", 0) == 0; }, 20000)) << eval(look);
  EXPECT_NE(eval(look), "\"light rgb(30, 30, 30)\"");

  std::vector<std::string> items;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
    for (int64_t i = 0; i < menu.Count(); ++i) items.push_back(menu.ItemAt(i)->Caption());
    return menu.ItemAt(4);
  };
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
  ASSERT_TRUE(x.RightClick(*id, rowX, rowY));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !items.empty(); }, 10000));
  EXPECT_EQ(items, (std::vector<std::string>{"View in Browser", "-", "Export", "-", "Delete"}));
  EXPECT_FALSE(fs::exists(folder / "Lobby - 3-8-2024.html")) << "the selected, newest log went";
  EXPECT_TRUE(fs::exists(folder / "Lobby - 3-7-2024.html"));
}

// A click on either heading sorts the date list; each row keeps its own log, so the row a
// person then clicks is the one previewed, exported and deleted.
TEST_F(LogArchiveFolderTest, AfterASortByEitherHeadingTheClickedRowIsTheLogActedOn) {
  kc_test::DisplayPointerLock pointerLock;
  struct Case {
    int column, clicks;
    std::vector<std::string> servers;  // the rows' first cells after the clicks
  } cases[] = {
      {0, 1, {"Alpha", "Mid", "Zulu"}},
      {0, 2, {"Zulu", "Mid", "Alpha"}},
      // The date column by calendar day: newest first, then oldest first (as text, the
      // October log would stand last, then first).
      {1, 1, {"Zulu", "Alpha", "Mid"}},
      {1, 2, {"Mid", "Alpha", "Zulu"}},
  };
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + ", clicks " + std::to_string(c.clicks));
    for (const char* n : {"Alpha - 3-7-2024.html", "Zulu - 3-8-2024.html", "Mid - 10-2-2023.html"})
      write(folder / n, "<html><body>log</body></html>");
    auto w = LogArchiveViewer::Instance();
    w->SetTitle("Archive sort test");
    w->Move(40, 40);
    // Opening gives both lists classic scroll bars (the framework's list draws its own).
    std::vector<std::string> skins;
    Globals::MainDebugEnabled = [] { return true; };
    Globals::DebugConsoleLogCat = [&](int64_t, const std::string& text, fw::Color) {
      if (text.find("classic scrollbar") != std::string::npos) skins.push_back(text.substr(0, text.find(':')));
    };
    kc_test::ShowAndSettle(*w);
    Globals::DebugConsoleLogCat = nullptr;
    Globals::MainDebugEnabled = nullptr;
    EXPECT_EQ(skins, (std::vector<std::string>{"[THEME] Listbox1", "[THEME] Listbox2"}));
    std::optional<kc_test::XObserver::WindowId> id;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return bool(id = x.MappedWindowTitled(getpid(), "Archive sort test")); },
                                      10000));
    ASSERT_TRUE(x.Raise(*id));
    auto& list = *w->Listbox1;
    const int rowHeight = int(list.RowHeight());
    const int headingX = int(list.Left()) + (c.column == 0 ? 20 : int(list.ColumnWidth(0)) + 20);
    auto firsts = [&] {
      std::vector<std::string> out;
      for (int64_t r = 0; r < list.RowCount(); ++r) out.push_back(list.CellValueAt(r, 0));
      return out;
    };
    // Each click on a heading sorts by it, ascending first, then the other way.
    for (int i = 0; i < c.clicks; ++i) {
      const auto direction = i == 0 ? fw::ListBox::SortDirection::Ascending : fw::ListBox::SortDirection::Descending;
      ASSERT_TRUE(x.Click(*id, headingX, int(list.Top()) + rowHeight / 2));
      ASSERT_TRUE(kc_test::RunLoopUntil(
          [&] { return list.SortedColumn() == c.column && list.ColumnSortDirection() == direction; }, 10000))
          << "the click did not sort";
    }
    EXPECT_EQ(firsts(), c.servers);
    // The row holding Zulu's log, clicked.
    const int64_t zulu = std::find(c.servers.begin(), c.servers.end(), "Zulu") - c.servers.begin();
    ASSERT_TRUE(x.Click(*id, int(list.Left()) + 30, int(list.Top()) + rowHeight * int(zulu + 1) + rowHeight / 2));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return list.SelectedRowIndex() == zulu; }, 10000));
    EXPECT_NE(w->shownURL.find("Zulu"), std::string::npos) << w->shownURL;
    std::string suggested;
    fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
      suggested = d.SuggestedFileName;
      return std::string();  // cancelled
    };
    ASSERT_TRUE(x.Click(*id, int(w->btnExport->Left()) + 20, int(w->btnExport->Top()) + 14));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !suggested.empty(); }, 10000));
    EXPECT_EQ(suggested, "Zulu- March 8, 2024.html");
    // The answered dialog gone from over the window before the next click.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !x.MappedWindowTitled(getpid(), "Export as HTML"); }, 10000));
    int asked = 0;
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
      ++asked;
      return &d.ActionButton;
    };
    ASSERT_TRUE(x.Click(*id, int(w->btnDelete->Left()) + 20, int(w->btnDelete->Top()) + 14));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return asked > 0; }, 10000)) << "Delete asked nothing";
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !fs::exists(folder / "Zulu - 3-8-2024.html"); }, 10000))
        << "selected " << list.SelectedRowIndex() << " of " << list.RowCount() << ", " << w->shownURL;
    EXPECT_TRUE(fs::exists(folder / "Alpha - 3-7-2024.html"));
    EXPECT_TRUE(fs::exists(folder / "Mid - 10-2-2023.html"));
    fw::MessageDialog::TestHook = nullptr;
    fw::FileDialog::TestHook = nullptr;
    w->Close();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
}

// Letters typed into a list select the first row that begins with them: in the server list
// a server, whose logs the date list then shows; the date list's heading is in theme colours.
TEST_F(LogArchiveFolderTest, TypedLettersPickARowAndTheHeadingIsThemed) {
  kc_test::DisplayPointerLock pointerLock;
  for (const char* n : {"Alpha - 3-7-2024.html", "Bravo - 3-8-2024.html", "Zulu - 3-9-2024.html"})
    write(folder / n, "<html><body>log</body></html>");
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> id;
  auto w = ShowArchive("Archive keys test", x, id);
  ASSERT_TRUE(id);
  ASSERT_TRUE(x.Raise(*id));
  auto& servers = *w->Listbox2;
  int64_t zulu = -1;
  for (int64_t r = 0; r < servers.RowCount(); ++r)
    if (servers.CellValueAt(r, 0) == "Zulu") zulu = r;
  ASSERT_GT(zulu, 0);
  const int rowHeight = int(servers.RowHeight());
  ASSERT_TRUE(x.Click(*id, int(servers.Left()) + 30, int(servers.Top()) + rowHeight / 2));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return servers.SelectedRowIndex() == 0; }, 10000));
  ASSERT_TRUE(x.TypeText("z"));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return servers.SelectedRowIndex() == zulu; }, 10000))
      << "selected " << servers.SelectedRowIndex();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Listbox1->RowCount() == 1; }, 10000));
  EXPECT_EQ(w->Listbox1->CellValueAt(0, 0), "Zulu");
  // The heading's own paint, on a picture: the panel colour with a border rule at the bottom.
  auto pic = fw::Picture::New(60, 20, 32);
  auto g = pic->Graphics();
  EXPECT_TRUE(w->Listbox1->Event_HeaderBackgroundPaint(*g, 0));
  EXPECT_EQ(pic->RGBSurface()->Pixel(30, 5).ToInteger() & 0xFFFFFF, Theme::GetColor("bg_panel").ToInteger() & 0xFFFFFF);
  EXPECT_EQ(pic->RGBSurface()->Pixel(30, 19).ToInteger() & 0xFFFFFF, Theme::GetColor("border").ToInteger() & 0xFFFFFF);
}

// The server list shows its scroll bar only while its rows do not all fit; the date list
// shows its own always. Seen on the display: beside the list's right edge, the rows' own
// colour or the bar's.
TEST_F(LogArchiveFolderTest, TheServerListShowsItsScrollBarOnlyWhileItsRowsDoNotFit) {
  struct Case {
    int servers;
    bool serverBar;
  } cases[] = {{2, false}, {40, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.servers);
    if (auto old = LogArchiveViewer::IfOpen()) old->Close();
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < c.servers; ++i)
      write(folder / ("S" + std::to_string(i) + " - 3-7-2024.html"), "<html><body>log</body></html>");
    kc_test::XObserver x;
    std::optional<kc_test::XObserver::WindowId> id;
    auto w = ShowArchive("Archive bar test", x, id);
    ASSERT_TRUE(id);
    // In the third row from the top (under the date list's heading, its second), clear of its
    // text: the row's colour inside and at the right edge, or a bar there.
    auto barShown = [&](const fw::ListBox& list, bool& shown) {
      const auto image = x.Grab(*id);
      if (!image) return false;
      shown = kc_test::ListBarShown(*image, list);
      return true;
    };
    bool shown = !c.serverBar;
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return barShown(*w->Listbox2, shown) && shown == c.serverBar; }, 10000))
        << "the server list's bar " << (shown ? "shows" : "does not show");
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return barShown(*w->Listbox1, shown) && shown; }, 10000))
        << "the date list's bar does not show";
  }
}

// Both lists keep their chosen row: a click below the last row leaves the server and its
// dates, or the date, as they were.
TEST_F(LogArchiveFolderTest, AClickBelowEitherListsRowsKeepsItsChoice) {
  kc_test::DisplayPointerLock pointerLock;
  for (const char* n : {"Alpha - 3-7-2024.html", "Alpha - 3-8-2024.html", "Bravo - 3-9-2024.html"})
    write(folder / n, "<html><body>log</body></html>");
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> id;
  auto w = ShowArchive("Archive choice test", x, id);
  ASSERT_TRUE(id);
  ASSERT_TRUE(x.Raise(*id));
  struct Case {
    const char* name;
    SuperListBox& list;
  } cases[] = {{"servers", *w->Listbox2}, {"dates", *w->Listbox1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& list = c.list;
    int presses = 0;
    const auto before = list.OnMouseDown;
    list.OnMouseDown = [&](fw::ListBox& l, int64_t px, int64_t py) {
      ++presses;
      return before ? before(l, px, py) : false;
    };
    const int rowHeight = int(list.RowHeight()), top = int(list.Top() + (list.HasHeading() ? rowHeight : 0));
    ASSERT_TRUE(x.Click(*id, int(list.Left()) + 30, top + rowHeight + rowHeight / 2));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return presses == 1 && list.SelectedRowIndex() == 1; }, 10000));
    const int64_t dates = w->Listbox1->RowCount();
    ASSERT_GT(dates, 0);
    ASSERT_LT(top + int(list.RowCount()) * rowHeight + 20, int(list.Top() + list.Height()));
    ASSERT_TRUE(x.Click(*id, int(list.Left()) + 30, top + int(list.RowCount()) * rowHeight + 20));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return presses == 2; }, 10000));
    EXPECT_EQ(list.SelectedRowIndex(), 1);
    EXPECT_EQ(w->Listbox1->RowCount(), dates);
    list.OnMouseDown = before;
  }
}

// The user shares the date list's width anew by dragging the edge between its headings.
TEST_F(LogArchiveFolderTest, ADragOnTheDateListsHeadingEdgeResizesItsColumns) {
  kc_test::DisplayPointerLock pointerLock;
  write(folder / "Alpha - 3-7-2024.html", "<html><body>log</body></html>");
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  std::optional<kc_test::XObserver::WindowId> id;
  auto w = ShowArchive("Archive columns test", x, id);
  ASSERT_TRUE(id);
  ASSERT_TRUE(x.Raise(*id));
  const auto& dates = *w->Listbox1;
  const int64_t server = dates.ColumnWidth(0), date = dates.ColumnWidth(1);
  ASSERT_GT(server, 100);
  ASSERT_TRUE(kc_test::DragHeadingEdge(pointer, *id, dates, 0, -80));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return dates.ColumnWidth(0) == server - 80; }, 5000))
      << "Server Name is " << dates.ColumnWidth(0) << " wide, was " << server;
  EXPECT_EQ(dates.ColumnWidth(1), date + 80);
}

}  // namespace
