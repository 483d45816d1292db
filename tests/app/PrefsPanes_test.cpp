// The advanced and performance panes in the preferences window the program opens: where they
// stand, what loading shows and leaves alone, the readouts, the cache field, the browser
// identity, the switches acting on the shown room, the caps, the cache controls, the reset
// and the theming.
#include "tests/support/TestEnv.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <unistd.h>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/PrefsWindowSide.h"
#include "core/Strings.h"
#include "graphics/VideoBGPlayer.h"
#include "graphics/WebPCache.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageDialog.h"
#include "platform/web/HTMLViewer.h"
#include "props/BagThumbCache.h"
#include "props/GETprops.h"
#include "room/model/DoorInfo.h"
#include "room/media/MediaPlayer.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomVideoPlayers.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XObserver.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/webviews/WebViewMac.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/PrefsAccessor.h"

namespace kc_test {
namespace {

// Both halves are sent straight to the control's event methods at the same inner point, so the
// click needs neither a display pointer nor a focused window.
void click(fw::Canvas& c) {
  c.Event_MouseDown(3, 3);
  c.Event_MouseUp(3, 3);
}
// Keeps the low 24 bits, so a theme colour can be compared with a literal such as 0xCC8800 or with
// a grabbed pixel, whatever the top byte holds.
uint32_t rgb(fw::Color c) { return uint32_t(c.ToInteger()) & 0xFFFFFF; }

// A player that only records whether its timer runs.
struct TimerRecord : MediaPlayer {
  // Starts true, so a false seen by a test proves that SetTimerRunning(false) was called.
  bool running = true;
  void SetTimerRunning(bool r) override { running = r; }
};

class PrefsPanes : public MainWindowTest {
protected:
  void SetUp() override {
    // The application object is made before the main window's set-up, and TearDown drops it after
    // the main window's tear-down, so it outlives what the base fixture builds.
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallPrefsWindowSide();
    // Records the text in place of showing a box, which would wait for an answer. The lambda holds
    // this fixture, so TearDown has to clear it before the fixture goes.
    fw::MessageBoxTestHook = [this](const std::string& text) {
      messages.push_back(text);
      return true;
    };
  }
  void TearDown() override {
    // The hooks go first: tests set them to lambdas that refer to their own locals, which are gone
    // by now, so a dialog raised while closing below must not reach them.
    fw::MessageBoxTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    if (auto p = prefsIfOpen()) {
      // A test that failed half way can leave the window open with edits in it; this keeps its
      // close from writing them into the settings the next test starts from.
      p->dontSave = true;
      p->Close();
    }
    fw::DoEvents(1);
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    Pref::SetBrowserProfile = nullptr;
    Globals::mPaintBenchActive = false;
    MainWindowTest::TearDown();
    app.reset();
  }
  // The window as Options opens it, on a page chosen from the sidebar.
  std::shared_ptr<class prefs> openOn(int64_t page) {
    // -1 asks for no particular page, so the window opens on its first pane. The sidebar row is
    // then changed as a user would change it, and the wanted pane is loaded by that change.
    AppMenuServices::Get().ShowPreferences(-1);
    auto p = prefsIfOpen();
    EXPECT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 10000));
    p->sidebarList()->SetListIndex(page);
    return p;
  }
  // Closing without dontSave is what runs the save. The turn of the loop lets anything the close
  // put off finish before a test reads the settings.
  void closeSaving(const std::shared_ptr<class prefs>& p) {
    p->Close();
    fw::DoEvents(1);
  }
  // Takes a count read earlier, not an iterator, because the recorder's list may grow and move in
  // between. The count must not exceed the present size, which holds as long as lines are only
  // added.
  std::vector<LoggedLine> linesSince(size_t from) const {
    return std::vector<LoggedLine>(recorder_->lines.begin() + int64_t(from), recorder_->lines.end());
  }
  std::unique_ptr<AppClass> app;
  std::vector<std::string> messages;
};

TEST_F(PrefsPanes, BothPanesStandOnTheirPagesWithoutABackgroundAndTakeTheFocusWhenChosen) {
  auto p = openOn(8);
  auto adv = p->AdvancedControls();
  auto perf = p->PerformanceControls();
  ASSERT_TRUE(adv && perf);
  const struct {
    fw::Control* pane;
    int64_t page, left, top, width, height;
  } places[] = {{adv.get(), 8, 155, 15, 442, 620}, {perf.get(), 9, 155, 12, 540, 618}};
  // The expected places are in window coordinates, while a pane's own are relative to the page
  // panel, so the panel's offset is added. With a sidebar 145 wide, the advanced pane is expected
  // at 155 + 145 - 125 = 175.
  for (const auto& s : places) {
    SCOPED_TRACE(s.pane->Name());
    EXPECT_EQ(s.pane->PanelIndex(), s.page);
    // The pages move over by what the pane list needs beyond its 125 pixels.
    EXPECT_EQ(s.pane->Left() + p->PagePanel1()->Left(), s.left + p->sidebarList()->Width() - 125);
    EXPECT_EQ(s.pane->Top() + p->PagePanel1()->Top(), s.top);
    EXPECT_EQ(s.pane->Width(), s.width);
    EXPECT_EQ(s.pane->Height(), s.height);
  }
  // The pane may pass the focus straight on to its first control, so either one counts.
  EXPECT_TRUE(RunLoopUntil([&] { return adv->HasFocus() || adv->IEversion()->HasFocus(); }, 5000));

  // The page shows through the pane: an empty stretch of it is the window's colour.
  XObserver x;
  ASSERT_TRUE(x.Ok());
  const uint32_t back = rgb(Theme::GetColor("bg_window"));
  std::optional<XObserver::Image> img;
  // Reads from the last grab, so img must hold a value before this is called; the loops below test
  // it first. A grab taller than the client area has its extra rows above it: 660 rows against a
  // height of 638 shifts each y by 22.
  auto pixel = [&](const fw::Control& pane, int dx, int dy) {
    const int top = img->height - int(p->Height());
    return img->At(int(p->PagePanel1()->Left() + pane.Left()) + dx, top + int(p->PagePanel1()->Top() + pane.Top()) + dy);
  };
  EXPECT_TRUE(RunLoopUntil([&] {
    auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
    if (id) x.Raise(*id);  // a window another test left open may lie over it
    img = id ? x.Grab(*id) : std::nullopt;
    return img && pixel(*adv, 5, 40) == back && pixel(*adv, 430, 300) == back;
  }, 10000)) << "the advanced pane paints a background of its own";

  // Tab walks the focusing controls only, in their order.
  auto id = x.MappedWindowTitled(getpid(), "KeldarChat Options");
  ASSERT_TRUE(id && x.FocusSteadily(*id));
  // A known starting point, set after the window holds the display's focus. The key presses below
  // go through the display, so they would reach another window if that focus were missing.
  adv->IEversion()->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return adv->IEversion()->HasFocus(); }, 5000));
  for (fw::Control* next : std::initializer_list<fw::Control*> {adv->proprequestdelay().get(), adv->maxpropdownloada().get(),
                                                                adv->webCacheThresholdField().get()}) {
    ASSERT_TRUE(x.PressKey("Tab"));
    EXPECT_TRUE(RunLoopUntil([&] { return next->HasFocus(); }, 5000)) << next->Name();
  }
  // The room-fit popup, next in the tab order, takes no focus: Tab passes it by.
  ASSERT_TRUE(x.PressKey("Tab"));
  EXPECT_TRUE(RunLoopUntil([&] { return !adv->webCacheThresholdField()->HasFocus(); }, 5000));
  EXPECT_FALSE(adv->roomFitWindow()->HasFocus());

  p->sidebarList()->SetListIndex(9);
  EXPECT_TRUE(RunLoopUntil([&] { return perf->HasFocus(); }, 5000));
  EXPECT_TRUE(RunLoopUntil([&] {
    auto id2 = x.MappedWindowTitled(getpid(), "KeldarChat Options");
    if (id2) x.Raise(*id2);
    img = id2 ? x.Grab(*id2) : std::nullopt;
    return img && pixel(*perf, 5, 225) == back;
  }, 10000)) << "the performance pane paints a background of its own";
}

TEST_F(PrefsPanes, LoadingTheAdvancedPaneRunsNoHandlerAndFillsTheReadouts) {
  int identities = 0;
  Pref::SetBrowserProfile = [&](int64_t, const std::string&) { ++identities; };
  // A marker no identity uses. Together with the counter above it shows whether filling the
  // identity popup ran its handler: the handler would replace the marker and add a message.
  app->SetBrowserUA("before");
  Pref::maxpropdownloadvalue = 1;  // the slider's own value: it reports no change
  Pref::proprequestdelay = 0;
  Pref::IEversion = 2;
  Pref::roomFitWindow = 5;
  Pref::webCacheAutoClean = false;
  auto p = openOn(8);
  auto adv = p->AdvancedControls();
  EXPECT_EQ(adv->IEversion()->Text(), "Edge");
  EXPECT_EQ(adv->roomFitWindow()->Text(), "Off");
  // The slider stands one above the stored cap, so a stored 1 reads 2. The change handler normally
  // writes this text, so the load has to fill it in itself when the slider reports no change.
  EXPECT_EQ(adv->StaticText51()->Text(), "2");
  EXPECT_EQ(adv->StaticText5()->Text(), "0.0 seconds");
  EXPECT_FALSE(adv->webCacheThresholdField()->Enabled());
  EXPECT_EQ(rgb(adv->webCacheMBLabel()->TextColor()), rgb(Theme::GetColor("text_secondary")));
  EXPECT_FALSE(adv->SuppressBrowserMsg);
  EXPECT_EQ(identities, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(app->browserUserAgent, "before");

  // The readouts follow the sliders as the user moves them.
  const struct {
    int64_t value;
    const char* shown;
  } delays[] = {{1, "0.0 seconds"}, {100, "0.1 seconds"}, {2500, "2.5 seconds"}, {5000, "5.0 seconds"}, {0, "0.0 seconds"}};
  // The values are milliseconds shown to a tenth of a second: 1 still reads 0.0, 100 reads 0.1 and
  // 2500 reads 2.5.
  for (const auto& d : delays) {
    adv->proprequestdelay()->SetValue(d.value);
    EXPECT_EQ(adv->StaticText5()->Text(), d.shown) << d.value;
  }
  // Here the readout is the slider's own value, without the step of one that lies between the
  // slider and the stored setting.
  for (int64_t cap : {1, 12}) {
    adv->maxpropdownloada()->SetValue(cap);
    EXPECT_EQ(adv->StaticText51()->Text(), std::to_string(cap));
  }
  click(*adv->webCacheAutoClean());
  EXPECT_TRUE(adv->webCacheThresholdField()->Enabled());
  EXPECT_EQ(rgb(adv->webCacheMBLabel()->TextColor()), rgb(Theme::GetColor("text_primary")));
  EXPECT_FALSE(Pref::webCacheAutoClean) << "stored only when the window closes";
}

TEST_F(PrefsPanes, TheCacheThresholdStoresTheNumberItsTextBeginsWithWithinItsLimits) {
  const struct {
    const char* text;
    int64_t stored;
  } cases[] = {{"25.9", 25}, {"12abc", 12}, {"abc", 10}, {"", 10}, {"-20", 10}, {"50000", 10000}, {"10000", 10000}};
  // Each case needs a window of its own because the field is read at the close. Starting from 200
  // shows up a save that stored nothing. Text without a leading number counts as 0 and is lifted
  // to the lower limit of 10, as -20 is; 50000 is cut to 10000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Pref::webCacheAutoCleanMB = 200;
    auto p = openOn(8);
    p->AdvancedControls()->webCacheThresholdField()->SetText(c.text);
    closeSaving(p);
    EXPECT_EQ(Pref::webCacheAutoCleanMB, c.stored);
  }
}

TEST_F(PrefsPanes, EachIdentityPickedSetsItsAgentAndSaysSoAndNewWebViewsAskWithIt) {
  Pref::IEversion = 0;
  auto p = openOn(8);
  auto menu = p->AdvancedControls()->IEversion();
  ASSERT_EQ(menu->RowCount(), 5);
  const auto& rows = Pref::BrowserIdentities();
  // Row 0 comes last because the popup already stands on it, and choosing the row that is already
  // chosen does nothing. The agent is overwritten before each pick, so a match can come from that
  // pick alone.
  for (int64_t row : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(row);
    messages.clear();
    app->SetBrowserUA("unset");
    menu->ChooseIndex(row);
    EXPECT_EQ(app->browserUserAgent, rows[size_t(row)].userAgent);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], AdvancedModule::IdentityMessage(row));
  }
  messages.clear();
  menu->ChooseIndex(0);
  EXPECT_TRUE(messages.empty()) << "the row already chosen does nothing";
  EXPECT_EQ(Pref::IEversion, 0) << "stored only when the window closes";

  // A web view set up afterwards asks with the chosen agent.
  menu->ChooseIndex(1);
  auto holder = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 200);
  auto viewer = std::make_shared<fw::HTMLViewer>();
  viewer->SetBounds(0, 0, 200, 200);
  holder->AddControl(viewer, "viewer");
  holder->Show();
  WebViewMac::HardenLinuxViewer(*viewer, "test");
  viewer->LoadPage("<html><body>agent</body></html>");
  // Asked again while unanswered: the answer is held by the calls too, as one may come late.
  auto agent = std::make_shared<std::string>();
  ASSERT_TRUE(RunLoopUntil([&] {
    viewer->EvaluateJavaScript("navigator.userAgent",
                               [agent](const std::string& json, const std::string&) { *agent = json; });
    fw::DoEvents(50);
    // The answer is the whole agent string in JSON quotes, so a part of it is looked for instead
    // of comparing it with the row's text.
    return agent->find("Firefox/124.0") != std::string::npos;
  }, 30000)) << *agent;
  holder->Close();
}

TEST_F(PrefsPanes, TheStoredIdentityReachesTheApplicationWhenTheSettingsAreRead) {
  const auto& rows = Pref::BrowserIdentities();
  for (int64_t stored : {1, 2, 4, 9}) {
    SCOPED_TRACE(stored);
    Pref::IEversion = uint8_t(stored);
    // False writes the settings and true reads them. The reset in between clears the values in
    // memory, so the identity applied by the read must have come from the store. A stored 9 lies
    // beyond the five rows and falls back to row 0.
    Pref::LoadSavePrefs(false);
    Pref::ResetToInitialValues();
    app->SetBrowserUA("unset");
    Pref::LoadSavePrefs(true);
    EXPECT_EQ(app->browserUserAgent, Pref::BrowserIdentityOf(stored).userAgent);
  }
  EXPECT_EQ(std::string(Pref::BrowserIdentityOf(9).userAgent), rows[0].userAgent) << "an unknown row is Chrome's";
}

TEST_F(PrefsPanes, ThePerformancePaneOpensWideAndLoadsTheCapsRowsWithoutActing) {
  const struct {
    int64_t stored, row;
  } rates[] = {{30, 2}, {15, 3}, {60, 1}, {0, 0}, {24, 0}, {-5, 0}};
  // Rows 0 to 3 stand for no cap, 60, 30 and 15. A rate such as 24 or -5 has no row and shows row
  // 0, yet the setting keeps 24 until the close, which then writes 0.
  for (const auto& r : rates) {
    SCOPED_TRACE(r.stored);
    Pref::animPropsFps = r.stored;
    Pref::animBgFps = r.stored;
    const size_t lines = recorder_->lines.size();
    // A room has to be shown here: without one the popups' handlers log nothing, and the line
    // count below could not tell whether the load had run them.
    AddTab("Shown");
    auto p = openOn(9);
    auto perf = p->PerformanceControls();
    EXPECT_EQ(perf->popAnimPropsFps()->ListIndex(), r.row);
    EXPECT_EQ(perf->popAnimBgFps()->ListIndex(), r.row);
    EXPECT_EQ(perf->popAnimBgFps()->RowCount(), 4);
    EXPECT_EQ(Pref::animPropsFps, r.stored) << "loading stores nothing";
    EXPECT_EQ(recorder_->lines.size(), lines) << "loading logs nothing";
    EXPECT_FALSE(perf->SuppressAnimLog);
    EXPECT_FALSE(perf->sharpRoomOff()->Visible());
    EXPECT_EQ(perf->webSoftwareRendering()->Top(), 145);
    EXPECT_EQ(perf->chkWebEmbedOff()->Top(), 170);
    EXPECT_EQ(perf->Width(), 540);
    EXPECT_EQ(perf->btnAnimCacheManage()->Left(), 420);
    EXPECT_EQ(perf->animCacheStatusLabel()->Text(), "Click Manage to view size and clear per keldar");
    EXPECT_EQ(rgb(perf->animCacheStatusLabel()->TextColor()), 0x666666u);
    closeSaving(p);
    EXPECT_EQ(Pref::animBgFps, r.row == 0 ? 0 : r.stored) << "a rate without its row is stored as no cap";
  }
}

TEST_F(PrefsPanes, TheSwitchesAndCapsStoreAtOnceAndActOnTheShownRoomOnly) {
  InstallRoomMedia();
  RoomVideoPlayers::Install();
  auto other = AddTab("Other");
  auto otherGif = std::make_shared<TimerRecord>();
  other->backgroundAnimation = otherGif;
  // A tab just added becomes the shown one, so this room, added second, is the one the switches
  // act on, while the first tab's player has to stay untouched.
  auto shown = AddTab("Shown");
  const auto path = FreshFolder("panes-video") / "bg.webm";
  ASSERT_TRUE(MakeTestVideo(path, VideoKind::WebM, 64, 48, 25, 100));
  ASSERT_TRUE(shown->LoadBackgroundPic(nullptr, true, fw::FolderItem(path.string())));
  auto video = RoomVideoPlayers::VideoOf(shown->videoBGPlayer);
  ASSERT_TRUE(video && video->Enabled());
  std::vector<std::shared_ptr<TimerRecord>> players;
  // Keeps each recorder in players as well as handing it to the room, so one loop can check them
  // all, whichever of the room's slots they went into.
  auto make = [&] {
    players.push_back(std::make_shared<TimerRecord>());
    return players.back();
  };
  shown->backgroundAnimation = make();
  shown->backgroundWebPAnimation = make();
  // The empty entries in this list and the two below are deliberate: the switch has to step over a
  // door without a player and still reach those after it.
  shown->doorAnimations = {make(), nullptr, make()};
  shown->doorWebPAnimations = {nullptr, make()};
  shown->doorVideoPlayers = {make(), nullptr};

  auto p = openOn(9);
  auto perf = p->PerformanceControls();
  size_t from = recorder_->lines.size();
  click(*perf->roomAnimDisabled());
  EXPECT_TRUE(Pref::roomAnimDisabled);
  for (auto& pl : players) EXPECT_FALSE(pl->running);
  EXPECT_FALSE(video->Enabled());
  EXPECT_TRUE(otherGif->running) << "another tab is left to its players";
  auto lines = linesSince(from);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Disable backgrounds & doors animations: ON");
  EXPECT_EQ(lines[0].colour, 0xFF7F00u);

  from = recorder_->lines.size();
  click(*perf->roomAnimDisabled());
  EXPECT_FALSE(Pref::roomAnimDisabled);
  for (auto& pl : players) EXPECT_TRUE(pl->running);
  EXPECT_TRUE(video->Enabled());
  // An enabled video control could still stand on one frame, so playing is proved by the frame
  // number moving on from here.
  const int64_t frame = video->CurrentFrame();
  EXPECT_TRUE(RunLoopUntil([&] { return video->CurrentFrame() != frame; }, 20000)) << "the video plays again";
  lines = linesSince(from);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Disable backgrounds & doors animations: OFF");

  // Prop animations: stored, the room repainted, one line; decorations: repainted, no line.
  Globals::mPaintBenchActive = true;
  const struct {
    std::shared_ptr<ThemedCheckBox> box;
    bool* setting;
    const char* line;
  } switches[] = {{perf->animation(), &Pref::animation, "Disable prop animations: ON"},
                  {perf->hideDecorations(), &Pref::hideDecorations, nullptr}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.box->Name());
    from = recorder_->lines.size();
    // Cleared just before the click, so the paints counted belong to this box. One or more is
    // accepted, as the loop may paint the room again.
    Globals::mPaintBenchPaintRoomCount = 0;
    click(*s.box);
    // A true animation setting means that prop animations are off, which is why the logged line
    // says ON for "Disable prop animations".
    EXPECT_TRUE(*s.setting);
    EXPECT_GE(Globals::mPaintBenchPaintRoomCount, 1) << "the shown room is painted again";
    lines = linesSince(from);
    if (s.line) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].text, s.line);
      EXPECT_EQ(lines[0].colour, 0xFF7F00u);
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }

  // A cap picked: its tag stored, one line with the row's text.
  from = recorder_->lines.size();
  perf->popAnimBgFps()->ChooseIndex(3);
  EXPECT_EQ(Pref::animBgFps, 15);
  lines = linesSince(from);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Animated background max FPS: 15 FPS");
  EXPECT_EQ(lines[0].colour, 0xFF7F00u);

  // While the window loads, or with no room shown, only the setting changes.
  perf->SuppressAnimLog = true;
  from = recorder_->lines.size();
  click(*perf->roomAnimDisabled());
  perf->popAnimPropsFps()->ChooseIndex(1);
  EXPECT_TRUE(Pref::roomAnimDisabled);
  EXPECT_EQ(Pref::animPropsFps, 60);
  EXPECT_TRUE(players[0]->running);
  perf->SuppressAnimLog = false;
  // The second case, with no room to act on. The line count is still the one taken before the flag
  // was set, so the check below covers both cases. The shown room is put back afterwards for the
  // close in TearDown.
  w->currentroom = nullptr;
  click(*perf->roomAnimDisabled());
  EXPECT_FALSE(Pref::roomAnimDisabled);
  EXPECT_TRUE(linesSince(from).empty());
  w->currentroom = shown;
  Globals::mPaintBenchActive = false;
  // The media hooks are shared by the whole program, so the ones installed at the top are replaced
  // with an empty set before another test runs.
  RoomMediaHooks::Current() = RoomMediaHooks();
}

TEST_F(PrefsPanes, TheCacheControlsAskBeforeDeletingAndStoreOnlyTheirSetting) {
  auto p = openOn(9);
  auto perf = p->PerformanceControls();
  // The status line's colour by the index's total.
  auto& index = WebPCache::EnumByKeldar();
  const auto saved = index;
  constexpr int64_t GiB = int64_t(1) << 30;
  const struct {
    int64_t bytes;
    uint32_t colour;
  } sizes[] = {{2 * GiB - 1, 0x666666}, {2 * GiB, 0xCC8800}, {5 * GiB - 1, 0xCC8800}, {5 * GiB, 0xCC0000}, {0, 0x666666}};
  // Grey below 2 GiB, amber from exactly 2 GiB to one byte under 5, red from 5 GiB. An entry's
  // text begins with its byte count. Zero adds no entry and comes last, so the text check after
  // the loop sees an empty index.
  for (const auto& s : sizes) {
    index.clear();
    if (s.bytes) index["srv"] = std::to_string(s.bytes) + ",3";
    perf->RefreshAnimCacheStatus();
    EXPECT_EQ(rgb(perf->animCacheStatusLabel()->TextColor()), s.colour) << s.bytes;
  }
  EXPECT_EQ(perf->animCacheStatusLabel()->Text(), "Total cache: 0 B across 0 keldars");
  index["srv"] = std::to_string(5 * GiB) + ",3";
  perf->RefreshAnimCacheStatus();
  // The status colour is the pane's own: a theme switch gives it back; themed twice is themed once.
  Theme::SetTheme("dark");
  EXPECT_EQ(rgb(perf->animCacheStatusLabel()->TextColor()), 0xCC0000u);
  const uint32_t hint = rgb(perf->animFpsHint()->TextColor());
  EXPECT_EQ(hint, rgb(Theme::GetColor("text_secondary")));
  perf->ApplyTheme();
  perf->ApplyTheme();
  EXPECT_EQ(rgb(perf->animFpsHint()->TextColor()), hint);
  EXPECT_EQ(rgb(perf->animSectionLabel()->TextColor()), rgb(Theme::GetColor("text_primary")));
  Theme::SetTheme("classic");
  index = saved;

  // Rebuild, answered Cancel: the thumbnails stay.
  auto folder = BagThumbCache::GetFolder();
  if (!folder.Exists()) folder.CreateFolder();
  const auto thumb = std::filesystem::path(folder.NativePath()) / "000004D2_00000000.png";
  { std::ofstream(thumb) << "png"; }
  std::string asked;
  // The hook stands in for the user: it returns the address of one of the dialog's own buttons as
  // the one pressed, and keeps the question for the check below.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    asked = d.Message;
    return &d.CancelButton;
  };
  click(*perf->rebuildThumbCacheBtn());
  EXPECT_EQ(asked, "Rebuild thumb cache?");
  EXPECT_TRUE(std::filesystem::exists(thumb));

  // The frame cache box: its setting at once, and the window's save leaves it alone.
  Pref::cacheAnimFramesToDisk = true;
  click(*perf->chkCacheAnimFrames());
  EXPECT_FALSE(Pref::cacheAnimFramesToDisk);
  // The click left the box off, and the setting is put back to true behind its back. If the
  // window's save copied the box, the setting would be false after the close.
  Pref::cacheAnimFramesToDisk = true;
  closeSaving(p);
  EXPECT_TRUE(Pref::cacheAnimFramesToDisk);
}

// A spot whose web view only records that it was closed.
struct EmbedSpot : DoorInfo {
  // One entry for each call, holding the recycle argument, so the length tells how often the spot
  // was closed and the value tells how.
  std::vector<bool> closes;
  void closeWebEmbed(bool recycle) override {
    closes.push_back(recycle);
    webViewerActive = false;
  }
};

TEST_F(PrefsPanes, SavingReachesEveryTabsDownloadsAndRequestsAndClosesEveryTabsEmbeds) {
  auto first = AddTab("One");
  auto second = AddTab("Two");
  first->GP = std::make_shared<GETprops>();
  std::vector<std::shared_ptr<EmbedSpot>> spots;
  for (auto& room : {first, second}) {
    auto spot = std::make_shared<EmbedSpot>();
    spot->webViewerActive = true;
    // The inactive spot stands before the active one, so the save has to go through the whole list
    // and test each spot. Its record is checked to be empty at the end.
    room->door = {std::make_shared<EmbedSpot>(), spot};  // the first shows no web page
    spots.push_back(spot);
  }
  Pref::webEmbedDisabled = false;
  auto p = openOn(8);
  auto adv = p->AdvancedControls();
  adv->proprequestdelay()->SetValue(0);
  // The slider's lowest value stands for a stored 0, as the slider is one above the setting, and
  // that 0 is what the first tab's downloader receives as its socket limit.
  adv->maxpropdownloada()->SetValue(1);
  p->sidebarList()->SetListIndex(9);
  click(*p->PerformanceControls()->chkWebEmbedOff());
  EXPECT_FALSE(Pref::webEmbedDisabled) << "stored only when the window closes";
  closeSaving(p);
  EXPECT_EQ(Pref::proprequestdelay, 1) << "no delay is stored as one millisecond";
  EXPECT_EQ(Pref::maxpropdownloadvalue, 0);
  EXPECT_EQ(first->GP->maxSockets, 0);
  EXPECT_FALSE(second->GP) << "a tab without a downloader takes the limit when it makes one";
  for (auto& room : {first, second}) {
    EXPECT_EQ(room->PropRequester.Period(), 1);
  }
  EXPECT_TRUE(Pref::webEmbedDisabled);
  for (auto& spot : spots) EXPECT_EQ(spot->closes, std::vector<bool> {false}) << "every tab's embed, not recycled";

  // Already off, or turned on again: nothing closes, nothing reopens.
  for (auto& spot : spots) spot->webViewerActive = true;
  p = openOn(9);
  closeSaving(p);
  p = openOn(9);
  click(*p->PerformanceControls()->chkWebEmbedOff());
  closeSaving(p);
  EXPECT_FALSE(Pref::webEmbedDisabled);
  for (auto& spot : spots) EXPECT_EQ(spot->closes.size(), 1u);
  for (auto& room : {first, second}) EXPECT_TRUE(std::static_pointer_cast<EmbedSpot>(room->door[0])->closes.empty());
  for (auto& room : {first, second}) room->door.clear();
}

TEST_F(PrefsPanes, TheResetAsksThenReopensTheWindowOnTheDefaults) {
  // The first nine settings get values other than their defaults, so the reset is visible in each.
  // The last three are ones the reset leaves alone, and they are checked to come through
  // unchanged.
  auto setAll = [] {
    Pref::tabLinks = true;
    Pref::showTabUnread = false;
    Pref::dlsound = true;
    Pref::disableZirnPropNames = false;
    Pref::IEversion = 3;
    Pref::proprequestdelay = 900;
    Pref::maxpropdownloadvalue = 7;
    Pref::roomFitScreen = false;
    Pref::animation = true;
    Pref::webCacheAutoCleanMB = 333;
    Pref::hideRoomScrollbars = true;
    Pref::hideDecorations = true;
  };
  setAll();
  auto p = openOn(8);
  auto adv = p->AdvancedControls();
  // This dialog's Cancel is its alternate button, unlike the thumbnail question, which is answered
  // with CancelButton.
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };
  click(*adv->PushButton1());
  // The reset may follow the click from the loop, so it gets time to happen before the window is
  // checked to be still the same one.
  fw::DoEvents(20);
  EXPECT_EQ(prefsIfOpen(), p) << "Cancel keeps the window";
  EXPECT_TRUE(Pref::tabLinks);
  EXPECT_EQ(Pref::maxpropdownloadvalue, 7);

  std::string title, message;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    title = d.Title;
    message = d.Message;
    return &d.ActionButton;
  };
  // The setting is true, so this click unticks the box. If the old window saved while the reset
  // closed it, the setting would turn false, and the "kept" check below would fail.
  click(*adv->hideRoomScrollbars());  // an edit never saved
  // Gives the name field some text, so that the selection compared in the new window is not just
  // two empty strings.
  Pref::nametext("Someone");
  click(*adv->PushButton1());
  EXPECT_EQ(title, "WARNING");
  EXPECT_EQ(message, "This will reset all of your personal settings, this cannot be reverted.");
  // The old window is still held by p, so the new one cannot take its address and be mistaken for
  // it.
  ASSERT_TRUE(RunLoopUntil([&] { return prefsIfOpen() && prefsIfOpen() != p; }, 10000));
  EXPECT_TRUE(p->IsClosed());
  const struct {
    bool now, want;
    const char* name;
  } flags[] = {{Pref::tabLinks, false, "tabLinks"},     {Pref::showTabUnread, true, "showTabUnread"},
               {Pref::dlsound, false, "dlsound"},       {Pref::disableZirnPropNames, true, "disableZirnPropNames"},
               {Pref::roomFitScreen, true, "roomFitScreen"}, {Pref::animation, false, "animation"},
               {Pref::hideRoomScrollbars, true, "hideRoomScrollbars kept"},
               {Pref::hideDecorations, true, "hideDecorations kept"}};
  for (const auto& f : flags) EXPECT_EQ(f.now, f.want) << f.name;
  EXPECT_EQ(Pref::IEversion, 0);
  EXPECT_EQ(Pref::proprequestdelay, 100);
  EXPECT_EQ(Pref::maxpropdownloadvalue, 2);
  EXPECT_EQ(Pref::webCacheAutoCleanMB, 333);

  auto fresh = prefsIfOpen();
  EXPECT_EQ(fresh->PagePanel1()->Value(), 0);
  auto name = fresh->nametext();
  EXPECT_TRUE(RunLoopUntil([&] { return name->HasFocus(); }, 5000));
  EXPECT_EQ(name->SelectedText(), name->Text());
  fresh->sidebarList()->SetListIndex(8);
  auto shownPane = fresh->AdvancedControls();
  EXPECT_TRUE(shownPane->disableZirnPropNames()->Value());
  // The default cap of 2 shows as 3, one above the stored value, on the slider and in its readout.
  EXPECT_EQ(shownPane->maxpropdownloada()->Value(), 3);
  EXPECT_EQ(shownPane->StaticText51()->Text(), "3");
  EXPECT_FALSE(shownPane->tabLinks()->Value());
  // Saving from the new window shows that its panes were loaded after the reset: controls still
  // holding the old values would write tabLinks back as true.
  closeSaving(fresh);
  EXPECT_FALSE(Pref::tabLinks) << "the new window saves the defaults";
}

}  // namespace
}  // namespace kc_test
