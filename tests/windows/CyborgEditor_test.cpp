// The script editor in a real X display over a real data folder: loading (none, UTF-8,
// Windows-1252), the Save button and the save that a busy file cannot break, the gutter,
// go to line, find, colours (light, dark, the size limit) and the script message box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/menus/WindowMenuBars.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/XObserver.h"
#include "tests/support/TestEnv.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/TexAreaSearch.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/cyborg/ScriptMessageBox.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CyborgEditorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    dir = kc_test::FreshFolder("cyborgeditor");
    saved = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(dir.string());
    Pref::syntaxHighlight = false;
    Pref::cyborgEditorDark = false;
  }
  void TearDown() override {
    if (auto e = CyborgEditor::IfOpen()) {
      fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };
      e->Close();
    }
    fw::MessageDialog::TestHook = nullptr;
    fw::MessageBoxTestHook = nullptr;
    fw::DoEvents(1);
    Globals::App.UserSupport = saved;
    Pref::syntaxHighlight = false;
    Pref::cyborgEditorDark = false;
  }
  void Write(const std::string& bytes) { std::ofstream(dir / "Cyborg.txt", std::ios::binary) << bytes; }
  std::shared_ptr<CyborgEditor> Open() {
    auto e = CyborgEditor::Instance();
    EXPECT_TRUE(fw::RunLoopUntil([&] { return e->Loaded(); }, 10000));
    return e;
  }
  SuperTextArea& Area(CyborgEditor& e) { return *e.CustomEditField1; }

  fs::path dir;
  fw::FolderItem saved;
};

TEST_F(CyborgEditorWindow, NoFileOpensEmptyAndTypingEnablesSave) {
  auto e = Open();
  EXPECT_EQ(Area(*e).Text(), "");
  EXPECT_FALSE(e->btnOK->Enabled());
  Area(*e).SetSelectedText("SAY");
  EXPECT_TRUE(e->btnOK->Enabled());
  e->SaveChanges();
  EXPECT_EQ(readFile(dir / "Cyborg.txt"), "SAY");
  EXPECT_FALSE(e->btnOK->Enabled());
}

// The loading state as the window shows it before the file is read: the text stands
// across the middle of the window, not at its left edge.
TEST_F(CyborgEditorWindow, TheLoadingTextStandsInTheMiddle) {
  auto e = Open();
  e->CustomEditField1->SetVisible(false);
  e->gutterArea->SetVisible(false);
  e->lblLoading->SetVisible(true);
  EXPECT_EQ(e->lblLoading->Text(), "Loading Cyborg, please wait ...");
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> win;
  int left = -1, right = -1, width = 0;
  // The columns of the label's band whose ink differs from the ground at its left end.
  ASSERT_TRUE(fw::RunLoopUntil([&] {
    if (!win) win = x.MappedWindowTitled(getpid(), "Cyborg.txt");
    auto image = win ? x.Grab(*win) : std::nullopt;
    if (!image || image->height < 232) return false;
    width = image->width;
    const uint32_t ground = image->At(1, 215);
    auto channel = [](uint32_t p, int s) { return int((p >> s) & 0xFF); };
    left = right = -1;
    for (int y = 202; y < 230; ++y)
      for (int c = 0; c < image->width; ++c) {
        const uint32_t p = image->At(c, y);
        int d = 0;
        for (int s : {0, 8, 16}) d += std::abs(channel(p, s) - channel(ground, s));
        if (d < 120) continue;
        if (left < 0 || c < left) left = c;
        right = std::max(right, c);
      }
    return left >= 0;
  }, 10000)) << "no loading text drawn";
  EXPECT_GT(left, width / 8) << "the text starts at the left edge";
  EXPECT_LT(std::abs((left + right) - width), width / 10) << "not centred: " << left << ".." << right;
}

// The columns of the loading label's band whose ink differs from the window's ground
// beside it: {-1, -1} when nothing is drawn there.
std::pair<int, int> LabelInk(const kc_test::XObserver::Image& image, int contentHeight) {
  const int top = image.height - contentHeight + 200;
  auto channel = [](uint32_t p, int s) { return int((p >> s) & 0xFF); };
  const uint32_t ground = image.At(1, top + 15);
  int left = -1, right = -1;
  for (int y = top; y < top + 30 && y < image.height; ++y)
    for (int c = 0; c < image.width; ++c) {
      int d = 0;
      for (int s : {0, 8, 16}) d += std::abs(channel(image.At(c, y), s) - channel(ground, s));
      if (d < 120) continue;
      if (left < 0 || c < left) left = c;
      right = std::max(right, c);
    }
  return {left, right};
}

// While a colouring pass runs, the loading label already reads "Applying syntax colors...":
// the pass holds the loop, so the label is drawn before it starts. Both passes that show
// the label: the first one after the load, and the one of the Highlight button.
TEST_F(CyborgEditorWindow, TheLabelSaysColoursAreAppliedWhileTheyAre) {
  Pref::syntaxHighlight = true;
  Write("; note\nSAY \"hi\"\n");
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> win;
  std::shared_ptr<CyborgEditor> e;
  auto ink = [&]() -> std::optional<std::pair<int, int>> {
    if (!win) win = x.MappedWindowTitled(getpid(), "Cyborg.txt");
    auto image = win ? x.Grab(*win) : std::nullopt;
    if (!image || !e) return std::nullopt;
    return LabelInk(*image, int(e->Height()));
  };
  // The label's ink as the window shows it when the next pass begins.
  std::optional<std::pair<int, int>> during;
  const auto savedEnabled = Globals::MainDebugEnabled;
  const auto savedLog = Globals::DebugConsoleLog;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLog = [&](const std::string& text, fw::Color) {
    if (!during && text.starts_with("[SyntaxHL] Applying to ")) during = ink();
  };
  struct Restore {
    std::function<bool()> enabled;
    std::function<void(const std::string&, fw::Color)> log;
    ~Restore() {
      Globals::MainDebugEnabled = enabled;
      Globals::DebugConsoleLog = log;
    }
  } restore {savedEnabled, savedLog};

  e = CyborgEditor::Instance();
  ASSERT_TRUE(fw::RunLoopUntil([&] { return e->Loaded(); }, 10000));
  const auto afterLoad = during;
  during.reset();

  // The label's two texts as the window draws them, in the editor's place.
  e->CustomEditField1->SetVisible(false);
  e->gutterArea->SetVisible(false);
  e->lblLoading->SetVisible(true);
  auto drawn = [&](const std::string& text) {
    e->lblLoading->SetText(text);
    e->lblLoading->UpdateNow();
    return ink().value_or(std::pair {-1, -1});
  };
  const auto applying = drawn("Applying syntax colors..."), loading = drawn("Loading Cyborg, please wait ...");
  ASSERT_NE(applying, loading);
  e->lblLoading->SetVisible(false);
  e->gutterArea->SetVisible(true);
  e->CustomEditField1->SetVisible(true);
  // The editor is back on screen before the button is clicked.
  ASSERT_TRUE(fw::RunLoopUntil([&] {
    auto now = ink();
    return now && *now != applying && *now != loading;
  }, 10000));

  // The Highlight button clicked off and on again.
  const auto shot = x.Grab(*win);
  ASSERT_TRUE(shot);
  const int menuBar = shot->height - int(e->Height());
  const auto& button = *e->btnHighlight;
  const int y = menuBar + int(button.Top() + button.Height() / 2);
  ASSERT_TRUE(x.Click(*win, int(button.Left() + 20), y));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return !Pref::syntaxHighlight; }, 10000));
  ASSERT_TRUE(x.Click(*win, int(button.Left() + 50), y));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return Pref::syntaxHighlight && !e->lblLoading->Visible(); }, 10000));
  const auto afterButton = during;

  EXPECT_EQ(afterLoad.value_or(std::pair {-1, -1}), applying) << "the label read otherwise during the first pass";
  EXPECT_EQ(afterButton.value_or(std::pair {-1, -1}), applying) << "the label read otherwise during the button's pass";
}

TEST_F(CyborgEditorWindow, AWindows1252FileLoadsAndIsSavedAsUTF8) {
  Write("; caf\xE9 \x93quoted\x94\n");
  auto e = Open();
  EXPECT_EQ(Area(*e).Text(), "; caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D\n");
  EXPECT_FALSE(e->btnOK->Enabled()) << "the load is no edit";
  e->SaveChanges();
  EXPECT_EQ(readFile(dir / "Cyborg.txt"), "; caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D\n");
}

// The file cannot be replaced (its temporary name is taken by a folder): ten tries 200 ms
// apart on the loop, Save disabled meanwhile, then the message; the old file stays whole.
TEST_F(CyborgEditorWindow, AnUnwritableFileGivesTheMessageAfterTenTriesAndStaysWhole) {
  Write("ON ENTER { }");
  fs::create_directories(dir / "Cyborg.txt.tmp");
  auto e = Open();
  Area(*e).SetSelectedText("; new ");
  std::string shown;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    shown = text;
    return true;
  };
  e->SaveChanges();
  EXPECT_TRUE(e->Saving()) << "the tries go on on a timer";
  EXPECT_FALSE(e->btnOK->Enabled()) << "Save waits for the tries";
  ASSERT_TRUE(fw::RunLoopUntil([&] { return !shown.empty(); }, 10000));
  EXPECT_NE(shown.find("Could not save Cyborg.txt"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Error "), std::string::npos);
  EXPECT_EQ(readFile(dir / "Cyborg.txt"), "ON ENTER { }");
  EXPECT_TRUE(e->btnOK->Enabled()) << "the edits are still unsaved";
  EXPECT_TRUE(e->HasUnsavedEdits());
}

TEST_F(CyborgEditorWindow, ClosingWithUnsavedEditsAsksAndCancelKeepsTheWindow) {
  auto e = Open();
  Area(*e).SetSelectedText("x");
  int asked = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++asked;
    return &d.CancelButton;
  };
  EXPECT_FALSE(e->Close());
  EXPECT_FALSE(e->IsClosed());
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++asked;
    return &d.AlternateActionButton;
  };
  // Don't Save lets the quit go, asked once however many ask.
  EXPECT_TRUE(e->AskSaveBeforeQuit());
  EXPECT_TRUE(e->Close());
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(fs::exists(dir / "Cyborg.txt"));
}

TEST_F(CyborgEditorWindow, TheGutterNumbersTheLinesAndGoToLineShowsTheLineFourth) {
  Write("a\nb\nc");
  auto e = Open();
  EXPECT_EQ(e->gutterArea->Text(), "1\n2\n3");
  Area(*e).SetSelection(Area(*e).Length(), 0);
  Area(*e).SetSelectedText("\n");
  fw::RunLoopUntil([&] { return e->gutterArea->Text() == "1\n2\n3\n4"; }, 30000);
  EXPECT_EQ(e->gutterArea->Text(), "1\n2\n3\n4");

  std::string lines;
  for (int i = 1; i <= 120; ++i) lines += "line " + std::to_string(i) + "\n";
  Area(*e).SetText(lines);
  e->RebuildGutter();
  e->GotoLine(50);
  EXPECT_EQ(Area(*e).SelectionStart(), int64_t(lines.find("line 50\n")));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return Area(*e).ScrollPosition() == 46; }, 30000))
      << "first line shown " << Area(*e).ScrollPosition();
  // Once the scroll has been laid out, the editor's top shows line 47 and the gutter follows
  // it pixel by pixel.
  const int64_t top = int64_t(lines.find("line 47\n"));
  ASSERT_TRUE(fw::RunLoopUntil([&] {
    const int64_t shown = Area(*e).CharPosAtXY(4, 4);
    return shown >= top && shown < top + 8 && e->gutterArea->VerticalOffset() == Area(*e).VerticalOffset();
  }, 30000)) << "top shows offset " << Area(*e).CharPosAtXY(4, 4) << ", not " << top << "; editor "
             << Area(*e).VerticalOffset() << ", gutter " << e->gutterArea->VerticalOffset();
}

TEST_F(CyborgEditorWindow, GoToLineTakesReturnAndMovesOnlyForALineNumber) {
  std::string lines;
  for (int i = 1; i <= 10; ++i) lines += "line " + std::to_string(i) + "\n";
  Write(lines);
  auto e = Open();
  const struct {
    const char* typed;
    int64_t caret;  // -1: stays
    const char* left;
  } cases[] = {{"", -1, ""}, {"0", -1, "0"}, {"abc", -1, "abc"}, {"1", 0, ""}, {"3", 14, ""}, {"9999", int64_t(lines.size()), ""}};
  for (const auto& c : cases) {
    Area(*e).SetSelection(5, 0);
    e->txtGotoLine->SetText(c.typed);
    EXPECT_TRUE(e->txtGotoLine->Event_KeyDown("\r")) << "Return is taken: " << c.typed;
    EXPECT_EQ(Area(*e).SelectionStart(), c.caret < 0 ? 5 : c.caret) << c.typed;
    EXPECT_EQ(e->txtGotoLine->Text(), c.left) << c.typed;
  }
  EXPECT_FALSE(e->txtGotoLine->Event_KeyDown("7")) << "digits are typed";
  // Edit > Find: the term field takes the focus with its term selected; the script's
  // selected text is not copied into it.
  e->TexAreaSearch1->search().SetText("line");
  Area(*e).SetSelection(3, 2);
  auto item = WindowMenuBars::CyborgMenu()->Find("EditFind");
  ASSERT_TRUE(item);
  EXPECT_TRUE(e->HandleMenu(*item));
  EXPECT_EQ(e->TexAreaSearch1->search().Text(), "line");
  EXPECT_EQ(e->TexAreaSearch1->search().SelectionLength(), 4);
}

// The bottom row worked by hand on the shown window: go to line takes digits only, four at
// most, and moves on Return; the Highlight button switches the colours off and on; Ctrl+F
// puts the keyboard in the find bar's term.
TEST_F(CyborgEditorWindow, GoToLineHighlightAndFindByHand) {
  Pref::syntaxHighlight = true;
  std::string lines;
  for (int i = 1; i <= 10; ++i) lines += "SAY " + std::to_string(i) + "\n";
  Write(lines);
  auto e = Open();
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> win;
  ASSERT_TRUE(fw::RunLoopUntil([&] { return (win = x.MappedWindowTitled(getpid(), "Cyborg.txt")).has_value(); }, 10000));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return x.FocusSteadily(*win, 200, 100); }, 10000));
  // The menu bar stands above the controls: what the X window has beyond the content.
  int menuBar = -1;
  ASSERT_TRUE(fw::RunLoopUntil([&] {
    auto image = x.Grab(*win);
    menuBar = image ? image->height - int(e->Height()) : -1;
    return menuBar >= 0;
  }, 10000));
  // Each click a little right of the last, so that two in a row make no double click.
  int along = 0;
  auto click = [&](const auto& c) {
    along = (along + 12) % 36;
    return x.Click(*win, int(c.Left() + 10 + along), menuBar + int(c.Top() + c.Height() / 2));
  };
  auto command = [&] { return Area(*e).CharStyle(0).color.value_or(fw::Color()) == fw::Color::RGB(0x00, 0x80, 0x80); };
  ASSERT_TRUE(command());

  ASSERT_TRUE(click(*e->txtGotoLine));
  ASSERT_TRUE(x.TypeText("x3"));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return e->txtGotoLine->Text() == "3"; }, 10000)) << e->txtGotoLine->Text();
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(fw::RunLoopUntil([&] { return Area(*e).SelectionStart() == 12 && e->txtGotoLine->Text().empty(); }, 10000))
      << "caret " << Area(*e).SelectionStart() << ", field \"" << e->txtGotoLine->Text() << "\"";
  EXPECT_TRUE(Area(*e).HasFocus()) << "the editor has not the keyboard after go to line";

  // A paste holding more than digits is refused whole, as typing it would be.
  ASSERT_TRUE(click(*e->txtGotoLine));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return e->txtGotoLine->HasFocus(); }, 10000));
  for (const char* pasted : {"4x2", "12345"}) {
    fw::Clipboard::SetText(pasted);
    ASSERT_TRUE(x.PressKey("v", true));
    ASSERT_TRUE(x.TypeText("7"));  // typed after the paste, so seen after it
    EXPECT_TRUE(fw::RunLoopUntil([&] { return !e->txtGotoLine->Text().empty(); }, 10000));
    EXPECT_EQ(e->txtGotoLine->Text(), "7") << pasted;
    ASSERT_TRUE(x.PressKey("BackSpace"));
    ASSERT_TRUE(fw::RunLoopUntil([&] { return e->txtGotoLine->Text().empty(); }, 10000)) << e->txtGotoLine->Text();
  }

  ASSERT_TRUE(click(*e->txtGotoLine));
  ASSERT_TRUE(x.TypeText("12345"));
  // The click after the typing is handled after it.
  ASSERT_TRUE(click(*e->btnHighlight));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return !Pref::syntaxHighlight; }, 10000)) << "the click left the colours on";
  EXPECT_EQ(e->txtGotoLine->Text(), "1234");
  EXPECT_FALSE(command());
  ASSERT_TRUE(click(*e->btnHighlight));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return Pref::syntaxHighlight && command(); }, 10000)) << "the colours did not come back";
  EXPECT_TRUE(Area(*e).HasFocus());

  e->TexAreaSearch1->search().SetText("SAY");
  ASSERT_TRUE(x.PressKey("f", true));
  EXPECT_TRUE(fw::RunLoopUntil([&] { return e->TexAreaSearch1->search().HasFocus(); }, 10000)) << "Ctrl+F left the keyboard";
  EXPECT_EQ(e->TexAreaSearch1->search().SelectionLength(), 3);
}

TEST_F(CyborgEditorWindow, FindSelectsForwardsAndBackwardsAndBeepsWithoutAMatch) {
  Write("SAY one\nSAY two\n");
  auto e = Open();
  auto& find = *e->TexAreaSearch1;
  find.search().SetText("say");
  Area(*e).SetSelection(0, 0);
  find.searchnext();
  EXPECT_EQ(Area(*e).SelectionStart(), 8);
  EXPECT_EQ(Area(*e).SelectionLength(), 3);
  find.searchprevious();
  EXPECT_EQ(Area(*e).SelectionStart(), 0);
  const int64_t beeps = fw::BeepCount();
  find.searchprevious();
  EXPECT_EQ(fw::BeepCount(), beeps + 1);
  EXPECT_EQ(Area(*e).SelectionStart(), 0) << "nothing found: nothing moves";
}

TEST_F(CyborgEditorWindow, ColoursReadBackLightAndDark) {
  Pref::syntaxHighlight = true;
  Write("; note\nON SELECT {\n  SAY\n}\n");
  auto e = Open();
  auto colour = [&](int64_t at) { return Area(*e).CharStyle(at).color.value_or(fw::Color()); };
  auto bold = [&](int64_t at) { return Area(*e).CharStyle(at).bold.value_or(false); };
  const int64_t on = 7, say = 21;
  EXPECT_EQ(colour(0), fw::Color::RGB(0x00, 0x80, 0x00));
  EXPECT_EQ(colour(on), fw::Color::RGB(0x00, 0x00, 0xFF));
  EXPECT_TRUE(bold(on));
  EXPECT_EQ(colour(say), fw::Color::RGB(0x00, 0x80, 0x80));
  EXPECT_FALSE(bold(say));
  EXPECT_NE(e->LastHighlightLine().find("| selection events 0 |"), std::string::npos) << e->LastHighlightLine();
  e->ApplyDarkMode(true);
  EXPECT_TRUE(Pref::cyborgEditorDark);
  EXPECT_EQ(Area(*e).BackColor(), fw::Color::RGB(0x0D, 0x11, 0x17)) << "dark under a light theme too";
  EXPECT_EQ(colour(0), fw::Color::RGB(0x6A, 0x99, 0x55));
  EXPECT_EQ(colour(say), fw::Color::RGB(0x4E, 0xC9, 0xB0));
  // An edit recolours only its line, and the plan says so.
  Area(*e).SetSelection(say + 3, 0);
  Area(*e).SetSelectedText("AT");
  ASSERT_TRUE(fw::RunLoopUntil([&] { return e->LastHighlightLine().find("(edit, only what changed") != std::string::npos; }, 5000));
  EXPECT_NE(e->LastHighlightLine().find("painted over 7 chars"), std::string::npos) << e->LastHighlightLine();
  EXPECT_EQ(colour(say), fw::Color::RGB(0x4E, 0xC9, 0xB0)) << "SAYAT is a command word too";
}

TEST_F(CyborgEditorWindow, AboveTheLimitColoursSwitchOffWithTheMessage) {
  Pref::syntaxHighlight = true;
  std::string text(CyborgEditor::kHighlightLimit - 4, 'x');
  text = "SAY " + text;
  Write(text);
  auto e = Open();
  EXPECT_EQ(Area(*e).CharStyle(0).color.value_or(fw::Color()), fw::Color::RGB(0x00, 0x80, 0x80))
      << "150,000 characters are coloured";
  std::string shown;
  fw::MessageBoxTestHook = [&](const std::string& t) {
    shown = t;
    return true;
  };
  Area(*e).SetSelection(Area(*e).Length(), 0);
  Area(*e).SetSelectedText("y");
  e->ApplySyntaxHighlight();
  EXPECT_EQ(shown, "Cyborg script too large for syntax highlighting. Colors disabled.");
  EXPECT_FALSE(Pref::syntaxHighlight);
  EXPECT_FALSE(e->HighlightEnabled());
  EXPECT_NE(Area(*e).CharStyle(0).color.value_or(fw::Color()), fw::Color::RGB(0x00, 0x80, 0x80));
}

TEST(ScriptMessageBoxFit, SizesToTheTextOnTheScreen) {
  auto width = [](double w) { return [w](std::string_view line) { return line.empty() ? 0.0 : w; }; };
  const ScriptMessageBox::Area wide {0, 0, 1920, 1040};
  auto empty = ScriptMessageBox::FitToText("", wide, 15, width(0));
  EXPECT_EQ(empty.width, 392);
  EXPECT_EQ(empty.height, 140);
  EXPECT_EQ(empty.left, (1920 - 392) / 2);
  auto wideLine = ScriptMessageBox::FitToText("x", wide, 15, width(1000));
  EXPECT_EQ(wideLine.width, 900);
  EXPECT_EQ(wideLine.height, std::max<int64_t>(140, int64_t(std::ceil((15.0 + 2) * 2)) + 90)) << "two lines";
  auto narrow = ScriptMessageBox::FitToText("x", {0, 0, 360, 600}, 15, width(100));
  EXPECT_EQ(narrow.width, 300);
  auto tall = ScriptMessageBox::FitToText(std::string(400, '\n'), {0, 0, 800, 600}, 15, width(0));
  EXPECT_EQ(tall.height, 540);
  EXPECT_EQ(ScriptMessageBox::Normalised("a\r\nb\rc\n"), "a\nb\nc\n");
}

TEST(ScriptMessageBoxAnswers, ReturnIsOkEscapeCancelsOnlyWithCancelTheCloseBoxIsNo) {
  fw::Application::StartForTests();
  const struct {
    const char* what;
    bool cancel;
    std::function<void(ScriptMessageBox&)> act;
    bool answer;
  } cases[] = {
      {"Return", true, [](ScriptMessageBox& b) { b.Event_KeyDown("\r"); }, true},
      {"Escape", true, [](ScriptMessageBox& b) { b.Event_KeyDown("\x1B"); }, false},
      {"Escape without Cancel, then the close box", false,
       [](ScriptMessageBox& b) {
         EXPECT_FALSE(b.Event_KeyDown("\x1B"));
         EXPECT_FALSE(b.IsClosed());
         b.Close();
       },
       false},
      {"the close box", true, [](ScriptMessageBox& b) { b.Close(); }, false},
  };
  for (const auto& c : cases) {
    auto box = std::make_shared<ScriptMessageBox>();
    std::weak_ptr<ScriptMessageBox> weak = box;
    fw::CallLater(50, [weak, &c] {
      if (auto b = weak.lock()) c.act(*b);
    });
    EXPECT_EQ(box->Ask("Your Cyborg says:", "hello", c.cancel), c.answer) << c.what;
  }
}

// A reload that fails after the file was written does not stop the next Save: the tries of
// the first were over before the reload.
class CyborgEditorOnMain : public kc_test::MainWindowTest {};

TEST_F(CyborgEditorOnMain, AReloadThatThrowsLeavesTheNextSaveWorking) {
  Pref::syntaxHighlight = false;
  auto e = CyborgEditor::Instance();
  ASSERT_TRUE(fw::RunLoopUntil([&] { return e->Loaded(); }, 10000));
  const auto shown = w->currentroom;
  w->currentroom = nullptr;  // the reload has no room to load the script into
  e->CustomEditField1->SetSelectedText("SAY");
  EXPECT_ANY_THROW(e->SaveChanges());
  const fs::path file = fs::path(Globals::App.UserSupport.NativePath()) / "Cyborg.txt";
  EXPECT_EQ(readFile(file), "SAY");
  e->CustomEditField1->SetSelectedText(" MORE");
  EXPECT_ANY_THROW(e->SaveChanges());
  EXPECT_EQ(readFile(file), "SAY MORE") << "the second Save wrote nothing";
  w->currentroom = shown;
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };
  e->Close();
  fw::MessageDialog::TestHook = nullptr;
  fw::DoEvents(1);
}

}  // namespace
