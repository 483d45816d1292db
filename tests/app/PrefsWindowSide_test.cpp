// The preferences window as the program opens it, in the real main window: the menu
// services and the chat bar's openers, the sidebar and page panel on one index, the keys
// that close it, and its sidebar drawn in the theme's colours.
#include "tests/support/TestEnv.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <functional>
#include <unistd.h>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "tests/support/DisplayClipboardLock.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "windows/prefs/AdvancedModule.h"
#include <array>
#include <set>
#include "app/PrefsWindowSide.h"
#include "tests/app/TranslationSideRun.h"
#include "app/ClassicChatLogSide.h"
#include "app/HtmlChatLogSide.h"
#include "app/MainWindowSide.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "room/paint/Bubbles.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/Controls.h"
#include "platform/gui/LabelMeasure.h"
#include "tests/support/ControlPlace.h"
#include "tests/support/ListBarShown.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedCheckBox.h"
#include "windows/ScriptErrors.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "ui/themedlist/ThemedList.h"
#include "ui/themedlist/ThemedListRow.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/FileDialogs.h"
#include "core/TTSBridge.h"
#include "core/AppLockStore.h"
#include "room/chat/ChatHooks.h"
#include "room/session/SessionHooks.h"
#include "room/model/RoomModelHooks.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include <deque>
#include <optional>
#include "tests/support/SpeechStandIn.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/PrefsLayout.h"
#include "windows/users/UsersPanel.h"
#include "windows/users/UsersRooms.h"
#include "windows/small/prompt.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/MessageDialog.h"
#include "platform/base/String.h"
#include "platform/data/DateTime.h"
#include "platform/draw/Fonts.h"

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
    // Themes live in memory for the program's life: the ones a test made go again.
    for (const char* name : {"my-theme", "my-theme-2", "dropped"}) Theme::DeleteTheme(name);
    Theme::SetTheme("classic");
    MainWindowTest::TearDown();
    app.reset();
  }
  std::shared_ptr<class prefs> open(int64_t page) {
    AppMenuServices::Get().ShowPreferences(page);
    auto p = prefsIfOpen();
    EXPECT_TRUE(p);
    if (p) { EXPECT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 30000)); }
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
  // The pane list may be wider than its 125 pixels where its names need it; all to its
  // right moves over by as much.
  const int64_t wider = p->sidebarList()->Width() - 125;
  EXPECT_GE(wider, 0);
  EXPECT_TRUE(RunLoopUntil([&] { return p->Width() == 720 + wider; }, 30000)) << p->Width();
  EXPECT_EQ(p->PagePanel1()->Width(), 575);
  EXPECT_EQ(p->PagePanel1()->Left(), 140 + wider);
  EXPECT_EQ(p->Height(), 638);
  // The default button has no caption and lies wholly below the client area, yet stays
  // visible and enabled for Return.
  auto close = p->PushButton1();
  EXPECT_EQ(close->Caption(), "");
  EXPECT_TRUE(close->Default());
  EXPECT_EQ(close->Left(), 626 + wider);
  EXPECT_EQ(close->Top(), 642);
  EXPECT_EQ(close->Width(), 80);
  EXPECT_EQ(close->Height(), 22);
  EXPECT_GE(close->Top(), p->Height()) << "the button lies below the client area";
  EXPECT_TRUE(close->Visible());
  EXPECT_TRUE(close->Enabled());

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
      if (pane == 0 || !row.control.visible) continue;
      auto c = row.control.index < 0 ? p->ControlByName(row.control.name) : p->ControlByName(row.control.name, row.control.index);
      ASSERT_TRUE(c) << row.control.name;
      if (!c->Visible()) continue;  // hidden from the start
      EXPECT_EQ(c->OnScreen(), pane - 1 == r) << row.control.name;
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
      if (id) x.Raise(*id);  // a window another test left open may lie over it
      img = id ? x.Grab(*id) : std::nullopt;
      if (!img) return false;
      const int top = img->height - int(p->Height());
      return near(img->At(100, top + 58), accent, 2) && near(img->At(100, top + 86), panel, 2);
    }, 30000));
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

// The sidebar always keeps a pane chosen: a click on a row chooses its pane, and a click on
// the empty part of the list below the twelve rows leaves that choice and its highlight.
TEST_F(PrefsWindowSide, AClickBelowTheSidebarsRowsKeepsThePaneChosen) {
  Theme::SetTheme("classic");
  auto p = open(-1);
  ASSERT_TRUE(p);
  auto list = p->sidebarList();
  ASSERT_EQ(list->RowCount(), 12);
  int presses = 0;
  list->OnMouseDown = [&](fw::ListBox&, int64_t, int64_t) {
    ++presses;
    return false;
  };
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] {
    id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
    return id.has_value();
  }, 30000));
  x.Raise(*id);
  auto grab = [&] { return x.Grab(*id); };
  std::optional<XObserver::Image> img;
  ASSERT_TRUE(RunLoopUntil([&] { return (img = grab()).has_value(); }, 30000));
  const int top = img->height - int(p->Height());
  ASSERT_TRUE(x.Click(*id, 60, top + 4 * 28 + 14));
  ASSERT_TRUE(RunLoopUntil([&] { return presses == 1 && list->ListIndex() == 4; }, 30000));
  EXPECT_EQ(p->PagePanel1()->Value(), 4);
  ASSERT_TRUE(x.Click(*id, 60, top + 12 * 28 + 120));
  ASSERT_TRUE(RunLoopUntil([&] { return presses == 2; }, 30000));
  EXPECT_EQ(list->ListIndex(), 4);
  EXPECT_EQ(p->PagePanel1()->Value(), 4);
  const uint32_t accent = uint32_t(Theme::GetColor("accent").ToInteger()) & 0xFFFFFF;
  EXPECT_TRUE(RunLoopUntil([&] {
    img = grab();
    return img && (img->At(100, top + 4 * 28 + 3) & 0xFFFFFF) == accent;
  }, 30000)) << "the chosen row keeps its highlight";
  list->OnMouseDown = nullptr;
  p->dontSave = true;
  p->Close();
  fw::DoEvents(1);
}

// The sidebar's twelve rows fit its height: it shows no scroll bar, in either theme.
TEST_F(PrefsWindowSide, TheSidebarShowsNoScrollBarBesideRowsThatFit) {
  for (const char* theme : {"classic", "dark"}) {
    SCOPED_TRACE(theme);
    Theme::SetTheme(theme);
    auto p = open(-1);
    ASSERT_TRUE(p);
    auto list = p->sidebarList();
    ASSERT_EQ(list->RowCount(), 12);
    XObserver x;
    ASSERT_TRUE(x.Ok());
    std::optional<bool> shown;
    // The bar is shown or hidden from the loop, after the rows change.
    EXPECT_TRUE(RunLoopUntil([&] {
      const auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
      const auto img = id ? x.Grab(*id) : std::nullopt;
      // Read once the rows are drawn in the panel colour, not from a window not painted yet.
      const int dy = img ? img->height - int(p->Height()) : 0;
      if (img && ListRowPixel(*img, *list, dy) == (uint32_t(Theme::GetColor("bg_panel").ToInteger()) & 0xFFFFFF))
        shown = ListBarShown(*img, *list, dy);
      return shown == false;
    }, 30000)) << (shown ? *shown ? "the bar shows" : "no bar shows" : "the list is not drawn");
    p->dontSave = true;
    p->Close();
    fw::DoEvents(1);
  }
}

// Return pressed on the shown window, with a pane's row just clicked in the sidebar, pushes
// the hidden default button: the window goes and its panes are saved once.
TEST_F(PrefsWindowSide, ReturnOnTheShownWindowPushesTheHiddenDefaultButtonAndSaves) {
  auto p = open(-1);
  ASSERT_TRUE(p);
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "KeldarChat Options")).has_value(); }, 30000));
  x.Raise(*id);
  std::optional<XObserver::Image> img;
  ASSERT_TRUE(RunLoopUntil([&] { return (img = x.Grab(*id)).has_value(); }, 30000));
  const int top = img->height - int(p->Height());
  auto list = p->sidebarList();
  ASSERT_TRUE(x.Click(*id, 60, top + 3 * 28 + 14));
  ASSERT_TRUE(RunLoopUntil([&] { return list->HasFocus() && p->PagePanel1()->Value() == 3; }, 30000));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(RunLoopUntil([&] { return p->IsClosed(); }, 30000));
  EXPECT_EQ(p->mSaves, 1);
  EXPECT_EQ(loaded(*p), (std::vector<int64_t>{0, 3}));
}

// The translator pane's labels are in the desktop's small font at 11 points: as wide as the
// same text in the desktop's font at 11 points, not a size smaller still.
TEST_F(PrefsWindowSide, TheTranslatorPanesLabelsAreElevenPoints) {
  auto p = open(6);
  ASSERT_TRUE(p);
  const std::pair<const char*, bool> cases[] = {{"translateLangLabel", true},         {"translateByoProviderLabel", false},
                                                {"translateByoApiKeyLabel", false},   {"translateExplanation", false},
                                                {"translateByoNoticeLabel", true}};
  for (const auto& [name, bold] : cases) {
    SCOPED_TRACE(name);
    auto label = p->ControlAs<fw::Label>(name);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->TextSize(), 11);
    auto same = std::make_shared<fw::Label>();
    same->SetTextFont("System");
    same->SetTextSize(11);
    same->SetBold(bold);
    int64_t shownWidth = 0, shownHeight = 0, wantWidth = 0, wantHeight = 0;
    fw::MeasureLabelText(*label, label->Text(), shownWidth, shownHeight);
    fw::MeasureLabelText(*same, label->Text(), wantWidth, wantHeight);
    EXPECT_EQ(shownWidth, wantWidth);
    EXPECT_EQ(shownHeight, wantHeight);
  }
  p->dontSave = true;
  p->Close();
  fw::DoEvents(1);
}

// The prompt the next modal question opens gets this text (or keeps its own) and OK; what
// it showed is kept where asked.
void answerPrompt(const std::optional<std::string>& text, std::string* seen = nullptr) {
  fw::CallLater(0, [text, seen] {
    auto& app = fw::App();
    for (int64_t i = 0; i < app.WindowCount(); ++i)
      if (auto q = std::dynamic_pointer_cast<prompt>(app.WindowAt(i)); q && !q->IsClosed()) {
        if (seen) *seen = q->TextField1->Text();
        if (text) q->TextField1->SetText(*text);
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

  // A swatch edit on the user theme changes the colour every window paints with: the
  // window's own background shows it.
  p->themeSwatch(0)->Event_MouseDown(5, 5);
  EXPECT_EQ(chooserOpened, 1);
  EXPECT_EQ(Theme::GetColor("bg_window").ToInteger() & 0xFFFFFF, 0x123456u);
  XObserver x;
  ASSERT_TRUE(x.Ok());
  EXPECT_TRUE(RunLoopUntil([&] {
    auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
    auto img = id ? x.Grab(*id) : std::nullopt;
    return img && img->At(img->width - 10, img->height - 60) == 0x123456u;
  }, 30000)) << "the open window's background did not take the edited colour";

  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
  p->btnDeleteTheme()->Push();
  EXPECT_EQ(Theme::Current(), "classic");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(p->btnDeleteTheme()->Enabled());
  fw::MessageDialog::TestHook = nullptr;
  fw::MessageBoxTestHook = nullptr;
  fw::SelectColorTestHook = nullptr;
}

TEST_F(PrefsWindowSide, GeneralPaneNamesServersAndEnablingRules) {
  Pref::nametextAry = {"A", "B", "C"};
  Pref::rememberTabs = false;
  Pref::discordActivityEnabled = true;
  Pref::discordShowKeldar = false;
  auto p = open(-1);
  ASSERT_TRUE(p);
  auto arrow = p->nametextArrow();
  for (int round = 0; round < 2; ++round) {
    arrow->Event_MouseDown(5, 5);
    EXPECT_EQ(arrow->ItemsSnapshot(), (std::vector<std::string>{"A", "B", "C"})) << "round " << round;
  }
  arrow->ChooseIndex(1);
  EXPECT_EQ(p->nametext()->Text(), "B");

  // The tab and Discord boxes that depend on another follow it; values stay.
  EXPECT_FALSE(p->chkAutoConnectTabs()->Enabled());
  EXPECT_TRUE(p->chkDiscordKeldar()->Enabled());
  EXPECT_FALSE(p->chkDiscordRoomUsers()->Enabled());
  EXPECT_FALSE(p->chkDiscordServerUsers()->Enabled());
  auto click = [](ThemedCheckBox& c) {
    c.Event_MouseDown(3, 3);
    c.Event_MouseUp(3, 3);
  };
  click(*p->chkRememberTabs());
  EXPECT_TRUE(p->chkAutoConnectTabs()->Enabled());
  click(*p->chkDiscordKeldar());
  EXPECT_TRUE(p->chkDiscordRoomUsers()->Enabled());
  EXPECT_TRUE(p->chkDiscordServerUsers()->Enabled());
  click(*p->chkDiscordActivity());
  EXPECT_FALSE(p->chkDiscordKeldar()->Enabled());
  EXPECT_FALSE(p->chkDiscordRoomUsers()->Enabled());
  EXPECT_TRUE(p->chkDiscordKeldar()->Value()) << "disabling keeps the value";

  // "Server" and "Room" copy the shown tab's connection.
  ScriptedServer server;
  DialShownTab(server, false);
  w->currentroom->ROOMINFOid = 86;
  const std::string host = "scripted.invalid:" + std::to_string(server.Port());
  p->PushButton2()->Push();
  EXPECT_EQ(p->homekeldar()->Text(), host);
  p->PushButton3()->Push();
  EXPECT_EQ(p->homekeldar()->Text(), host + "/86");
}

TEST_F(PrefsWindowSide, PropsPaneSizeRulesAndBackupChoicesStoredAtOnce) {
  auto p = open(4);
  ASSERT_TRUE(p);
  auto slider = p->importavatarsize();
  auto format = p->propformat();
  ASSERT_EQ(format->RowCount(), 5);
  auto choose = [](ThemedRadioButton& r) {
    r.Event_MouseDown(3, 3);
    r.Event_MouseUp(3, 3);
  };
  choose(*p->lockpropcreation());
  EXPECT_TRUE(slider->Enabled());
  EXPECT_TRUE(format->Enabled());
  slider->SetValue(150);
  EXPECT_EQ(p->StaticText24()->Text(), "194x194");
  format->ChooseIndex(2);
  EXPECT_EQ(slider->Maximum(), 88);
  EXPECT_EQ(slider->Value(), 88);
  EXPECT_EQ(p->StaticText24()->Text(), "132x132");
  format->ChooseIndex(0);
  EXPECT_EQ(slider->Maximum(), 176);
  EXPECT_EQ(slider->Value(), 88);
  slider->SetValue(0);
  EXPECT_EQ(p->StaticText24()->Text(), "44x44");
  slider->SetValue(176);
  EXPECT_EQ(p->StaticText24()->Text(), "220x220");
  choose(*p->RadioButton12());
  EXPECT_FALSE(slider->Enabled());
  EXPECT_FALSE(format->Enabled());

  p->popBagBackupFrequency()->ChooseIndex(2);
  EXPECT_EQ(Pref::bagBackupIntervalDays, 30);
  p->popBagBackupKeep()->ChooseIndex(4);
  EXPECT_EQ(Pref::bagBackupKeepCount, 5);
  p->popEditPropSaveMode()->ChooseIndex(1);
  EXPECT_EQ(Pref::editPropSaveMode, 1);
  auto box = p->chkAutoBackupBag();
  const bool before = Pref::autoBackupBag;
  box->Event_MouseDown(3, 3);
  box->Event_MouseUp(3, 3);
  EXPECT_EQ(Pref::autoBackupBag, !before);
}

TEST_F(PrefsWindowSide, TheBackupLineSaysWhenAndHowMuch) {
  const fs::path backups = data_ / "PropBagBackups";
  fs::create_directories(backups / "PropBag.bundle-1" / "nested");
  std::ofstream(backups / "PropBag.bundle-1" / "a", std::ios::binary) << std::string(1048576, 'x');
  std::ofstream(backups / "PropBag.bundle-1" / "b", std::ios::binary) << std::string(524288, 'x');
  std::ofstream(backups / "PropBag.bundle-1" / "nested" / "c", std::ios::binary) << std::string(1048576, 'x');
  Pref::lastBagBackup = 0;
  auto p = open(-1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->lblBagBackupStatus()->Text(), "Last backup: never");
  p->dontSave = true;
  p->Close();
  fw::DoEvents(1);
  Pref::lastBagBackup = 1700000000;
  p = open(-1);
  const std::string text = p->lblBagBackupStatus()->Text();
  EXPECT_EQ(text.rfind("Last backup: ", 0), 0u) << text;
  EXPECT_NE(text.find("Backups folder: 1.5 MB"), std::string::npos) << text;
}

// Without bytes in the folder the line gives the date and time alone.
TEST_F(PrefsWindowSide, TheBackupLineLeavesOutTheSizeOfAnEmptyOrMissingFolder) {
  Pref::lastBagBackup = 1700000000;
  const auto when = fw::DateTime::FromSecondsFrom1970(1700000000.0);
  const std::string expected = "Last backup: " + when.ShortDate() + " " + when.ShortTime();
  for (bool folder : {false, true}) {
    if (folder) {
      fs::create_directories(data_ / "PropBagBackups");
      std::ofstream(data_ / "PropBagBackups" / "empty", std::ios::binary).flush();
    }
    auto p = open(-1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lblBagBackupStatus()->Text(), expected) << folder;
    p->dontSave = true;
    p->Close();
    fw::DoEvents(1);
  }
}

// The bubble font popup lists the installed fonts in their order and keeps the stored one
// where it stands, adds one that is not installed as its last row, and else takes the
// fallback or the first; what it shows is what closing stores. Its size popup holds "9" to
// "30", a size beyond them shown as "30".
TEST_F(PrefsWindowSide, TheBubbleFontAndSizePopupsShowAndStoreTheStoredChoice) {
  std::vector<std::string> listed;
  for (const auto& f : fw::Fonts::FontFamilies())
    if (fw::String::Len(f) <= 32) listed.push_back(f);
  ASSERT_GE(listed.size(), 2u);
  int64_t fallback = 0;
  for (size_t i = 0; i < listed.size(); ++i)
    if (fw::String::Compare(listed[i], "Tahoma") == 0) fallback = int64_t(i);
  const int64_t n = int64_t(listed.size());
  struct Case {
    std::string font;
    int64_t row, rows;
    std::string stored;
    int64_t size;
    const char* sizeShown;
  };
  const Case cases[] = {
      {listed[1], 1, n, listed[1], 9, "9"},
      {"No Such Family Here", n, n + 1, "No Such Family Here", 30, "30"},
      {"", fallback, n, listed[size_t(fallback)], 200, "30"},
      {std::string(33, 'F'), fallback, n, listed[size_t(fallback)], 13, "13"},
  };
  for (const Case& c : cases) {
    Pref::speechfontmenu = c.font;
    Pref::speechfontsize = c.size;
    auto p = open(1);
    ASSERT_TRUE(p);
    auto menu = p->speechfontmenu();
    ASSERT_EQ(menu->RowCount(), c.rows) << c.font;
    for (int64_t i = 0; i < n; ++i) ASSERT_EQ(menu->List(i), listed[size_t(i)]) << i;
    EXPECT_EQ(menu->ListIndex(), c.row) << c.font;
    auto sizes = p->speechfontsize();
    ASSERT_EQ(sizes->RowCount(), 22);
    for (int64_t r = 0; r < 22; ++r) ASSERT_EQ(sizes->List(r), std::to_string(r + 9));
    EXPECT_EQ(sizes->Text(), c.sizeShown);
    p->Close();
    fw::DoEvents(1);
    EXPECT_EQ(Pref::speechfontmenu, c.stored);
    EXPECT_EQ(Pref::speechfontsize, std::stoll(c.sizeShown));
  }
}

// A click on a colour swatch asks "Select a Color" from the swatch's colour; a cancel leaves
// it, a colour shows in it at once, touches neither the setting nor the custom colour choice,
// and is stored when the window closes.
TEST_F(PrefsWindowSide, ASwatchTakesThePickedColourAndItsSettingAtTheClose) {
  struct Case {
    int64_t page;
    std::shared_ptr<fw::RectangleControl> (prefs::*swatch)() const;
    fw::Color* setting;
    std::shared_ptr<ThemedRadioButton> (prefs::*custom)() const;
    bool* customSetting;
  };
  const Case cases[] = {
      {1, &prefs::thecustomcolor, &Pref::thecustomcolor, &prefs::customcolor, &Pref::customcolor},
      {2, &prefs::nametagtextcolor, &Pref::nametagtextcolor, &prefs::nametagcustomcolor, &Pref::nametagcustomcolor},
      {2, &prefs::nametagbgcolor, &Pref::nametagbgcolor, &prefs::nametagcustomcolor, &Pref::nametagcustomcolor},
  };
  const fw::Color start = fw::Color::RGB(0x10, 0x20, 0x30), picked = fw::Color::RGB(0xAB, 0xCD, 0xEF);
  std::vector<std::string> prompts;
  std::vector<uint32_t> from;
  bool confirm = false;
  fw::SelectColorTestHook = [&](const std::string& prompt, fw::Color c) -> std::optional<fw::ColorAnswer> {
    prompts.push_back(prompt);
    from.push_back(uint32_t(c.ToInteger()) & 0xFFFFFF);
    return fw::ColorAnswer {confirm, picked};
  };
  XObserver x;
  ASSERT_TRUE(x.Ok());
  for (const Case& c : cases) {
    *c.setting = start;
    *c.customSetting = false;
    prompts.clear();
    from.clear();
    auto p = open(c.page);
    ASSERT_TRUE(p);
    auto swatch = (p.get()->*c.swatch)();
    ASSERT_TRUE(swatch);
    confirm = false;
    swatch->Event_MouseDown(5, 5);
    EXPECT_EQ(uint32_t(swatch->FillColor().ToInteger()) & 0xFFFFFF, 0x102030u);
    confirm = true;
    swatch->Event_MouseDown(5, 5);
    EXPECT_EQ(prompts, (std::vector<std::string>{"Select a Color", "Select a Color"}));
    EXPECT_EQ(from, (std::vector<uint32_t>{0x102030u, 0x102030u}));
    EXPECT_EQ(uint32_t(swatch->FillColor().ToInteger()) & 0xFFFFFF, 0xABCDEFu);
    EXPECT_EQ(uint32_t(c.setting->ToInteger()) & 0xFFFFFF, 0x102030u) << "nothing is stored while the window is open";
    EXPECT_FALSE(((p.get()->*c.custom)())->Value()) << "a picked colour does not choose the custom colour";
    EXPECT_TRUE(RunLoopUntil([&] {
      auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
      auto img = id ? x.Grab(*id) : std::nullopt;
      int hits = 0;
      for (int y = 0; img && y < img->height; ++y)
        for (int xx = 0; xx < img->width; ++xx) hits += img->At(xx, y) == 0xABCDEFu;
      return hits > 100;
    }, 30000)) << "the swatch did not show the picked colour";
    p->Close();
    fw::DoEvents(1);
    EXPECT_EQ(uint32_t(c.setting->ToInteger()) & 0xFFFFFF, 0xABCDEFu);
    EXPECT_FALSE(*c.customSetting);
  }
  fw::SelectColorTestHook = nullptr;
}

TEST_F(PrefsWindowSide, DroppedAndImportedThemeFiles) {
  Theme::SetTheme("classic");
  auto p = open(-1);
  ASSERT_TRUE(p);
  const fs::path dir = FreshFolder("prefsdrops");
  const std::string colours = R"("colors": {"bg_window": "#101010", "bg_panel": "#202020", "bg_input": "#303030",
      "text_primary": "#404040", "text_secondary": "#505050", "accent": "#606060", "accent_hover": "#707070",
      "accent_pressed": "#808080", "border": "#909090", "shadow": "#a0a0a0", "error": "#b0b0b0", "success": "#c0c0c0"})";
  auto write = [&](const std::string& file, const std::string& name) {
    std::ofstream(dir / file) << "{\"name\": \"" << name << "\", \"isDark\": true, " << colours << "}";
    return (dir / file).string();
  };
  std::vector<std::string> messages;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    messages.push_back(text);
    return true;
  };
  auto drop = [&](const std::string& path) {
    fw::DragItem item;
    item.Files = {path};
    p->Event_DropObject(item, 0);
  };
  drop(write("Dropped.JSON", "dropped"));
  EXPECT_EQ(Theme::Current(), "dropped") << "the extension is compared without case";
  drop(write("other.txt", "other"));
  EXPECT_EQ(Theme::Current(), "dropped");
  EXPECT_TRUE(messages.empty()) << "a file of another type is ignored";
  {
    std::ofstream big(dir / "big.json", std::ios::binary);
    big << "{\"name\": \"big\", " << colours << ", \"pad\": \"" << std::string(2 * 1024 * 1024, ' ') << "\"}";
  }
  drop((dir / "big.json").string());
  EXPECT_EQ(Theme::Current(), "dropped");
  EXPECT_EQ(messages, std::vector<std::string>{Strings::theme_import_invalid()});

  // An import under a user theme's name keeps that theme and its file.
  answerPrompt("my-theme");
  p->btnNewTheme()->Push();
  ASSERT_EQ(Theme::Current(), "my-theme");
  const std::string path = write("my-theme.json", "my-theme");
  fw::FileDialog::TestHook = [&](fw::FileDialog&) { return std::optional<std::string>(path); };
  p->btnImportTheme()->Push();
  fw::FileDialog::TestHook = nullptr;
  EXPECT_EQ(Theme::Current(), "my-theme-2");
  fw::MessageBoxTestHook = nullptr;
}

// Four text sizes stored unequal; the users lists keep their automatic size.
void storeUnequalSizes() {
  Pref::speechfontsize = 16;
  Pref::nametagfontsize = 15;
  Pref::logfontsizemenu = 17;
  Pref::statusBandFontSize = 10;
  Pref::usersListFontSize = 0;
}

TEST_F(PrefsWindowSide, TextSizesApplyLinkAndReset) {
  Pref::chatInputFontSize = 14;
  storeUnequalSizes();
  auto p = open(5);
  ASSERT_TRUE(p);
  auto input = p->chatInputSizePopup();
  ASSERT_EQ(input->RowCount(), 9);
  EXPECT_EQ(input->Text(), "14");
  EXPECT_EQ(p->usersSizePopup()->Text(), "12") << "automatic shows 12";
  EXPECT_EQ(p->logSizePopup()->Text(), "17");

  // "18" resizes the chat line at once; Reset only shows "14".
  input->ChooseIndex(4);
  EXPECT_EQ(Pref::chatInputFontSize, 18);
  EXPECT_EQ(w->TextField2()->TextSize(), 18);
  p->chatInputSizeReset()->Push();
  EXPECT_EQ(input->Text(), "14");
  EXPECT_EQ(Pref::chatInputFontSize, 18);
  EXPECT_EQ(w->TextField2()->TextSize(), 18);

  // Linking makes the five follow one; the chat input popup stays out of it.
  auto link = p->linkSizesCheck();
  link->Event_MouseDown(3, 3);
  link->Event_MouseUp(3, 3);
  for (auto q : {p->bubbleSizePopup(), p->nameSizePopup(), p->logSizePopup(), p->statusSizePopup(), p->usersSizePopup()})
    EXPECT_EQ(q->Text(), "16");
  p->usersSizePopup()->ChooseIndex(20 - 9);
  for (auto q : {p->bubbleSizePopup(), p->nameSizePopup(), p->logSizePopup(), p->statusSizePopup()})
    EXPECT_EQ(q->Text(), "20");
  EXPECT_EQ(input->Text(), "14");

  p->resetAllButton()->Push();
  EXPECT_FALSE(link->Value());
  std::vector<std::string> shown;
  for (auto q : {p->bubbleSizePopup(), p->nameSizePopup(), p->logSizePopup(), p->statusSizePopup(), p->usersSizePopup()})
    shown.push_back(q->Text());
  EXPECT_EQ(shown, (std::vector<std::string>{"13", "14", "13", "11", "12"}));
  EXPECT_EQ((std::vector<std::string>{Pref::speechfontmenu, Pref::nametagfontmenu, Pref::logfontmenu}),
            (std::vector<std::string>{"Tahoma", "Arial", "Arial"}));
  EXPECT_EQ((std::vector<int64_t>{Pref::speechfontsize, Pref::nametagfontsize, Pref::logfontsizemenu,
                                  Pref::chatInputFontSize, Pref::statusBandFontSize, Pref::usersListFontSize}),
            (std::vector<int64_t>{13, 14, 13, 14, 11, 0}));
}

// The defaults are in the store at once, so that a pane never shown keeps them at the close;
// the shown size popups and the chat log of every tab take them too.
TEST_F(PrefsWindowSide, TheDefaultsStandForUnshownPanesAndReachEveryTabsLog) {
  InstallClassicChatLogSide();
  AddTab("Second");
  AddTab("Third");
  Pref::nametagfontmenu = "Serif";
  Pref::nametagfontsize = 20;
  Pref::logfontmenu = "Arial";
  Pref::logfontsizemenu = 13;
  auto log = LogWindow::Instance();
  std::vector<std::shared_ptr<ChatLog>> views;
  for (auto& r : w->roomarray) views.push_back(log->ViewOf(*r, true));
  ASSERT_EQ(views.size(), 3u);
  views[1]->SetLogFont("Serif", 20);
  auto p = open(5);
  ASSERT_TRUE(p);
  auto reset = p->resetAllButton();
  reset->Event_MouseDown(3, 3);
  reset->Event_MouseUp(3, 3);
  EXPECT_EQ(Pref::nametagfontmenu, "Arial");
  EXPECT_EQ(Pref::nametagfontsize, 14);
  EXPECT_EQ(p->nametagfontsize()->ListIndex(), 5);
  EXPECT_EQ(p->nametagfontmenu()->RowCount(), 0) << "the names pane was never shown";
  EXPECT_EQ(p->chatInputSizePopup()->Text(), "14");
  for (auto& v : views) {
    EXPECT_EQ(v->TextFont(), "Arial");
    EXPECT_EQ(v->LogTextSize(), 13);
  }
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(Pref::nametagfontmenu, "Arial");
  EXPECT_EQ(Pref::nametagfontsize, 14);
  LogWindow::Discard();
}

// Unchecking the link moves no popup, and a choice after it moves only its own.
TEST_F(PrefsWindowSide, UnlinkedSizesMoveOneAtATime) {
  storeUnequalSizes();
  auto p = open(5);
  ASSERT_TRUE(p);
  auto link = p->linkSizesCheck();
  const auto shown = [&] {
    std::vector<std::string> out;
    for (auto q : {p->bubbleSizePopup(), p->nameSizePopup(), p->logSizePopup(), p->statusSizePopup(), p->usersSizePopup()})
      out.push_back(q->Text());
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"16", "15", "17", "10", "12"})) << "stored unequal, shown unequal";
  for (int i = 0; i < 2; ++i) {
    link->Event_MouseDown(3, 3);
    link->Event_MouseUp(3, 3);
  }
  EXPECT_FALSE(link->Value());
  EXPECT_EQ(shown(), (std::vector<std::string>(5, "16")));
  p->usersSizePopup()->ChooseIndex(20 - 9);
  p->nameSizePopup()->ChooseIndex(11 - 9);
  EXPECT_EQ(shown(), (std::vector<std::string>{"16", "11", "16", "16", "20"}));
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ((std::vector<int64_t>{Pref::speechfontsize, Pref::nametagfontsize, Pref::logfontsizemenu,
                                  Pref::statusBandFontSize, Pref::usersListFontSize}),
            (std::vector<int64_t>{16, 11, 16, 16, 20}));
}

// Closing Options after the accessibility pane: the chat line takes the stored size (after
// Reset too, which picked its row from code), the HTML chat log takes the log size, and speech
// turned on here says what the menu item says.
TEST_F(PrefsWindowSide, TheAccessibilitySaveAppliesTheChatLineTheLogAndTheSpeechSwitch) {
  SpeechStandIn speech;
  TTSBridge::Reset();
  MenuState::SetChecked("OptionsSpeechOn", false);
  Pref::chatInputFontSize = 14;
  Pref::logfontsizemenu = 13;
  InstallHtmlChatLogSide();
  auto html = ChatLogPrototypeInstance();
  html->ShowAndReplay(w->currentroom.get());
  ASSERT_TRUE(RunLoopUntil([&] { return html->DocumentLoaded(); }, 30000));
  auto p = open(5);
  ASSERT_TRUE(p);
  p->chatInputSizePopup()->ChooseIndex(4);
  ASSERT_EQ(w->TextField2()->TextSize(), 18);
  p->chatInputSizeReset()->Push();
  p->logSizePopup()->ChooseIndex(21 - 9);
  auto speak = p->speechEnabledCheck();
  ASSERT_TRUE(speak->Visible()) << "speech is available through the stand-in";
  speak->Event_MouseDown(3, 3);
  speak->Event_MouseUp(3, 3);
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(Pref::chatInputFontSize, 14);
  EXPECT_EQ(w->TextField2()->TextSize(), 14);
  EXPECT_TRUE(MenuState::Checked("OptionsSpeechOn"));
  const std::string runs = speech.WaitRuns(1);
  EXPECT_NE(runs.find("Can you hear me now?"), std::string::npos) << runs;
  EXPECT_EQ(runs.find("-C"), std::string::npos) << "the confirmation interrupts nothing: " << runs;
  bool done = false;
  std::string style;
  html->viewer()->EvaluateJavaScript("(document.getElementById('fontOverride')||{}).textContent||''",
                                     [&](const std::string& json, const std::string&) {
                                       style = json;
                                       done = true;
                                     });
  ASSERT_TRUE(RunLoopUntil([&] { return done; }, 20000));
  EXPECT_EQ(style, "\".msg,.msg .nick,.msg .body{font-size:21px !important;}\"");
  MenuState::SetChecked("OptionsSpeechOn", false);
  TTSBridge::Reset();
  html->Hide();
  ChatLogPrototypeReset();
  ChatLogPrototypeServices() = ChatLogPrototype::Services();
  ChatHooks::Install(nullptr);
}

TEST_F(PrefsWindowSide, TheUsersListSizeReachesAnOpenUsersWindowAtCloseAndAtTheDefaults) {
  Pref::usersListFontSize = 0;
  UsersPanel::ShowOn(0);
  auto u = UsersPanel::NewWindow();
  ASSERT_TRUE(u);
  ASSERT_TRUE(RunLoopUntil([&] { return u->OnScreen(); }, 10000));
  ASSERT_EQ(u->userList()->RowHeight(), 24);
  auto p = open(5);
  p->usersSizePopup()->ChooseIndex(20 - 9);
  EXPECT_EQ(u->userList()->RowHeight(), 24) << "the list follows when the window closes";
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(Pref::usersListFontSize, 20);
  EXPECT_EQ(u->userList()->RowHeight(), 32);
  EXPECT_EQ(u->roomList()->RowHeight(), 32);
  // The defaults give the lists their automatic size at once.
  p = open(5);
  p->resetAllButton()->Push();
  EXPECT_EQ(Pref::usersListFontSize, 0);
  EXPECT_EQ(u->userList()->RowHeight(), 24);
  // Automatic stays automatic when the size it shows is chosen.
  p->usersSizePopup()->ChooseIndex(12 - 9);
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(Pref::usersListFontSize, 0);
  u->Close();
  fw::DoEvents(1);
}

TEST_F(PrefsWindowSide, TheSaveRefreshesPresenceClosesLogFilesAndRedrawsBubbles) {
  // Presence: the shown room's activity is sent again at every close.
  auto& hooks = RoomModelHooks::Current();
  const auto setActivity = hooks.DiscordSetActivity;
  int activities = 0;
  hooks.DiscordSetActivity = [&](const std::string&, const std::string&) { ++activities; };
  Pref::discordActivityEnabled = true;
  auto p = open(-1);
  p->Close();
  fw::DoEvents(1);
  EXPECT_GE(activities, 1);
  hooks.DiscordSetActivity = setActivity;

  // "Save Logs" off: every tab's day file closes.
  auto first = w->currentroom;
  auto second = AddTab("Two");
  const auto folder = FreshFolder("prefs-logfiles");
  for (auto& [room, name] : {std::pair {first, "one.txt"}, {second, "two.txt"}})
    room->logstream = fw::BinaryStream::Create(fw::FolderItem((folder / name).string()));
  Pref::logtofile = true;
  p = open(3);
  auto save = p->logchat();
  save->Event_MouseDown(3, 3);
  save->Event_MouseUp(3, 3);
  p->Close();
  fw::DoEvents(1);
  EXPECT_FALSE(Pref::logtofile);
  EXPECT_FALSE(first->logstream);
  EXPECT_FALSE(second->logstream);

  // A larger bubble text: the bubbles shown are made anew, measured and laid out at the new
  // size; a shout made again at the same size keeps its frame.
  InstallBubbleRebuild();
  Pref::speechfontsize = 12;
  second->bubble.clear();
  second->BUBBLEcreate(false, "hello there", nullptr, 100, 100, Bubbles::kPlaced, 0);
  second->BUBBLEcreate(false, "a shout", nullptr, 300, 100, Bubbles::kPlaced | Bubbles::kShout, 0);
  ASSERT_EQ(second->bubble.size(), 2u);
  const auto plain = second->bubble[0], shout = second->bubble[1];
  ASSERT_TRUE(plain->image && shout->image);
  const int64_t shoutWidth = shout->width, shoutHeight = shout->height;
  w->UpdateGlobalTexts();
  ASSERT_EQ(second->bubble.size(), 2u);
  EXPECT_EQ(second->bubble[1]->width, shoutWidth) << "the shout grew at the same text size";
  EXPECT_EQ(second->bubble[1]->height, shoutHeight) << "the shout grew at the same text size";
  p = open(1);
  p->speechfontsize()->ChooseIndex(20 - 9);
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(Pref::speechfontsize, 20);
  ASSERT_EQ(second->bubble.size(), 2u);
  const auto remade = second->bubble[0];
  EXPECT_EQ(remade->chatstr, "hello there");
  EXPECT_EQ(remade->originx, plain->originx);
  EXPECT_GT(remade->GDIheight, plain->GDIheight) << "the text was not measured at the new size";
  EXPECT_GT(remade->height, plain->height) << "the frame was not laid out at the new size";
  EXPECT_TRUE(remade->image) << "the bubble is shown";
  MainWindowServices::Current().RebuildBubbles = nullptr;
}

TEST_F(PrefsWindowSide, SpeechTestAndLevelsReachTheSpeechCommand) {
  SpeechStandIn speech;
  TTSBridge::Reset();
  auto p = open(5);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->speechTestButton()->Visible()) << "speech is available through the stand-in";
  EXPECT_FALSE(p->speechMoreVoicesButton()->Visible());
  p->speechRateSlider()->SetValue(150);
  EXPECT_EQ(Pref::speechRate, 150);
  EXPECT_EQ(p->speechRateVal()->Text(), "150%");
  p->speechTestButton()->Push();
  ASSERT_TRUE(RunLoopUntil([&] { return speech.Runs().find("--end--") != std::string::npos; }, 30000));
  const std::string run = speech.Runs();
  EXPECT_NE(run.find("Hello! This is a longer test"), std::string::npos) << run;
  EXPECT_NE(run.find("-C"), std::string::npos) << "the test interrupts what is being said: " << run;
  EXPECT_NE(run.find("-r\n50\n"), std::string::npos) << "rate 150% is speech-command rate 50: " << run;
  TTSBridge::Reset();
}

TEST_F(PrefsWindowSide, OperatorPaneListsWizardServersOncePerKeyAndClicksToggleWhileEnabled) {
  ScriptedServer one, two;
  DialShownTab(one, false);
  auto first = w->currentroom;
  AddTab("Second");
  DialShownTab(two, false);
  auto second = w->currentroom;
  auto third = AddTab("Third");
  DialShownTab(one, false);  // the same server again
  for (auto& r : {first, second, w->currentroom}) {
    ASSERT_TRUE(RunLoopUntil([&] { return r->IsConnected(); }, 30000));
    r->fullyloggedin = true;
    r->currentUserStatus = 1;  // wizard
  }
  first->servername = "Keldar One";
  const std::string k1 = "scripted.invalid:" + std::to_string(one.Port());
  const std::string k2 = "scripted.invalid:" + std::to_string(two.Port());
  Pref::signOnSoundKeldars = "saved.example:9998\tAaa saved\n" + k2 + "\tOld name";
  Pref::signOnSoundAnyRoom = true;
  Pref::signOnSoundOnlyChosen = false;
  auto p = open(7);
  ASSERT_TRUE(p);
  auto list = p->signOnKeldarList();
  ASSERT_EQ(list->RowCount(), 3);
  std::vector<std::string> keys;
  std::vector<int64_t> flags;
  for (int64_t i = 0; i < list->RowCount(); ++i) {
    keys.push_back(list->RowAt(i)->Cell(2));
    flags.push_back(list->RowAt(i)->Flags);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"saved.example:9998", "scripted.invalid:" + std::to_string(one.Port()), k2}));
  EXPECT_EQ(list->RowAt(1)->Cell(1), "Keldar One");
  EXPECT_EQ(flags, (std::vector<int64_t>{1, 0, 1}));
  EXPECT_TRUE(p->signOnOnlyChosenChk()->Enabled());
  EXPECT_FALSE(list->Enabled()) << "only-chosen is off";
  list->CellClick(*list, 1, 2, 3, 3);
  EXPECT_EQ(list->RowAt(1)->Flags, 0) << "a disabled list swallows the click";
  auto only = p->signOnOnlyChosenChk();
  only->Event_MouseDown(3, 3);
  only->Event_MouseUp(3, 3);
  EXPECT_TRUE(list->Enabled());
  list->CellClick(*list, 1, 2, 3, 3);
  EXPECT_EQ(list->RowAt(1)->Flags, 1);
  list->CellClick(*list, 0, 0, 3, 3);
  EXPECT_EQ(list->RowAt(0)->Flags, 0);
  p->SaveSignOnKeldars();
  EXPECT_EQ(Pref::signOnSoundKeldars, k1 + "\tKeldar One\n" + k2 + "\tOld name");
  auto any = p->signOnSoundAnyRoomChk();
  any->Event_MouseDown(3, 3);
  any->Event_MouseUp(3, 3);
  EXPECT_FALSE(only->Enabled());
  EXPECT_FALSE(list->Enabled());
  EXPECT_TRUE(only->Value()) << "disabling keeps the value";
  (void)third;
}

// The operator pane's server list takes the keyboard focus from the keyboard: Tab reaches
// it on the shown window before it was ever clicked.
TEST_F(PrefsWindowSide, TabReachesTheSignOnServerList) {
  Pref::signOnSoundAnyRoom = true;
  Pref::signOnSoundOnlyChosen = true;
  auto p = open(7);
  ASSERT_TRUE(p);
  auto list = p->signOnKeldarList();
  ASSERT_TRUE(list && list->Enabled());
  XObserver x;
  ASSERT_TRUE(x.Ok());
  auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
  ASSERT_TRUE(id && x.FocusSteadily(*id));
  bool reached = false;
  // Every control of the window, twice over, is more Tabs than the way round takes.
  for (size_t tabs = 0; tabs < 2 * p->Controls().size() && !reached; ++tabs) {
    fw::Control* before = p->Focus();
    ASSERT_TRUE(x.PressKey("Tab"));
    const bool moved = RunLoopUntil([&] { return p->Focus() != before; }, 5000);
    reached = list->HasFocus();
    if (!moved) break;
  }
  EXPECT_TRUE(reached) << "Tab never gives the list the focus";
}

// The session's prompts answered from a queue; messages recorded.
struct QueuedDialogs : SessionHooks::Dialogs {
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> asked, told;
  std::optional<std::string> Prompt(const std::string&, const std::string& question, bool) override {
    asked.push_back(question);
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  void MessageBox(const std::string& text) override { told.push_back(text); }
};

class PrefsLock : public PrefsWindowSide {
protected:
  void SetUp() override {
    PrefsWindowSide::SetUp();
    dialogs = std::make_shared<QueuedDialogs>();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(dialogs));
    App().LockWait = [this](int64_t ms) { waits.push_back(ms); };
  }
  void TearDown() override {
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    PrefsWindowSide::TearDown();
  }
  void clickBox(ThemedCheckBox& c) {
    c.Event_MouseDown(3, 3);
    c.Event_MouseUp(3, 3);
  }
  std::shared_ptr<QueuedDialogs> dialogs;
  std::vector<int64_t> waits;
};

TEST_F(PrefsLock, OnShowsTheCodeAndSavesOffTakesTheCodeAndWrongAnswersBackOff) {
  auto p = open(10);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->appLockChk()->Value());
  EXPECT_FALSE(p->appLockChangeBtn()->Enabled());
  EXPECT_EQ(p->appLockWaitPop()->Text(), "3 days");
  const fs::path settings = fs::path(Globals::PrefsFolderForApp().NativePath()) / "Settings";
  fs::remove(settings);

  // On: the new password twice, then the code shown in its prompt window; saved at once.
  dialogs->answers = {"secret", "secret"};
  std::string shownCode;
  fw::CallLater(0, [&] {
    auto& a = fw::App();
    for (int64_t i = 0; i < a.WindowCount(); ++i)
      if (auto q = std::dynamic_pointer_cast<prompt>(a.WindowAt(i)); q && !q->IsClosed()) {
        shownCode = q->TextField1->Text();
        q->PushButton2->Push();
      }
  });
  clickBox(*p->appLockChk());
  EXPECT_TRUE(Pref::appLockOn);
  EXPECT_TRUE(p->appLockChk()->Value());
  EXPECT_TRUE(p->appLockChangeBtn()->Enabled());
  ASSERT_EQ(shownCode.size(), 19u) << shownCode;
  EXPECT_TRUE(fs::exists(settings)) << "the lock is saved at once";

  // Change refuses the recovery code.
  dialogs->answers = {shownCode};
  p->appLockChangeBtn()->Push();
  EXPECT_EQ(dialogs->told.back(), Strings::appLockWrong());

  // Off with a wrong answer: the box is ticked again. Three wrong answers in (the code given
  // to Change was the first), the fourth question waits as the start-up gate does.
  waits.clear();
  for (int i = 0; i < 3; ++i) {
    dialogs->answers = {"nope"};
    clickBox(*p->appLockChk());
    EXPECT_TRUE(p->appLockChk()->Value());
    EXPECT_TRUE(Pref::appLockOn);
    EXPECT_EQ(waits, i < 2 ? std::vector<int64_t>{} : std::vector<int64_t>{1000}) << i;
  }
  // The code in lower case with spaces turns it off, after the back-off.
  std::string typed;
  for (char c : shownCode) typed += c == '-' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
  dialogs->answers = {typed};
  clickBox(*p->appLockChk());
  EXPECT_EQ(waits, (std::vector<int64_t>{1000, 2000}));
  EXPECT_FALSE(Pref::appLockOn);
  EXPECT_FALSE(p->appLockChk()->Value());
  EXPECT_FALSE(p->appLockChangeBtn()->Enabled());
}

TEST_F(PrefsLock, ALongerWaitNeedsNoQuestionAShorterOneDoes) {
  Pref::AppLockSetPassword("pw");
  Pref::appLockWaitHours = 72;
  auto p = open(10);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->appLockWaitPop()->Enabled());
  p->appLockWaitPop()->ChooseIndex(3);  // 7 days
  ASSERT_TRUE(RunLoopUntil([] { return Pref::appLockWaitHours == 168; }, 5000));
  EXPECT_TRUE(dialogs->asked.empty());
  dialogs->answers = {"wrong"};
  p->appLockWaitPop()->ChooseIndex(0);  // 12 hours
  ASSERT_TRUE(RunLoopUntil([&] { return !dialogs->told.empty(); }, 5000));
  EXPECT_EQ(Pref::appLockWaitHours, 168);
  EXPECT_EQ(p->appLockWaitPop()->ListIndex(), 3) << "back on the stored wait";
  dialogs->answers = {"pw"};
  p->appLockWaitPop()->ChooseIndex(0);
  ASSERT_TRUE(RunLoopUntil([] { return Pref::appLockWaitHours == 12; }, 5000));
  // A change pending when the window closes does nothing.
  p->appLockWaitPop()->ChooseIndex(5);
  p->dontSave = true;
  p->Close();
  fw::DoEvents(20);
  EXPECT_EQ(Pref::appLockWaitHours, 12);
  Pref::AppLockOff();
}

TEST_F(PrefsLock, ANewCodeRetiresTheOldOneAndANewPasswordKeepsTheCode) {
  Pref::AppLockSetPassword("pw");
  const std::string first = Pref::AppLockNewCode();
  auto p = open(10);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->appLockCodeBtn()->Enabled());
  const fs::path settings = fs::path(Globals::PrefsFolderForApp().NativePath()) / "Settings";
  fs::remove(settings);

  // The code button takes the password only.
  dialogs->answers = {first};
  p->appLockCodeBtn()->Push();
  EXPECT_EQ(dialogs->told, std::vector<std::string>{"That is not the password."});
  EXPECT_TRUE(Pref::AppLockCheckCode(first));

  std::string shown;
  answerPrompt(std::nullopt, &shown);
  dialogs->answers = {"pw"};
  p->appLockCodeBtn()->Push();
  ASSERT_EQ(shown.size(), 19u) << shown;
  EXPECT_FALSE(Pref::AppLockCheckCode(first)) << "the earlier code stops working";
  EXPECT_TRUE(Pref::AppLockCheckCode(shown));
  EXPECT_TRUE(Pref::AppLockCheck("pw"));
  EXPECT_TRUE(fs::exists(settings)) << "the new code is saved at once";

  dialogs->answers = {"pw", "pw2", "pw2"};
  p->appLockChangeBtn()->Push();
  EXPECT_TRUE(Pref::AppLockCheck("pw2"));
  EXPECT_TRUE(Pref::AppLockCheckCode(shown)) << "a new password keeps the code";
  Pref::AppLockOff();
}

// A stored wait that is no choice shows "3 days", stores nothing, and is still what a choice
// is measured against: 24 hours is shorter than 48 and asks. The recovery code shortens it; a
// cancel or a wrong answer puts the popup back, only the wrong answer with a word.
TEST_F(PrefsLock, AWaitOffTheListShowsThreeDaysAndTheCodeShortensIt) {
  Pref::AppLockSetPassword("pw");
  const std::string code = Pref::AppLockNewCode();
  Pref::appLockWaitHours = 48;
  auto p = open(10);
  ASSERT_TRUE(p);
  auto wait = p->appLockWaitPop();
  EXPECT_EQ(wait->Text(), "3 days");
  EXPECT_EQ(Pref::appLockWaitHours, 48) << "showing it stores nothing";
  struct Step {
    std::optional<std::string> answer;
    int64_t stored;
    const char* shown;
    bool told;
  };
  const Step steps[] = {
      {std::nullopt, 48, "3 days", false},
      {std::string("nope"), 48, "3 days", true},
      {code, 24, "1 day", false},
  };
  for (const Step& s : steps) {
    dialogs->asked.clear();
    dialogs->told.clear();
    dialogs->answers = {s.answer};
    wait->ChooseIndex(1);  // 1 day
    ASSERT_TRUE(RunLoopUntil([&] { return !dialogs->asked.empty(); }, 5000)) << s.shown;
    ASSERT_TRUE(RunLoopUntil([&] { return wait->Text() == s.shown; }, 5000)) << wait->Text();
    EXPECT_EQ(dialogs->asked, std::vector<std::string>{"Type your current KeldarChat password:"});
    EXPECT_EQ(dialogs->told, s.told ? std::vector<std::string>{"That is not the password."} : std::vector<std::string>{});
    EXPECT_EQ(Pref::appLockWaitHours, s.stored);
    // Back on row 2 without an event, so that the next choice of row 1 is a change.
    if (s.stored == 48) {
      ASSERT_EQ(wait->ListIndex(), 2);
    }
  }
  Pref::AppLockOff();
}

// Cancelling the first new password leaves the lock off and its controls disabled.
TEST_F(PrefsLock, ACancelledNewPasswordLeavesTheLockOff) {
  auto p = open(10);
  ASSERT_TRUE(p);
  dialogs->answers = {std::nullopt};
  clickBox(*p->appLockChk());
  EXPECT_FALSE(Pref::appLockOn);
  EXPECT_FALSE(p->appLockChk()->Value());
  EXPECT_FALSE(p->appLockChangeBtn()->Enabled());
  EXPECT_FALSE(p->appLockCodeBtn()->Enabled());
  EXPECT_FALSE(p->appLockWaitPop()->Enabled());
  Pref::AppLockOff();
}

TEST_F(PrefsWindowSide, RemoveAllEmptiesOnlyTheLogOnPasswordsAndOnlyOnOK) {
  auto p = open(10);
  ASSERT_TRUE(p);
  for (bool ok : {false, true}) {
    Pref::autoauthlist = {"a"};
    Pref::autoauthlistPass = {"p"};
    Pref::autooplist = {"op"};
    fw::MessageDialog::TestHook = [ok](fw::MessageDialog& d) { return ok ? &d.ActionButton : &d.AlternateActionButton; };
    p->removeAllAuthBtnNew()->Push();
    EXPECT_EQ(Pref::autoauthlist.empty(), ok);
    EXPECT_EQ(Pref::autoauthlistPass.empty(), ok);
    EXPECT_EQ(Pref::autooplist.size(), 1u);
  }
  fw::MessageDialog::TestHook = nullptr;
}

TEST_F(PrefsWindowSide, TranslatorEngineShowsTheModelControlsAndAModelDropsTheCustomName) {
  Pref::translateCustomProvider = "deepl";
  Pref::translateOpenAIModel = "my-own-model";
  Pref::translateTargetLang = "xx";
  auto p = open(6);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->translateLangPopup()->RowCount(), 11);
  EXPECT_EQ(p->translateLangPopup()->ListIndex(), -1) << "an unknown language selects nothing";
  EXPECT_EQ(p->translateByoProviderPopup()->Text(), "DeepL");
  EXPECT_FALSE(p->translateByoOpenAIModelPopup()->Visible());
  EXPECT_EQ(p->translateByoCustomModelField()->Text(), "my-own-model");
  EXPECT_TRUE(p->translateByoApiKeyField()->Masked());
  p->translateByoProviderPopup()->ChooseIndex(2);
  EXPECT_TRUE(p->translateByoOpenAIModelPopup()->Visible());
  EXPECT_TRUE(p->translateByoCustomModelField()->Visible());
  EXPECT_EQ(p->translateByoOpenAIModelPopup()->List(0), "gpt-6-luna");
  p->translateByoOpenAIModelPopup()->ChooseIndex(1);
  EXPECT_EQ(p->translateByoCustomModelField()->Text(), "");
  p->translateByoProviderPopup()->ChooseIndex(0);
  EXPECT_FALSE(p->translateByoOpenAIModelPopup()->Visible());
  EXPECT_TRUE(p->translateByoApiKeyField()->Visible());
}

TEST_F(PrefsWindowSide, TheSaveRunsThePanesThenTheSizesAndAlwaysWritesTheStore) {
  const fs::path settings = fs::path(Globals::PrefsFolderForApp().NativePath()) / "Settings";
  // Bubbles and accessibility both shown: the accessibility size is the one kept.
  auto p = open(1);
  ASSERT_TRUE(p);
  p->speechfontsize()->ChooseIndex(20 - 9);
  p->ShowPage(5);
  p->bubbleSizePopup()->ChooseIndex(16 - 9);
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(Pref::speechfontsize, 16);

  // The themes pane adds no section, yet the store is written.
  fs::remove(settings);
  p = open(11);
  p->Close();
  fw::FinishBackgroundSaves();
  EXPECT_TRUE(fs::exists(settings));

  // After a reset, and when the program quits, the window writes nothing.
  fs::remove(settings);
  p = open(-1);
  p->nametext()->SetText("Not Saved");
  EXPECT_FALSE(p->Event_CancelClose(true));
  EXPECT_EQ(p->mSaves, 0);
  p->dontSave = true;
  p->Close();
  fw::FinishBackgroundSaves();
  EXPECT_FALSE(fs::exists(settings));
  EXPECT_NE(Pref::nametext(), "Not Saved");

  // A failing effect is logged; the other panes are saved and the store is written.
  RoomModelHooks::Current().TranslatorResetFailureCounter = [] { throw fw::RuntimeException("translator down"); };
  Pref::translateCustomProvider = "";
  p = open(6);
  p->translateByoProviderPopup()->ChooseIndex(1);
  p->ShowPage(0);
  p->nametext()->SetText("Saved Anyway");
  p->Close();
  fw::DoEvents(1);
  RoomModelHooks::Current().TranslatorResetFailureCounter = nullptr;
  EXPECT_EQ(Pref::translateCustomProvider, "deepl");
  EXPECT_EQ(Pref::nametext(), "Saved Anyway");
  fw::FinishBackgroundSaves();
  EXPECT_TRUE(fs::exists(settings));
}

TEST_F(PrefsWindowSide, AChatInputSizeSetElsewhereSurvivesTheAccessibilityPaneUntouched) {
  for (int64_t size : {30, 12, 18}) {
    SCOPED_TRACE(size);
    Pref::chatInputFontSize = size;
    auto p = open(5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->chatInputSizePopup()->Text(), std::to_string(size));
    p->Close();
    fw::DoEvents(1);
    EXPECT_EQ(Pref::chatInputFontSize, size);
  }
}

// The log's text size changed elsewhere while the Log pane is open (View > Text Size): an
// untouched size popup shows the new size at once and the close keeps it; one the user
// changed keeps the user's size.
TEST_F(PrefsWindowSide, AnOpenLogPaneFollowsATextSizeChangedElsewhereUnlessTouched) {
  struct Case {
    std::optional<int64_t> chosen;
    int64_t shown;
  } cases[] = {{std::nullopt, 21}, {15, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Pref::logfontsizemenu = 20;
    auto p = open(3);
    ASSERT_TRUE(p);
    if (c.chosen) p->logfontsizemenu()->ChooseIndex(*c.chosen - 9);
    w->ChangeGlobalTextSize(1);
    PrefWatch::Changed();
    EXPECT_EQ(p->logfontsizemenu()->Text(), std::to_string(c.shown));
    p->Close();
    fw::DoEvents(1);
    EXPECT_EQ(Pref::logfontsizemenu, c.shown);
  }
}

// Another window's own control changing a setting an open pane shows: the Script Errors
// window's "hide" box, ticked while Options shows its Advanced pane, clears the pane's
// "show script errors" box at once, and the close keeps the choice.
TEST_F(PrefsWindowSide, AnOpenPaneFollowsASettingAnotherWindowChanges) {
  Pref::scriptErrorsHidden = false;
  auto p = open(8);
  ASSERT_TRUE(p);
  auto shown = p->AdvancedControls()->showScriptErrorsCheck();
  ASSERT_TRUE(shown->Value());
  auto errors = ScriptErrors::Instance();
  errors->Show();
  errors->CheckBox1->SetValue(true);
  errors->CheckBox1->Event_Action();
  EXPECT_FALSE(shown->Value());
  errors->Close();
  p->Close();
  fw::DoEvents(1);
  EXPECT_TRUE(Pref::scriptErrorsHidden);
  Pref::scriptErrorsHidden = false;
}

TEST_F(PrefsWindowSide, AClosedWindowsLogSizeReachesTheClassicLogOfEveryTab) {
  InstallClassicChatLogSide();
  InstallBubbleRebuild();
  auto second = AddTab("Second");
  auto log = LogWindow::Instance();
  std::vector<std::shared_ptr<ChatLog>> views;
  for (auto& r : w->roomarray) views.push_back(log->ViewOf(*r, true));
  Pref::logfontsizemenu = 13;
  auto p = open(3);
  ASSERT_TRUE(p);
  p->logfontsizemenu()->ChooseIndex(17 - 9);
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(Pref::logfontsizemenu, 17);
  for (auto& v : views) EXPECT_EQ(v->LogTextSize(), 17);
  // The main window's own way to the sizes: after View > Make Text Bigger's store change.
  Pref::logfontsizemenu = 20;
  w->UpdateGlobalTexts();
  for (auto& v : views) EXPECT_EQ(v->LogTextSize(), 20);
  LogWindow::Discard();
}

// A font name is counted in characters: twelve CJK characters are 36 bytes and still a name
// the log views take.
TEST_F(PrefsWindowSide, ALogFontOfFewCharactersButManyBytesReachesTheLogsWithANewSize) {
  InstallClassicChatLogSide();
  auto log = LogWindow::Instance();
  auto view = log->ViewOf(*w->roomarray.front(), true);
  const std::string font = "\xE6\x96\xB0\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94\xE6\x96\xB0\xE7\xB4\xB0"
                           "\xE6\x98\x8E\xE9\xAB\x94\xE6\x96\xB0\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94";
  Pref::logfontmenu = font;
  Pref::logfontsizemenu = 13;
  auto p = open(5);
  ASSERT_TRUE(p);
  p->logSizePopup()->ChooseIndex(19 - 9);
  p->Close();
  fw::DoEvents(1);
  EXPECT_EQ(view->LogTextSize(), 19);
  EXPECT_EQ(view->TextFont(), font);
  Pref::logfontmenu = "Arial";
  LogWindow::Discard();
}

TEST_F(PrefsWindowSide, OpeningTheWindowChangesNoSetting) {
  const fs::path settings = fs::path(Globals::PrefsFolderForApp().NativePath()) / "Settings";
  Pref::bagBackupIntervalDays = 14;
  Pref::bagBackupKeepCount = 0;
  Pref::editPropSaveMode = 5;
  Pref::LoadSavePrefs(false);
  const std::string before = ReadFile(settings);
  ASSERT_FALSE(before.empty());
  auto p = open(-1);
  ASSERT_TRUE(p);
  Pref::LoadSavePrefs(false);
  EXPECT_EQ(ReadFile(settings), before);
}

// Save Logs switched on marks every tab so that its next line opens the day's file; left on,
// a tab keeps the file it has open and one without a file tries again; switched off, the
// files close.
TEST_F(PrefsWindowSide, SavingTheLogPaneReachesEveryTabAndMakesNoHtmlLog) {
  auto second = AddTab("Second");
  const fs::path folder = fs::path(Globals::PrefsFolderForApp().NativePath()) / "logtest";
  fs::create_directories(folder);
  struct Case {
    bool before, after;
    int64_t withFile, withoutFile;  // the day marker after the close; withFile -2: the file closed
  } cases[] = {
      {false, true, -1, -1},
      {true, true, 100, -1},
      {true, false, -2, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
    Pref::logtofile = c.before;
    auto& withFile = *w->roomarray[0];
    withFile.logstream = fw::BinaryStream::Create(fw::FolderItem((folder / "day.html").string()), true);
    ASSERT_TRUE(withFile.logstream);
    second->logstream = nullptr;
    for (auto& r : w->roomarray) r->logstreamDayLogStarted = 100;
    auto p = open(3);
    ASSERT_TRUE(p);
    if (c.after != c.before) p->ControlAs<ThemedCheckBox>("logchat")->SetValue(c.after);
    p->Close();
    fw::DoEvents(1);
    if (c.withFile == -2) EXPECT_FALSE(withFile.logstream) << "the file closed";
    else EXPECT_EQ(withFile.logstreamDayLogStarted, c.withFile);
    EXPECT_EQ(second->logstreamDayLogStarted, c.withoutFile);
    withFile.logstream = nullptr;
  }
  Pref::logtofile = false;
  EXPECT_FALSE(ChatLogPrototypeExists()) << "no HTML chat log is made for the fonts";
}

// The translator side installed as the program installs it, on a cache file of its own.
class PrefsTranslatorCache : public PrefsWindowSide {
protected:
  void SetUp() override {
    PrefsWindowSide::SetUp();
    InstallFreshTranslationSide();
  }
  void TearDown() override {
    RemoveTranslationSide();
    PrefsWindowSide::TearDown();
  }
};

TEST_F(PrefsTranslatorCache, ClearCacheSaysHowManyTranslationsWentThenNone) {
  fs::create_directories(Globals::PrefsFolderForApp().NativePath());
  StartupServices::Get<StartupServices::Translation>().CacheInit();
  ASSERT_TRUE(TranslatorCache::IsOpen());
  TranslatorCache::Store("auto|de|Bonjour", "auto", "de", "Bonjour", "Hallo");
  TranslatorCache::Store("auto|de|Merci", "auto", "de", "Merci", "Danke");
  auto p = open(6);
  ASSERT_TRUE(p);
  std::vector<std::string> messages;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    messages.push_back(text);
    return true;
  };
  XObserver x;
  XPointer pointer;
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "KeldarChat Options")).has_value(); }, 20000));
  auto button = p->translateClearCacheBtn();
  ASSERT_TRUE(button);
  x.Focus(*id);
  ASSERT_TRUE(RunLoopUntil([&] { return x.HasFocus(*id) && button->OnScreen(); }, 20000));
  const auto [left, top] = PlaceInWindow(*button);
  // Clicked only once the window shows the button where it stands.
  const int cx = int(left + button->Width() / 2), cy = int(top + button->Height() / 2);
  ASSERT_TRUE(RunLoopUntil([&] {
    auto img = x.Grab(*id);
    return img && img->width > cx && img->At(cx - int(button->Width() / 2) + 8, cy) != img->At(int(left) - 8, cy);
  }, 20000)) << "the button was not drawn";
  for (size_t press = 1; press <= 2; ++press) {
    ASSERT_TRUE(pointer.Click(*id, cx, cy));
    ASSERT_TRUE(RunLoopUntil([&] { return messages.size() == press; }, 10000)) << "press " << press << " said nothing";
  }
  fw::MessageBoxTestHook = nullptr;
  EXPECT_EQ(messages, (std::vector<std::string>{"Cache cleared (2 entries removed).", "Cache cleared (0 entries removed)."}));
  EXPECT_EQ(TranslatorCache::Lookup("auto|de|Merci"), "");
}

// Save as copies a built-in theme under its own name; Export writes the theme's file under
// the proposed name, and a file naming a reserved theme does not come back in.
TEST_F(PrefsWindowSide, SaveAsCopiesABuiltInThemeAndExportWritesAFileImportRefusesForClassic) {
  Theme::SetTheme("Solarized Dark");
  auto p = open(11);
  ASSERT_TRUE(p);
  std::string proposed;
  answerPrompt(std::nullopt, &proposed);
  p->btnSaveAsTheme()->Push();
  EXPECT_EQ(proposed, "Solarized Dark");
  EXPECT_EQ(Theme::Current(), "solarized-dark");
  EXPECT_FALSE(Theme::IsBuiltinTheme("solarized-dark"));
  EXPECT_TRUE(p->btnSaveTheme()->Enabled());
  EXPECT_TRUE(fs::exists(fs::path(Theme::ThemesFolder().NativePath()) / "solarized-dark.json"));

  Theme::SetTheme("classic");
  p->RefreshThemesPage();
  const fs::path dir = FreshFolder("prefsexport");
  std::vector<std::string> messages;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    messages.push_back(text);
    return true;
  };
  std::string suggested;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) {
    suggested = d.SuggestedFileName;
    return std::optional<std::string>((dir / "mine.json").string());
  };
  p->btnExportTheme()->Push();
  EXPECT_EQ(suggested, "classic.json");
  ASSERT_TRUE(fs::exists(dir / "mine.json"));
  EXPECT_EQ(messages, std::vector<std::string>{"Theme exported to ‘mine.json’."});
  p->btnImportTheme()->Push();
  fw::FileDialog::TestHook = nullptr;
  fw::MessageBoxTestHook = nullptr;
  EXPECT_EQ(messages.back(), "Invalid theme file: missing required color slots or malformed JSON.");
  EXPECT_EQ(Theme::Current(), "classic");
  Theme::DeleteTheme("solarized-dark");
}

// The length limit is typed into the shown field and read as the number it begins with,
// within 0 to 10000; the read filters and the limit are loaded and saved whether or not a
// speech command is found, while the speech controls show only when one is.
TEST_F(PrefsWindowSide, TheSpeechLimitAndFiltersSaveWithOrWithoutSpeech) {
  XObserver x;
  ASSERT_TRUE(x.Ok());
  const struct {
    const char* typed;
    int64_t stored;
  } lengths[] = {{"abc", 0}, {"-3", 0}, {"25000", 10000}, {"120", 120}, {"12.7", 12}};
  const auto hiddenWithoutSpeech = [](class prefs& p) {
    return std::vector<std::shared_ptr<fw::Control>> {
        p.speechEnabledCheck(), p.speechMoreVoicesButton(), p.speechVoiceLabel(),   p.speechVoicePopup(),
        p.speechTestButton(),   p.speechRateLabel(),        p.speechRateSlider(),   p.speechRateVal(),
        p.speechVolumeLabel(),  p.speechVolumeSlider(),     p.speechVolumeVal()};
  };
  for (const bool available : {true, false}) {
    SCOPED_TRACE(available ? "speech found" : "no speech command");
    std::optional<SpeechStandIn> speech;
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    const auto savedCommand = fw::Speech::Command;
    if (available) speech.emplace();
    else {
      // Neither the set command nor a search of the path finds one.
      fw::Speech::Command = (FreshFolder("no-speech") / "missing").string();
      setenv("PATH", FreshFolder("no-speech-path").c_str(), 1);
    }
    TTSBridge::Reset();
    MenuState::SetChecked("OptionsSpeechOn", false);
    Pref::speechVoiceName = "A voice no longer offered";
    Pref::speechReadOwn = false;
    for (const auto& c : lengths) {
      SCOPED_TRACE(c.typed);
      Pref::speechMaxLength = 0;
      auto p = open(5);
      ASSERT_TRUE(p);
      auto field = p->speechMaxLengthField();
      EXPECT_EQ(field->Text(), "0");
      for (auto& control : hiddenWithoutSpeech(*p))
        EXPECT_EQ(control->Visible(), available && control != p->speechMoreVoicesButton()) << control->Name();
      for (auto box : {p->speechFilterChat(), p->speechFilterWhispers(), p->speechFilterServerMsg(),
                       p->speechFilterRoomMsg(), p->speechFilterOwn()})
        EXPECT_TRUE(box->Visible()) << box->Name();
      EXPECT_TRUE(field->Visible());
      if (available) {
        // The one voice the speech command offers, with no language, whatever name is stored.
        ASSERT_EQ(p->speechVoicePopup()->RowCount(), 1);
        EXPECT_EQ(p->speechVoicePopup()->Text(), "Default ()");
      }
      auto own = p->speechFilterOwn();
      own->Event_MouseDown(3, 3);
      own->Event_MouseUp(3, 3);
      auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
      ASSERT_TRUE(id && x.FocusSteadily(*id));
      field->SetFocus();
      ASSERT_TRUE(RunLoopUntil([&] { return field->HasFocus(); }, 5000));
      ASSERT_TRUE(x.PressKey("End"));
      ASSERT_TRUE(x.PressKey("BackSpace"));
      ASSERT_TRUE(x.TypeText(c.typed));
      ASSERT_TRUE(RunLoopUntil([&] { return field->Text() == c.typed; }, 5000)) << field->Text();
      p->Close();
      fw::DoEvents(1);
      EXPECT_EQ(Pref::speechMaxLength, c.stored);
      EXPECT_TRUE(Pref::speechReadOwn);
      EXPECT_FALSE(MenuState::Checked("OptionsSpeechOn")) << "the hidden switch keeps the menu item's state";
      Pref::speechReadOwn = false;
    }
    if (!available) {
      setenv("PATH", path.c_str(), 1);
      fw::Speech::Command = savedCommand;
    }
    TTSBridge::Reset();
  }
  Pref::speechMaxLength = 0;
  Pref::speechVoiceName.clear();
}


// Each operator box and the operator-password choice show their stored value and store what
// the user clicked when the window closes; the door line takes the colour the chooser
// confirms and keeps its colour when the chooser is cancelled.
TEST_F(PrefsWindowSide, OperatorAndPasswordChoicesShowTheStoreAndSaveWhatWasClicked) {
  const struct {
    const char* box;
    bool* setting;
  } boxes[] = {{"autostar", &Pref::autostar},
               {"autolist", &Pref::autolist},
               {"silentpages", &Pref::silentpages},
               {"silentservermessages", &Pref::silentservermessages},
               {"blocknewroompages", &Pref::blocknewroompages},
               {"logalldownloads", &Pref::logalldownloads},
               {"dragUsersChk", &Pref::dragUsers},
               {"signOnSoundAnyRoomChk", &Pref::signOnSoundAnyRoom},
               {"signOnOnlyChosenChk", &Pref::signOnSoundOnlyChosen}};
  const fw::Color picked = fw::Color::RGB(10, 20, 30);
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "colour confirmed" : "chooser cancelled");
    std::vector<bool> before;
    for (const auto& b : boxes) before.push_back(*b.setting);
    const fw::Color door = Pref::dooroutlinecolor;
    Pref::autoop = confirm;
    fw::SelectColorTestHook = [&](const std::string&, fw::Color start) -> std::optional<fw::ColorAnswer> {
      return fw::ColorAnswer {confirm, confirm ? picked : start};
    };
    auto p = open(7);
    ASSERT_TRUE(p);
    // The only-chosen box takes clicks only while the any-room box is ticked: it is clicked
    // after the any-room box is ticked and before it is unticked.
    for (size_t k = 0; k < std::size(boxes); ++k) {
      const size_t i = confirm ? k : std::size(boxes) - 1 - k;
      auto box = p->ControlAs<ThemedCheckBox>(boxes[i].box);
      EXPECT_EQ(box->Value(), before[i]) << boxes[i].box;
      box->Event_MouseDown(3, 3);
      box->Event_MouseUp(3, 3);
      EXPECT_EQ(*boxes[i].setting, before[i]) << boxes[i].box << " is stored only when the window closes";
    }
    EXPECT_EQ(p->dooroutlinecolor()->FillColor(), door);
    p->dooroutlinecolor()->Event_MouseDown(5, 5);
    p->sidebarList()->SetListIndex(10);
    EXPECT_EQ(p->autoop()->Value(), confirm);
    EXPECT_EQ(p->RadioButton13()->Value(), !confirm);
    auto other = confirm ? p->RadioButton13() : p->autoop();
    other->Event_MouseDown(3, 3);
    other->Event_MouseUp(3, 3);
    p->Close();
    fw::DoEvents(1);
    for (size_t i = 0; i < std::size(boxes); ++i) EXPECT_EQ(*boxes[i].setting, !before[i]) << boxes[i].box;
    EXPECT_EQ(Pref::dooroutlinecolor, confirm ? picked : door);
    EXPECT_EQ(Pref::autoop, !confirm);
  }
  fw::SelectColorTestHook = nullptr;
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {

// The Options window opened from its menu item, mapped and holding the focus, on the
// Accessibility pane or the one asked for.
class PrefsShownControls : public PrefsWindowSide {
protected:
  std::shared_ptr<class prefs> openFromMenu(const char* item, int64_t page = -1) {
    MainMenuBar::Menu() = MainMenuBar::Build();
    RegisterAppMenuHandlers(*app);
    auto entry = MainMenuBar::Menu()->Find(item);
    EXPECT_TRUE(entry && app->HandleMenu(*entry)) << item;
    auto p = prefsIfOpen();
    if (!p) return p;
    if (page >= 0) p->sidebarList()->SetListIndex(page);
    EXPECT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "KeldarChat Options")).has_value(); }, 20000));
    if (id) {
      EXPECT_TRUE(x.FocusSteadily(*id));
    }
    return p;
  }
  void TearDown() override {
    MainMenuBar::Menu() = MainMenuBar::Build();
    PrefsWindowSide::TearDown();
  }
  // The control's rectangle in the window's pixels.
  static std::array<int, 4> rect(const fw::Control& c) {
    const auto [left, top] = PlaceInWindow(c);
    return {int(left), int(top), int(c.Width()), int(c.Height())};
  }
  // A slider's thumb's middle as the screen shows it: the only thing drawn in a row above
  // the thin track; -1 while none is drawn.
  int thumbX(const fw::Control& slider) {
    const auto [left, top, width, height] = rect(slider);
    auto img = x.Grab(*id);
    if (!img) return -1;
    const int row = top + 6;
    const uint32_t back = img->At(left + 1, row);
    int sum = 0, n = 0;
    for (int xx = left; xx < left + width; ++xx)
      if (img->At(xx, row) != back) sum += xx, ++n;
    return n ? sum / n : -1;
  }
  // Clicks at the point until done() holds: a click that comes while the window just opened
  // is still being sized and centred anew can be lost, as a key typed then can; one that
  // arrives is seen within the wait, so no click is counted twice.
  bool clickUntil(int px, int py, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!pointer.Click(*id, px, py)) return false;
      if (RunLoopUntil(done, 5000)) return true;
    }
    return false;
  }
  XObserver x;
  XPointer pointer;
  std::optional<XObserver::WindowId> id;
};

// Live scrolling off: the rate and volume follow the thumb on the screen, while the readout,
// the stored value and what the speech command gets change once, when it is let go.
TEST_F(PrefsShownControls, TheSpeechSlidersTakeADraggedValueOnceWhenLetGo) {
  SpeechStandIn speech;
  TTSBridge::Reset();
  DisplayPointerLock pointerLock;
  auto p = openFromMenu("OptionsSpeechSettings");
  ASSERT_TRUE(p && id);
  struct Case {
    std::shared_ptr<fw::Slider> slider;
    std::shared_ptr<fw::Label> readout;
    int64_t* stored;
    int direction;  // toward the end farther away
  } cases[] = {{p->speechRateSlider(), p->speechRateVal(), &Pref::speechRate, 1},
               {p->speechVolumeSlider(), p->speechVolumeVal(), &Pref::speechVolume, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider->Name());
    ASSERT_TRUE(RunLoopUntil([&] { return c.slider->OnScreen(); }, 20000));
    int reports = 0;
    auto handler = c.slider->OnValueChanged;
    c.slider->OnValueChanged = [&](fw::RangeControl& r) {
      ++reports;
      handler(r);
    };
    const auto [left, top, width, height] = rect(*c.slider);
    const int64_t start = c.slider->Value(), storedBefore = *c.stored;
    const std::string shownBefore = c.readout->Text();
    auto thumb = [&] { return thumbX(*c.slider); };
    const int y = top + height / 2;
    int from = -1;
    ASSERT_TRUE(RunLoopUntil([&] { return (from = thumb()) > left; }, 20000));
    ASSERT_TRUE(pointer.MoveTo(*id, from, y));
    pointer.Press(1);
    // Let go however the drag ends, so that no grab outlives a failed step.
    struct Held {
      XPointer& p;
      bool down = true;
      void Release() { if (down) p.Release(1), down = false; }
      ~Held() { Release(); }
    } held {pointer};
    std::set<int64_t> passed;
    for (int step = 1; step <= 5; ++step) {
      const int to = from + c.direction * step * 15;
      ASSERT_TRUE(pointer.MoveTo(*id, to, y));
      ASSERT_TRUE(RunLoopUntil([&] { return std::abs(thumb() - to) < 8; }, 10000)) << "step " << step;
      passed.insert(c.slider->Value());
      EXPECT_EQ(c.readout->Text(), shownBefore);
      EXPECT_EQ(*c.stored, storedBefore);
    }
    EXPECT_GE(passed.size(), 4u) << "the thumb went through several values";
    held.Release();
    ASSERT_TRUE(RunLoopUntil([&] { return reports > 0; }, 10000));
    const int64_t end = c.slider->Value();
    EXPECT_EQ(end > start, c.direction > 0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(c.readout->Text(), std::to_string(end) + "%");
    EXPECT_EQ(*c.stored, end);
    c.slider->OnValueChanged = handler;
  }
  TTSBridge::Reset();
}

// A click in the track beside the thumb moves the volume by its page step of 10.
TEST_F(PrefsShownControls, AClickInTheVolumeTrackMovesItByAPage) {
  SpeechStandIn speech;
  TTSBridge::Reset();
  DisplayPointerLock pointerLock;
  auto p = openFromMenu("OptionsSpeechSettings");
  ASSERT_TRUE(p && id);
  auto slider = p->speechVolumeSlider();
  ASSERT_TRUE(RunLoopUntil([&] { return slider->OnScreen(); }, 20000));
  slider->SetValue(50);
  const auto [left, top, width, height] = rect(*slider);
  // Clicked once the thumb shows in the middle.
  ASSERT_TRUE(RunLoopUntil([&, left = left, width = width] { return std::abs(thumbX(*slider) - (left + width / 2)) < 10; }, 20000));
  const struct {
    int at;
    int64_t after;
  } cases[] = {{width - 12, 60}, {width - 12, 70}, {12, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    const int64_t before = slider->Value();
    ASSERT_TRUE(pointer.MoveTo(*id, left + c.at, top + height / 2));
    // The pointer's arrival handled in turns of the loop of its own before the press: a
    // press taken in with it is not delivered to the slider here.
    fw::DoEvents(50);
    pointer.Press(1);
    const bool moved = RunLoopUntil([&] { return slider->Value() != before; }, 10000);
    pointer.Release(1);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(RunLoopUntil([&] { return slider->Value() != before && p->speechVolumeVal()->Text() != std::to_string(before) + "%"; }, 10000))
        << slider->Value() << " " << p->speechVolumeVal()->Text();
    EXPECT_EQ(slider->Value(), c.after);
    EXPECT_EQ(p->speechVolumeVal()->Text(), std::to_string(c.after) + "%");
    EXPECT_EQ(Pref::speechVolume, c.after);
  }
  TTSBridge::Reset();
}

// The auto-clean box clicked off: the threshold field, in the theme's input colours, shows
// its text at half strength as a disabled field does; clicked on, at full strength again.
TEST_F(PrefsShownControls, TheCacheThresholdFieldLooksDisabledWithAutoCleanOff) {
  DisplayPointerLock pointerLock;
  Pref::webCacheAutoClean = true;
  auto p = openFromMenu("OptionsPreferences", 8);
  ASSERT_TRUE(p && id);
  auto pane = p->AdvancedControls();
  ASSERT_TRUE(pane);
  auto box = pane->webCacheAutoClean();
  auto field = pane->webCacheThresholdField();
  ASSERT_TRUE(RunLoopUntil([&] { return field->OnScreen(); }, 20000));
  p->sidebarList()->SetFocus();  // no text of the field selected
  const auto [fl, ft, fw_, fh] = rect(*field);
  const uint32_t back = Theme::GetColor("bg_input").ToInteger() & 0xFFFFFF;
  // How far the field's inkiest pixel is from its background, channel by channel.
  auto contrast = [&, fl = fl, ft = ft, fw_ = fw_, fh = fh] {
    auto img = x.Grab(*id);
    int most = 0;
    if (!img) return -1;
    for (int yy = ft + 3; yy < ft + fh - 3; ++yy)
      for (int xx = fl + 3; xx < fl + fw_ - 3; ++xx) {
        const uint32_t px = img->At(xx, yy);
        int d = 0;
        for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int(px >> shift & 255) - int(back >> shift & 255)));
        most = std::max(most, d);
      }
    return most;
  };
  const auto [bl, bt, bw, bh] = rect(*box);
  const struct {
    bool on;
    const char* look;
  } cases[] = {{true, "enabled"}, {false, "disabled"}, {true, "enabled again"}};
  int full = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    if (box->Value() != c.on) {
      ASSERT_TRUE(clickUntil(bl + 8, bt + bh / 2, [&] { return box->Value() == c.on; }));
    }
    EXPECT_EQ(field->Enabled(), c.on);
    EXPECT_EQ(field->Text(), std::to_string(Pref::webCacheAutoCleanMB));
    if (full < 0) {
      ASSERT_TRUE(RunLoopUntil([&] { return (full = contrast()) > 150; }, 20000)) << full;
      continue;
    }
    EXPECT_TRUE(RunLoopUntil([&] { return c.on ? contrast() == full : contrast() < full * 6 / 10; }, 20000))
        << contrast() << " against " << full << " enabled";
  }
}

// "SmallSystem" at the default size on the General pane's two buttons draws at the small
// size the native labels use, not at the regular one.
TEST_F(PrefsShownControls, TheSetToCurrentButtonsDrawTheirCaptionsSmall) {
  auto p = openFromMenu("OptionsPreferences");
  ASSERT_TRUE(p && id);
  for (auto button : {p->PushButton2(), p->PushButton3()}) {
    SCOPED_TRACE(button->Name());
    ASSERT_TRUE(RunLoopUntil([&] { return button->OnScreen(); }, 20000));
    auto widthAt = [&](double size) {
      auto pic = fw::Picture::New(1, 1);
      auto g = pic->Graphics();
      g->SetTextFont("System");
      g->SetTextSize(size);
      return g->TextWidth(button->Caption());
    };
    const double small = widthAt(10), regular = widthAt(12);
    ASSERT_GT(regular - small, 5) << button->Caption();
    const auto [left, top, width, height] = rect(*button);
    int drawn = 0;
    EXPECT_TRUE(RunLoopUntil([&, left = left, top = top, width = width, height = height] {
      auto img = x.Grab(*id);
      if (!img) return false;
      const uint32_t face = img->At(left + 3, top + height / 2);
      int first = -1, last = -1;
      for (int xx = left + 3; xx < left + width - 3; ++xx)
        for (int yy = top + 3; yy < top + height - 3; ++yy) {
          const uint32_t px = img->At(xx, yy);
          int d = 0;
          for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int(px >> shift & 255) - int(face >> shift & 255)));
          if (d > 60) {
            if (first < 0) first = xx;
            last = xx;
            break;
          }
        }
      drawn = first < 0 ? 0 : last - first + 1;
      return std::abs(drawn - small) <= 3;
    }, 20000)) << "drawn " << drawn << " wide; " << small << " small, " << regular << " regular";
  }
}

}  // namespace
}  // namespace kc_test
