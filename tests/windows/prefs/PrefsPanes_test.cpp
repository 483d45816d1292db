// The two settings panes as made, before any window fills them: each control of their
// tables in its order, kind, place, tab place, text, tooltip and first state; accessors find
// one control each and nothing for a name the pane lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"

namespace {

// Each row stands for one control, and its position in the vector counts too: `expectBuilt`
// compares row i with the pane's i-th control, so a control added to a pane needs its row at the
// same place here.
struct Expected {
  const char* name;
  const char* kind;
  // `tab` is the control's own TabIndex, not its position in the table, and it need not be unique:
  // in `performance` the number 34 occurs three times and 35 twice.
  int64_t left, top, width, height, tab;
  const char* text;  // text or caption
  const char* tip;   // "" for none
  // A value of 0 or more makes `expectBuilt` cast the control to ThemedCheckBox by reference, so a
  // row of another kind has to keep -1 or the cast throws.
  int state;         // check box: 1 ticked, 0 not; -1 no state to check
};

// Rows follow the order in which the controls are made, not their order on screen. The first row
// sits at top 264, while the "Sounds" heading at top 0 comes fifth. StaticText5 and StaticText51
// start with no text: each stands to the right of a slider in the same line (top 164 and top 104).
const std::vector<Expected> advanced = {
    {"StaticText1", "Label", 20, 264, 362, 20, 3, "Tabs", "", -1},
    {"tabLinks", "ThemedCheckBox", 41, 288, 341, 20, 4, "Links open in new tabs", "", 0},
    {"chkTabUnread", "ThemedCheckBox", 41, 312, 341, 20, 40, "Show unread message count on tabs",
     "Off hides the number only. Nothing is counted and nothing repaints", 0},
    {"dlsound", "ThemedCheckBox", 41, 24, 341, 20, 7, "Attempt to download played sounds", "", 0},
    {"StaticText3", "Label", 20, 0, 362, 20, 8, "Sounds", "", -1},
    {"StaticText4", "Label", 20, 54, 362, 20, 9, "Props and Avatars", "", -1},
    {"StaticText5", "Label", 182, 164, 157, 20, 11, "", "", -1},
    {"StaticText6", "Label", 41, 134, 341, 20, 12, "Prop Download Delay", "", -1},
    {"dontHighlightAvatars", "ThemedCheckBox", 41, 192, 341, 20, 14, "Disable avatar highlighting", "", 0},
    {"disablepropFading", "ThemedCheckBox", 41, 214, 341, 20, 15, "Disable prop fading", "", 0},
    {"disableZirnPropNames", "ThemedCheckBox", 41, 236, 341, 20, 16, "Disable Zirnscript prop name support", "", 0},
    {"StaticText11", "Label", 19, 430, 362, 20, 17, "Web Content", "", -1},
    {"IEversion", "ThemedPopupMenu", 222, 459, 80, 20, 18, "", "", -1},
    {"StaticText61", "Label", 40, 459, 170, 20, 19, "Browser Identity", "", -1},
    {"proprequestdelay", "Slider", 70, 164, 100, 23, 20, "", "", -1},
    {"StaticText51", "Label", 182, 104, 157, 20, 21, "", "", -1},
    {"StaticText62", "Label", 41, 78, 341, 20, 22, "Maximum simultaneously downloaded props", "", -1},
    {"maxpropdownloada", "Slider", 70, 104, 100, 23, 23, "", "", -1},
    {"enableJavascriptErrors", "ThemedCheckBox", 40, 492, 341, 20, 24, "Enable dialog boxes - errors and downloads", "", 0},
    {"webCacheAutoClean", "ThemedCheckBox", 40, 514, 260, 20, 28, "Auto-clean web cache if over",
     "Wipe when cache exceeds", 1},
    {"roomFitHeader", "Label", 20, 336, 341, 20, 38, "Scale the room to fit the window", "", -1},
    {"roomFitWindow", "ThemedPopupMenu", 41, 358, 341, 22, 37, "", "", -1},
    {"roomFitScreen", "ThemedCheckBox", 41, 382, 341, 20, 39, "Shrink the room instead of showing scrollbars",
     "When a room is too big for the window, it is scaled down until the whole of it fits, so you are not left "
     "with scrollbars. It stops at half size, because below that avatars and signs stop being readable. Your own "
     "zoom comes back as soon as you reach a room where it fits.",
     0},
    {"hideRoomScrollbars", "ThemedCheckBox", 41, 406, 341, 20, 41, "Hide the room's scrollbars",
     "A room bigger than the window still moves with the mouse wheel. Hold Shift to move it sideways. The whole "
     "window is left for the room.",
     0},
    {"showScriptErrorsCheck", "ThemedCheckBox", 40, 540, 400, 20, 42, "Show Zirnscript script errors",
     "If you chose Suppress further error messages in the script errors window this shows them again.", 1},
    {"crashReportsCheck", "ThemedCheckBox", 40, 564, 400, 20, 36, "Send anonymous crash reports",
     "If KeldarChat hits an unexpected error, a short report with the last activity log is sent to our servers so "
     "we can fix the bug. No personal data is sent.",
     1},
    {"webCacheThresholdField", "TextField", 305, 514, 55, 22, 30, "200", "Wipe when cache exceeds", -1},
    {"webCacheMBLabel", "Label", 365, 514, 30, 20, 31, "MB", "", -1},
    {"PushButton1", "ThemedButton", 92, 588, 246, 22, 25, "Reset All Options", "", -1},
};

const std::vector<Expected> performance = {
    {"animSectionLabel", "Label", 20, 10, 362, 20, 34, "Animations", "", -1},
    {"animation", "ThemedCheckBox", 40, 40, 341, 20, 2, "Disable prop animations", "", 0},
    {"hideDecorations", "ThemedCheckBox", 41, 65, 341, 20, 17, "Hide nick decorations", "", 0},
    {"roomAnimDisabled", "ThemedCheckBox", 40, 90, 400, 20, 35, "Disable backgrounds & doors animations",
     "Freezes animated room scenery \u2014 backgrounds AND animated door spots \u2014 on the first frame to reduce "
     "CPU use on slower machines. Avatar prop animations keep playing.",
     0},
    {"webForceLowQuality", "ThemedCheckBox", 40, 120, 400, 20, 34, "Force low quality for video embeds",
     "Requests lower resolution from video embeds to reduce CPU and memory use on slower machines.", 0},
    {"sharpRoomOff", "ThemedCheckBox", 40, 145, 341, 20, 26, "Disable sharp room drawing",
     "Windows with display scaling above 100%: the room is drawn at the screen's own resolution. That is sharper "
     "and lighter on the computer. Tick this only if the room looks wrong on this PC.",
     0},
    {"webSoftwareRendering", "ThemedCheckBox", 40, 170, 400, 20, 29, "Use software rendering for web embeds (no GPU)",
     "Forces web embeds to render without the GPU. Recommended for virtual machines (e.g. Parallels on Apple "
     "Silicon) where video playback can crash the display driver. Requires a KeldarChat restart.",
     0},
    {"chkWebEmbedOff", "ThemedCheckBox", 40, 195, 400, 20, 43,
     "Turn off embedded web content (video players and web rooms)",
     "Anything already playing closes right away. Scripts stop being able to open more", 0},
    {"precacheBagBtn", "ThemedButton", 42, 235, 200, 22, 32, "Pre-cache all bag props", "", -1},
    {"rebuildThumbCacheBtn", "ThemedButton", 252, 235, 180, 22, 34, "Rebuild thumbs", "", -1},
    {"precacheBagLabel", "Label", 40, 265, 380, 80, 33,
     "Decodes every prop in your bag and saves a tiny thumbnail to disk so the bag opens instantly next time. "
     "Recommended if you have many props. Around 30 to 60 props per second.",
     "", -1},
    {"animPropsFpsLabel", "Label", 40, 355, 200, 20, 35, "Animated props max FPS:", "", -1},
    {"popAnimPropsFps", "ThemedPopupMenu", 245, 354, 140, 22, 36, "", "", -1},
    {"animBgFpsLabel", "Label", 40, 385, 200, 20, 37, "Animated background max FPS:", "", -1},
    {"popAnimBgFps", "ThemedPopupMenu", 245, 384, 140, 22, 38, "", "", -1},
    {"animFpsHint", "Label", 40, 415, 380, 54, 39,
     "Capping animation FPS slows fast loops to save CPU on weak machines. Encoded delays longer than the cap are "
     "honored as-is.",
     "", -1},
    {"chkCacheAnimFrames", "ThemedCheckBox", 40, 490, 380, 22, 40, "Cache animated WebP frames to disk for faster re-entry",
     "", 1},
    {"animCacheStatusLabel", "Label", 60, 515, 370, 18, 41, "", "", -1},
    {"btnAnimCacheManage", "ThemedButton", 305, 540, 120, 22, 42, "Manage...", "", -1},
};

// Gives the one visible string of a control, whichever class keeps it. A control that matches none
// of the three casts, such as a slider, gives an empty string, which is what its row holds as
// text.
std::string textOf(fw::Control& c) {
  if (auto* l = dynamic_cast<fw::Label*>(&c)) return l->Text();
  if (auto* b = dynamic_cast<ThemedClickable*>(&c)) return b->Caption();
  if (auto* f = dynamic_cast<fw::TextField*>(&c)) return f->Text();
  return "";
}

// Walks the pane's controls and the table side by side. The size check is an ASSERT because the
// loop indexes both by i: with fewer controls than rows it would read past the end. A failed
// ASSERT leaves only this function, so the calling test still runs its remaining checks.
void expectBuilt(const fw::ContainerControl& pane, const std::vector<Expected>& table) {
  ASSERT_EQ(pane.Controls().size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto& e = table[i];
    // Adds the control's name to every failure below, which would otherwise show only two
    // differing numbers from somewhere in the loop.
    SCOPED_TRACE(e.name);
    auto& c = *pane.Controls()[i];
    EXPECT_EQ(c.Name(), e.name) << "made in this order";
    // STREQ compares the characters. With EXPECT_EQ, two C strings would be compared by address.
    EXPECT_STREQ(c.KindName(), e.kind);
    EXPECT_EQ(c.Left(), e.left);
    EXPECT_EQ(c.Top(), e.top);
    EXPECT_EQ(c.Width(), e.width);
    EXPECT_EQ(c.Height(), e.height);
    EXPECT_EQ(c.TabIndex(), e.tab);
    EXPECT_EQ(textOf(c), e.text);
    EXPECT_EQ(c.HelpTag(), e.tip);
    // State -1 skips this check. For 0 and 1 the comparison turns the number into a bool, so 1
    // expects a ticked box and 0 an unticked one.
    if (e.state >= 0) { EXPECT_EQ(dynamic_cast<ThemedCheckBox&>(c).Value(), e.state == 1); }
    // A popup has no rows yet and therefore no selection, shown as index -1. Popups have no column
    // of their own in the table, so this holds for each one in both panes.
    if (auto* p = dynamic_cast<ThemedPopupMenu*>(&c)) {
      EXPECT_EQ(p->RowCount(), 0);
      EXPECT_EQ(p->ListIndex(), -1);
    }
    // No control of either pane may start disabled or hidden. One that should would need a new
    // column in Expected, as these two checks make no exceptions.
    EXPECT_TRUE(c.Enabled());
    EXPECT_TRUE(c.Visible());
  }
}

class PrefsPanes : public ::testing::Test {
protected:
  // Runs before each test body, so the application is started before any pane and its controls are
  // constructed.
  void SetUp() override { fw::Application::StartForTests(); }
};

TEST_F(PrefsPanes, TheAdvancedPaneIsMadeFromItsTable) {
  AdvancedModule pane;
  expectBuilt(pane, advanced);
  // The pane's size is checked apart from the table. The lowest control, PushButton1, ends at 588
  // + 22 = 610, which leaves room below it within the 760.
  EXPECT_EQ(pane.Width(), 432);
  EXPECT_EQ(pane.Height(), 760);
  const struct {
    const char* name;
    int64_t min, max, value;
  } sliders[] = {{"proprequestdelay", 0, 5000, 0}, {"maxpropdownloada", 1, 12, 2}};
  // Range and start value are not part of Expected, so the sliders are looked up by name here. The
  // start value need not be the minimum: `maxpropdownloada` runs from 1 to 12 and starts at 2.
  for (const auto& s : sliders) {
    auto slider = pane.ControlAs<fw::Slider>(s.name);
    EXPECT_EQ(slider->Minimum(), s.min) << s.name;
    EXPECT_EQ(slider->Maximum(), s.max) << s.name;
    EXPECT_EQ(slider->Value(), s.value) << s.name;
  }
  EXPECT_FALSE(pane.SuppressBrowserMsg);
  // Asking twice must give the same object, and the accessor and the lookup by name must agree on
  // it. An accessor that made a control on each call would fail here.
  EXPECT_EQ(pane.IEversion(), pane.IEversion());
  EXPECT_EQ(pane.IEversion(), pane.ControlByName("IEversion"));
  // A name that does not exist gives an empty pointer and no exception, so callers can test the
  // result.
  EXPECT_FALSE(pane.ControlAs<fw::Label>("StaticText2")) << "a name the pane lacks";
}

TEST_F(PrefsPanes, ThePerformancePaneIsMadeFromItsTable) {
  PerformanceModule pane;
  expectBuilt(pane, performance);
  EXPECT_EQ(pane.Width(), 432);
  EXPECT_EQ(pane.Height(), 600);
  EXPECT_TRUE(pane.precacheBagLabel()->Italic());
  // The mask keeps the low 24 bits, so whatever ToInteger puts above the colour plays no part. The
  // three channels are equal, so their order does not matter either.
  EXPECT_EQ(pane.precacheBagLabel()->TextColor().ToInteger() & 0xFFFFFF, 0x666666u);
  EXPECT_TRUE(pane.precacheBagLabel()->LockRight());
  // Checked beside the locked label above, so that a single default given to every control cannot
  // satisfy both lines.
  EXPECT_FALSE(pane.animation()->LockRight());
  EXPECT_FALSE(pane.SuppressAnimLog);
  EXPECT_EQ(pane.popAnimBgFps(), pane.popAnimBgFps());
  // The pane has `btnAnimCacheManage` but no clear button, and the lookup must not settle for a
  // similar name.
  EXPECT_FALSE(pane.ControlAs<ThemedButton>("btnAnimCacheClear"));
}

// The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays in KB,
// and 1023.999 rounds to "1024 KB". A fraction shows only when there is one, as in 1536 / 1024 =
// 1.5. A negative count stays in plain bytes. No pane is made, since the function is static.
TEST(PrefsPaneText, HumanBytesIsTheCacheManagersRule) {
  const struct {
    int64_t n;
    const char* shown;
  } cases[] = {{0, "0 B"},          {1023, "1023 B"},          {1536, "1.5 KB"},
               {1048575, "1024 KB"}, {1610612736, "1.5 GB"}, {-5, "-5 B"}};
  for (const auto& c : cases) EXPECT_EQ(PerformanceModule::HumanBytes(c.n), c.shown) << c.n;
}

// The row number picks both the name and the closing sentence. Only rows 3 and 4, the two IE
// identities, ask for a restart. Row -1, a popup with nothing selected, still gives a full message
// with the name "Default", so the caller needs no check of its own.
TEST(PrefsPaneText, EachIdentityRowHasItsMessage) {
  const struct {
    int64_t row;
    const char* name;
    bool restart;
  } rows[] = {{0, "Chrome", false}, {1, "Firefox", false}, {2, "Edge", false},
              {3, "IE 11", true},   {4, "IE 10", true},    {-1, "Default", false}};
  for (const auto& r : rows)
    EXPECT_EQ(AdvancedModule::IdentityMessage(r.row),
              std::string("Browser identity set to: ") + r.name + ".\n\n" +
                  (r.restart ? "Please restart KeldarChat for this change to take effect."
                             : "Changes will apply to new web content."))
        << r.row;
}

}  // namespace
