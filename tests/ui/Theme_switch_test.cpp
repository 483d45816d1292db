/*
 * Follows a theme switch from the stored choice to the colours on screen. The ThemeTest cases look
 * at the state in Theme and Pref without opening a window, while the ThemeGuiTest cases build
 * windows and compare their colours with palette slots. Small window, container and chat log types
 * record the calls Theme makes on them, which shows the order of the walk and what a failure
 * stops. The last test replaces the hooks to the main window with lambdas, so its chrome can be
 * checked without building it.
 */
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/Window.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/ThemeAware.h"
#include "ui/ThemedButton.h"

namespace {
using kc_test::Slot;
using kc_test::ThemeGuiTest;
using kc_test::ThemeTest;

TEST_F(ThemeTest, SwitchingStoresTheChoiceAndRefusesUnregisteredNames) {
  Theme::SetTheme("Dracula");
  EXPECT_EQ(Theme::Current(), "Dracula");
  EXPECT_TRUE(Theme::IsDark);
  EXPECT_EQ(Pref::themeName, "Dracula");
  EXPECT_TRUE(Pref::chatLogDark);

  // A refused name leaves the earlier choice standing in all places: the current theme, the saved
  // name and the chat log preference.
  Theme::SetTheme("no such theme");
  Theme::SetTheme("dracula");  // names compare with letter case
  EXPECT_EQ(Theme::Current(), "Dracula");
  EXPECT_EQ(Pref::themeName, "Dracula");
  EXPECT_TRUE(Pref::chatLogDark);

  // Toggle goes to one of two fixed themes and not back to the one used before: Dracula leads to
  // light, Solarized Light and Sunset lead to dark.
  const struct {
    const char* from;
    const char* to;
    bool dark;
  } toggles[] = {{"Dracula", "light", false}, {"Solarized Light", "dark", true}, {"Sunset", "dark", true}};
  for (const auto& k : toggles) {
    Theme::SetTheme(k.from);
    Theme::Toggle();
    EXPECT_EQ(Theme::Current(), k.to) << k.from;
    EXPECT_EQ(Pref::chatLogDark, k.dark) << k.from;
    EXPECT_EQ(Theme::IsDark, k.dark) << k.from;
  }
}

TEST_F(ThemeTest, StartUpChoiceFallsBackToClassicAndWritesNoPreference) {
  const struct {
    const char* saved;
    const char* chosen;
    bool dark;
  } cases[] = {{"", "classic", false}, {"gone-theme", "classic", false}, {"Nord", "Nord", true}, {"nord", "classic", false}};
  for (const auto& k : cases) {
    // Every case starts from a reset state, or a theme left by the round before could pass for
    // this round's result.
    kc_test::ResetThemeState();
    Pref::themeName = k.saved;
    Pref::chatLogDark = false;
    Theme::Init();
    EXPECT_EQ(Theme::Current(), k.chosen) << k.saved;
    EXPECT_EQ(Theme::IsDark, k.dark) << k.saved;
    EXPECT_EQ(Pref::themeName, k.saved);
    // Holds for Nord too: Init sets Theme::IsDark to true there, yet the chat log preference stays
    // false. SetTheme, by contrast, writes it.
    EXPECT_FALSE(Pref::chatLogDark);
  }
}

// A window with theming of its own, which records what it saw.
struct OwnThemingWindow : fw::Window, ThemeAware {
  // May stay null, as in the repaint test, where just the failure and the ThemeChanged count
  // matter.
  std::vector<std::string>* log = nullptr;
  bool fail = false;
  int themeChanged = 0;
  void ApplyTheme() override {
    if (log) log->push_back("window");
    if (fail) throw std::runtime_error("own theming failed");
  }
  void ThemeChanged() override { ++themeChanged; }
};
// Needs its log set before the first Apply, since ApplyTheme here writes to it without a null
// check.
struct OwnThemingBox : fw::ContainerControl, ThemeAware {
  std::string name;
  std::vector<std::string>* log = nullptr;
  void ApplyTheme() override { log->push_back(name); }
};
// Plays a chat log that chooses its own colours. Its back field is separate from the control's
// BackColor, so the test can tell dark mode applied through this interface from colours set as on
// an ordinary text area. ApplyDarkMode updates back, which lets a later Apply see that the log is
// already in the wanted mode.
struct ClassicLog : fw::TextArea, DarkModeChatLog {
  bool inLogWindow = true;
  fw::Color back = fw::Color::RGB(255, 255, 255);
  std::vector<bool> applied;
  bool InClassicLogWindow() const override { return inLogWindow; }
  fw::Color CurrentBackColor() const override { return back; }
  void ApplyDarkMode(bool dark) override {
    applied.push_back(dark);
    back = dark ? fw::Color::RGB(0x0d, 0x11, 0x17) : fw::Color::RGB(255, 255, 255);
  }
};

TEST_F(ThemeGuiTest, ApplyColoursNativeControlsByKindToAnyDepthAndCallsOwnThemingLast) {
  std::vector<std::string> log;
  auto w = std::make_shared<OwnThemingWindow>();
  w->log = &log;
  auto label = std::make_shared<fw::Label>();
  auto field = std::make_shared<fw::TextField>();
  auto area = std::make_shared<fw::TextArea>();
  auto chatLog = std::make_shared<ClassicLog>();
  auto otherLog = std::make_shared<ClassicLog>();
  otherLog->inLogWindow = false;
  auto outer = std::make_shared<OwnThemingBox>();
  outer->name = "outer";
  outer->log = &log;
  auto inner = std::make_shared<OwnThemingBox>();
  inner->name = "inner";
  inner->log = &log;
  auto deepField = std::make_shared<fw::TextField>();
  inner->AddControl(deepField, "deepField");
  outer->AddControl(inner, "inner");
  w->AddControl(label, "label");
  w->AddControl(field, "field");
  w->AddControl(area, "area");
  w->AddControl(chatLog, "chatLog");
  w->AddControl(otherLog, "otherLog");
  outer->EmbedWithin(*w, 0, 200, 100, 100);

  Theme::SetTheme("Monokai");  // not yet open: themed by Apply below
  // Set after the switch because SetTheme writes this preference itself and would replace an
  // earlier value.
  Pref::chatLogDark = true;
  Theme::Apply(w.get());
  EXPECT_EQ(w->BackColor(), Slot("bg_window"));
  EXPECT_EQ(label->TextColor(), Slot("text_primary"));
  EXPECT_EQ(field->BackColor(), Slot("bg_input"));
  EXPECT_EQ(field->TextColor(), Slot("text_primary"));
  EXPECT_EQ(area->BackColor(), Slot("bg_input"));
  EXPECT_EQ(deepField->BackColor(), Slot("bg_input"));
  EXPECT_EQ(otherLog->BackColor(), Slot("bg_input"));  // outside the log window: a text area
  EXPECT_FALSE(chatLog->BackColor().has_value());      // the log window's keeps its own colours
  EXPECT_EQ(chatLog->applied, (std::vector<bool>{true}));
  EXPECT_TRUE(otherLog->applied.empty());
  // Inner before outer (a container's controls, then its own theming), the window last;
  // the registry walk reaches the boxes a second time, which changes nothing.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "inner");
  // Finds the first "outer" at index 2: two entries come before it, beginning with the inner box.
  EXPECT_EQ(std::find(log.begin(), log.end(), "outer") - log.begin(), 2);
  EXPECT_EQ(log.back(), "window");

  // The log's background is already the dark one and the preference has not changed, so the count
  // stays at 1. Turning the preference off makes the two differ, and one more call with false
  // follows.
  Theme::Apply(w.get());
  EXPECT_EQ(chatLog->applied.size(), 1u) << "already dark: left alone";
  Pref::chatLogDark = false;
  Theme::Apply(w.get());
  EXPECT_EQ(chatLog->applied, (std::vector<bool>{true, false}));

  // Null targets must simply return, so getting past these four calls is the whole check. The
  // casts give the null pointer the window type that a bare nullptr lacks.
  Theme::Apply(nullptr);
  Theme::ApplyToControl(nullptr, {}, {}, {});
  Theme::ApplyToContainerProperties(static_cast<fw::Window*>(nullptr), {}, {}, {});
  Theme::InvokeApplyThemeIfExists(static_cast<fw::Window*>(nullptr));

  // The disabled look is a text colour and nothing more: the label itself stays enabled, and
  // passing true brings the primary colour back.
  Theme::SetLabelEnabledLook(label.get(), false);
  EXPECT_TRUE(label->Enabled());
  EXPECT_EQ(label->TextColor(), Slot("text_secondary"));
  Theme::SetLabelEnabledLook(label.get(), true);
  EXPECT_EQ(label->TextColor(), Slot("text_primary"));
  Theme::SetLabelEnabledLook(nullptr, true);
}

// Counts a paint and then passes it on, so the real button is still drawn and its pixels can be
// read at the end of the test.
struct CountingButton : ThemedButton {
  int paints = 0;
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& a) override {
    ++paints;
    ThemedButton::Event_Paint(g, a);
  }
};

TEST_F(ThemeGuiTest, ASwitchRepaintsEveryOpenWindowAndGoesOnPastAFailingOne) {
  auto failing = std::make_shared<OwnThemingWindow>();
  failing->fail = true;
  auto w = std::make_shared<OwnThemingWindow>();
  std::vector<std::shared_ptr<CountingButton>> buttons;
  // Lays the buttons out in eight columns and five rows, so that none covers another. The last, i
  // = 39, is in column 7 and row 4, at x = 5 + 490 = 495 and y = 5 + 120 = 125.
  for (int i = 0; i < 40; ++i) {
    auto b = std::make_shared<CountingButton>();
    b->SetBounds(5 + (i % 8) * 70, 5 + (i / 8) * 30, 64, 24);
    w->AddControl(b, "button", i);
    buttons.push_back(b);
  }
  auto field = std::make_shared<fw::TextField>();
  failing->AddControl(field, "field");
  for (auto* win : {failing.get(), w.get()}) {
    win->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return win->OnScreen(); }, 10000));
  }
  // Waits for a first paint of all the buttons before the counts are taken. Otherwise a late first
  // paint could be mistaken for the repaint caused by the switch.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    for (auto& b : buttons)
      if (b->paints == 0) return false;
    return true;
  }));
  std::vector<int> before;
  for (auto& b : buttons) before.push_back(b->paints);

  Theme::SetTheme("Ocean");
  EXPECT_EQ(field->BackColor(), Slot("bg_input")) << "a window whose own theming fails is still themed";
  EXPECT_EQ(w->BackColor(), Slot("bg_window"));
  EXPECT_EQ(w->themeChanged, 1);
  // The exception from ApplyTheme does not cost the window its ThemeChanged call, which comes once
  // as for the healthy window.
  EXPECT_EQ(failing->themeChanged, 1);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->paints == before[i]) return false;
    return true;
  })) << "every themed button repaints with the new palette";
  auto pic = kc_test::Painted(*buttons[0]);
  // The middle of a 64 by 24 button. No caption was set, so the fill shows there.
  EXPECT_EQ(kc_test::PixelAt(pic, 32, 12), Slot("bg_input"));
  failing->Close();
  w->Close();
}

TEST_F(ThemeGuiTest, EditingAColourOfTheCurrentUserThemeRecoloursOpenWindowsAtOnce) {
  auto w = std::make_shared<fw::Window>();
  auto field = std::make_shared<fw::TextField>();
  w->AddControl(field, "field");
  w->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  // The returned names are the keys for the later calls, so they are used in place of the titles
  // passed in. Both themes start as copies based on light.
  const std::string mine = Theme::CreateNewTheme("Mine", "light"), other = Theme::CreateNewTheme("Other", "light");
  Theme::SetTheme(mine);
  const fw::Color red = fw::Color::RGB(200, 0, 0), blue = fw::Color::RGB(0, 0, 200);
  Theme::SetSlotColor(other, "bg_input", blue);
  EXPECT_NE(field->BackColor(), blue) << "another theme changes nothing visible";
  Theme::SetSlotColor(mine, "bg_input", red);
  EXPECT_EQ(field->BackColor(), red);
  // Neither name is the current theme, so the field keeps the red set through the current one.
  Theme::SetSlotColor("light", "bg_input", blue);
  Theme::SetSlotColor("not registered", "bg_input", blue);
  EXPECT_EQ(field->BackColor(), red);
  w->Close();
}

// The three controls used here are in no window, so the window walk cannot reach them. Colours
// they receive come from the main window step, through the hooks.
TEST_F(ThemeGuiTest, TheMainWindowsChromeIsRecolouredOnlyWhenItExists) {
  auto chat = std::make_shared<fw::TextField>();
  auto population = std::make_shared<fw::Label>();
  auto status = std::make_shared<fw::Label>();
  std::vector<std::string> calls;
  // The hooks read both flags by reference when they are called, so changing a flag below takes
  // effect without installing a hook again.
  bool exists = false, roomConnected = false;
  ThemeHooks::MainExists = [&] { return exists; };
  ThemeHooks::ClearMainBackColor = [&] { calls.push_back("ground"); };
  ThemeHooks::ApplyToolbarTheme = [&] { calls.push_back("toolbar"); };
  ThemeHooks::ApplyTabStripTheme = [&] { calls.push_back("tabs"); };
  ThemeHooks::ChatInputField = [&] { return chat.get(); };
  ThemeHooks::UpdateFieldFrame = [&] { calls.push_back("frame"); };
  ThemeHooks::SyncScrollSkins = [&] { calls.push_back("skins"); };
  ThemeHooks::PopulationLabel = [&] { return population.get(); };
  ThemeHooks::StatusLabel = [&] { return status.get(); };
  // The result decides who colours the status label: on false Theme gives it the primary text
  // colour, on true Theme leaves it alone.
  ThemeHooks::SetWhisperStatusOfCurrentRoom = [&] {
    calls.push_back("whisper");
    return roomConnected;
  };

  Theme::SetTheme("dark");
  Theme::Init();
  EXPECT_TRUE(calls.empty()) << "no main window: nothing is asked of it, nothing made";
  EXPECT_FALSE(chat->BackColor().has_value());

  exists = true;
  Theme::SetTheme("Nord");
  // The window walk gave the main window the window colour; its own ground comes back first.
  EXPECT_EQ(calls, (std::vector<std::string>{"ground", "toolbar", "tabs", "frame", "skins", "whisper"}));
  // The chat input takes the panel colour, where text fields met in the window walk take bg_input.
  EXPECT_EQ(chat->BackColor(), Slot("bg_panel"));
  EXPECT_EQ(chat->TextColor(), Slot("text_primary"));
  EXPECT_EQ(population->TextColor(), Slot("text_primary"));
  EXPECT_EQ(status->TextColor(), Slot("text_primary"));
  // The native side follows too: the dark preference is on, and the screen's style sheet contains
  // the accent as hex text.
  EXPECT_TRUE(fw::NativeLook::PreferDarkTheme());
  EXPECT_NE(fw::NativeLook::ScreenStyleSheet().find(Theme::HexFromColor(Slot("accent"))), std::string::npos);

  roomConnected = true;
  // The tab strip comes before the labels, so its exception leaves the status label in Nord's
  // colour. The native dark preference is still switched off afterwards.
  ThemeHooks::ApplyTabStripTheme = [&] { throw std::runtime_error("tab strip failed"); };
  Theme::SetTheme("light");
  EXPECT_EQ(status->TextColor(), Theme::mPalettes->at("Nord").at("text_primary")) << "a failure ends the step";
  EXPECT_FALSE(fw::NativeLook::PreferDarkTheme()) << "and the refresh goes on";
  ThemeHooks::ApplyTabStripTheme = nullptr;
  // Light is already current, yet choosing it again runs the refresh. The population label's new
  // colour shows that the step got past the empty tab strip hook, so the status label's old colour
  // is now due to the connected room.
  Theme::SetTheme("light");
  EXPECT_EQ(status->TextColor(), Theme::mPalettes->at("Nord").at("text_primary")) << "the room colours it itself";
  EXPECT_EQ(population->TextColor(), Slot("text_primary"));
}

}  // namespace
