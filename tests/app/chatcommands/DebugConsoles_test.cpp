// The two debug consoles as the program installs them, switched on by "~cvdb on" and
// "~bdb on" typed into the real main window: the codes they take, the lines the logging
// helpers bring them, the category boxes, history, batching, pause, save, search and the
// log file on the desktop.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/ReportsSide.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/DateTime.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "services/reports/DebugAuth.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "tests/support/SelectionPixels.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "windows/debugconsole/BetaDebugConsole.h"
#include "windows/debugconsole/DebugConsole.h"

namespace kc_test {
namespace {

namespace fs = std::filesystem;

const std::string kMaster = "abcde-fg-1234-ABCDEFGHijklmnop";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DebugConsolesTest : public CommandLineTest {
protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    InstallReports();
    DebugAuth::masterCode = kMaster;
    desktop = fs::path(fw::SpecialFolder::Home().NativePath()) / "Desktop";
    fs::create_directories(desktop);
    fs::remove(desktop / DebugConsole::kLogFileName);
    Pref::debugCategoryFlags = 0;
    Pref::debugConsoleEnabled = false;
    Pref::debugAuthCacheJSON.clear();
    Pref::debugAuthCacheTime = 0;
    LogOn(false);
  }
  void TearDown() override {
    fw::FileDialog::TestHook = nullptr;
    if (auto c = DebugConsole::IfOpen()) c->Close();
    if (auto c = BetaDebugConsole::IfOpen()) c->Close();
    Globals::BetaWatchdogStop();
    Globals::mPaintBenchActive = false;
    w->DebugEnabled = w->BetaDebugEnabled = false;
    DebugAuth::masterCode.clear();
    DebugAuth::mFetchInProgress = false;
    DebugAuth::mFetchers.clear();
    Pref::debugCategoryFlags = 0;
    Pref::debugConsoleEnabled = false;
    CommandLineTest::TearDown();
  }
  std::shared_ptr<DebugConsole> console() {
    auto c = DebugConsole::IfOpen();
    EXPECT_TRUE(c);
    return c;
  }
  // The view once the pending batch has been drawn.
  std::string shown(const std::shared_ptr<DebugConsole>& c, const std::string& waitFor) {
    RunLoopUntil([&] { return c->txtLog()->Text().find(waitFor) != std::string::npos; }, 10000);
    return c->txtLog()->Text();
  }
  // Scrolled, and the character at the area's bottom edge is on its last line.
  static bool NewestLineInSight(const fw::TextArea& view) {
    const std::string text = view.Text();
    const int64_t last = int64_t(fw::String::Len(text.substr(0, text.rfind('\n') + 1)));
    return view.VerticalOffset() > 0 && view.CharPosAtXY(4, view.Height() - 6) >= last;
  }
  fs::path desktop;
};

TEST_F(DebugConsolesTest, ARefusedCodeEndsTheCommandAndTheMasterCodeOpensTheConsoleForGood) {
  Say("~cvdb on wrong-code");
  EXPECT_FALSE(DebugConsole::IfOpen());
  EXPECT_FALSE(w->DebugEnabled);
  EXPECT_TRUE(Lines().empty());

  Say("~cvdb on  " + kMaster + " ");
  auto c = console();
  EXPECT_TRUE(w->DebugEnabled);
  EXPECT_TRUE(Pref::debugConsoleEnabled) << "a master code keeps it on at the next start";
  EXPECT_EQ(Pref::debugCategoryFlags, 255);
  EXPECT_EQ(Lines(), (Logged {{"Debug console ON", 0x00CC00}}));
  EXPECT_TRUE(RunLoopUntil([&] { return c->OnScreen(); }, 10000));
  for (int64_t n = 1; n <= 8; ++n) EXPECT_TRUE(c->CategoryBox(n)->Value()) << n;
  EXPECT_FALSE(c->txtLog()->HasBorder()) << "the log area has no border";
  EXPECT_NE(shown(c, "Debug console enabled").find("[LOGDIR] chat logs"), std::string::npos);

  // The program's own logging helpers reach it.
  Globals::DebugLogCat(Globals::NET, "net line", fw::Color::RGB(1, 2, 3));
  Globals::DebugLogCat(9, "no such category", fw::Color::RGB(1, 2, 3));
  const std::string text = shown(c, "[NET] net line");
  EXPECT_EQ(text.find("no such category"), std::string::npos);
  const int64_t at = int64_t(fw::String::Len(text.substr(0, text.find("[NET] net line")))) - 11;  // the stamp
  EXPECT_EQ(c->txtLog()->CharTextColor(at), fw::Color::RGB(1, 2, 3)) << "the stamp takes the line's colour";

  // Unticking a box stops its lines and clears its bit; the file holds what was taken.
  c->CategoryBox(3)->SetValue(false);
  c->CategoryBox(3)->OnAction(*c->CategoryBox(3));
  EXPECT_EQ(Pref::debugCategoryFlags, 255 - 4);
  Globals::DebugLogCat(Globals::NET, "dropped line", fw::Color::RGB(1, 2, 3));
  Globals::DebugLogCat(Globals::UI, "ui line", fw::Color::RGB(1, 2, 3));
  EXPECT_EQ(shown(c, "[UI ] ui line").find("dropped line"), std::string::npos);

  Say("~cvdb off");
  EXPECT_FALSE(w->DebugEnabled);
  EXPECT_FALSE(Pref::debugConsoleEnabled);
  EXPECT_TRUE(RunLoopUntil([] { return !DebugConsole::IfOpen(); }, 10000));
  const std::string file = readFile(desktop / DebugConsole::kLogFileName);
  EXPECT_NE(file.find("==== DebugConsole opened "), std::string::npos);
  EXPECT_NE(file.find("[NET] net line\n"), std::string::npos);
  EXPECT_EQ(file.find("dropped line"), std::string::npos);
  EXPECT_NE(file.find("==== DebugConsole closed "), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((desktop / DebugConsole::kLogFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The paint bench's report is a plain console line: it comes with no category box ticked.
TEST_F(DebugConsolesTest, ThePaintBenchReportsEverySecondInThePlainConsoleLine) {
  Say("~paintbench on");
  EXPECT_EQ(Lines(), (Logged {{"Paint bench ON. Stats every 1 s in debug console.", 0x00CC00}}));
  EXPECT_TRUE(w->DebugEnabled);
  auto c = console();
  for (int64_t n = 1; n <= 8; ++n) EXPECT_FALSE(c->CategoryBox(n)->Value()) << n;
  const auto reported = [&] {
    for (const auto& e : c->Entries())
      if (e.find("] [paintbench] paintroom=") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(RunLoopUntil(reported, 20000));
  Say("~paintbench off");
  EXPECT_FALSE(Globals::mPaintBenchActive);
}

TEST_F(DebugConsolesTest, HistoryBatchesPauseSearchAndSave) {
  Say("~cvdb on " + kMaster);
  auto c = console();
  shown(c, "Debug console enabled");
  // Lines reach the view together on the next flush, not one by one.
  const int64_t before = c->txtLog()->Length();
  for (int i = 0; i < 600; ++i) c->Log("line " + std::to_string(i), fw::Color::RGB(0, 0, 255));
  EXPECT_EQ(c->txtLog()->Length(), before) << "nothing drawn before the flush";
  // Read before the loop runs again: the program's own lines (a slow turn's stall note on a
  // loaded machine) may follow them into the history once it does.
  ASSERT_EQ(c->Entries().size(), DebugConsole::kHistory);
  EXPECT_NE(c->Entries().front().find("line 100"), std::string::npos) << "the 501st line drops the first";
  shown(c, "line 599");

  c->btnPause_Action(*c->btnPause());
  EXPECT_EQ(c->btnPause()->Caption(), "Resume");
  c->Log("while paused", fw::Color::RGB(0, 0, 0));
  c->btnPause_Action(*c->btnPause());
  EXPECT_EQ(c->btnPause()->Caption(), "Pause");
  c->Log("after", fw::Color::RGB(0, 0, 0));
  EXPECT_EQ(shown(c, "] after").find("while paused"), std::string::npos);

  struct Query {
    std::string text;
    std::vector<std::string> terms;
  } queries[] = {{"perf | stall", {"perf", "stall"}}, {"perf,stall", {"perf", "stall"}},
                 {"Net Error", {"net error"}},       {"[net]", {"[net]"}},
                 {" , | ,", {}},                      {"a,  ,b", {"a", "b"}}};
  for (const auto& q : queries) {
    c->fldSearch()->SetText(q.text);
    c->MatchesFilter("x");
    EXPECT_EQ(c->SearchTerms(), q.terms) << q.text;
  }
  c->Log("a net errors line", fw::Color::RGB(0, 0, 0));
  c->Log("[NET] error", fw::Color::RGB(0, 0, 0));
  c->fldSearch()->SetText("net error");
  // The view is rebuilt once the typing has paused.
  EXPECT_TRUE(RunLoopUntil([&] { return c->txtLog()->Text().find("line 599") == std::string::npos; }, 10000));
  EXPECT_EQ(c->lblSearchCount()->Text(), "1 of 500 lines");
  EXPECT_NE(c->txtLog()->Text().find("a net errors line"), std::string::npos);

  const fs::path saved = desktop / "saved.txt";
  std::ofstream(saved) << "old content that is longer";
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    EXPECT_EQ(d.SuggestedFileName.rfind("KeldarChat_debug_", 0), 0u);
    return saved.string();
  };
  c->btnSave_Action();
  EXPECT_EQ(readFile(saved), c->txtLog()->Text());
  c->btnClear_Action();
  EXPECT_EQ(c->txtLog()->Text(), "");
  fw::FileDialog::TestHook = [](fw::FileDialog&) -> std::optional<std::string> { return std::string(); };
  c->btnSave_Action();  // cancelled: nothing written
  EXPECT_NE(readFile(saved), "");
  // A file that cannot be written: the console says so, nothing reaches the error handler.
  const fs::path nowhere = desktop / "no such folder" / "saved.txt";
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> { return nowhere.string(); };
  EXPECT_NO_THROW(c->btnSave_Action());
  EXPECT_NE(c->txtLog()->Text().find("] Could not save the log to " + nowhere.string() + ": "), std::string::npos);
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

// More lines than the shown log area holds: each batch ends with the newest line in sight,
// also after the search has rebuilt the view.
TEST_F(DebugConsolesTest, TheLogAreaFollowsTheNewestLine) {
  Say("~cvdb on " + kMaster);
  auto c = console();
  ASSERT_TRUE(RunLoopUntil([&] { return c->OnScreen(); }, 10000));
  auto view = c->txtLog();
  const auto newestInSight = [&] { return NewestLineInSight(*view); };
  for (int i = 0; i < 120; ++i) Globals::DebugLog("line " + std::to_string(i), fw::Color::RGB(0, 255, 0));
  shown(c, "line 119");
  EXPECT_TRUE(RunLoopUntil(newestInSight, 10000)) << "the newest line is out of sight";
  view->SetVerticalOffset(0);
  c->fldSearch()->SetText("line 1");
  EXPECT_TRUE(RunLoopUntil([&] { return view->Text().find("line 20") == std::string::npos; }, 10000));
  EXPECT_TRUE(RunLoopUntil(newestInSight, 10000)) << "the rebuilt view stays at its top";
}

TEST_F(DebugConsolesTest, ClosingByHandEndsDebuggingButQuittingKeepsIt) {
  Say("~cvdb on " + kMaster);
  auto c = console();
  EXPECT_TRUE(c->Close());
  EXPECT_FALSE(w->DebugEnabled);
  EXPECT_FALSE(Pref::debugConsoleEnabled);
  Globals::DebugLogCat(Globals::NET, "after the close", fw::Color::RGB(0, 0, 0));
  EXPECT_FALSE(DebugConsole::IfOpen()) << "no console comes back while debugging is off";
}

TEST_F(DebugConsolesTest, TheBetaConsoleShowsBetaLinesKeepsAThousandAndItsCloseEndsBetaDebugging) {
  Pref::debugAuthCacheJSON = R"({"beta":["tester"]})";
  Pref::debugAuthCacheTime = int64_t(fw::DateTime::Now().SecondsFrom1970());
  Say("~bdb  On tester ");  // blanks around the whole argument and the case of "on" do not count
  auto c = BetaDebugConsole::IfOpen();
  ASSERT_TRUE(c);
  EXPECT_NE(c->txtLog()->Text().find("=== Beta debug session start "), std::string::npos);
  EXPECT_NE(c->txtLog()->Text().find(" (" + Globals::UserAgent() + ") ==="), std::string::npos)
      << "the start line names the user agent";
  EXPECT_TRUE(w->BetaDebugEnabled);
  EXPECT_EQ(Lines(), (Logged {{"Beta debug ON", 0x00CC00}}));
  // A further accepted code brings the open console back to view.
  ASSERT_TRUE(RunLoopUntil([&] { return c->OnScreen(); }, 10000));
  c->Hide();
  ASSERT_TRUE(RunLoopUntil([&] { return !c->OnScreen(); }, 10000));
  Say("~bdb on tester");
  EXPECT_EQ(BetaDebugConsole::IfOpen(), c);
  EXPECT_TRUE(RunLoopUntil([&] { return c->OnScreen(); }, 10000)) << "the console stayed out of view";
  EXPECT_EQ(c->Title(), "KeldarChat Beta Debug");
  EXPECT_EQ(c->btnSave()->Caption(), "Save");
  EXPECT_FALSE(c->txtLog()->HasBorder()) << "the log area has no border";
  EXPECT_NE(c->txtLog()->Text().find("] Beta debug ON"), std::string::npos);
  EXPECT_EQ(c->txtLog()->Text().rfind("[", 0), 0u) << "the first line has no line feed before it";
  Globals::BetaLog("from the beta log", fw::Color::RGB(0, 0, 0));
  EXPECT_NE(c->txtLog()->Text().find("] from the beta log"), std::string::npos);
  // Saved in one rename; a file that cannot be written is told in the console.
  const fs::path saved = desktop / "beta.txt", nowhere = desktop / "no such folder" / "beta.txt";
  for (const fs::path& to : {saved, nowhere}) {
    fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> { return to.string(); };
    EXPECT_NO_THROW(c->btnSave_Action());
  }
  fw::FileDialog::TestHook = nullptr;
  EXPECT_NE(readFile(saved).find("] Beta debug ON"), std::string::npos);
  EXPECT_FALSE(fs::exists(desktop / "beta.txt.tmp"));
  EXPECT_NE(c->txtLog()->Text().find("] Could not save the log to " + nowhere.string() + ": "), std::string::npos);
  for (int i = 0; i < 1100; ++i) c->Log("b" + std::to_string(i), fw::Color::RGB(0, 0, 0));
  const std::string text = c->txtLog()->Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, BetaDebugConsole::kMaxLines);
  EXPECT_NE(text.find("] b1099"), std::string::npos);
  EXPECT_EQ(text.find("] b99\n"), std::string::npos);
  EXPECT_TRUE(RunLoopUntil([&] { return NewestLineInSight(*c->txtLog()); }, 10000)) << "the newest line is out of sight";
  EXPECT_TRUE(c->Close());
  EXPECT_FALSE(w->BetaDebugEnabled);
  Globals::BetaLog("after the close", fw::Color::RGB(0, 0, 0));
  EXPECT_FALSE(BetaDebugConsole::IfOpen());
}

TEST_F(DebugConsolesTest, ALogFilePastTenMebibytesIsSetAsideAndBegunAnew) {
  const fs::path file = desktop / DebugConsole::kLogFileName;
  std::ofstream(file) << std::string(DebugConsole::kLogFileCap + 1, 'x');
  Say("~cvdb on " + kMaster);
  auto c = console();
  shown(c, "Debug console enabled");
  EXPECT_EQ(fs::file_size(desktop / (std::string(DebugConsole::kLogFileName) + ".old")),
            uintmax_t(DebugConsole::kLogFileCap + 1));
  EXPECT_LT(fs::file_size(file), 4096u);
}

// The log file is written through what was opened: a link at its path is not followed,
// and a file or a link put at the path after the open gets none of the lines.
TEST_F(DebugConsolesTest, TheLogIsWrittenOnlyThroughTheFileItOpened) {
  const fs::path file = desktop / DebugConsole::kLogFileName, theirs = desktop / "theirs.txt",
                 moved = desktop / "moved.log";
  fs::remove(moved);
  std::ofstream(theirs) << "theirs";
  fs::create_symlink(theirs, file);
  Say("~cvdb on " + kMaster);
  auto c = console();
  shown(c, "Debug console enabled");
  c->Log("while the link is there", fw::Color::RGB(0, 0, 0));
  c->FlushView();
  EXPECT_EQ(readFile(theirs), "theirs");
  EXPECT_TRUE(fs::is_symlink(file));

  // Without the link, the next try (at most once a second) makes the file, ours alone.
  fs::remove(file);
  ASSERT_TRUE(RunLoopUntil([&] {
    c->Log("once the link is gone", fw::Color::RGB(0, 0, 0));
    return fs::exists(file);
  }, 20000));
  c->FlushView();
  EXPECT_NE(readFile(file).find("once the link is gone\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  fs::rename(file, moved);
  fs::create_symlink(theirs, file);
  c->Log("after the swap", fw::Color::RGB(0, 0, 0));
  c->FlushView();
  EXPECT_NE(readFile(moved).find("after the swap\n"), std::string::npos);
  EXPECT_EQ(readFile(theirs), "theirs");
  EXPECT_TRUE(fs::is_symlink(file));
}

// The size that sets the log aside is the opened file's own: what another writer adds to it
// counts, and the file begun anew is ours alone too.
TEST_F(DebugConsolesTest, ALogMadeLongerByAnotherWriterIsSetAsideAtTheCap) {
  const fs::path file = desktop / DebugConsole::kLogFileName,
                 old = desktop / (std::string(DebugConsole::kLogFileName) + ".old");
  fs::remove(old);
  Say("~cvdb on " + kMaster);
  auto c = console();
  shown(c, "Debug console enabled");
  ASSERT_TRUE(fs::exists(file));
  fs::resize_file(file, uintmax_t(DebugConsole::kLogFileCap));  // sparse: nothing is written
  c->Log("past the cap", fw::Color::RGB(0, 0, 0));
  ASSERT_TRUE(fs::exists(old));
  EXPECT_GT(fs::file_size(old), uintmax_t(DebugConsole::kLogFileCap));
  c->Log("in the new file", fw::Color::RGB(0, 0, 0));
  c->FlushView();
  const std::string now = readFile(file);
  EXPECT_NE(now.find("==== DebugConsole log continued "), std::string::npos);
  EXPECT_NE(now.find("in the new file\n"), std::string::npos);
  EXPECT_EQ(now.find("past the cap"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Each console, switched on from the chat field and paused: its first line, in a colour of
// its own, dragged over with the pointer is lit, and once the main window has the keyboard
// focus the log looks exactly as it did before the selection, that colour included.
TEST_F(DebugConsolesTest, EachConsoleHidesItsLogsSelectionOnceTheFocusLeaves) {
  XObserver x;
  XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  std::optional<XObserver::WindowId> main;
  ASSERT_TRUE(RunLoopUntil([&] { return (main = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 20000));
  const struct {
    const char* line;
    std::function<std::shared_ptr<fw::Window>()> open;
    std::function<std::shared_ptr<fw::TextArea>()> log;
    std::function<std::shared_ptr<ThemedButton>()> pause;
    std::function<bool()> paused;
  } cases[] = {
      {"~cvdb on", [] { return std::shared_ptr<fw::Window>(DebugConsole::IfOpen()); },
       [] { return DebugConsole::IfOpen()->txtLog(); }, [] { return DebugConsole::IfOpen()->btnPause(); },
       [] { return DebugConsole::IfOpen()->Paused; }},
      {"~bdb on", [] { return std::shared_ptr<fw::Window>(BetaDebugConsole::IfOpen()); },
       [] { return BetaDebugConsole::IfOpen()->txtLog(); }, [] { return BetaDebugConsole::IfOpen()->btnPause(); },
       [] { return BetaDebugConsole::IfOpen()->Paused; }},
  };
  const SelectionWait wait = [](const std::function<bool()>& f, int ms) { return RunLoopUntil(f, ms); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Say(std::string(c.line) + " " + kMaster);
    const auto console = c.open();
    ASSERT_TRUE(console);
    ASSERT_TRUE(RunLoopUntil([&] { return console->OnScreen(); }, 10000));
    std::optional<XObserver::WindowId> id;
    ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), console->Title())).has_value(); }, 20000));
    // Paused with its button, as a person holds the log still to select in it (each line
    // added moves the selection to the end).
    const auto pause = c.pause();
    ASSERT_TRUE(RunLoopUntil([&] {
      if (!c.paused()) x.Click(*id, int(pause->Left() + pause->Width() / 2), int(pause->Top() + pause->Height() / 2));
      return RunLoopUntil(c.paused, 2000);
    }, 20000)) << "Pause did not take";
    // Along its first line.
    const auto log = c.log();
    const int left = int(log->Left()), top = int(log->Top());
    const SelectionDrag drag {{left, top, left + int(log->Width()), top + 40}, left + 2, top + 8, left + 200, top + 8};
    ExpectSelectionHiddenWithoutFocus(x, pointer, *id, *main, drag, wait);
    EXPECT_GT(log->SelectionLength(), 0) << "the hidden selection was not kept";
    console->Close();
  }
}

}  // namespace
}  // namespace kc_test
