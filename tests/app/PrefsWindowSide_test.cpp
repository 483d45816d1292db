// The preferences window as the program opens it, in the real main window: the menu
// services and the chat bar's openers, the sidebar and page panel on one index, the keys
// that close it, and its sidebar drawn in the theme's colours.
#include "tests/mainwindow/MainWindowFixture.h"

#include <unistd.h>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/PrefsWindowSide.h"
#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/Controls.h"
#include "tests/support/XObserver.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/PrefsLayout.h"
#include "windows/small/prompt.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/MessageDialog.h"

namespace kc_test {
namespace {
namespace fs = std::filesystem;

class PrefsWindowSide : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallPrefsWindowSide();
  }
  void TearDown() override {
    if (auto p = prefsIfOpen()) {
      p->dontSave = true;
      p->Close();
    }
    fw::DoEvents(1);
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    Theme::SetTheme("classic");
    MainWindowTest::TearDown();
    app.reset();
  }
  std::shared_ptr<class prefs> open(int64_t page) {
    AppMenuServices::Get().ShowPreferences(page);
    auto p = prefsIfOpen();
    EXPECT_TRUE(p);
    if (p) EXPECT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 10000));
    return p;
  }
  static std::vector<int64_t> loaded(const class prefs& p) {
    std::vector<int64_t> out;
    for (size_t i = 0; i < p.iViewedTab.size(); ++i)
      if (p.iViewedTab[i]) out.push_back(int64_t(i));
    return out;
  }
  std::unique_ptr<AppClass> app;
};

TEST_F(PrefsWindowSide, OptionsOpensOneWindowOnTheGeneralPaneWithTheNameSelected) {
  Pref::nametext("Ada Lovelace");
  auto p = open(-1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Title(), "KeldarChat Options");
  EXPECT_TRUE(RunLoopUntil([&] { return p->Width() == 720; }, 10000)) << p->Width();
  EXPECT_EQ(p->PagePanel1()->Width(), 575);
  auto close = p->PushButton1();
  EXPECT_EQ(close->Caption(), "Close");
  EXPECT_TRUE(close->Default());
  EXPECT_EQ(close->Left(), 626);
  EXPECT_LE(close->Left() + close->Width(), p->Width()) << "Close lies inside the window";
  EXPECT_LE(close->Top() + close->Height(), p->Height());
  EXPECT_TRUE(close->OnScreen());

  auto list = p->sidebarList();
  ASSERT_EQ(list->RowCount(), 12);
  const char* names[] = {"General", "Bubbles", "Names",       "Log",       "Props",     "Accessibility",
                         "Translator", "Operator", "Advanced", "Performance", "Passwords", "Themes"};
  const char* icons[] = {"\u2699\uFE0F", "\U0001F4AC", "\U0001F464", "\U0001F4CB", "\U0001F3AD", "\u267F",
                         "\U0001F310",   "\U0001F451", "\U0001F527", "\u26A1",     "\U0001F511", "\U0001F3A8"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(list->CellValueAt(i, 0), std::string(icons[i]) + "   " + names[i]) << i;
  EXPECT_EQ(list->ListIndex(), 0);
  EXPECT_EQ(p->PagePanel1()->Value(), 0);
  EXPECT_EQ(p->iViewedTab.size(), 13u);
  EXPECT_EQ(loaded(*p), std::vector<int64_t>{0});

  auto name = p->nametext();
  EXPECT_EQ(name->Text(), "Ada Lovelace");
  EXPECT_TRUE(RunLoopUntil([&] { return name->HasFocus(); }, 5000));
  EXPECT_EQ(name->SelectedText(), "Ada Lovelace");

  // Asked again, the same window comes forward; nothing is loaded twice.
  AppMenuServices::Get().ShowPreferences(-1);
  EXPECT_EQ(prefsIfOpen(), p);
  EXPECT_EQ(prefs(), p);
  EXPECT_EQ(p->mLoads[0], 1);
}

TEST_F(PrefsWindowSide, APaneAskedForOnAClosedWindowLoadsTheGeneralPaneToo) {
  struct Case {
    int64_t page;
    std::vector<int64_t> loaded;
  } cases[] = {{5, {0, 5}}, {6, {0, 6}}, {3, {0, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    auto p = open(c.page);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PagePanel1()->Value(), c.page);
    EXPECT_EQ(p->sidebarList()->ListIndex(), c.page);
    EXPECT_EQ(loaded(*p), c.loaded);
    p->Close();
    fw::DoEvents(1);
    EXPECT_FALSE(prefsIfOpen());
  }
}

TEST_F(PrefsWindowSide, ThemesAndChangeNameComeThroughTheMainWindowsMenu) {
  ASSERT_TRUE(w->_ViewThemes_Action());
  auto p = prefsIfOpen();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->sidebarList()->ListIndex(), 11);
  EXPECT_EQ(p->PagePanel1()->Value(), 11);
  EXPECT_EQ(loaded(*p), (std::vector<int64_t>{0, 11}));
  ASSERT_TRUE(w->_AvatarsChangeAvatarName_Action());
  EXPECT_EQ(prefsIfOpen(), p);
  EXPECT_TRUE(RunLoopUntil([&] { return p->nametext()->HasFocus(); }, 5000));
}

TEST_F(PrefsWindowSide, EachRowShowsOnlyItsPaneAndLoadsItOnce) {
  auto p = open(-1);
  ASSERT_TRUE(p);
  for (int64_t r : {3, 8, 9, 11, 0, 3, 5}) {
    SCOPED_TRACE(r);
    p->sidebarList()->SetListIndex(r);
    EXPECT_EQ(p->PagePanel1()->Value(), r);
    fw::DoEvents(5);
    for (const auto& row : PrefsLayout::Rows()) {
      const int64_t pane = PrefsLayout::Pane(row);
      if (pane == 0 || !row.spec.visible) continue;
      auto c = row.spec.index < 0 ? p->ControlByName(row.spec.name) : p->ControlByName(row.spec.name, row.spec.index);
      ASSERT_TRUE(c) << row.spec.name;
      if (!c->Visible()) continue;  // hidden from the start
      EXPECT_EQ(c->OnScreen(), pane - 1 == r) << row.spec.name;
    }
  }
  EXPECT_EQ(p->mLoads, (std::vector<int64_t>{1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1}));
  // The page panel set from outside moves the sidebar with it.
  p->PagePanel1()->SetValue(7);
  EXPECT_EQ(p->sidebarList()->ListIndex(), 7);
  EXPECT_EQ(p->mLoads[7], 1);
}

TEST_F(PrefsWindowSide, ReturnInTheTextFieldsClosesAndSavesOnce) {
  struct Case {
    const char* field;
    std::string key;
    bool control;
    bool closes;
  } cases[] = {
      {"homekeldar", "\r", false, true}, {"propname", std::string(1, char(3)), false, true},
      {"nametext", "\r", false, true},   {"nametext", "\r", true, false},
      {"homekeldar", std::string(1, char(27)), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + (c.control ? " with Control" : ""));
    HoldControl(c.control);
    auto p = open(-1);
    ASSERT_TRUE(p);
    auto field = p->ControlAs<fw::TextField>(c.field);
    field->Event_KeyDown(c.key);
    EXPECT_EQ(p->IsClosed(), c.closes);
    EXPECT_EQ(p->mSaves, c.closes ? 1 : 0);
    HoldControl(false);
    if (!p->IsClosed()) p->Close();
    fw::DoEvents(1);
    // A new window starts from scratch.
    auto next = open(-1);
    ASSERT_TRUE(next);
    EXPECT_NE(next, p);
    EXPECT_EQ(loaded(*next), std::vector<int64_t>{0});
    EXPECT_EQ(next->mSaves, 0);
    next->dontSave = true;
    next->Close();
    fw::DoEvents(1);
  }
}

TEST_F(PrefsWindowSide, TheChosenRowIsDrawnInTheAccentWithItsTextInTheWindowColour) {
  for (const char* theme : {"classic", "dark"}) {
    SCOPED_TRACE(theme);
    Theme::SetTheme(theme);
    auto p = open(-1);
    ASSERT_TRUE(p);
    p->sidebarList()->SetListIndex(2);
    const fw::Color accent = Theme::GetColor("accent"), panel = Theme::GetColor("bg_panel"),
                    back = Theme::GetColor("bg_window");
    XObserver x;
    ASSERT_TRUE(x.Ok());
    auto near = [](uint32_t px, fw::Color c, int slack) {
      const uint32_t want = uint32_t(c.ToInteger()) & 0xFFFFFF;
      for (int shift : {0, 8, 16})
        if (std::abs(int((px >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > slack) return false;
      return true;
    };
    // Row 2 spans 56 to 84: its cell is the accent, row 3's the panel colour, and the
    // chosen row's text shows pixels of the window colour.
    std::optional<XObserver::Image> img;
    ASSERT_TRUE(RunLoopUntil([&] {
      auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
      img = id ? x.Grab(*id) : std::nullopt;
      if (!img) return false;
      const int top = img->height - int(p->Height());
      return near(img->At(100, top + 58), accent, 2) && near(img->At(100, top + 86), panel, 2);
    }, 10000));
    const int top = img->height - int(p->Height());
    int textPixels = 0;
    for (int y = top + 56; y < top + 84; ++y)
      for (int xx = 30; xx < 100; ++xx) textPixels += near(img->At(xx, y), back, 40);
    EXPECT_GT(textPixels, 20) << "the chosen row's name is drawn in the window colour";
    p->dontSave = true;
    p->Close();
    fw::DoEvents(1);
  }
}

// The prompt the next modal question opens gets this text and OK.
void answerPrompt(const std::string& text) {
  fw::CallLater(0, [text] {
    auto& app = fw::App();
    for (int64_t i = 0; i < app.WindowCount(); ++i)
      if (auto q = std::dynamic_pointer_cast<prompt>(app.WindowAt(i)); q && !q->IsClosed()) {
        q->TextField1->SetText(text);
        q->PushButton2->Push();
      }
  });
}

TEST_F(PrefsWindowSide, NewMakesASavedCopyThatSwatchesEditAndDeleteTakesAway) {
  Theme::SetTheme("classic");
  ASSERT_TRUE(w->_ViewThemes_Action());
  auto p = prefsIfOpen();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->themePopup()->Text(), Theme::DisplayThemeName("classic"));
  EXPECT_FALSE(p->btnSaveTheme()->Enabled());
  EXPECT_FALSE(p->btnDeleteTheme()->Enabled());
  EXPECT_TRUE(p->lblBuiltinReadonly()->Visible());

  // A built-in theme's swatch only says it is read-only.
  std::vector<std::string> messages;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    messages.push_back(text);
    return true;
  };
  int chooserOpened = 0;
  fw::SelectColorTestHook = [&](const std::string&, fw::Color) -> std::optional<fw::ColorAnswer> {
    ++chooserOpened;
    return fw::ColorAnswer {true, fw::Color::RGB(0x12, 0x34, 0x56)};
  };
  p->themeSwatch(0)->Event_MouseDown(5, 5);
  EXPECT_EQ(messages, std::vector<std::string>{Strings::theme_builtin_readonly()});
  EXPECT_EQ(chooserOpened, 0);

  answerPrompt("  My Theme!  ");
  p->btnNewTheme()->Push();
  EXPECT_EQ(Theme::Current(), "my-theme");
  const fs::path file = fs::path(Theme::ThemesFolder().NativePath()) / "my-theme.json";
  EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(p->btnSaveTheme()->Enabled());
  EXPECT_FALSE(p->lblBuiltinReadonly()->Visible());
  EXPECT_EQ(p->themePopup()->RowTagAt(p->themePopup()->ListIndex()).StringValue(), "my-theme");

  // A swatch edit on the user theme changes the colour every window paints with.
  p->themeSwatch(0)->Event_MouseDown(5, 5);
  EXPECT_EQ(chooserOpened, 1);
  EXPECT_EQ(Theme::GetColor("bg_window").ToInteger() & 0xFFFFFF, 0x123456u);

  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
  p->btnDeleteTheme()->Push();
  EXPECT_EQ(Theme::Current(), "classic");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(p->btnDeleteTheme()->Enabled());
  fw::MessageDialog::TestHook = nullptr;
  fw::MessageBoxTestHook = nullptr;
  fw::SelectColorTestHook = nullptr;
}

}  // namespace
}  // namespace kc_test
