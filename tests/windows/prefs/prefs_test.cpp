// The preferences window built from its table: accessors find each control (an array
// member by its index) and nothing else, controls start in their designed state, the
// opened window shows the stored backup choices, and the hidden profile's limit never
// splits a character.
#include <gtest/gtest.h>

#include <set>

#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/loop/Loop.h"
#include "tests/support/TestEnv.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "ui/controls/SuperTextArea.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/PrefsAccessor.h"

namespace {

// Each test gets a window freshly opened on initial preferences. Pref is global state shared by
// the whole test program, so it is reset both before and after a test.
class PrefsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    // Has to come before `prefs()`, because the window takes its choices from Pref while it opens.
    Pref::ResetToInitialValues();
    w = prefs();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  }
  void TearDown() override {
    // Closing normally saves the panes into Pref. The flag stops that, and the reset below then
    // removes what the test itself stored.
    w->dontSave = true;
    w->Close();
    w.reset();
    fw::DoEvents(1);
    Pref::ResetToInitialValues();
  }
  // The word `class` is needed: a function named `prefs` is in scope as well and hides the type of
  // that name.
  std::shared_ptr<class prefs> w;
};

TEST_F(PrefsWindow, AccessorsFindTheirControlsAndNothingElse) {
  EXPECT_EQ(w->sidebarList(), w->sidebarList());
  EXPECT_EQ(w->ControlByName("AdvancedControls"), w->AdvancedControls());
  EXPECT_TRUE(w->PerformanceControls());
  // The sets hold addresses. If two indexes led to the same swatch or label, the set would end
  // with fewer than 14 entries.
  std::set<fw::Control*> swatches, labels;
  for (int64_t k = 0; k < 14; ++k) {
    ASSERT_TRUE(w->themeSwatch(k));
    EXPECT_EQ(w->themeSwatch(k)->Index(), k);
    swatches.insert(w->themeSwatch(k).get());
    labels.insert(w->themeSwatchLabel(k).get());
  }
  EXPECT_EQ(swatches.size(), 14u);
  EXPECT_EQ(labels.size(), 14u);
  // The first index below the range and the first above it: both must give an empty pointer.
  for (int64_t k : {-1, 14}) {
    EXPECT_FALSE(w->themeSwatch(k)) << k;
    EXPECT_FALSE(w->themeSwatchLabel(k)) << k;
  }
  EXPECT_FALSE(w->ControlByName("noSuchControl"));
  // `homekeldar` exists but is not a slider. A wrong type throws, unlike an unknown name, which
  // gives an empty pointer.
  EXPECT_THROW(w->ControlAs<fw::Slider>("homekeldar"), fw::TypeMismatchException);
  // The containers hold their named controls, found through them.
  EXPECT_TRUE(w->AdvancedControls()->ControlByName("IEversion"));
  EXPECT_TRUE(w->PerformanceControls()->ControlByName("roomAnimDisabled"));
}

TEST_F(PrefsWindow, ControlsStartAsDesigned) {
  EXPECT_EQ(w->Title(), "KeldarChat Options");
  EXPECT_EQ(w->StaticText8()->Text(), "User Name");
  EXPECT_EQ(w->PushButton2()->Caption(), "Server");
  EXPECT_FALSE(w->profile()->Visible());
  EXPECT_FALSE(w->languagePopup()->Visible());
  EXPECT_TRUE(w->proitunes()->Value());
  EXPECT_TRUE(w->RadioButton2()->Value());
  EXPECT_FALSE(w->customcolor()->Value());
  EXPECT_TRUE(w->nametagboldbevel()->Value());
  EXPECT_FALSE(w->nametagbg()->Value() || w->bevel()->Value()) << "neither name-tag style until the pane loads";
  EXPECT_TRUE(w->RadioButton12()->Value());
  EXPECT_FALSE(w->importavatarsize()->Enabled());
  EXPECT_EQ(w->importavatarsize()->Value(), 1);
  EXPECT_EQ(w->StaticText24()->Text(), "45x45");
  EXPECT_FALSE(w->propformat()->Enabled());
  EXPECT_EQ(w->speechBubbleDelay()->Value(), 133);
  EXPECT_EQ(w->speechRateVal()->Text(), "100%");
  EXPECT_EQ(w->speechMaxLengthField()->Text(), "0");
  EXPECT_TRUE(w->speechFilterChat()->Value());
  EXPECT_FALSE(w->speechFilterOwn()->Value());
  EXPECT_TRUE(w->translateByoApiKeyField()->Masked());
  EXPECT_FALSE(w->translateByoOpenAIModelPopup()->Visible());
  EXPECT_TRUE(w->RadioButton13()->Value());
  EXPECT_FALSE(w->autoop()->Value());
  EXPECT_EQ(w->thecustomcolor()->FillColor().ToInteger() & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(w->nametagbgcolor()->FillColor().ToInteger() & 0xFFFFFF, 0u);
  EXPECT_EQ(w->dooroutlinecolor()->FillColor().ToInteger() & 0xFFFFFF, 0xE6E6E6u);
  EXPECT_TRUE(w->nametextArrow()->HasMenu());
  // The size popups are filled by their open handlers, "9" selected.
  for (auto p : {w->speechfontsize(), w->nametagfontsize(), w->logfontsizemenu()}) {
    ASSERT_EQ(p->RowCount(), 22);
    EXPECT_EQ(p->List(0), "9");
    EXPECT_EQ(p->List(21), "30");
    EXPECT_EQ(p->ListIndex(), 0);
  }
  EXPECT_EQ(w->logstyle()->List(2), "Classic");
  EXPECT_EQ(w->lblBagBackupStatus()->Text(), "Last backup: never");
  // Controls on a page sit at their window coordinates, moved over by what the pane list
  // needs beyond its 125 pixels.
  EXPECT_EQ(w->nametext()->Left() + w->PagePanel1()->Left(), 306 + w->sidebarList()->Width() - 125);
  EXPECT_EQ(w->nametext()->Top() + w->PagePanel1()->Top(), 49);
}

TEST_F(PrefsWindow, TheOpenedWindowShowsTheStoredBackupChoicesWithoutStoringAny) {
  // Stored values that match no row fall back for display only: 14 days shows "Weekly", 0 or 6
  // copies show "1 copy", and modes -1 and 3 show "Overwrite in place". The last three checks of
  // the loop see that Pref still holds the odd value.
  struct Case {
    int64_t days, keep, mode;
    const char *frequency, *copies, *saveMode;
  } cases[] = {
      {14, 0, -1, "Weekly", "1 copy", "Overwrite in place"},
      {0, 6, 3, "Every startup", "1 copy", "Overwrite in place"},
      {30, 3, 2, "Monthly", "3 copies", "New prop at end of bag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    // The open window is closed without saving before the new values are stored. Otherwise its own
    // choices could overwrite them, and `prefs()` has to open a window that reads them afresh.
    w->dontSave = true;
    w->Close();
    fw::DoEvents(1);
    Pref::bagBackupIntervalDays = c.days;
    Pref::bagBackupKeepCount = c.keep;
    Pref::editPropSaveMode = int8_t(c.mode);
    w = prefs();
    EXPECT_EQ(w->popBagBackupFrequency()->Text(), c.frequency);
    EXPECT_EQ(w->popBagBackupKeep()->Text(), c.copies);
    EXPECT_EQ(w->popBagBackupKeep()->RowCount(), 5);
    EXPECT_EQ(w->popEditPropSaveMode()->Text(), c.saveMode);
    EXPECT_EQ(Pref::bagBackupIntervalDays, c.days);
    EXPECT_EQ(Pref::bagBackupKeepCount, c.keep);
    EXPECT_EQ(int64_t(Pref::editPropSaveMode), c.mode);
  }
}

// The limit counts bytes. 398 + 2 + 2 = 402, so the second character goes and exactly 400 bytes
// stay. In the other text 399 + 2 = 401, and a cut at 400 would leave half a character, so the
// whole of it goes and 399 stay.
TEST_F(PrefsWindow, TheProfilesLimitCutsAtAWholeCharacter) {
  std::string text(398, 'a');
  text += "\xC3\xA9\xC3\xA9";  // two-byte characters across the 400-byte limit
  w->profile()->SetText(text);
  w->profile_TextChange();
  EXPECT_EQ(w->profile()->Text(), std::string(398, 'a') + "\xC3\xA9");
  w->profile()->SetText(std::string(399, 'b') + "\xC3\xA9");
  w->profile_TextChange();
  EXPECT_EQ(w->profile()->Text(), std::string(399, 'b'));
}

}  // namespace
