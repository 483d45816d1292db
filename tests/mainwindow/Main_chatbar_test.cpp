// The chat bar of the real window: its styles, the repair of a lost bar, the field's wanted
// height, the whisper pill's text, width, tooltip and click, and the pictures of the pill
// and the three icon buttons, read pixel by pixel.
#include <cmath>

#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarInstall.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Slider.h"
#include "platform/loop/Loop.h"
#include "tests/support/TestEnv.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "ui/Theme.h"

namespace kc_test {
namespace {

// Puts the chat bar's handlers on the fixture's window for each test. Tear-down runs in the
// opposite order: the bar is uninstalled and the room reference dropped while the window still
// exists.
class ChatBarTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallChatBar();
    room = w->currentroom;
  }
  void TearDown() override {
    UninstallChatBar();
    room.reset();
    MainWindowTest::TearDown();
  }
  // A repair shows itself by one log line with this head, so the number of lines tells whether and
  // how often the bar was repaired.
  std::vector<std::string> RepairLines() { return RingLines("[ENVO] repair win="); }

  std::shared_ptr<TheRoom> room;
};

// A picture the size of a chat bar control, drawn by the window's own paint method; its
// pixels as 0xAARRGGBB (top byte opacity).
struct Drawn {
  std::shared_ptr<fw::Picture> picture;
  // Pixels lie row by row: in a picture 26 wide, (1, 12) is element 12 * 26 + 1 = 313. Nothing
  // checks the range, so x and y must lie inside the picture.
  uint32_t At(int x, int y) { return picture->Pixels()[y * picture->Width() + x]; }
  int Opacity(int x, int y) { return int(At(x, y) >> 24); }
  uint32_t Rgb(int x, int y) { return At(x, y) & 0xFFFFFF; }
};
// Runs the paint method on a new 32-bit picture instead of the screen. Pixels the method does not
// touch keep opacity 0, which the checks for clear corners and missing backgrounds rely on.
template <typename Paint>
Drawn Draw(int width, int height, Paint paint) {
  Drawn d {fw::Picture::New(width, height, 32)};
  paint(*d.picture->Graphics());
  return d;
}
// Drops the top byte so that a theme colour compares equal to `Drawn::Rgb`, whatever its alpha.
uint32_t Rgb(fw::Color c) { return c.ToInteger() & 0xFFFFFF; }

TEST_F(ChatBarTest, TheStyleShowsTheLabelsInClassicAndThePillOnlyInCompact) {
  // The pill shows only while there is someone to whisper to, so the target comes before the
  // style.
  room->AddWhisperUser(31, "Ann");
  Pref::chatBarCompact = true;
  w->ApplyChatBarStyle(true);
  EXPECT_FALSE(w->population()->Visible());
  EXPECT_FALSE(w->StaticText2()->Visible());
  EXPECT_TRUE(w->btnWhisperPill()->Visible());
  EXPECT_LT(w->btnWhisperPill()->Left(), w->TextField2()->Left()) << "the pill takes the field's left place";
  Pref::chatBarCompact = false;
  w->ApplyChatBarStyle(true);
  EXPECT_TRUE(w->population()->Visible());
  EXPECT_TRUE(w->StaticText2()->Visible());
  EXPECT_FALSE(w->btnWhisperPill()->Visible());
  // The classic style empties the pill's text although nothing here has cancelled the whisper to
  // Ann.
  EXPECT_EQ(w->mWhisperPillText, "");
}

TEST_F(ChatBarTest, TheFieldsWantedHeightFollowsTheFontSizeWithinItsBounds) {
  // Sizes 36 and 50 both stop at 48. A size of 5 is not simply held at the lower bound: it gives
  // 26, the height of size 14, while 9 gives 24.
  const std::pair<int64_t, int64_t> cases[] = {{10, 24}, {14, 26}, {5, 26}, {50, 48}, {36, 48}, {9, 24}};
  for (auto [size, height] : cases) EXPECT_EQ(Main::WantedFieldHeight(size), height) << size;
}

TEST_F(ChatBarTest, ALostBarIsPutBackAndLoggedAndAnIntactOneIsLeftAlone) {
  const int64_t H = w->Height();
  auto field = w->TextField2();
  // The first case sits on two limits at once, the last row of the window and height 200, and
  // still counts as intact. Each of the others breaks one limit: a top of H, a height of 201 or a
  // height of 0.
  struct Case {
    const char* name;
    int64_t top, height;
    bool lost;
  } cases[] = {{"top H - 1, height 200", H - 1, 200, false},
               {"top H", H, 24, true},
               {"height 201", 100, 201, true},
               {"height 0", 100, 0, true}};
  for (const auto& c : cases) {
    // Clearing the ring for each case keeps an earlier repair out of this count.
    ClearCrashRing();
    field->SetTop(c.top);
    field->SetHeight(c.height);
    w->RepairChatBarIfLost();
    EXPECT_EQ(RepairLines().size(), c.lost ? 1u : 0u) << c.name;
    if (c.lost) {
      EXPECT_GE(field->Top(), 0) << c.name;
      EXPECT_LT(field->Top(), H) << c.name;
      EXPECT_EQ(field->Height(), Main::WantedFieldHeight(Pref::chatInputFontSize)) << c.name;
    }
  }
  // A label of no height with the field in place: one relayout, and the later stages
  // keep what it placed.
  ClearCrashRing();
  // Puts the whole row in order first, so that the label's height is the only thing wrong when the
  // check runs.
  w->RelayoutChatRow();
  w->population()->SetHeight(0);
  w->RepairChatBarIfLost();
  ASSERT_EQ(RepairLines().size(), 1u);
  const std::string line = Text(RepairLines()[0]);
  // Cuts one stage's values out of the log line: from " | s2 t=A | s3 t=B" stage s2 gives "A". For
  // the last stage no " |" follows, and the huge count that results makes `substr` read to the end
  // of the line. A stage not found gives "?".
  auto stage = [&](const std::string& s) {
    const std::string head = " | " + s + " t=";
    const auto at = line.find(head);
    if (at == std::string::npos) return std::string("?");
    const auto from = at + head.size();
    return line.substr(from, line.find(" |", from) - from);
  };
  EXPECT_EQ(stage("s2"), stage("s3")) << line;
  EXPECT_EQ(stage("s3"), stage("s4")) << line;
  EXPECT_EQ(w->population()->Height(), 24);
  EXPECT_EQ(line.rfind("[ENVO] repair win=" + std::to_string(H) + " envTop=", 0), 0u) << line;
  // Every pass of the resize routine ends with the check.
  ClearCrashRing();
  field->SetHeight(0);
  w->Resizer(true, false, false);
  EXPECT_EQ(RepairLines().size(), 1u);
  EXPECT_EQ(field->Height(), Main::WantedFieldHeight(Pref::chatInputFontSize));
}

TEST_F(ChatBarTest, ThePillNamesTheTargetsWithinItsWidthAndAClickStopsWhispering) {
  Pref::chatBarCompact = true;
  auto pill = w->btnWhisperPill();
  // A tiny picture lends its graphics for measuring only. Font and size must be those the pill is
  // measured with, or the widths expected below would not agree.
  auto measure = fw::Picture::New(4, 4, 32)->Graphics();
  measure->SetTextFont("System");
  measure->SetTextSize(11);
  // The pill's limit depends on the window's width, and 800 gives the 312 px used below. The new
  // width arrives through the event loop, so the test waits for it.
  w->Resize(800, w->Height());
  ASSERT_TRUE(RunLoopUntil([&] { return w->Width() == 800; }, 20000));
  room->AddWhisperUser(31, "Ann");
  EXPECT_EQ(w->mWhisperPillText, "Ann");
  // The pill is the text's width, rounded up, plus 50 px for what surrounds it. At the limit of
  // 312 px that leaves 262 for the names.
  EXPECT_EQ(pill->Width(), int64_t(std::ceil(measure->TextWidth("Ann"))) + 50);
  EXPECT_TRUE(pill->Visible());
  EXPECT_FALSE(w->mWhisperPillGroup);
  room->CancelWhisper();
  EXPECT_FALSE(pill->Visible());

  room->multiWhisperOn = true;
  room->AddWhisperUser(31, "Ann");
  room->AddWhisperUser(32, "Bob");
  room->AddWhisperUser(33, "Cy");
  EXPECT_EQ(w->mWhisperPillText, "Ann, Bob, Cy") << "312 px hold them whole";
  EXPECT_TRUE(w->mWhisperPillGroup);
  EXPECT_EQ(pill->HelpTag(), "Ann, Bob, Cy  --  " + Strings::clickstopwhispering());

  // Names past the limit are cut with an ellipsis; the tooltip keeps them whole.
  room->AddWhisperUser(34, "Bartholomew Featherstonehaugh");
  room->AddWhisperUser(35, "Maximiliana Fitzwilliam-Smythe");
  const std::string cut = w->mWhisperPillText;
  // The ellipsis takes three bytes in UTF-8, so at least four are needed for it and one byte of a
  // name; the check also keeps the `substr` start below from wrapping under zero.
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  EXPECT_LE(measure->TextWidth(cut) + 50, 312.0);
  EXPECT_EQ(pill->HelpTag(), "Ann, Bob, Cy, Bartholomew Featherstonehaugh, Maximiliana Fitzwilliam-Smythe  --  " +
                                 Strings::clickstopwhispering());

  w->WhisperPillClicked();
  EXPECT_TRUE(room->whisperIds.empty()) << "one click clears every target";
  EXPECT_FALSE(pill->Visible());
}

TEST_F(ChatBarTest, ThePillsLimitFollowsTheWindowAndTheCutKeepsOneCharacter) {
  // The limit does not shrink in proportion to the window: a quarter of 800 would give a quarter
  // of 312, which is 78, yet the limit at 200 is 90.
  EXPECT_EQ(Main::WhisperPillLimit(800), 312);
  EXPECT_EQ(Main::WhisperPillLimit(200), 90);
  auto measure = fw::Picture::New(4, 4, 32)->Graphics();
  measure->SetTextFont("System");
  measure->SetTextSize(11);
  const std::string name = "Bartholomew";
  const std::string cut = Main::FitWhisperPillText(name, 90);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  EXPECT_LE(measure->TextWidth(cut) + 50, 90.0);
  // The cut's length counts the ellipsis as one character, so taking that many from the name gives
  // one more than was kept. That longer text must overflow, which proves the cut is no shorter
  // than needed.
  EXPECT_GT(measure->TextWidth(fw::String::Left(name, fw::String::Len(cut)) + "\u2026") + 50, 90.0)
      << "one character more would not fit";
  // The 50 px around the text alone exceed this limit, so no text could fit and the minimum
  // decides.
  EXPECT_EQ(Main::FitWhisperPillText(name, 10), "B\u2026") << "never below one character, even too wide";
  EXPECT_EQ(Main::FitWhisperPillText("Ann", 90), "Ann");
}

// A long list of names is cut in a few measures: cutting one character at a time cost 4 KiB
// of names over a second and a half, and 16 KiB over twenty.
TEST_F(ChatBarTest, ThePillsCutOfAVeryLongListCostsLittle) {
  std::string names;
  // Builds "Visitor0, Visitor1, ..." up to at least 4096 bytes. The names are plain ASCII, so a
  // byte is a character and the checks below may cut with `substr`.
  for (int i = 0; names.size() < 4096; ++i) names += (i ? ", Visitor" : "Visitor") + std::to_string(i);
  auto measure = fw::Picture::New(4, 4, 32)->Graphics();
  measure->SetTextFont("System");
  measure->SetTextSize(11);
  // Counts this thread's processor time, not elapsed time, so waiting for other work on the
  // machine does not count. The measuring graphics are made before the clock starts.
  const double t0 = fw::ThreadCpuMicroseconds();
  const std::string cut = Main::FitWhisperPillText(names, 312);
  EXPECT_LT((fw::ThreadCpuMicroseconds() - t0) / 1e6, kc_test::ProcessorSecondsBound(0.1));
  ASSERT_GT(cut.size(), 3u);
  const std::string kept = cut.substr(0, cut.size() - 3);
  // What was kept must be an unchanged beginning of the list; with the two width checks that makes
  // it the longest beginning that fits.
  EXPECT_EQ(names.substr(0, kept.size()), kept);
  EXPECT_LE(measure->TextWidth(cut) + 50, 312.0);
  EXPECT_GT(measure->TextWidth(names.substr(0, kept.size() + 1) + "\u2026") + 50, 312.0)
      << "one character more would not fit";
}

TEST_F(ChatBarTest, ThePillIsACapsuleOfTheAccentWithIconNamesAndCross) {
  // The paint method works from these two fields, so they are set directly and no whisper target
  // is needed.
  w->mWhisperPillText = "Ann";
  w->mWhisperPillGroup = false;
  Drawn one = Draw(120, 22, [&](fw::Graphics& g) { w->DrawWhisperPill(g); });
  EXPECT_EQ(one.Rgb(60, 1), Rgb(Theme::GetColor("accent")));
  EXPECT_EQ(one.Opacity(0, 0), 0) << "the capsule's corners stay clear";
  EXPECT_EQ(one.Rgb(15, 8), 0xFFFFFFu) << "the one-person icon's head";
  EXPECT_EQ(one.Rgb(107, 10), 0xFFFFFFu) << "the close cross";
  w->mWhisperPillGroup = true;
  Drawn group = Draw(120, 22, [&](fw::Graphics& g) { w->DrawWhisperPill(g); });
  // White drawn half clear over the accent is a blend of both, so the pixel must equal neither.
  EXPECT_NE(group.Rgb(18, 6), 0xFFFFFFu) << "the rear person is see-through";
  EXPECT_NE(group.Rgb(18, 6), Rgb(Theme::GetColor("accent")));
  w->mWhisperPillText.clear();
  Drawn none = Draw(120, 22, [&](fw::Graphics& g) { w->DrawWhisperPill(g); });
  EXPECT_EQ(none.Opacity(60, 11), 0) << "no text, no pill";
}

TEST_F(ChatBarTest, TheGroupPMIconShowsItsStateInItsAlphasAndItsBackground) {
  auto toggle = w->btnMultiWhisper();
  EXPECT_FALSE(toggle->Enabled()) << "the toggle starts disabled";
  // Draws afresh at each call from the window's present state, so the checks below depend on the
  // order of the steps between them.
  auto icon = [&] { return Draw(26, 24, [&](fw::Graphics& g) { w->DrawGroupPMIcon(g); }); };
  // x0 = 5, y0 = 3: the rear head around (17, 6), the front body around (11, 16).
  Drawn disabled = icon();
  // The expected opacity is 255 less the transparency: 65 for the rear head and 105 for the front
  // body. Enabling raises them to 145 and 255.
  EXPECT_NEAR(disabled.Opacity(17, 6), 255 - 190, 2);
  EXPECT_NEAR(disabled.Opacity(11, 16), 255 - 150, 2);
  EXPECT_EQ(disabled.Opacity(1, 12), 0);
  toggle->SetEnabled(true);
  Drawn enabled = icon();
  EXPECT_NEAR(enabled.Opacity(17, 6), 255 - 110, 2);
  EXPECT_EQ(enabled.Opacity(11, 16), 255);
  EXPECT_EQ(enabled.Rgb(11, 16), Rgb(Theme::GetColor("text_secondary")));
  w->mGroupPMHover = true;
  EXPECT_EQ(icon().Rgb(1, 12), Rgb(Theme::GetColor("accent_hover")));
  // One click must keep three things in step: the toggle's value, the room's own flag and the
  // button's tooltip.
  w->GroupPMClicked();
  EXPECT_TRUE(toggle->Value());
  EXPECT_TRUE(room->multiWhisperOn);
  EXPECT_EQ(w->btnGroupPM()->HelpTag(), Strings::grouppmOnTip());
  Drawn on = icon();
  EXPECT_EQ(on.Rgb(1, 12), Rgb(Theme::GetColor("accent")));
  EXPECT_EQ(on.Rgb(11, 16), 0xFFFFFFu);
  // Off with three targets ends the whisper; with one it goes on.
  room->AddWhisperUser(31, "Ann");
  room->AddWhisperUser(32, "Bob");
  room->AddWhisperUser(33, "Cy");
  w->GroupPMClicked();
  EXPECT_TRUE(room->whisperIds.empty());
  EXPECT_EQ(w->btnGroupPM()->HelpTag(), Strings::grouppm());
  // Group PM goes on again so that the next click switches it off with a single target present.
  w->GroupPMClicked();
  room->AddWhisperUser(31, "Ann");
  w->GroupPMClicked();
  EXPECT_EQ(room->whisperIds, std::vector<int64_t> {31});
  // The last click left the toggle off, so a click that still worked would turn it on and fail the
  // check.
  toggle->SetEnabled(false);
  w->GroupPMClicked();
  EXPECT_FALSE(toggle->Value()) << "a disabled toggle does not switch";
}

TEST_F(ChatBarTest, TheGroupPMToggleIsEnabledByTheLogOnAndResetWhenTheConnectionDrops) {
  auto toggle = w->btnMultiWhisper();
  // No server is involved: the room is given the state of a finished log-on by hand and the
  // signed-on hook is then called directly. The one user appended is the 1 in the title.
  room->servername = "Testbed";
  room->ROOMINFOname = "Lobby";
  room->fullyloggedin = true;
  room->error = false;
  room->AppendRoomuser("Ann", 31, 10, 10, 0, 0, fw::MemoryBlock(), false);
  Pref::chatBarCompact = true;
  SessionHooks::Get<SessionHooks::Room>().SignedOn(*room);
  EXPECT_TRUE(toggle->Enabled()) << "the shown connection's log-on enables group PM";
  EXPECT_EQ(w->Title(), "Testbed - Lobby      \xF0\x9F\x91\xA5 1") << "the compact bar's counts go into the title; the server has told no total";
  w->GroupPMClicked();
  ASSERT_TRUE(toggle->Value());
  room->AddWhisperUser(31, "Ann");
  room->AddWhisperUser(32, "Bob");
  // Dropping the connection has to undo both sides, the window's toggle and tooltip as well as the
  // room's flag and targets.
  room->disconnect();
  EXPECT_FALSE(toggle->Value());
  EXPECT_FALSE(toggle->Enabled());
  EXPECT_FALSE(room->multiWhisperOn);
  EXPECT_TRUE(room->whisperIds.empty());
  EXPECT_EQ(w->btnGroupPM()->HelpTag(), Strings::grouppm());
  // This room belongs to no tab. The toggle is disabled at this point, so a hook that failed to
  // compare rooms would be seen enabling it.
  TheRoom other;
  SessionHooks::Get<SessionHooks::Room>().SignedOn(other);
  EXPECT_FALSE(toggle->Enabled()) << "a tab not shown leaves the toggle alone";
}

TEST_F(ChatBarTest, ATabSwitchShowsThatTabsGroupPMAndWhisperTargets) {
  Pref::chatBarCompact = true;
  room->fullyloggedin = true;
  room->multiWhisperOn = true;
  room->AddWhisperUser(31, "Ann");
  // Adds a second tab, index 1, while the first keeps its flag and target in its own room object;
  // switching back has to set the shared controls from there.
  w->ROOMappend(false);
  w->ROOMchange(1);
  EXPECT_FALSE(w->btnMultiWhisper()->Enabled()) << "the new tab has not logged on";
  EXPECT_FALSE(w->btnWhisperPill()->Visible());
  w->ROOMchange(0);
  EXPECT_TRUE(w->btnMultiWhisper()->Enabled());
  EXPECT_TRUE(w->btnMultiWhisper()->Value());
  EXPECT_TRUE(w->btnWhisperPill()->Visible());
  EXPECT_EQ(w->mWhisperPillText, "Ann");
  room->fullyloggedin = false;
}

TEST_F(ChatBarTest, TheWheelOverTheFieldScrollsTheRoomAndHoverFitsTheRoomView) {
  auto v = w->vBar();
  v->SetMaximum(100);
  v->SetValue(0);
  // The handler scrolls the room view and still returns false, so both results are checked.
  EXPECT_FALSE(w->TextField2_MouseWheel(0, 2)) << "the field's own handling is left alone";
  EXPECT_EQ(v->Value(), 2 * v->LineStep()) << "the room view scrolled";
  auto view = w->ChatEnvironment1();
  auto field = w->TextField2();
  v->SetVisible(false);
  w->TextField2_MouseEnter();
  // The room view starts below the toolbar and the tabs. While the pointer is over the field the
  // view ends at the field's top; afterwards it gives up the height the chat box needs, and the
  // horizontal bar's if that is visible.
  const int64_t above = w->MainToolbar1()->Height() + w->CustomTabPanelTabs1()->Height();
  EXPECT_EQ(view->Height(), field->Top() - above);
  w->TextField2_MouseExit();
  EXPECT_EQ(view->Height(), w->Height() - above - w->ChatBoxAreaNeeded() - (w->hBar()->Visible() ? w->hBar()->Height() : 0));
}

TEST_F(ChatBarTest, TheIconButtonsHaveANormalAHoverAndAnActiveLook) {
  const uint32_t secondary = Rgb(Theme::GetColor("text_secondary")), window = Rgb(Theme::GetColor("bg_window"));
  Drawn normal = Draw(26, 24, [&](fw::Graphics& g) { w->DrawEmojiIcon(g); });
  EXPECT_EQ(normal.Opacity(1, 12), 0) << "no background";
  EXPECT_EQ(normal.Rgb(13, 6), secondary) << "the face";
  // The eyes are painted, not left clear, so their colour has to follow what lies behind the face:
  // the window colour here, the accent once the button is active.
  EXPECT_EQ(normal.Rgb(10, 10), window) << "the eyes are holes in the window colour";
  w->mEmojiHover = true;
  Drawn hover = Draw(26, 24, [&](fw::Graphics& g) { w->DrawEmojiIcon(g); });
  EXPECT_EQ(hover.Rgb(1, 12), Rgb(Theme::GetColor("accent_hover")));
  EXPECT_EQ(hover.Rgb(13, 6), secondary);
  Pref::EmojiPickerVisible = true;  // active wins over hover
  Drawn active = Draw(26, 24, [&](fw::Graphics& g) { w->DrawEmojiIcon(g); });
  EXPECT_EQ(active.Rgb(1, 12), Rgb(Theme::GetColor("accent")));
  EXPECT_EQ(active.Rgb(13, 6), 0xFFFFFFu);
  EXPECT_EQ(active.Rgb(10, 10), Rgb(Theme::GetColor("accent")));

  Drawn translate = Draw(26, 24, [&](fw::Graphics& g) { w->DrawTranslateIcon(g); });
  EXPECT_EQ(translate.Opacity(5, 12), 255) << "the front bubble";
  // A transparency of 110 leaves an opacity of 145, the same as the rear head of the enabled group
  // PM icon.
  EXPECT_NEAR(translate.Opacity(20, 5), 255 - 110, 2) << "the back bubble";
  Pref::TranslatorComposerVisible = true;
  EXPECT_EQ(Draw(26, 24, [&](fw::Graphics& g) { w->DrawTranslateIcon(g); }).Rgb(5, 12), 0xFFFFFFu);
}

}  // namespace
}  // namespace kc_test
